#pragma once

// "Vuosittaisten laskentatietojen muutos": the yearly payroll rates of one
// company database at a time, each stored rate beside the new one from the
// rates file or the rates server; the save writes the new ones into that
// company's record and benefit pay types.

#include "payroll/inputs/payroll_rates.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll::inputs {

class LaskentatietojenHaku : public QDialog {
    Q_OBJECT
  public:
    explicit LaskentatietojenHaku(QWidget* parent = nullptr);

    // The company databases to list; the main window's company list when
    // none are given.
    void setCompanyFiles(const QStringList& files) {
        files_ = files;
        filesGiven_ = true;
    }
    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void cmdSave_Click();
    void cmdGet_Click();
    void cmdGetFromInet_Click();
    void cmdHelp_Click();

    QComboBox* cboYhtio = nullptr;
    QComboBox* cboTietokannat = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdGet = nullptr;
    QPushButton* cmdGetFromInet = nullptr;
    QPushButton* cmdHelp = nullptr;

    RateColumn column(int col) const;  // 3 or 4

  private:
    void LuoTaulukko();
    void lue_yhtiot_listaan();
    void Hae_palkkatiedot();
    void setColumn(int col, const RateColumn& values);
    QString selectedDatabase() const;

    QStringList files_;
    bool filesGiven_ = false;
    QString tag_;
};

}  // namespace kx::payroll::inputs
