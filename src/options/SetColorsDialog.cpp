/*
 * Connects a role list and a palette grid to a ColorRoleEditor. The combo box picks the role, and
 * the grid frames that role's colour. A click on the grid reaches pickColor through a callback and
 * changes the caller's scheme at once. accept() saves the whole scheme, while reject() puts back
 * the copy taken when the dialog was built.
 */
#include "SetColorsDialog.h"

#include "platform/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The 16 palette colours in a four by four grid, the chosen one framed.
class PaletteGrid : public QWidget {
public:
    static constexpr int kColumns = 4;
    static constexpr int kCell = 28;
    // Entries from this one on are dark: their frame is drawn in yellow.
    static constexpr int kFirstDarkEntry = 12;

    explicit PaletteGrid(std::function<void(int)> picked, QWidget* parent)
        : QWidget(parent), m_picked(std::move(picked)) {
        // 4 × 28 + 1 = 113 pixels each way. The extra pixel holds the outline of the last column
        // and row, which drawRect draws one pixel past the cell.
        setFixedSize(kColumns * kCell + 1, (ColorScheme::kPaletteSize / kColumns) * kCell + 1);
    }

    void setSelected(int index) {
        m_selected = index;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < ColorScheme::kPaletteSize; ++i) {
            const QRect cell = cellRect(i);
            painter.fillRect(cell, ColorScheme::paletteColor(i));
            painter.setPen(Qt::gray);
            painter.drawRect(cell);
        }
        if (m_selected >= 0) {
            painter.setPen(QPen(m_selected < kFirstDarkEntry ? Qt::black : Qt::yellow, 2));
            // Inset inside the grey cell outline; the frame is black for entries below 12.
            painter.drawRect(cellRect(m_selected).adjusted(2, 2, -1, -1));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        // A click at (60, 30) is column 2 and row 1, giving index 6. The x check turns away the
        // extra pixel column, which would otherwise wrap into the next row.
        const int index = (at.y() / kCell) * kColumns + at.x() / kCell;
        if (index >= 0 && index < ColorScheme::kPaletteSize && at.x() < kColumns * kCell)
            m_picked(index);
    }

private:
    static QRect cellRect(int index) {
        return QRect((index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell);
    }

    std::function<void(int)> m_picked;
    int m_selected = -1;
};

SetColorsDialog::SetColorsDialog(ColorScheme& scheme, const QString& title, ColorScheme::Role first,
                                 const QStringList& choices, QString colorFile, QWidget* parent)
    : QDialog(parent), m_editor(scheme, first, static_cast<int>(choices.size())),
      m_colorFile(std::move(colorFile)) {
    setWindowTitle(tr("Set Colors"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(title, this);
    auto* groupLayout = new QVBoxLayout(group);
    m_choices = new QComboBox(group);
    // Only the names of roles the editor kept are listed.
    m_choices->addItems(choices.mid(0, m_editor.count()));
    m_grid = new PaletteGrid([this](int index) { pickColor(index); }, group);
    groupLayout->addWidget(m_choices);
    groupLayout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_choices, &QComboBox::currentIndexChanged, this, &SetColorsDialog::chooseRole);
    // The combo box already stood at 0 before the connection was made, so the first role is framed
    // by hand.
    chooseRole(0);
}

SetColorsDialog::~SetColorsDialog() = default;

void SetColorsDialog::chooseRole(int choice) {
    m_editor.choose(choice);
    // Moved only when the choice was clamped. setCurrentIndex calls this method again, and that
    // second call finds the indexes equal.
    if (m_choices->currentIndex() != m_editor.choice())
        m_choices->setCurrentIndex(m_editor.choice());
    m_grid->setSelected(m_editor.paletteIndex());
}

void SetColorsDialog::pickColor(int paletteIndex) {
    m_editor.pick(paletteIndex);
    // The frame follows the stored index, so a rejected index leaves it as it was.
    m_grid->setSelected(m_editor.paletteIndex());
}

void SetColorsDialog::accept() {
    // The whole scheme is saved, not only this dialog's roles. If saving fails, the user is told
    // and the dialog still closes as accepted.
    if (!m_editor.scheme().save(m_colorFile.toStdString()))
        platform::error(tr("Could not Save Options to a File!"));
    QDialog::accept();
}

void SetColorsDialog::reject() {
    // Puts back the whole scheme as it was when the dialog was built.
    m_editor.restore();
    QDialog::reject();
}
