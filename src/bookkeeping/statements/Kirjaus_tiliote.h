#pragma once

// The bank statement window "Tositetiliotteen kirjaus": a TITO statement
// is read into the grid (one posting row per bank transaction), the user
// completes the rows' accounts and codes, checks them and posts them as one
// two-row voucher per transaction with the bank's ledger account on the
// other side. Opened modally from the voucher window, whose journal view
// follows when vouchersAdded() is true. Finnish tables only.

#include "bookkeeping/statements/tito_statement.h"
#include "platform/db/database.h"

#include <QDialog>
#include <array>

class QAction;
class QLineEdit;
class QListWidget;
class QToolBar;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping::statements {

// The company's settings text of the window ("Tiedostonimi": the statement
// file last used), in the working folder.
QString statementSettingsFile();

class Kirjaus_tiliote : public QDialog {
    Q_OBJECT
  public:
    // entryDate: the voucher window's voucher date, the first accepted date.
    Kirjaus_tiliote(platform::db::Database db, const QString& tulosTili, const QString& entryDate,
                    QWidget* parent = nullptr);

    // "&Avaa tiliote...": the file choice, then readFile.
    void HaeTiliote();
    // Reads the statement file into the grid and the header fields; a
    // refused or cancelled read leaves the grid as it was.
    void readFile(const QString& path);
    void LaskeTositeSummat();
    // "&Tarkista viennit": the row check with the header's ledger account.
    bool TarkistaViennit();
    // "&Kirjaa tiliote päiväkirjaan": check, then post and report.
    void KirjaaTiliote();
    // The header look-up of the ledger account field (on leaving it and
    // after the mapping upkeep): its name and the bank account as stored.
    void txtPKPTili_LostFocus();
    void mTilinumerot_Click();
    // Rebuilds the account pick list as "Näytä kaikki tilit" says.
    void TilitHakulistaan();
    // The date check of a date cell: the date as accepted, or empty.
    QString TarkistaPaivays(const QString& pvm);
    void LisaaRivi();
    void PoistaRivi();
    void mTyhjenna_Click();
    bool vouchersAdded() const { return added_; }

    QLineEdit* txtPankkitili = nullptr;
    QLineEdit* txtPKPTili = nullptr;
    QLineEdit* txtKPTilinimi = nullptr;
    QLineEdit* txtTosite = nullptr;
    QLineEdit* txtFilename = nullptr;
    QLineEdit* txtAlkusaldo = nullptr;
    QLineEdit* txtDebet = nullptr;
    QLineEdit* txtKredit = nullptr;
    QLineEdit* txtLoppusaldo = nullptr;
    platform::grid::SpreadGrid* Spread1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* mHaeTiliote = nullptr;
    QAction* mTarkista = nullptr;
    QAction* mKirjaa = nullptr;
    QAction* mTallenna = nullptr;
    QAction* mTilinumerot = nullptr;
    QAction* mLisaaRivi = nullptr;
    QAction* mPoistaRivi = nullptr;
    QAction* mTyhjenna = nullptr;
    std::array<QAction*, 4> mSarakkeet{};  // columns 8, 9, 10 and 11
    QAction* mSarPalauta = nullptr;
    QAction* MnuShowAllAccounts = nullptr;
    QAction* tbLisaaRivi = nullptr;
    QAction* tbPoistaRivi = nullptr;
    QListWidget* List1 = nullptr;  // accounts
    QListWidget* List2 = nullptr;  // cost centres
    QListWidget* List3 = nullptr;  // projects

    // The grid's columns.
    enum Col { CId = 1, CDate, CVoucher, CType, CAccount, CName, CText, CCentre, CCostType,
               CProject, CCode, CDebit, CCredit, CText2, kCols = CText2 };

  protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<StatementRow> gridRows() const;
    void readAccountingYear();
    void toggleColumn(int index);
    // The grid's columns, pick lists and editing rules.
    void setUpGrid();
    void fillCodeLists();
    void typed(int charCode, bool* keep);
    bool keyDown(int key, Qt::KeyboardModifiers modifiers);
    void editEnded(int col, int row);
    void enableRowCommands(int row);
    void openList(QListWidget* list, int referenceCol, int row);
    void hideLists();
    void pick(QListWidget* list, int row);
    // Writes a list's entry into the row as typing would; false when refused.
    bool writePick(const QListWidget* list, const QString& entry, int row);
    // Tab or Enter in the column of the open list: its entry, or a whole
    // account number typed that the chart holds, goes into the row.
    void acceptList(QListWidget* list, int row);
    void endTyping();
    void restoreColumnLayout();
    void syncColumnItems();
    void moveAmount(int col, int row);
    void showRows(const QList<StatementRow>& rows);
    // After a read: which rows the books hold already, and whether the
    // statement's opening balance is the books' bank balance.
    void tellWhatTheBooksHold(const Statement& s, QList<StatementRow>& rows);
    // Keeps the grid's rows in the company (0: for completion).
    bool keep(int voucher);
    // Whether the bank account typed is refused by its check (told, the
    // focus back in its box): nothing is then posted or kept.
    bool bankAccountRefused();

    platform::db::Database db_;
    QString tulosTili_;
    QString lastDate_;
    int firstMonth_ = 0, lastMonth_ = 0;
    std::array<double, 13> initialWidths_{};
    bool added_ = false;
};

}  // namespace kx::bookkeeping::statements
