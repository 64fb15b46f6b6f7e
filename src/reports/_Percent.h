#pragma once

#include <QColor>
#include <QWidget>

// A progress bar in a sunken frame: the done part in the bar colour (from the left, or from
// the bottom when the bar is taller than wide), the rest white, and the per cent (or a
// caption) written over the middle.
class TPercent : public QWidget {
    Q_OBJECT
public:
    explicit TPercent(QWidget* parent = nullptr);

    int percent() const { return m_percent; }
    // Clamped to 0..100; the bar is drawn again only when the value changed.
    void setPercent(int percent);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor& color);
    // With per-cent display off the caption is written instead.
    void setShowPercent(bool show);
    void setCaption(const QString& caption);
    QString text() const;

    QSize sizeHint() const override { return {240, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
    QColor m_barColor = Qt::red;
    bool m_showPercent = true;
    QString m_caption;
};
