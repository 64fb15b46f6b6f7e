#pragma once

#include "ColorButton.h"

#include <QList>
#include <QStringList>

// A row of the record list: one button whose face shows a record's texts in columns.
class TFormatedButton : public TColorButton {
    Q_OBJECT
public:
    struct Section {
        int widthPercent = 100;
        bool alignRight = false;
    };

    explicit TFormatedButton(QWidget* parent = nullptr);

    void setSections(const QList<Section>& sections);
    void setTexts(const QStringList& texts);
    const QStringList& texts() const { return m_texts; }
    // The text cut from its end, one character at a time, until it fits `width`.
    static QString fitted(const QString& text, const QFontMetrics& metrics, int width);
    // The row holds the keyboard focus of its window: it is drawn with a dashed frame.
    bool showsFocusMark() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Section> m_sections;
    QStringList m_texts;
};
