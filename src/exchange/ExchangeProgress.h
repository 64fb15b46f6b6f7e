#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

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

// Per cent done, rounded; 100 for a zero total.
int percentDone(std::uint64_t position, std::uint64_t total);

// The progress window: a small window without buttons over `parent`, which it keeps from
// being used while it is shown.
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
    void show();
    void showCounter();

    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
    Mode m_mode = Mode::Bar;
    std::uint64_t m_total = 0;
    std::uint64_t m_position = 0;
    int m_percent = -1;
    QElapsedTimer m_sinceEvents;
};

} // namespace exchange
