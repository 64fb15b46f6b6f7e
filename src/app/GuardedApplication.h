#pragma once

#include <QApplication>

// The application object with the program's last line of defence: an error that no part of
// the program expected is reported in plain words instead of ending the program, so the
// records already stored and the window with its card stay as they are.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The message the user sees for an unexpected error described by `what`.
    static QString unexpectedErrorText(const QString& what);

private:
    void report(const QString& what);
    bool m_reporting = false;
};
