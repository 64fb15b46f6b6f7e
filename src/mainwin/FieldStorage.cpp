/*
 * Moves one field's value between its editor and a record-table column, choosing the conversion by
 * `FieldKind`. `load` reads the column: CP1252 text cut to 255 characters, memos with CRLF line
 * ends, yyyyMMdd dates, amounts as numbers and pictures as byte blobs. `store` writes those values
 * back, first checking that the memo or picture block currently in the column can be read.
 * `snapshot`, `holdsValue`, `isEmptyText` and `clear` give the change tests, checks and resets
 * used around loading and storing. Damaged table data becomes `DamagedField`, and `AmountLimits`
 * tells what a numeric column of a given width can hold.
 */
#include "FieldStorage.h"

#include "PictureEditor.h"
#include "RecordTemplates.h"
#include "StandardEditors.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_Lookup.h"
#include "_MMEd.h"
#include "_calced.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "imaging/StoredPicture.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"

#include <QLineEdit>
#include <cmath>
#include <cstdio>

namespace FieldStorage {
namespace {

// Text fields are cut to this many characters by `displayText`, both when loaded into the editor
// and before being stored.
constexpr int kMaxFieldText = 255;

QString fromTable(const std::string& bytes) {
    return platform::cp1252::toUnicode(bytes);
}

std::string toTable(const QString& text) {
    return platform::cp1252::fromUnicode(text);
}

// Memos keep Windows line ends, as other programs of their kind expect.
QString memoFromTable(const std::string& bytes) {
    // Example: "a\r\nb" becomes "a\nb" for the memo editor; a lone "\r" is left as it is.
    return fromTable(bytes).replace("\r\n", "\n");
}

std::string memoToTable(const QString& text) {
    // The copy is needed because replace works in place; "a\nb" is written as "a\r\nb".
    return toTable(QString(text).replace("\n", "\r\n"));
}

// The lookup and attachment classes are checked before QLineEdit so each is read through its own
// accessor; any other widget gives an empty string.
QString lineText(QWidget* editor) {
    if (auto* lookup = qobject_cast<TLookup*>(editor))
        return lookup->currentText();
    if (auto* attachment = qobject_cast<TMultiMediaEdit*>(editor))
        return attachment->path();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    return {};
}

// A lookup's text read from the record is not the user's: only a value the user typed or
// brought in is added to its list.
void setLineText(QWidget* editor, const QString& text, bool fromRecord) {
    if (auto* lookup = qobject_cast<TLookup*>(editor)) {
        if (fromRecord)
            lookup->setStoredText(text);
        else
            lookup->setEditText(text);
    } else if (auto* attachment = qobject_cast<TMultiMediaEdit*>(editor)) {
        attachment->setPath(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

// A picture is written only when it changed, unless the whole card is being copied.
void loadPicture(QWidget* editor, const QByteArray& blob, LoadMode mode) {
    auto* picture = static_cast<media::PictureEditor*>(editor);
    if (mode == LoadMode::Record)
        picture->loadFromField(blob);
    else
        picture->loadCopiedField(blob);
}

// Whole always yields the full bitmap. Changes yields `valueToStore`, whose nullopt means the
// picture is unchanged, and `store` then leaves the column untouched.
std::optional<QByteArray> pictureToStore(QWidget* editor, StoreMode mode) {
    auto* picture = static_cast<media::PictureEditor*>(editor);
    if (mode == StoreMode::Whole)
        return imaging::toStoredBitmap(picture->picture());
    return picture->valueToStore();
}

void clearPicture(QWidget* editor) {
    static_cast<media::PictureEditor*>(editor)->clear();
}

bool isEmptyPicture(QWidget* editor) {
    return static_cast<media::PictureEditor*>(editor)->isEmpty();
}

} // namespace

QString displayText(const QString& text) {
    // A 300-character text keeps its first 255 characters; shorter texts pass unchanged.
    return text.left(kMaxFieldText);
}

QDate templateTodayMarker() {
    // Parsed with the same yyyyMMdd format that stored dates use, so the date read from a template
    // compares equal to it.
    return QDate::fromString(store::RecordTemplates::TodayMarker, "yyyyMMdd");
}

void load(const FieldModel::Field& field, const dbase::Cursor& cursor, int column, LoadMode mode) {
    try {
        switch (field.kind) {
        case FieldKind::MultiLineText:
            static_cast<TMemo*>(field.editor)->setPlainText(memoFromTable(cursor.text(column)));
            break;
        case FieldKind::Picture: {
            const std::string bytes = cursor.bytes(column);
            loadPicture(field.editor,
                        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), mode);
            break;
        }
        case FieldKind::Date: {
            // A column without a date gives an invalid QDate, which leaves the date editor empty.
            const auto stored = cursor.date(column);
            QDate date =
                stored ? QDate::fromString(QString::fromStdString(*stored), "yyyyMMdd") : QDate();
            // Only template loads turn the marker into today's date; a record or the buffer keeps
            // the marker day as it is stored.
            if (mode == LoadMode::Template && date == templateTodayMarker())
                date = platform::currentClock().today();
            static_cast<TDateEdit*>(field.editor)->setDate(date);
            break;
        }
        case FieldKind::Amount:
            static_cast<TCurrencyEdit*>(field.editor)->setValue(cursor.number(column));
            break;
        case FieldKind::CalculatedAmount:
            // A total follows its operands, which are loaded beside it.
            break;
        default:
            // Buffer and Template loads pass false here, so their lookup text is treated as the
            // user's.
            setLineText(field.editor, displayText(fromTable(cursor.text(column))),
                        mode == LoadMode::Record);
            break;
        }
    } catch (const dbase::DbError& error) {
        // Errors other than damage propagate unchanged. A damaged column is cleared first, so the
        // editor does not keep showing the previous record's value.
        if (error.kind() != dbase::ErrorKind::Damaged)
            throw;
        clear(field);
        throw DamagedField(error.what());
    } catch (const PictureFieldError& error) {
        throw DamagedField(error.what());
    }
}

namespace {

// The memo or picture a record holds now must be readable before it is replaced: the table
// reuses its blocks, and a damaged one would stop the whole record from being stored.
void requireReadableBlock(const dbase::Cursor& cursor, int column) {
    try {
        // The bytes are discarded; only the exception raised by reading them matters.
        cursor.bytes(column);
    } catch (const dbase::DbError& error) {
        if (error.kind() != dbase::ErrorKind::Damaged)
            throw;
        throw DamagedField(error.what());
    }
}

} // namespace

void store(const FieldModel::Field& field, dbase::Cursor& cursor, int column, StoreMode mode) {
    switch (field.kind) {
    case FieldKind::MultiLineText:
        // The check runs before setText, so a damaged block stops the store before the column is
        // overwritten.
        requireReadableBlock(cursor, column);
        cursor.setText(column, memoToTable(static_cast<TMemo*>(field.editor)->toPlainText()));
        break;
    case FieldKind::Picture: {
        const auto value = pictureToStore(field.editor, mode);
        // An unchanged picture in Changes mode skips both the readability check and the write.
        if (!value)
            break;
        requireReadableBlock(cursor, column);
        // An empty picture clears the column instead of writing zero bytes.
        if (value->isEmpty())
            cursor.clear(column);
        else
            cursor.setBytes(column, std::string_view(value->constData(),
                                                     static_cast<std::size_t>(value->size())));
        break;
    }
    case FieldKind::Date: {
        auto* editor = static_cast<TDateEdit*>(field.editor);
        // An empty date clears the column rather than writing a date string.
        if (editor->isEmptyDate())
            cursor.clear(column);
        else
            cursor.setDate(column, editor->date().toString("yyyyMMdd").toStdString());
        break;
    }
    case FieldKind::Amount:
    case FieldKind::CalculatedAmount:
        // `amountToStore` returns a value for both of these kinds, so the dereference always has
        // one.
        cursor.setNumber(column, *amountToStore(field));
        break;
    default:
        // Line texts are cut to 255 characters and converted to CP1252 before being written.
        cursor.setText(column, toTable(displayText(lineText(field.editor))));
        // Moving to another record leaves a lookup field even when the focus never left it.
        if (field.kind == FieldKind::ListText)
            static_cast<TLookup*>(field.editor)->addChangedValue();
        break;
    }
}

std::optional<double> amountToStore(const FieldModel::Field& field) {
    if (field.kind == FieldKind::Amount) {
        auto* editor = static_cast<TCurrencyEdit*>(field.editor);
        editor->parseAndFormat();
        return editor->value();
    }
    if (field.kind == FieldKind::CalculatedAmount)
        return static_cast<TCalcEdit*>(field.editor)->storedValue();
    return std::nullopt;
}

// Example: width 8 with 2 decimals gives whole = 8 − 3 = 5, highest = 100000 − 0.01 = 99999.99 and
// lowest = −(10000 − 0.01) = −9999.99, one digit fewer for the sign. Width 3 with no decimals
// gives 999 and −99. Negative decimals count as 0, and a width with no room for whole digits gives
// limits of 0.
AmountLimits AmountLimits::of(int width, int decimals) {
    // The sign and the decimal point take a character each, as the column writes them.
    const int fraction = std::max(0, decimals);
    const int whole = width - (fraction > 0 ? fraction + 1 : 0);
    const double step = std::pow(10.0, -fraction);
    AmountLimits limits;
    limits.width = width;
    limits.decimals = fraction;
    limits.highest = whole > 0 ? std::pow(10.0, whole) - step : 0;
    limits.lowest = whole > 1 ? -(std::pow(10.0, whole - 1) - step) : 0;
    return limits;
}

bool AmountLimits::holds(double value) const {
    // Rejecting huge values keeps the formatted whole part short enough for the buffer below.
    if (!std::isfinite(value) || std::fabs(value) >= 1e300)
        return false;
    // Measured as the column writes the value: rounded to its decimals, with its sign.
    char text[400];
    // The test uses the rounded text, not highest and lowest. With width 8 and 2 decimals,
    // 99999.994 prints "99999.99" (8 characters, held), while 99999.996 rounds to "100000.00" (9
    // characters, refused).
    const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return length > 0 && length <= width;
}

QString snapshot(const FieldModel::Field& field) {
    switch (field.kind) {
    case FieldKind::MultiLineText:
        return static_cast<TMemo*>(field.editor)->toPlainText();
    case FieldKind::Picture:
        // A picture tells by itself whether it changed since it was loaded.
        return static_cast<media::PictureEditor*>(field.editor)->valueToStore() ? "changed" : "";
    case FieldKind::Date:
        // The mask text is used, so a partly typed date counts as a change even before it is a
        // valid date.
        return static_cast<TDateEdit*>(field.editor)->maskText();
    case FieldKind::Amount:
        return static_cast<QLineEdit*>(field.editor)->text();
    case FieldKind::CalculatedAmount:
        // A total follows its operands: the user changes them, never the total.
        return {};
    default:
        return lineText(field.editor);
    }
}

void markStored(const FieldModel::Field& field) {
    // Only picture editors keep a changed state to reset; fields of other kinds are left alone.
    if (auto* picture = qobject_cast<media::PictureEditor*>(field.editor))
        picture->markStored();
}

void clear(const FieldModel::Field& field) {
    switch (field.kind) {
    case FieldKind::MultiLineText:
        static_cast<TMemo*>(field.editor)->clear();
        break;
    case FieldKind::Picture:
        clearPicture(field.editor);
        break;
    case FieldKind::Date:
        static_cast<TDateEdit*>(field.editor)->setDate({});
        break;
    case FieldKind::Amount: {
        auto* editor = static_cast<TCurrencyEdit*>(field.editor);
        editor->clear();
        editor->parseAndFormat();
        break;
    }
    case FieldKind::CalculatedAmount:
        // A total is not cleared here; it follows its operands.
        break;
    default:
        // Passing fromRecord sends a lookup's empty text through `setStoredText`, as a value read
        // from a record.
        setLineText(field.editor, {}, true);
        break;
    }
}

bool holdsValue(const FieldModel::Field& field) {
    switch (field.kind) {
    case FieldKind::Picture:
        return !isEmptyPicture(field.editor);
    case FieldKind::MultiLineText:
        return !static_cast<TMemo*>(field.editor)->toPlainText().isEmpty();
    case FieldKind::Date:
        return !static_cast<TDateEdit*>(field.editor)->isEmptyDate();
    case FieldKind::Amount: {
        auto* editor = static_cast<TCurrencyEdit*>(field.editor);
        // An amount showing 0, such as "0.00", does not count as holding a value.
        return !editor->text().isEmpty() && editor->value() != 0;
    }
    case FieldKind::CalculatedAmount: {
        auto* editor = static_cast<TCalcEdit*>(field.editor);
        return !editor->text().isEmpty() && !editor->showsEmptyText();
    }
    default:
        return !lineText(field.editor).isEmpty();
    }
}

// Unlike `holdsValue`, amounts (calculated ones included) are judged by their text alone, so an
// amount that shows 0 is not empty here.
bool isEmptyText(const FieldModel::Field& field) {
    if (field.kind == FieldKind::Date)
        return static_cast<TDateEdit*>(field.editor)->isEmptyDate();
    if (field.kind == FieldKind::MultiLineText)
        return static_cast<TMemo*>(field.editor)->toPlainText().isEmpty();
    if (field.kind == FieldKind::Picture)
        return isEmptyPicture(field.editor);
    return lineText(field.editor).isEmpty();
}

} // namespace FieldStorage
