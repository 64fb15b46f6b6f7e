/*
 * Prints numbered inventory records through the fixture and checks where they land. Most tests
 * render a PDF, read back each word's page and box with pdfprobe, and match it against the cells
 * that labelCell computes. The shape test and the image-size check inspect the in-memory pages
 * from compose instead. itemName repeats the fixture's numbering so that words can be traced to
 * records, and placements turns one PDF into a map from each record name to every page and
 * position showing it.
 */
#include "LabelFixture.h"

#include <QPainter>
#include <map>
#include <variant>

namespace {

QString itemName(int number) {
    // The format matches LabelFixture::addNumbered, so 7 gives "Item07".
    return QString("Item%1").arg(number, 2, 10, QChar('0'));
}

// Every word of `words` lies inside one of the first `positions` labels of the sheet.
void expectInsideLabels(const QList<pdfprobe::Word>& words, const TLabelRec& label, int positions) {
    // A word counts as inside only if one cell holds its whole box, so a word straddling two cells
    // fails.
    for (const pdfprobe::Word& word : words) {
        bool inside = false;
        for (int position = 1; position <= positions && !inside; ++position)
            inside = labelCell(label, position).contains(word.box);
        EXPECT_TRUE(inside) << word.text.toStdString() << " at " << word.box.x() << ","
                            << word.box.y();
    }
}

// Where each record's name was printed: page and position of every label that shows it.
using Placement = std::multimap<QString, std::pair<int, int>>;

Placement placements(const QString& path, const TLabelRec& label, int records) {
    Placement found;
    // positions is across × down, which is 30 on an address sheet.
    const int positions =
        labels::LabelJob::of(label, 1).layout.across * labels::LabelJob::of(label, 1).layout.down;
    for (int page = 1; page <= pdfprobe::pageCount(path); ++page) {
        const auto words = pdfprobe::words(path, page);
        // Only the first `records` names are looked for, so later records are ignored even when
        // printed, and a word lying in no cell never enters the map.
        for (int record = 1; record <= records; ++record)
            for (const pdfprobe::Word& word : wordsNamed(words, itemName(record)))
                for (int position = 1; position <= positions; ++position)
                    if (labelCell(label, position).contains(word.box))
                        found.insert({word.text, {page, position}});
    }
    return found;
}

// Keeps only the outline items of the page, in page order.
std::vector<reportengine::OutlineItem> outlines(const reportengine::Page& page) {
    std::vector<reportengine::OutlineItem> found;
    for (const auto& item : page.items)
        if (const auto* outline = std::get_if<reportengine::OutlineItem>(&item))
            found.push_back(*outline);
    return found;
}

} // namespace

class LabelPrintTest : public LabelFixture {};

TEST_F(LabelPrintTest, ThirtyRecordsFillTheThirtyCellsOfALetterSheetRowByRow) {
    addNumbered(30);
    const TLabelRec label = addressSheet({ItemName, Producer, Location});
    const QString path = pdf(label);
    // 612 × 792 points is a Letter page of 8.5 × 11 in.
    ASSERT_EQ(pdfprobe::pageCount(path), 1);
    EXPECT_EQ(pdfprobe::pageSize(path), QSizeF(612, 792));
    const auto words = pdfprobe::words(path, 1);
    for (int record = 1; record <= 30; ++record) {
        const auto name = wordsNamed(words, itemName(record));
        ASSERT_EQ(name.size(), 1) << record;
        const QRectF cell = labelCell(label, record);
        EXPECT_TRUE(cell.contains(name[0].box)) << record;
        // The body starts 0.2 in inside the label's left edge.
        EXPECT_NEAR(name[0].box.left(), cell.left() + 0.2 * 72, 1) << record;
    }
    // Producer and location are printed once on each of the 30 labels.
    EXPECT_EQ(wordsNamed(words, "Acme").size(), 30);
    EXPECT_EQ(wordsNamed(words, "Shelf").size(), 30);
    expectInsideLabels(words, label, 30);
}

