#pragma once

#include <QLineEdit>
#include <QString>
#include <utility>
#include <vector>

// The characters a filter value may hold, written as a set: "[" items separated by ","
// "]", an item one character or two with ".." between them for a range, a character
// optionally in single quotes ("[a..z,'0'..'9',',']"). "[]" allows every character.
class ValidCharSet {
public:
    ValidCharSet() = default;
    // A text that is no set allows every character.
    static ValidCharSet parse(const QString& set);

    bool allowsAll() const { return m_ranges.empty(); }
    bool allows(QChar ch) const;
    // The text without the characters the set does not allow.
    QString filtered(const QString& text) const;

private:
    std::vector<std::pair<QChar, QChar>> m_ranges;
};

// A one-line editor for filter values: characters outside its ValidChars set are refused
// with a beep as they are typed, and a new set removes them from the text.
class TFilterEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString ValidChars READ validChars WRITE setValidChars)
public:
    explicit TFilterEdit(QWidget* parent = nullptr);

    const QString& validChars() const { return m_validChars; }
    void setValidChars(const QString& set);

    QSize sizeHint() const override { return {120, 22}; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_validChars = "[]";
    ValidCharSet m_set;
};
