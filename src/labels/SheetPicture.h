#pragma once

#include "LabelPrinter.h"

#include <QWidget>

// A small picture of the label sheet: the page as printed, every label in its shape, the
// positions before the first label greyed; drawn red when the labels do not fit.
class SheetPicture : public QWidget {
public:
    explicit SheetPicture(QWidget* parent = nullptr);
    void setJob(const labels::LabelJob& job);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    labels::LabelJob m_job;
};
