#pragma once

#include <QList>
#include <QString>
#include <optional>

class QLabel;
class QObject;
class QWidget;

// What kind of value a field holds, told by the class of its editor.
enum class FieldKind {
    Date,
    Email,
    WebAddress,
    Attachment,
    MultiLineText,
    Amount,
    CalculatedAmount,
    Phone,
    Text,
    ListText,
    Picture,
};

// The fields of the record card, found on the card pages: an editor's "Tag" property is its
// field number, a label's "Tag" the number of the field it captions.
class FieldModel {
public:
    struct Field {
        QWidget* editor = nullptr;
        QLabel* label = nullptr;
        FieldKind kind = FieldKind::Text;
        int page = 0; // 0-based card page
    };

    static std::optional<FieldKind> kindOf(const QWidget* editor);
    static int tagOf(const QObject* object);
    static void setTag(QObject* object, int tag);

    // Finds the fields on `pages` (the card's page panels, in page order). Field numbers are
    // packed: tags 1, 2 and 4 give fields 1, 2 and 3.
    void discover(const QList<QWidget*>& pages);

    int count() const { return static_cast<int>(m_fields.size()); }
    const Field& field(int index) const { return m_fields.at(index); } // 0-based
    const QList<Field>& fields() const { return m_fields; }
    // Editors on each page, in page order.
    const QList<int>& pageEditorCounts() const { return m_pageEditorCounts; }
    // The captions the layout's labels give, in field order.
    QStringList layoutCaptions() const;
    int indexOfEditor(const QWidget* editor) const;

    // The record table column that field index i (0-based) is stored in.
    static int columnOf(int fieldIndex) { return fieldIndex + 2; }

private:
    QList<Field> m_fields;
    QList<int> m_pageEditorCounts;
};
