#pragma once

#include "PreviewWindow.h"

#include <QCoreApplication>

// The "Report Preview" window over the pages of a report, with rulers in the report's unit.
class TRptPrev : public reportengine::PreviewWindow {
public:
    TRptPrev(const reportengine::PageList& pages, bool centimetres,
             reportengine::OutputChooser& chooser, QWidget* parent = nullptr)
        : PreviewWindow(QCoreApplication::translate("TRptPrev", "Report Preview"), pages,
                        centimetres ? reportengine::RulerUnit::Centimetres
                                    : reportengine::RulerUnit::Inches,
                        chooser, parent) {}
};
