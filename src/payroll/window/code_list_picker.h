#pragma once

// The pickers of a fixed code list: the user types part of a code or a name,
// the first code line holding it is selected, and "Ok" hands the line back
// in the tag (empty: no choice). The caller may preset the search text,
// shows the window modally, reads the tag and unloads the window. The
// income types and the occupations are the two lists.

#include "payroll/payslip/picker_search.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kx::payroll {

class CodeListPicker : public QDialog {
    Q_OBJECT
  public:
    // What one list's window is: its names, its lines and how a code line
    // is told from the others.
    struct Kind {
        QString objectName, caption, label, section;
        payslip::CodeListRule rule;
        // "Ok" hands back only a code line (else any selected line).
        bool okTakesCodeLinesOnly = false;
    };
    CodeListPicker(const Kind& kind, const QStringList& lines, QWidget* parent);
    ~CodeListPicker() override;

    QString tag() const { return tag_; }

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Text1_Change(const QString& text);
    void Command1_Click();
    Kind kind_;
    QString tag_;
};

}  // namespace kx::payroll
