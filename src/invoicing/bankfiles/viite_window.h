#pragma once

// The reference-payment window: the company's bank accounts of
// Viitetapahtumat, the payment file of the chosen account read into the
// grid, its booking against unpaid invoices and the printout of the grid.

#include "invoicing/bankfiles/reference_rows.h"

#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform {
class DataControl;
}
namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::bankfiles {

class FrmViite : public QWidget {
    Q_OBJECT
  public:
    explicit FrmViite(QWidget* parent = nullptr);
    ~FrmViite() override;

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void Combo1_Click();
    void ValitseTapahtumaluettelo();
    void AlustaGridi();
    void Btn_Kirjaa_Click();
    void Btn_TulostaNaytto_Click();
    // The payment definitions were saved elsewhere: the accounts are read
    // again, the one shown kept.
    void definitionsSaved();

    // The readers: each reads the file at the path into the grid.
    void lueSEPA(const QString& path);
    void lueKTL(const QString& path);
    void lueTITO(const QString& path);
    void lueCSV(const QString& path);

    // The rows the grid shows, with the amounts the booking takes.
    const std::vector<Viitemaksu>& rivit() const { return rivit_; }

    QFrame* SSPanel1 = nullptr;
    QFrame* SSPanel2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QLabel*, 2> LabelText{};
    std::array<QLineEdit*, 2> Text1{};
    QPushButton* Btn_Kirjaa = nullptr;
    QPushButton* Btn_TulostaNaytto = nullptr;
    platform::DataControl* DtViite = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Ei: the widths stay; Kerran: the first file of the window widens the
    // columns; Aina: every file does; Naytetyt: every file widens the columns
    // already shown, and the hidden ones stay hidden.
    enum class Leveys { Ei, Kerran, Aina, Naytetyt };
    bool lueTavut(const QString& path, QByteArray& bytes);
    void naytaRivit(const LukuTulos& tulos, const QString& path, Leveys leveys, bool loytyi);
    void kirjoitaGridiin();
    void tallennaMuutokset();
    void taytaTilit();

    QString tag_;
    std::vector<Viitemaksu> rivit_;
    bool ktlLevennetty_ = false;
};

// Registers the window's opener with the dispatcher (target "FrmViite").
void registerReferencePaymentWindow();

}  // namespace kx::invoicing::bankfiles
