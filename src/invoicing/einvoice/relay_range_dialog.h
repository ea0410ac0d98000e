#pragma once

// The frame of the relay service's list windows: the login box of the
// e-invoice service account, the date range with its calendars, the fetch,
// print and help buttons and the result grid, printed under the company's
// name, the window's caption and the day.

#include "invoicing/einvoice/finvoice_send.h"

#include <QDate>
#include <QDialog>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

// The relay login rows the e-invoice windows share, in the frame's grid:
// the service (read-only), user name and password, with "Näytä salasana"
// (which shows the password while ticked) and "Tallenna salasana".
void addRelayLoginRows(QGroupBox* frame, const QString& serviceCaption, int minimumWidth,
                       QLabel* (&labels)[3], QLineEdit* (&texts)[3], QCheckBox*& showPassword,
                       QCheckBox*& savePassword);
// Shows the password box's text while the box is ticked.
void showPasswordWhileTicked(QCheckBox* box, QLineEdit* password);

class RelayRangeDialog : public QDialog {
    Q_OBJECT
  public:
    QGroupBox* Frame2 = nullptr;
    QLabel* Label0[3] = {};
    QLineEdit* Text0[3] = {};
    QCheckBox* CheckNaytaSalasana = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1[2] = {};
    QPushButton* cmdDatePicker[2] = {};
    QPushButton* cmdLaheta = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdHelp = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

    void Text1_LostFocus(int index);
    void cmdDatePicker_Click(int index);
    void cmdPrint_Click();
    // The print's header line: company, caption and today.
    QString printHeader() const;
    // Saves the account, whatever the reason for closing.
    void Form_QueryUnload();

  protected:
    RelayRangeDialog(const QString& objectName, const QString& caption,
                     const QStringList& headings, QWidget* parent);
    // Lays the window out, with the caller's rows under the date range.
    void arrange(QBoxLayout* underRange);
    void loadAccount();
    ServiceAccount typedAccount() const;
    // The account boxes and the range checked, with the messages; false
    // when something is missing.
    bool checkedInput(QDate& first, QDate& last);
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kx::invoicing
