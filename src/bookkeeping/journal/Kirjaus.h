#pragma once

// The voucher window: a voucher's header (date, number, default account,
// voucher type) over a grid of posting rows. Every finished row goes to the
// journal at once and moves its account's running totals with it; the
// voucher is checked as a whole, the last voucher can be removed, the
// account pick list shows all accounts or those in use, F5 and F6 move the
// date within the period, and the English edition keeps vouchers as
// recurring transactions. The window holds no journal recordset: what it
// needs of the journal it reads by keyed statements.

#include "bookkeeping/journal/journal.h"
#include "bookkeeping/journal/vat_accounts.h"
#include "bookkeeping/journal/voucher_check.h"
#include "bookkeeping/journal/voucher_layout.h"

#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <set>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QToolBar;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping {

class Kirjaus : public QWidget {
    Q_OBJECT
  public:
    explicit Kirjaus(QWidget* parent = nullptr);
    ~Kirjaus() override;

    // The set-up; false (LatausKeskeytetty set) when the database could not
    // be opened.
    bool Form_Load();
    QString tag() const { return tag_; }

    // ---- rows and totals ------------------------------------------------------
    QString TallennaVienti(int& Rivi);
    // The totals follow the journal writes themselves; these keep their
    // callers and clear the remembered row.
    void PaivitaMuutosTilille(int& Rivi);
    void PaivitaMuutosTilille2(QString& Tili, platform::Money& Debet, platform::Money& Kredit);
    void LaskeSummat();
    bool TarkistaTosite();
    void PoistaTosite();
    QString KirjaaTosite();
    void UusiTosite();
    void RefreshPaivakirjaTaulu();

    // ---- lists and commands ---------------------------------------------------
    void TilitHakulistaan();
    QString HaeTiliTiedot(const QString& tili) const;
    void ChangeDay(int days);
    // The date box left: a typed date inside the period goes into every
    // row; anything else is refused and stays in the box with the focus.
    void Text1_LostFocus(int index);
    void keepRefusedDate();
    // The journal row with this id: the id when there is one, else 0.
    int EtsiTietue(int id);
    void saveTemplate();
    void getTemplate();
    // The rest of getTemplate once a recurring transaction is picked.
    void openTemplate(int transactionNo);
    void AvaaTaulukko();
    // A line of the account pick list chosen: its account (the text before
    // the first "-") goes into the active row, which is then saved.
    void List1_Pick(int line);

    // ---- the voucher as a whole (Kirjaus_browse.cpp) ----------------------------
    // direction: 0 by number, 1 next, -1 previous, -9 first, 9 last.
    void HaeTosite(int number, int direction);
    void VaihdaNakyma(const QString& view);
    void MnuLock_Click();
    void MnuUnLock_Click();
    void KirjaaEroVastatilille();
    void AlvKirjaus(int key, int shift);
    void mHaeMallitosite_Click();
    void mTallennaMallitosite_Click();
    void MnuEtsiTosite_Click();
    // ---- automatic postings and row commands (Kirjaus_postings.cpp) ------------
    void KirjaaKuukaudenAlv();
    // ---- postings from the other programs (Kirjaus_other_programs.cpp) --------
    // The summary of a sister program's material for a date range, previewed
    // and on Ok saved as the voucher on screen (gross amounts), or with VAT
    // rows left unsaved in the grid for the user to check and save.
    void KirjausReskontrasta(const QString& key);
    void KirjausReskontrasta_Alv_Kirjataan(const QString& key);
    void mKirjaaTositeTiliote_Click();
    void meTasku_Click();
    void mnuGetPreviousText_Click();
    void mnuGetName_Click();
    void Toolbar1_ButtonClick(const QString& key);
    // The grid's command keys (Qt key codes); key becomes 0 when swallowed.
    void Spread1_KeyDown(int& key, Qt::KeyboardModifiers mods);
    void NaytaRivinTilinTiedot(int row);
    void NaytaVastatilinTiedot();
    bool lukittu() const;
    // The number box left: an accepted new number moves the stored voucher.
    void numberLostFocus();
    // ---- pick lists (Kirjaus_lists.cpp) ----------------------------------------
    void openGridList(int col, int row, QChar typed);
    // True when the code typed was refused: the key that accepted it is
    // swallowed, so the cell stays for the user to type it again.
    bool acceptGridList();
    void hideGridLists();
    // The grid's list that is open, nullptr for none.
    QListWidget* openGridListOf() const;
    bool moveListSelection(QListWidget* list, int key);
    void acceptHeaderList(int index);

