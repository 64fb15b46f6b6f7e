#pragma once

#include "ExchangeFields.h"

#include <QString>
#include <QStringList>
#include <vector>

// The choices of "Export Options" / "Import Options": which fields a text file holds and in
// which order, the separator and delimiter, and the character set. Positions are 0-based;
// -1 stands for no selection.
class ExpImpDialogModel {
public:
    enum class Separator { Tabs, Commas, Other };
    enum class Delimiter { Nothing, Quotes, Other };

    ExpImpDialogModel(exchange::Direction direction,
                      const std::vector<exchange::ExchangeField>& fields,
                      exchange::Charset charset);

    QString title() const;
    int helpTopic() const;

    // Every field but the pictures, in field order.
    QStringList allFields() const;
    QStringList includedFields() const;
    int includedCount() const { return static_cast<int>(m_included.size()); }

    // Adds the field at the end unless it is included already; answers the position the
    // selection of "All Fields:" moves to (the next field).
    int includeSelected(int allPosition);
    void includeAll();
    // Answers the position the selection of "Fields Included:" moves to.
    int excludeSelected(int includedPosition);
    void excludeAll();
    int moveUp(int includedPosition);
    int moveDown(int includedPosition);
    // Exclude and move need an included field.
    bool editEnabled() const { return !m_included.empty(); }

    Separator separatorChoice() const { return m_separator; }
    const QString& separatorOther() const { return m_separatorOther; }
    // Tabs and Commas empty the "Other:" box; typing into it chooses Other.
    void chooseSeparator(Separator choice);
    void typeSeparatorOther(const QString& text);

    Delimiter delimiterChoice() const { return m_delimiter; }
    const QString& delimiterOther() const { return m_delimiterOther; }
    void chooseDelimiter(Delimiter choice);
    void typeDelimiterOther(const QString& text);

    exchange::Charset charset() const { return m_charset; }
    void chooseCharset(exchange::Charset charset) { m_charset = charset; }

    // Why OK cannot take the choices yet; empty when it can.
    QString problem() const;
    bool okEnabled() const { return problem().isEmpty(); }

    // The separator is 0 while "Other:" is empty, the delimiter 0 for Nothing or an empty
    // "Other:".
    exchange::TextOptions result() const;

private:
    // The Windows-1252 byte of a one-character "Other:" box; 0 when it is empty.
    static char otherByte(const QString& text);
    char separatorByte() const;
    char delimiterByte() const;

    exchange::Direction m_direction;
    std::vector<exchange::ExchangeField> m_fields; // the offered ones
    std::vector<int> m_included;                   // positions in m_fields
    Separator m_separator = Separator::Tabs;
    QString m_separatorOther;
    Delimiter m_delimiter = Delimiter::Nothing;
    QString m_delimiterOther;
    exchange::Charset m_charset;
};
