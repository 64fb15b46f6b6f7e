/*
 * Keeps the state of the text export/import options dialog without any widgets: the offered fields
 * with pictures removed, the ordered included positions, the separator and delimiter choices with
 * their "Other:" text, and the character set. Each list operation answers the position the
 * dialog's selection should move to, and an out-of-range position comes back unchanged. problem()
 * checks the choices in a fixed order. result() turns them into TextOptions, mapping included
 * positions back to record-table columns.
 */
#include "ExpImpDialogModel.h"

#include "platform/Cp1252.h"

#include <algorithm>

using exchange::Charset;
using exchange::Direction;
using exchange::ExchangeField;

namespace {

constexpr int kExportHelpTopic = 26;
constexpr int kImportHelpTopic = 25;

} // namespace

// Pictures are left out here, so positions in m_fields and m_included differ from the caller's
// field indexes; result maps them back through each field's column.
ExpImpDialogModel::ExpImpDialogModel(Direction direction, const std::vector<ExchangeField>& fields,
                                     Charset charset)
    : m_direction(direction), m_charset(charset) {
    for (const ExchangeField& field : fields)
        if (field.kind != exchange::ValueKind::Picture)
            m_fields.push_back(field);
}

QString ExpImpDialogModel::title() const {
    return m_direction == Direction::Export ? "Export Options" : "Import Options";
}

int ExpImpDialogModel::helpTopic() const {
    return m_direction == Direction::Export ? kExportHelpTopic : kImportHelpTopic;
}

QStringList ExpImpDialogModel::allFields() const {
    QStringList captions;
    for (const ExchangeField& field : m_fields)
        captions << field.caption;
    return captions;
}

QStringList ExpImpDialogModel::includedFields() const {
    QStringList captions;
    for (int position : m_included)
        captions << m_fields[static_cast<std::size_t>(position)].caption;
    return captions;
}

// With four offered fields, including position 3 keeps the selection on 3, the last one, while
// including position 1 moves it to 2; a position already included is not added twice.
int ExpImpDialogModel::includeSelected(int allPosition) {
    const int count = static_cast<int>(m_fields.size());
    if (allPosition < 0 || allPosition >= count)
        return allPosition;
    if (std::find(m_included.begin(), m_included.end(), allPosition) == m_included.end())
        m_included.push_back(allPosition);
    return std::min(allPosition + 1, count - 1);
}

void ExpImpDialogModel::includeAll() {
    m_included.clear();
    for (int i = 0; i < static_cast<int>(m_fields.size()); ++i)
        m_included.push_back(i);
}

int ExpImpDialogModel::excludeSelected(int includedPosition) {
    if (includedPosition < 0 || includedPosition >= includedCount())
        return includedPosition;
    m_included.erase(m_included.begin() + includedPosition);
    // After the erase the selection stays at the same index, or moves to the new last one;
    // removing the only included field answers -1.
    return std::min(includedPosition, includedCount() - 1);
}

void ExpImpDialogModel::excludeAll() {
    m_included.clear();
}

int ExpImpDialogModel::moveUp(int includedPosition) {
    if (includedPosition < 1 || includedPosition >= includedCount())
        return includedPosition;
    std::swap(m_included[static_cast<std::size_t>(includedPosition)],
              m_included[static_cast<std::size_t>(includedPosition - 1)]);
    return includedPosition - 1;
}

int ExpImpDialogModel::moveDown(int includedPosition) {
    // The last included field, or any out-of-range position, cannot move down and is answered
    // unchanged.
    if (includedPosition < 0 || includedPosition + 1 >= includedCount())
        return includedPosition;
    std::swap(m_included[static_cast<std::size_t>(includedPosition)],
              m_included[static_cast<std::size_t>(includedPosition + 1)]);
    return includedPosition + 1;
}

void ExpImpDialogModel::chooseSeparator(Separator choice) {
    m_separator = choice;
    if (choice != Separator::Other)
        m_separatorOther.clear();
}

void ExpImpDialogModel::typeSeparatorOther(const QString& text) {
    // Only the first character is kept, and typing chooses Other even when the text is empty.
    m_separatorOther = text.left(1);
    m_separator = Separator::Other;
}

void ExpImpDialogModel::chooseDelimiter(Delimiter choice) {
    m_delimiter = choice;
    if (choice != Delimiter::Other)
        m_delimiterOther.clear();
}

void ExpImpDialogModel::typeDelimiterOther(const QString& text) {
    m_delimiterOther = text.left(1);
    m_delimiter = Delimiter::Other;
}

// Only the first character converts; a conversion that yields no byte counts as empty.
char ExpImpDialogModel::otherByte(const QString& text) {
    if (text.isEmpty())
        return 0;
    const std::string bytes = platform::cp1252::fromUnicode(text.left(1));
    return bytes.empty() ? 0 : bytes.front();
}

char ExpImpDialogModel::separatorByte() const {
    switch (m_separator) {
    case Separator::Tabs:
        return exchange::kTab;
    case Separator::Commas:
        return exchange::kComma;
    case Separator::Other:
        break;
    }
    return otherByte(m_separatorOther);
}

char ExpImpDialogModel::delimiterByte() const {
    switch (m_delimiter) {
    case Delimiter::Nothing:
        return 0;
    case Delimiter::Quotes:
        return exchange::kQuote;
    case Delimiter::Other:
        break;
    }
    return otherByte(m_delimiterOther);
}

QString ExpImpDialogModel::problem() const {
    if (m_included.empty())
        return "Include at least one field.";
    // An empty delimiter "Other:" is allowed, since delimiterByte then gives 0, the same as no
    // delimiter.
    if (m_separator == Separator::Other && m_separatorOther.isEmpty())
        return "Type the separator under Other:.";
    // Records hold Windows-1252 text, so the file's marks must be Windows-1252 characters;
    // line ends and the memo marker have their own meaning.
    for (const QString& other : {m_separatorOther, m_delimiterOther}) {
        if (other.isEmpty())
            continue;
        // A '?' byte from any character other than '?' means Windows-1252 has no such character;
        // control bytes other than Tab are refused, which shuts out CR, LF and kMemoMarker.
        const auto byte = static_cast<unsigned char>(otherByte(other));
        if ((byte == '?' && other != "?") || (byte < ' ' && byte != exchange::kTab))
            return QString("The character %1 cannot be a separator or a delimiter.").arg(other);
    }
    // This check is reached only with a non-zero separator, so a Nothing delimiter (0) never
    // clashes, while Tabs with an "Other:" delimiter of Tab does.
    if (separatorByte() == delimiterByte())
        return "The separator and the delimiter must differ.";
    return {};
}

exchange::TextOptions ExpImpDialogModel::result() const {
    exchange::TextOptions options;
    for (int position : m_included)
        options.columns.push_back(m_fields[static_cast<std::size_t>(position)].column);
    options.separator = separatorByte();
    options.delimiter = delimiterByte();
    options.charset = m_charset;
    return options;
}
