#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QStringList>

// A row of the record list: one button whose face shows a record's texts in columns.
class TFormatedButton : public QAbstractButton {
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
    void setColors(const QColor& text, const QColor& background, const QColor& selectedText,
                   const QColor& selectedBackground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Section> m_sections;
    QStringList m_texts;
    QColor m_text = Qt::black;
    QColor m_background = Qt::lightGray;
    QColor m_selectedText = Qt::white;
    QColor m_selectedBackground = Qt::darkBlue;
};