    // The grid's rows 1 to the last one holding data.
    QList<VoucherRow> gridRows() const;
    VoucherRow gridRow(int row) const;

    // Controls, by their design names.
    platform::grid::SpreadGrid* Spread1 = nullptr;
    std::array<QLineEdit*, 5> Text1{};
    QLineEdit* txtDebet = nullptr;
    QLineEdit* txtKredit = nullptr;
    QLineEdit* txtKirjausero = nullptr;
    // The rows the journal does not hold, named beside the totals.
    QLabel* lblTallentamatta = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblTositelaji = nullptr;
    QLabel* LabelVastatili = nullptr;
    std::array<QLabel*, 3> SumLabel{};  // Label1 .. Label3
    QLabel* Panel3D3 = nullptr;
    std::array<QListWidget*, 5> List1{};
    QMenuBar* menuBar = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* tbTallenna = nullptr;
    QAction* tbPoista = nullptr;
    QAction* tbList = nullptr;
    QAction* tbPaivita = nullptr;
    QAction* tbEnsimmainen = nullptr;
    QAction* tbEdellinen = nullptr;
    QAction* tbSeuraava = nullptr;
    QAction* tbViimeinen = nullptr;
    QAction* tbEtsi = nullptr;
    QAction* tbUusi = nullptr;
    QAction* tbLisaaRivi = nullptr;
    QAction* tbPoistaRivi = nullptr;
    QAction* tbLukitse = nullptr;
    QAction* tbEsikatsele = nullptr;
    QAction* tbTulosta = nullptr;
    QAction* MnuLock = nullptr;
    QAction* MnuUnLock = nullptr;
    QAction* MnuMessages = nullptr;
    QAction* MnuKirjaaEro = nullptr;
    QAction* LaskeALVb22 = nullptr;
    QAction* LaskeALVn22 = nullptr;
    QAction* mnuTulostaTosite = nullptr;
    QAction* MnuEtsiTosite = nullptr;
    // The status panels: the row's account and balance, the counter
    // account's and its balance.
    QLabel* PanelRow = nullptr;
    QLabel* PanelRowBalance = nullptr;
    QLabel* PanelCounter = nullptr;
    QLabel* PanelCounterBalance = nullptr;
    QMenu* Mnu1 = nullptr;
    QAction* mHaeMallitosite = nullptr;
    QAction* mTallennaMallitosite = nullptr;
    QAction* MnuNextDay = nullptr;
    QAction* MnuPreviousDay = nullptr;
    QAction* MnuEnd = nullptr;
    QAction* MnuAddRow = nullptr;
    QAction* MnuDeleteRow = nullptr;
    QAction* MnuMovePrevious = nullptr;
    QAction* MnuMoveNext = nullptr;
    QAction* MnuFindCriteria = nullptr;
    QAction* MnuFindPrevious = nullptr;
    QAction* MnuFindNext = nullptr;
    QAction* mnuGetPreviousText = nullptr;
    QAction* mnuGetName = nullptr;
    QMenu* mnuUlkoinen = nullptr;
    QAction* mKirjaaTositeTiliote = nullptr;
    QAction* mKirjaaKuukaudenAlv = nullptr;
    QAction* MnuMessagesOff = nullptr;
    QMenu* Mnu22 = nullptr;
    QAction* meTasku = nullptr;
    QMenu* Mnu2 = nullptr;
    QAction* MnuGoToNew = nullptr;
    QMenu* Mnu3 = nullptr;
    QAction* MNaytaTositePv = nullptr;
    QAction* MNaytaKustP = nullptr;
    QAction* MNaytaKustL = nullptr;
    QAction* MNaytaProjekti = nullptr;
    QAction* MNaytaTilitys = nullptr;
    QAction* MNaytaNormSarAs = nullptr;
    QAction* MnuCopyText = nullptr;
    QAction* MnuCopyName = nullptr;
    QAction* MnuShowAllAccounts = nullptr;
    QMenu* Mnu4 = nullptr;
    QAction* MnuHelp = nullptr;

