#pragma once

// "Vuosi-ilmoitus palkoista": the annual wage return of a pay year. "&Näytä
// ja tallenna" builds the earner records and the payer summary into the two
// grids and saves them (TYVI and the record file); "&Tallenna muutokset"
// saves the grids again after the user's corrections.

#include "filings/employer/annual_return.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::filings::employer {

class PVuosiIlmoitus : public QWidget {
    Q_OBJECT
  public:
    explicit PVuosiIlmoitus(QWidget* parent = nullptr);

    void Form_Load();
    void InitForm(const QString& otsikko);
    void cmdNayta_Click();
    void cmdTallenna_Click();

    // The grids as the save reads them.
    RecordGridData earnerData() const;
    RecordGridData summaryData() const;

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    const QString& ilmoitustiedosto() const { return ilmoitustiedosto_; }
    const QString& ilmoitusvuosi() const { return ilmoitusvuosi_; }

    QLineEdit* Text0 = nullptr;  // "Hakemisto/tiedosto"
    QComboBox* Combo1 = nullptr;  // "Palkanmaksuvuosi"
    QTabWidget* SSTab1 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;  // the earner records
    platform::grid::SpreadGrid* vaSpread2 = nullptr;  // the payer summary
    QPushButton* cmdNayta = nullptr;
    QPushButton* cmdTallenna = nullptr;

    // The question about earners with two groups; by default a dialog whose
    // "Kopioi" button puts the list on the clipboard. Tests put their own in.
    TwoGroupsQuestion twoGroups;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The grids' codes and descriptions, and no values (the record columns
    // too); false when the user stops at the question about a year before
    // 2016.
    bool asetteleTaulukot();
    void naytaTietueet(const VuosiIlmoitus& built);
    bool tallenna(bool replaceConfirmed);

    QString asetustiedosto_;
    QString ilmoitustiedosto_;
    QString ilmoitusvuosi_;
    QString tag_;
};

// The two-groups question as a dialog: the text, the list and the buttons
// "Kopioi", "Kyllä" and "Ei".
bool kysyKahdestaRyhmasta(QWidget* parent, const QString& text, const QString& list);

}  // namespace kx::filings::employer