TEST_F(LabelPrintTest, ASheetThatIsNotFullEndsTheRunWithoutAnEmptyPage) {
    const TLabelRec label = addressSheet({ItemName});
    for (const int records : {7, 30, 35}) {
        SCOPED_TRACE(records);
        // m_numbered persists through the loop, so each pass adds only the records still missing:
        // 7, then 23, then 5.
        addNumbered(records - m_numbered);
        const QString path = pdf(label);
        // The page count rounds up, so 7 and 30 records take one page and 35 take two.
        EXPECT_EQ(pdfprobe::pageCount(path), (records + 29) / 30);
        const Placement found = placements(path, label, records);
        ASSERT_EQ(found.size(), static_cast<size_t>(records));
        for (int record = 1; record <= records; ++record) {
            const auto [page, position] = found.find(itemName(record))->second;
            EXPECT_EQ(page, (record - 1) / 30 + 1) << record;
            EXPECT_EQ(position, (record - 1) % 30 + 1) << record;
        }
        const auto lastPage = pdfprobe::words(path, pdfprobe::pageCount(path));
        // Each label prints a single word, so the last page holds (records − 1) mod 30 + 1 words,
        // for example 5 for 35 records.
        EXPECT_EQ(lastPage.size(), (records - 1) % 30 + 1);
    }
}

TEST_F(LabelPrintTest, FirstLabelAndCopiesPlaceEachRecordOnConsecutivePositions) {
    struct Case {
        int firstLabel;
        int copies;
        int records;
        // Record n's labels: page and position of each copy.
        std::function<std::vector<std::pair<int, int>>(int)> expected;
    };
    const Case cases[] = {
        // Positions 1 to 4 stay empty on the first page only; page 2 starts at position 1.
        {5, 1, 30,
         [](int n) {
             return std::vector<std::pair<int, int>>{n <= 26 ? std::pair{1, n + 4}
                                                             : std::pair{2, n - 26}};
         }},
        // The first record still gets both its copies.
        {2, 2, 3,
         [](int n) {
             return std::vector<std::pair<int, int>>{{1, 2 * n}, {1, 2 * n + 1}};
         }},
        {1, 3, 11,
         [](int n) {
             std::vector<std::pair<int, int>> at;
             for (int copy = 0; copy < 3; ++copy) {
                 const int index = 3 * (n - 1) + copy;
                 at.push_back({index / 30 + 1, index % 30 + 1});
             }
             return at;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.firstLabel << ", copies " << c.copies);
        // The second case asks for 3 records after 30 already exist; a negative count adds none,
        // and placements looks only at Item01 to Item03, so the other printed records are not
        // counted.
        addNumbered(c.records - m_numbered);
        TLabelRec label = addressSheet({ItemName});
        label.firstLabel = QString::number(c.firstLabel);
        const QString path = pdf(label, c.copies);
        const Placement found = placements(path, label, c.records);
        EXPECT_EQ(found.size(), static_cast<size_t>(c.records * c.copies));
        for (int record = 1; record <= c.records; ++record) {
            std::vector<std::pair<int, int>> at;
            for (auto [it, end] = found.equal_range(itemName(record)); it != end; ++it)
                at.push_back(it->second);
            // Sorting lets the expected lists be written in page and position order, whatever
            // order the words were found in.
            std::sort(at.begin(), at.end());
            EXPECT_EQ(at, c.expected(record)) << record;
        }
    }
}

TEST_F(LabelPrintTest, SeveralRecordsShareALabelHalfALineApartAndCopiesRepeatThem) {
    addNumbered(4);
    TLabelRec label = addressSheet({ItemName, Producer});
    // Labels 2 in high, with 5 rows on the page, leave room for three records of two lines each.
    label.labelHeight = label.verticalPitch = "2";
    label.down = "5";
    label.recordsPerLabel = 3;
    const QString path = pdf(label, 2);
    const auto words = pdfprobe::words(path, 1);
    // Labels 1 and 2 hold records 1 to 3, labels 3 and 4 the last record alone.
    const Placement found = placements(path, label, 4);
    for (int record = 1; record <= 3; ++record) {
        std::vector<int> at;
        for (auto [it, end] = found.equal_range(itemName(record)); it != end; ++it)
            at.push_back(it->second.second);
        std::sort(at.begin(), at.end());
        EXPECT_EQ(at, (std::vector<int>{1, 2})) << record;
    }
    std::vector<int> last;
    for (auto [it, end] = found.equal_range(itemName(4)); it != end; ++it)
        last.push_back(it->second.second);
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<int>{3, 4}));

    // In a label: name and producer a line apart, the next record a line and a half later.
    const auto inFirst = [&](const QString& text) {
        for (const pdfprobe::Word& word : wordsNamed(words, text))
            if (labelCell(label, 1).contains(word.box))
                return word.box.top();
        // -1 when the word is not in label 1, which makes the distance checks below fail.
        return -1.0;
    };
    // One line is the step from a record's name down to its producer; requiring more than 5 points
    // rules out a missing word or words on the same line.
    const double line = inFirst("Acme") - inFirst(itemName(1));
    ASSERT_GT(line, 5);
    // Each record takes two lines plus a half-line gap, so one name lies 2.5 lines below the one
    // before.
    EXPECT_NEAR(inFirst(itemName(2)) - inFirst(itemName(1)), 2.5 * line, 0.5);
    EXPECT_NEAR(inFirst(itemName(3)) - inFirst(itemName(2)), 2.5 * line, 0.5);
    expectInsideLabels(words, label, 4);
}

