#pragma once

#include "ExchangeFields.h"

#include <QDialog>

class QRadioButton;

// "Export Target" / "Import Source": a text file (the default) or a dBASE table.
class TImportSourceDlg : public QDialog {
    Q_OBJECT
public:
    enum class Choice { TextFile = 0, DbfFile = 1 };

    explicit TImportSourceDlg(exchange::Direction direction, QWidget* parent = nullptr);

    Choice choice() const;
    QRadioButton* dbfFile() const { return m_dbfFile; }

private:
    QRadioButton* m_textFile;
    QRadioButton* m_dbfFile;
};
