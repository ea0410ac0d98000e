#pragma once

#include "platform/db/database.h"
#include "runtime/record_search.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kx::runtime {

// The command dispatcher's SuoritaToiminto as the record search calls it:
// the main-menu caption of a register window, the mode 1 and a criterion
// ("column = value") or "uusi". It returns when the modal register window
// Main_sub2 it opened has been hidden, leaving that window loaded. The
// dispatcher installs its routine at start-up; until one is installed the
// edit and new buttons do nothing.
using SuoritaToimintoFn =
    std::function<void(const QString& caption, int mode, const QString& argument)>;
void setSuoritaToiminto(SuoritaToimintoFn run);

// "Tietojen haku", the record search: lists the rows of a table, narrows the
// list by the beginning of either of two columns as the user types, and
// answers the key column's value of the row the user accepts. The window
// stays loaded between searches; each Hae starts afresh.
//
// After the register window opened from Edit or New is hidden, the dialog
// takes the first top-level window named "Main_sub2", reads the key of the
// record it showed from its field box Text1(0) (a QLineEdit, array element as
// in runtime/controls.h), sets its tag to "Suljetaan" and deletes it.
class HenkHaku : public QDialog {
    Q_OBJECT
  public:
    explicit HenkHaku(QWidget* parent = nullptr);
    ~HenkHaku() override;

    // Shows the dialog modally and returns the value of Kentta1 of the
    // accepted row, or the empty text when the user cancels (or Kentta1 and
    // Kentta2 are both empty, in which case nothing is shown). Lev1 and Lev2
    // are the widths of the search columns in characters; MenuR1 the caption
    // of the main-menu command that opens the table's register window (empty:
    // no editing). Paluukentta and DBName are taken for the callers' sake
    // and change nothing: the result is always Kentta1, from the current
    // database.
    QString Hae(const QString& Kentta1, const QString& Kentta2, const QString& Kentta3,
                const QString& Taulu, int Lev1, int Lev2, const QString& Paluukentta,
                const QString& DBName, const QString& MenuR1,
                const std::optional<QString>& rajaus = std::nullopt,
                std::optional<int> MerkkienLkm = std::nullopt);

    // Refills the list with the rows whose column fldName matches FldValue
    // (see recordSearchQuery); "*" lists every row. A query the database
    // refuses (no such table or column) leaves the list empty.
    void HaeTiedotGridiin(const QString& fldName, const QString& FldValue);

    // The controls, for the callers and tests that need them.
    QTableWidget* vaSpread1 = nullptr;
    QLineEdit* TextHetu = nullptr;    // searches Kentta2
    QLineEdit* TextNimi = nullptr;    // searches Kentta3
    QLabel* Label1_2 = nullptr;       // caption of the left box
    QLabel* Label1_0 = nullptr;       // caption of the right box
    QPushButton* Command1 = nullptr;  // "&Muokkaa"
    QPushButton* Command2 = nullptr;  // "&Uusi"
    QPushButton* CancelButton = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  public slots:
    void reject() override;  // the cancel button and the title bar's close

  private:
    void acceptCurrent();
    void openRegister(bool newRecord);
    void moveCurrent(int step);
    void searchFrom(QLineEdit* box);
    void layOut(int lev1, int lev2);
    void savePlacement();

    RecordSearchSource source_;
    QString menuR1_;
    int merkkienLkm_ = 0;
    bool cancelled_ = false;
    QString accepted_;  // the key of the row accepted
    kx::platform::db::Database DtHenkilot_;
};

}  // namespace kx::runtime