TEST_F(LabelPrintTest, OneRecordFillsItsCopiesAndNothingElse) {
    addNumbered(5);
    // first then next leaves the cursor on the second record, which oneRecord prints alone.
    m_data->first();
    m_data->next();
    TLabelRec label = addressSheet({ItemName});
    label.recordsPerLabel = 3;
    const QString path = pdf(label, 4, true);
    const Placement found = placements(path, label, 5);
    std::vector<std::pair<int, int>> at;
    for (const auto& [name, where] : found) {
        EXPECT_EQ(name, itemName(2));
        at.push_back(where);
    }
    std::sort(at.begin(), at.end());
    // 4 copies at 3 records per label give four labels holding the same single record, at
    // positions 1 to 4.
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    // The run leaves the cursor on the record it printed.
    EXPECT_EQ(m_data->recordNumber(), 2u);
}

TEST_F(LabelPrintTest, ShapesShowInThePreviewOnlyAsTheLabelsEdges) {
    addNumbered(12);
    struct Case {
        std::int32_t shape;
        reportengine::OutlineShape outline;
        bool cornerDrawn;
    };
    const Case cases[] = {{TLabelRec::Round, reportengine::OutlineShape::Ellipse, false},
                          {TLabelRec::Rectangle, reportengine::OutlineShape::Rectangle, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // A round label of 2 in, 3 across.
        TLabelRec label = addressSheet({ItemName});
        label.shape = c.shape;
        // 2 in labels at a 2.5 in pitch, 0.5 in from the edges, 3 across and 4 down, give 12 cells
        // for the 12 records.
        label.labelWidth = label.labelHeight = "2";
        label.horizontalPitch = label.verticalPitch = "2.5";
        label.leftOffset = label.topOffset = "0.5";
        label.down = "4";
        label.bodyLeft = "0.5";
        label.bodyTop = "0.9";
        const auto pages = compose(label);
        ASSERT_EQ(pages.count(), 1);
        const auto edges = outlines(pages.pages()[0]);
        // There is one outline per filled cell, in position order, and its rect is the cell in
        // inches.
        ASSERT_EQ(edges.size(), 12u);
        for (int position = 1; position <= 12; ++position) {
            EXPECT_EQ(edges[position - 1].shape, c.outline);
            EXPECT_EQ(edges[position - 1].rect, QRectF(labelCell(label, position).topLeft() / 72,
                                                       labelCell(label, position).size() / 72));
        }
        // On the screen a round label leaves its bounding box's corners empty.
        QImage screen(850, 1100, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        // Painting at {100, 100} draws 100 pixels per inch, so a point p lies at pixel p × 100 /
        // 72.
        reportengine::paintPage(painter, pages.pages()[0], {100, 100},
                                reportengine::Outlines::Show);
        painter.end();
        const QRectF first = labelCell(label, 1);
        const auto dark = [&](QPointF points) {
            const QPoint at = (points * 100 / 72).toPoint();
            return qGray(screen.pixel(at)) < 240;
        };
        // 0.72 points is one pixel at this scale, so nearDark tests a 5 × 5 pixel square around
        // the point.
        const auto nearDark = [&](QPointF points) {
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    if (dark(points + QPointF(dx, dy) * 0.72))
                        return true;
            return false;
        };
        // A point one point inside the top-left corner lies on a rectangle's edge but well outside
        // an ellipse filling the cell.
        EXPECT_EQ(nearDark(first.topLeft() + QPointF(1, 1)), c.cornerDrawn);
        // The middle of the left side lies on the edge of both shapes.
        EXPECT_TRUE(nearDark(QPointF(first.left(), first.center().y())));
        // On paper no edge is printed: the page holds only the names.
        const QString path = pdf(label);
        EXPECT_EQ(pdfprobe::words(path, 1).size(), 12);
        const QImage paper = pdfprobe::pageImage(path, 1, 100);
        const QPoint edge = (QPointF(first.left(), first.center().y()) * 100 / 72).toPoint();
        // That pixel is white in the PDF rendered at 100 per inch, so no outline was printed.
        EXPECT_EQ(qGray(paper.pixel(edge)), 255);
    }
}

TEST_F(LabelPrintTest, TextStaysInsideItsLabelCutAtTheRightAndDroppedAtTheBottom) {
    const std::string longName = "Extraordinarily long item name that no address label can hold";
    add({.name = longName, .producer = "Acme", .location = "Shelf"});
    TLabelRec label = addressSheet(
        {ItemName, Producer, Location, ItemName, Producer, Location, ItemName, Producer});
    // The middle header line is blank, and the first is too long for one label line.
    label.headerLines = {"Larkspan Stores Ltd. of a name far too long for one label line", "",
                         "Second header line"};
    label.headerTop = "0.02";
    label.headerLeft = "0.1";
    const QString path = pdf(label);
    const auto words = pdfprobe::words(path, 1);
    expectInsideLabels(words, label, 1);
    const QRectF cell = labelCell(label, 1);
    // The name is cut: a start of it, ending inside the label.
    const QString text = pdfprobe::text(path, 1);
    EXPECT_TRUE(text.contains("Extraordinarily long"));
    EXPECT_FALSE(text.contains("can hold"));
    // lowest starts at 0, the top of the page, so any word raises it.
    double lowest = 0;
    for (const pdfprobe::Word& word : words) {
        EXPECT_LE(word.box.right(), cell.right());
        lowest = std::max(lowest, word.box.bottom());
    }
    EXPECT_LE(lowest, cell.bottom());
    // Eight body lines do not fit into 1 in: the last ones are left out.
    EXPECT_LT(wordsNamed(words, "Acme").size(), 3);
    // The third header line still prints "Second" once.
    EXPECT_EQ(wordsNamed(words, "Second").size(), 1);
}

TEST_F(LabelPrintTest, MemosWrapInsideTheLabelAndPicturesAndLogosShrinkToIt) {
    QImage picture(900, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    add({.name = "Anvil",
         .notes = "The notes of this anvil run on for many words, more than one label line "
                  "can hold, and more than the label has lines for, so that they wrap and "
                  "then stop at the label's bottom edge without spilling onto the next one.",
         .picture = picture});
    TLabelRec label = addressSheet({ItemName, Notes});
    label.labelHeight = label.verticalPitch = "2";
    label.down = "5";
    const QString logoPath = directory() + "/logo.png";
    QImage logo(3000, 300, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(logoPath));
    label.logoFile = logoPath;
    label.logoLeft = "1.5";
    label.logoTop = "0.1";
    const QString path = pdf(label);
    const auto words = pdfprobe::words(path, 1);
    expectInsideLabels(words, label, 1);
    const QRectF cell = labelCell(label, 1);
    double memoRight = 0;
    for (const pdfprobe::Word& word : words)
        memoRight = std::max(memoRight, word.box.right());
    // Memo words must end at least 0.1 in before the cell's right edge, within half a point.
    EXPECT_LE(memoRight, cell.right() - 0.1 * 72 + 0.5);
    EXPECT_TRUE(pdfprobe::text(path, 1).contains("wrap"));

    // A picture field and the logo are drawn inside the label, however large they are.
    label.setFields({{ItemName, false}, {Picture, false}});
    const auto pages = compose(label);
    std::vector<double> proportions;
    for (const auto& item : pages.pages()[0].items) {
        if (const auto* image = std::get_if<reportengine::ImageItem>(&item)) {
            // Image rects are in inches, so the cell is converted, and a 1e-9 margin absorbs
            // rounding.
            const QRectF inches(cell.topLeft() / 72, cell.size() / 72);
            EXPECT_TRUE(inches.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(image->rect));
            proportions.push_back(image->rect.width() / image->rect.height());
        }
    }
    // The picture (900 × 600) and the logo (3000 × 300) keep their proportions.
    std::sort(proportions.begin(), proportions.end());
    ASSERT_EQ(proportions.size(), 2u);
    EXPECT_NEAR(proportions[0], 1.5, 1e-6);
    EXPECT_NEAR(proportions[1], 10, 1e-6);
}
