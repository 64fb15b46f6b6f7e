/*
 * Declares the options dialog, which owns an ExpImpDialogModel and mirrors it in Qt widgets. The
 * constructor hands its arguments to the model and builds the widgets through the four create
 * functions. The public accessors return those widgets, which are children of the dialog and live
 * as long as it does. options() returns the model's result.
 */
#pragma once

#include "ExpImpDialogModel.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Export Options" / "Import Options": the fields of a text file in their order, its separator,
// its delimiter and its character set, over ExpImpDialogModel.
class TExpImpDlg : public QDialog {
    Q_OBJECT
public:
    TExpImpDlg(exchange::Direction direction, const std::vector<exchange::ExchangeField>& fields,
               exchange::Charset charset, QWidget* parent = nullptr);

    // Asks the model at call time; the dialog caches nothing of its own.
    exchange::TextOptions options() const { return m_model.result(); }

    QListWidget* allFields() const { return m_allFields; }
    QListWidget* includedFields() const { return m_included; }
    QPushButton* includeButton() const { return m_include; }
    QPushButton* includeAllButton() const { return m_includeAll; }
    QPushButton* excludeButton() const { return m_exclude; }
    QPushButton* excludeAllButton() const { return m_excludeAll; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QRadioButton* tabs() const { return m_tabs; }
    QRadioButton* commas() const { return m_commas; }
    QRadioButton* separatorOther() const { return m_separatorOther; }
    QLineEdit* separatorText() const { return m_separatorText; }
    QRadioButton* nothing() const { return m_nothing; }
    QRadioButton* quotes() const { return m_quotes; }
    QRadioButton* delimiterOther() const { return m_delimiterOther; }
    QLineEdit* delimiterText() const { return m_delimiterText; }
    QRadioButton* windows1252() const { return m_windows1252; }
    QRadioButton* utf8() const { return m_utf8; }
    QLabel* problemLabel() const { return m_problem; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* helpButton() const { return m_help; }

private:
    // Each one builds one area and stores its widgets in the members below. It returns a container
    // parented to the dialog, which the constructor adds to its layout.
    QWidget* createFieldLists();
    QWidget* createSeparatorBox();
    QWidget* createDelimiterBox();
    QWidget* createCharsetBox();
    // Shows the model's state without feeding it back.
    void showState(int allSelection, int includedSelection);

    // The only holder of state; every widget below only mirrors it, refreshed by showState.
    ExpImpDialogModel m_model;
    // Null until the create functions run in the constructor; Qt's parent ownership deletes them
    // along with the dialog.
    QListWidget* m_allFields = nullptr;
    QListWidget* m_included = nullptr;
    QPushButton* m_include = nullptr;
    QPushButton* m_includeAll = nullptr;
    QPushButton* m_exclude = nullptr;
    QPushButton* m_excludeAll = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QRadioButton* m_tabs = nullptr;
    QRadioButton* m_commas = nullptr;
    QRadioButton* m_separatorOther = nullptr;
    QLineEdit* m_separatorText = nullptr;
    QRadioButton* m_nothing = nullptr;
    QRadioButton* m_quotes = nullptr;
    QRadioButton* m_delimiterOther = nullptr;
    QLineEdit* m_delimiterText = nullptr;
    QRadioButton* m_windows1252 = nullptr;
    QRadioButton* m_utf8 = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
};
