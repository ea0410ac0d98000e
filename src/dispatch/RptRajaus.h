#pragma once

// "Tulostus": the criteria dialog in which the user narrows a report before
// choosing where it goes. The report command fills up to five rows and two
// code-list boxes, shows it modally and reads the results afterwards: the
// criteria as clauses (formula, Jet text, bound SQL) of the text rows alone
// and of all rows, the destination word and, for a file, its path. A caller
// that knows the values fills the rows, marks the dialog "ei
// rajausnäyttöä" and presses it unseen with cmdOk_Click.

#include "dispatch/report_command.h"
#include "dispatch/report_criteria.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kx::dispatch {

class RptRajaus : public QDialog {
    Q_OBJECT
  public:
    explicit RptRajaus(QWidget* parent = nullptr);
    ~RptRajaus() override;

    // The one loaded dialog: loaded when needed, unloaded by the command.
    static RptRajaus& load();
    static RptRajaus* loaded();
    static void unload();

    // The dialog's own tag; "ei rajausnäyttöä" when a caller filled the rows.
    QString tag;
    static inline const QString kNoDisplay = QStringLiteral("ei rajausnäyttöä");

    // Lays out the rows of a report command: captions, kinds, boxes,
    // separators, calendar buttons and code-list boxes; hides the rows the
    // command does not use and sizes the frame.
    void setUpRows(const ReportCommand& command);
    // The row as the dialog holds it now.
    int rowCount() const { return rowCount_; }
    CriteriaRow row(int i) const;
    RowKind rowKind(int i) const { return rows_[i].kind; }
    QString rowField(int i) const { return rows_[i].field; }
    // A caller that fills a row itself (the voucher window's single date row).
    void setRow(int i, const QString& caption, RowKind kind, const QString& field);
    // A caller that needs fewer rows: hides rows first to 4 and ends the
    // criteria frame where the third row's boxes begin.
    void hideRowsFrom(int first);

    // TextFmt of one box of a row.
    void TextFmt(QLineEdit* box, int row);
    bool KentatOk();
    // Builds the results and hides the dialog; False (nothing stored, the
    // dialog kept open) when a date box holds no date.
    bool cmdOk_Click();
    // A command's own requirement of the rows (a date its computation needs),
    // asked when the user presses a destination in the shown dialog: false
    // keeps the dialog open, after the check has told the user what is
    // missing, so the criteria can be completed there.
    std::function<bool(RptRajaus&)> acceptCheck;
    void Text1_LostFocus(int row);
    void Text2_LostFocus(int row);

    void CmdToWindow_Click();
    void CmdToPrinter_Click();
    void CmdToFile_Click();
    void cmdToEmail_Click();
    // Closes the dialog without a destination.
    void cmdCancel_Click();

    // The results of the last cmdOk_Click.
    const CriteriaResults& results() const { return results_; }
    // The destination word, kept in CmdToWindow's tag.
    QString destination() const;
    void setDestination(const QString& word);
    // The path chosen for "ToFile" (CmdToFile's tag).
    QString filePath() const { return filePath_; }

    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 5> Label1{};
    std::array<QLineEdit*, 5> Text1{};
    std::array<QLabel*, 5> Label2{};
    std::array<QLineEdit*, 5> Text2{};
    std::array<QToolButton*, 5> cmdDatePicker{};
    std::array<QToolButton*, 5> cmdDatePicker2{};
    std::array<QComboBox*, 2> Combo1{};
    QPushButton* CmdToWindow = nullptr;
    QPushButton* CmdToPrinter = nullptr;
    QPushButton* cmdToEmail = nullptr;
    QPushButton* CmdToFile = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pickDate(int row, bool second);
    void hideRow(int row);
    void retranslate();

    struct RowState {
        RowKind kind = RowKind::Number;
        QString field;
        bool codeList = false;
        CriteriaBox from, to;  // the literals; the texts are the boxes'
    };
    std::array<RowState, 5> rows_{};
    // Each from box's text as the box was entered.
    std::array<QString, 5> fromOnEntry_{};
    int rowCount_ = 0;
    CriteriaResults results_;
    QString filePath_;
};

}  // namespace kx::dispatch