    // Window state the set-up creates.
    const JournalNames* names = nullptr;
    QString TulosTili;
    int TositeNro = 0;
    QString VanhaTili;
    platform::Money VanhaDebet, VanhaKredit;
    AccountingPeriod period;
    VatAccounts vat;
    MarginAccounts margin;
    ColumnWidthArray OletusLeveydet{};

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildPostingMenus();
    void buildMessagesOffItem();
    void postFromOtherProgram(const QString& key, bool withVat);
    void setPostingEnglishTexts();
    // True on an empty voucher; otherwise the message, titled title.
    bool emptyVoucherFor(const QString& title);
    void buildToolbar();
    void wireGrid();
    void setEditionTexts();
    void fillTableList(QListWidget* list, const QString& sql, const QString& code,
                       const QString& name);
    void showFirstVoucher();
    void showVoucher(const NewVoucher& v);
    void readChartNames();
    void writeRow(int row, const VoucherRow& values);
    void clearGrid();
    void toggleColumn(QAction* menu, int col, double width);
    void restoreDefaultColumns();
    void toggleAccountList();
    // The end of a changed cell's edit: the date and amount rules, then the
    // row into the journal.
    void cellEdited(int col, int row);
    // A typed date completed within the voucher's month and refused when it
    // is of another month; false when refused (the row is not written).
    bool rowDateAccepted(int row);
    void keepOneSide(int col, int row);
    // False when the cell's code was refused (the row is not written).
    bool rowEdited(int col, int row);
    // A department, project or VAT code typed that its list does not hold is
    // told and the cell gives back what it held before the edit; a list with
    // no codes (no departments, say) checks nothing.
    bool codeRefused(int col, int row);
    struct CellBefore {
        int col = 0, row = 0;
        QString text;
    } cellBefore_;
    void giveOwnVatCodes(int edited);
    // Ends the edit of the active cell without the end-of-edit rules, for a
    // pick that writes the cell itself; whether the typing changed the cell.
    bool endTypingQuietly();
    bool quietEditEnd_ = false, quietChange_ = false;
    bool dataRowsPresent() const;
    void buildBrowseToolbar();
    void setBrowseEnglishTexts();
    // Rows dated differently get the new voucher date only after a question.
    bool spreadDateAccepted(const QString& date);
    QString previousNumber_;
    // The number proposed for the new voucher on screen; while the box holds
    // it and no row is stored, another workstation may take it first.
    QString proposedNumber_;
    bool onProposedNumber() const;
    // The status of a row save whose row the journal did not take.
    static inline const QString kRowRefused = QStringLiteral("TILIVIRHE");
    bool postsSomething(const VoucherRow& row) const;
    // The grid rows that post an amount to an account but are not in the
    // journal as shown (not written, or on an account the chart lacks).
    QList<int> unwrittenRows() const;
    // The rows as the journal holds them, for the totals: a row the journal
    // does not hold as shown (never stored, or on an account the chart
    // lacks) counts as its stored version, or not at all, and is marked on
    // screen as not stored.
    QList<VoucherRow> rowsAsStored();
    std::set<int> unstoredMarked_;
    // Names every account of the grid that the chart lacks, in one message.
    void tellRefusedAccounts();
    void takeSavedNumber(int number);
    QString saveVoucher(bool check);
    bool askOnError(const QString& status);
    void printVoucher(bool preview);
    void deleteActiveRow();
    // Esc's row: typed, yet nothing of it posts in the journal.
    bool givenUpOnEsc(int row) const;
    void lockHeader(bool on);
    QString accountStatus(const QString& account, QString* balance) const;
    // Re-entrancy guards of the grid's key and cell handlers and the save.
    bool keyBusy_ = false, cellBusy_ = false, saveBusy_ = false;
    bool eroKirjattu_ = false;
    bool accountListActive_ = false;  // the account list follows the grid's typing
    bool counterListActive_ = false;  // the account list follows the counter account
    QListWidget* gridList(int col) const;
    void placeUnder(QListWidget* list, const QRect& anchor);
    void wireHeaderLists();  // the "+" that posted the difference is not typed

    platform::db::Database KirjausKanta;
    bool english_ = false;
    QString tag_;
    QString listTag_, listTip_;
    QString viewTag_;
    QString previousDate_;              // the voucher date a refused entry returns to
    bool dateChanged_ = false;          // the date box typed in since it was last checked
    std::map<QString, QString> chart_;  // account number -> name
};

// The voucher number typed into the search: the number at the start of the
// text, a decimal point (or the locale's) continuing it, rounded half to
// even; nullopt for no number or a negative one.
std::optional<int> voucherNumberOf(const QString& typed, QChar decimalPoint);

// Registers "Kirjaus" with the command dispatcher: an MDI child of the main
// window, or a top-level window without one.
void registerJournalOpener();

}  // namespace kx::bookkeeping
