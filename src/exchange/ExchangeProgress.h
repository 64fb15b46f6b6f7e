#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;
class TPercentDlg;

namespace exchange {

// How a long pass over records shows that it is under way. The window lets the user
// interface run between records, but no more often than it takes to redraw.
class ExchangeProgress {
public:
    enum class Mode {
        Bar,    // a bar that fills from 0 to the total
        Counter // no bar: "Record #: " and the number of records so far
    };

    virtual ~ExchangeProgress() = default;
    virtual void start(const QString& caption, std::uint64_t total, Mode mode) = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Starts counting again from 0.
    virtual void setTotal(std::uint64_t total) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
};

// Closes a progress window however the pass over the records ends.
class ProgressShown {
public:
    explicit ProgressShown(ExchangeProgress& progress) : m_progress(progress) {}
    ~ProgressShown() { m_progress.finish(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    ExchangeProgress& m_progress;
};

// The progress window: TPercentDlg over `parent`, which it keeps from being used while it is
// shown. In counter mode the bar shows "Record #: " and the count instead of a per cent.
class ProgressWindow : public ExchangeProgress {
public:
    explicit ProgressWindow(QWidget* parent);
    ~ProgressWindow() override;

    void start(const QString& caption, std::uint64_t total, Mode mode) override;
    void setCaption(const QString& caption) override;
    void setTotal(std::uint64_t total) override;
    void step() override;
    void finish() override;

private:
    void showCounter();
    void letEventsRun();

    QWidget* m_parent;
    std::unique_ptr<TPercentDlg> m_window;
    Mode m_mode = Mode::Bar;
    std::uint64_t m_counter = 0;
    QElapsedTimer m_sinceEvents;
};

} // namespace exchange
