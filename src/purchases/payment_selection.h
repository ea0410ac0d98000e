#pragma once

// What the two payment selection windows share: the open invoices by due
// date in the grid Spread1 with lapsed cash discounts cleared, the amounts
// to pay (typed in the partial-payment mode), the marks of the selection
// mode and the selected total, and the payer account chosen in Combo1 whose
// row of MAKSUTILIT the bound boxes edit.

#include "platform/datacontrol/data_control.h"
#include "platform/money.h"
#include "purchases/payments.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::purchases {

class PaymentSelection : public QWidget {
    Q_OBJECT
  public:
    // sepa: the SEPA window (10 columns, grey locks, a date list); otherwise
    // the domestic one.
    PaymentSelection(bool sepa, QWidget* parent = nullptr);
    ~PaymentSelection() override;

    // Loads the window: duplicate check, payer accounts, dates, voucher
    // number, cleared discounts and the invoice list.
    void Form_Load();

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    platform::grid::SpreadGrid* Spread1 = nullptr;
    platform::DataControl Data1;
    platform::DataControl DtMaar;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    std::array<QLineEdit*, 7> Text1{};
    QLabel* Panel3D1 = nullptr;  // "Maksamatta"
    QLabel* Panel3D3 = nullptr;  // "Kassa-alennukset"
    QLabel* Panel3D2 = nullptr;  // "Valittu maksettavaksi"
    QPushButton* Btn_Valitse = nullptr;
    QPushButton* Btn_Kirjaa = nullptr;
    QPushButton* Btn_ValitseKaikki = nullptr;  // "Valitse kaikki" / "Poista valinnat"
    QPushButton* Command1 = nullptr;

    platform::Money ValittuSumma() const { return selected_; }
    bool selectionMode() const { return selectionMode_; }

    // The grid's rows: marks, amounts and discounts, with each row's invoice.
    std::vector<MarkedRow> gridRows() const;
    void setMarked(int row, bool marked);
    bool isMarked(int row) const { return marks_.contains(row); }

    // Reads the list again after a run: the invoices still unpaid with
    // their amounts, no marks, the next voucher number and (SEPA) a new file
    // name, so nothing a run has paid is offered again.
    void reloadList();

    void Combo1_Click();
    void Btn_Valitse_Click();
    void Btn_Kirjaa_Click();
    // Marks every listed invoice for payment, or, when all are marked
    // already, clears the marks; the selected total follows.
    void Btn_ValitseKaikki_Click();
    void LaskeValitutMaksut();
    void clearMarks();
    // The lost-focus check of a Text1 box by its type code ("N0", "P", "BIC").
    void Text1_LostFocus(int index);

  protected:
    void closeEvent(QCloseEvent* event) override;

    // Row of the grid layout below the grid where the window puts its own
    // controls; the box index of each bound MAKSUTILIT field.
    QGridLayout* form_ = nullptr;
    virtual void accountChosen() {}
    virtual QString placementSection() const = 0;
    virtual void loadDates() = 0;
    virtual void saveSettings() {}
    QLineEdit* addBox(int index, const QString& label, int row, int col,
                      const QString& typeCode = {});

    // The MAKSUTILIT field each bound box edits.
    std::vector<std::pair<int, QString>> boundBoxes_;
    // The chosen account's stored text of a field.
    QString storedAccountText(const QString& field);
    bool sepa_;

  private:
    void fillGrid();
    void LaskeKassaAlennukset();
    void storeAccountEdits();
    void paintMark(int row);
    void showSelectAllCaption();

    QString tag_;
    platform::Money selected_;
    bool selectionMode_ = true;
    QSet<int> marks_;
    bool showingMarks_ = false;            // the grid's selection being set from marks_
    std::vector<qint64> numbers_;          // the invoice of each grid row
    std::vector<platform::Money> unpaid_;  // its MAKSAMATTA as read
    int accountRow_ = -1;                  // DtMaar's row the boxes show
};

}  // namespace kx::purchases
