#pragma once

#include <QDialog>

class TPercent;

// The progress window of long passes (copying tables, maintenance, filters, import, export):
// a small window without system buttons, on top of the others and centred on the screen,
// holding one green bar. The caller sets a caption, a total and the position reached.
class TPercentDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPercentDlg(QWidget* parent = nullptr);

    // round(position / total × 100), or 100 for a total of 0; kept within 0..100.
    static int percentOf(qint64 position, qint64 total);

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    void setTotal(qint64 total);
    qint64 total() const { return m_total; }
    void setPosition(qint64 position);
    qint64 position() const { return m_position; }
    // One further.
    void step() { setPosition(m_position + 1); }
    TPercent* bar() const { return m_bar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPercent* m_bar;
    qint64 m_total = 0;
    qint64 m_position = 0;
};
