#pragma once

#include "FixedLocale.h"
#include "LabelPrinter.h"
#include "PageTarget.h"
#include "PdfProbe.h"
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_Lbls.h"
#include "dbase/Cursor.h"

#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// An inventory table of the program's own layout in a fresh directory, and labels of it
// composed in memory or rendered to PDF.
class LabelFixture : public testing::Test {
public:
    static QStringList captions();

protected:
    // Field positions in the caption list (field i is column i + 2).
    enum Field {
        ItemName = 0,
        Producer = 1,
        Category = 2,
        Location = 3,
        SmallPicture = 8,
        Cost = 10,
        Notes = 20,
        Picture = 21,
    };

    struct Item {
        std::string name{};
        std::string producer{};
        std::string location{};
        std::string notes{};
        QImage picture{};
    };

    LabelFixture();

    void add(const Item& item);
    // `count` more items, named on from the ones added before: "Item01", "Item02", ...
    void addNumbered(int count);
    dbase::Cursor& data() { return *m_data; }
    QString directory() const { return QString::fromStdString(m_dir.path().string()); }

    // A custom sheet of 30 address labels on Letter, 1 × 2 5/8 in, 3 across and 10 down
    // (0.1875 in from the left, 0.5 in from the top, pitch 2.75 × 1 in), printing `fields`
    // each on a line of its own.
    static TLabelRec addressSheet(const QList<int>& fields);

    reportengine::PageList compose(const TLabelRec& label, int copies = 1, bool oneRecord = false);
    // The labels as a PDF file in the fixture's directory.
    QString pdf(const TLabelRec& label, int copies = 1, bool oneRecord = false);

    TempDir m_dir;
    FixedLocale m_locale{'.', ','};
    ScriptedMessages m_messages;
    std::unique_ptr<dbase::Cursor> m_data;
    int m_pdfCount = 0;
    int m_numbered = 0;
};

// Where label `position` (from 1, row by row) of a sheet lies on its page, in points.
QRectF labelCell(const TLabelRec& label, int position);
// The words of a PDF page whose text is `text`.
QList<pdfprobe::Word> wordsNamed(const QList<pdfprobe::Word>& words, const QString& text);
