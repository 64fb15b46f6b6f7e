#pragma once

#include "FilterDialogModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDateEdit;

// "Filter For" a field: the operator and the values a record's field is compared with, typed
// in inputs of the field's kind (text, amounts, dates in the filter date format).
class TFieldFilterDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 85;

    // `dateFormat` is the filter date format the date inputs show and read.
    TFieldFilterDlg(const FilterField& field, const TFilter& condition, int dateFormat,
                    QWidget* parent = nullptr);

    const FieldFilterModel& model() const { return m_model; }
    // The filter date format, as the first date input's menu may have changed it.
    int dateFormat() const { return m_dateFormat; }
    bool conditionSet() const { return m_set; }

    QComboBox* operatorBox() const { return m_operator; }
    QLineEdit* firstInput() const { return m_first; }
    QLineEdit* secondInput() const { return m_second; }
    QPlainTextEdit* linesBox() const { return m_lines; }
    QPushButton* removeLineButton() const { return m_removeLine; }
    QPushButton* populateButton() const { return m_populate; }
    QPushButton* addDatesButton() const { return m_addDates; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;
    void RemoveLineClick();
    void PopulateClick();
    void AddDatesClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeInput();
    void showValue(QLineEdit* input, const QString& value);
    QString inputValue(QLineEdit* input) const;
    bool datesValid();
    void showOperator();

    FieldFilterModel m_model;
    int m_dateFormat = 0;
    bool m_set = false;
    QComboBox* m_operator;
    QLabel* m_firstWord;
    QLineEdit* m_first;
    QLabel* m_and;
    QLineEdit* m_second;
    QPlainTextEdit* m_lines;
    QWidget* m_linesArea;
    QPushButton* m_removeLine;
    QPushButton* m_populate;
    QPushButton* m_addDates;
    QPushButton* m_ok;
};
