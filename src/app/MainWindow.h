#pragma once

#include <QMainWindow>

// The program's main window until the record window takes its place.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
