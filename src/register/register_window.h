#pragma once

// The register window: one table of the company database edited as its form
// definition lays it down. Main_sub is the modeless window of a menu command,
// Main_sub2 its modal twin that adds or picks a related record and hands its
// key back. Both are this class; the twin differs where `twin()` is asked.
// The window gathers its controls into values and leaves the decisions to
// the plain functions of record_keys.h, window_rules.h and find_condition.h.

#include "platform/datacontrol/data_control.h"
#include "register/actions/definition_actions.h"
#include "register/actions/new_invoice.h"
#include "register/definitions/definition_model.h"
#include "register/find_condition.h"
#include "register/window_state.h"
#include "runtime/web_database.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace kx::runtime {
class frmEtsi;
}

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::reg {

class RegisterWindow : public QWidget, public runtime::WebServiceForm {
    Q_OBJECT
  public:
    ~RegisterWindow() override;

    bool twin() const { return twin_; }

    // Writes what the open register windows of the table show typed and
    // not yet stored, as their own commands do before they run, so that a
    // routine of another window reads what the user sees there. False when
    // a window refused its record (its message told); true when every one
    // wrote or had nothing to write.
    static bool writeTypedRecordsOf(const QString& table);

    // ---- load and open -----------------------------------------------------
    // The window's load for the definition named by LomakeMaarittely; every
    // failure sets LatausKeskeytetty.
    void Form_Load();

    // ---- record events -------------------------------------------------------
    void Data1_Reposition();
    // The record begun in a table that holds others, or the one "uusi"
    // added, given up before it is stored: the window shows the last record
    // again. False when the record shown is no such record.
    bool giveUpNewRecord();
    // Whether the record shown is one giveUpNewRecord() would give up: begun
    // and not stored, or added by "uusi" and not yet the user's.
    bool holdsNewRecord();
    void Data1_Reread();
    void Data1_Validate(int& action, int save);
    void Data1_Error(int code, const QString& text, int& response);
    void RefreshIfRecordIsDeleted();
    void DataNavigate(const QString& key);

    // ---- keys ------------------------------------------------------------------
    // The key the first record of an empty list takes: its table's next
    // free key, 1001 in an empty table.
    QString nextKeyForNewRecord();
    void AddNewRecord();
    bool TarkistaLisays(QLineEdit* box);
    bool VaihdaAlitaulunAvaimet();

    // ---- locking and toolbar ----------------------------------------------------
    void ForminLukitus(const std::optional<QString>& vapautus = std::nullopt);
    void RefreshToolBar(bool lukitus, bool alustus);
    bool PoistoTarkistus();
    void Toolbar1_ButtonClick(const QString& key);
    QAction* button(const QString& key) const;

    // ---- relations, code lists, check boxes --------------------------------------
    void HaeRelaatioTiedot();
    void HaeRelaatioTiedot2();
    // The message that the key typed for relation 1 (an invoice's customer
    // or biller, a payment's invoice) names no record of its register; the
    // empty text when the key is empty or found, or the window has no such
    // relation.
    QString unknownRelationKey();
    // The message of an unknown relation key its field told as it was left,
    // empty when the key last left was found: a close tells it no second
    // time but asks at once whether to close without saving.
    QString toldUnknownKey;
    void Search_By_Rel(const QString& column);
    void LueRelaatioComboListat();
    void LueComboListat();
    void HaeCheckBoxArvot();
    void relationAdd(int relation);   // Command2, Command6
    void relationPick(int relation);  // Command1, Command5

    // ---- detail rows -------------------------------------------------------------
    void AlustaRivitiedot();
    void LueRivitiedot();
    void NumeroiRivit();
    // False when the rows were not saved (a refused write, told to the user,
    // or a grid whose load failed); the grid then keeps its edits.
    bool TallennaRivit();
    // The value the rows' link column gets: the record's stored value of
    // the grid's parent field, or for a record being added the value typed
    // for it; nothing when there is none yet.
    std::optional<platform::Value> rowParentValue() const;
    void LueGridinComboListat();

    // ---- find ---------------------------------------------------------------------
    void EtsiSeuraava();
    void EtsiEdellinen();
    int FindFieldIndex(const QString& name);
    void Grid2_Click(int col, int row);
    void Grid2_DblClick(int col, int row);
    void showListView(bool list);

    // ---- toolbar commands ----------------------------------------------------------
    // The definition file in use ("LASKUT.FLD"), lblDBSetup's tag.
    QString definitionName() const;
    // The new invoice of the sales-invoice definitions, after the pending
    // changes of the invoice on screen were written; Abandoned when the user
    // gave up or the invoice date is no date (nothing added).
    NewRecordOutcome newInvoice(InvoiceVariant variant);
    // The first invoice a window on an empty invoice table shows: dated
    // today with the company's payment term, due date and interest, as the
    // new invoice of "uusi" is.
    void giveFirstInvoiceTerms(InvoiceVariant variant);
    // Stamps today's date into the record's delivery field ("lahetystapa").
    void UpdateEMailDate();
    // Fills the visible rows of the list view that are not filled yet.
    void PaivitaGridi();
    // Marks list rows to be filled again: one row (counted from 1), or every
    // row after an addition or deletion (0).
    void refillListRows(int row = 0);
    // The definition editor of the toolbar's Shift+Ctrl+Alt right click and
    // its context menu; nothing for a user who may not edit definitions.
    void openDefinitionEditor();
    bool definitionEditorAllowed() const;
    void toolbarContextMenu(const QPoint& globalPosition);
    void resetListRows(int row);
    QString firstRowProductCode() const;

    // ---- the state and controls ----------------------------------------------------
    WindowState state;
    DefinitionModel model;
    platform::DataControl Data1;
    platform::DataControl Data2[2];
    platform::DataControl Data3;
    platform::DataControl DataPoistotarkistus;
    platform::db::Recordset vaData1;
    QToolBar* Toolbar1 = nullptr;
    QWidget* Frame1 = nullptr;
    platform::grid::SpreadGrid* Grid2 = nullptr;
    QLineEdit* Viivakoodi = nullptr;
    QPushButton* cmdTilaustenkasittely = nullptr;
    QLabel* label(const QString& name) const;
    QLineEdit* text1(int index) const;
    platform::grid::SpreadGrid* grid1() const;
    QString data1Tag;  // "Virhe" after a failed record check
    // The field control that had the focus last (the find command's field).
    QPointer<QWidget> activeField;

    // ---- WebServiceForm -------------------------------------------------------------
    QString recordSource() const override;
    QString currentKey() const override;
    int fieldListCount() const override;
    QString fieldListText(int entry) const override;
    int fieldListItemData(int entry) const override;
    void setFieldListItemData(int entry, int data) override;
    int controlCount() const override;
    QString controlName(int index) const override;
    QString controlDataField(int index) const override;
    bool setBoundText(int index, const QString& text) override;
    void setFieldInformation(int row, int col, const QString& text) override;

    // The new record the window shows of itself on an empty table, as it
    // stands now: closing the window with that record as it was made adds
    // nothing to the table.
    void rememberUntouchedNewRecord();
    // Puts the starting values of the new record being added (the columns'
    // registered new-record values) into it and onto the form, unchanged.
    void showStartingValues();
    // The new record "uusi" began under the next free key, on screen only:
    // it is written once the user has typed into it. False when none was
    // begun (no key, or the record on screen could not be left).
    bool beginNewRecord();

  protected:
    explicit RegisterWindow(bool twin, QWidget* parent = nullptr);
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The invoice's fields by their roles; null where the definition has none.
    struct InvoiceFields {
        QLineEdit *date = nullptr, *customer = nullptr, *due = nullptr, *delivery = nullptr,
                  *interestBox = nullptr;
        QComboBox *term = nullptr, *interestList = nullptr, *method = nullptr, *seller = nullptr,
                  *currency = nullptr;
    };
    InvoiceFields invoiceFields(InvoiceVariant variant);
    void writeInvoiceTerms(const InvoiceFields& fields, const NewInvoiceValues& values);
    friend class Main_sub;
    friend class Main_sub2;
    void buildDesign();
    void bindFields();
    bool recordCheck();
    // Writes the record on screen; false when refused (told to the user).
    // A record another user changed meanwhile is shown again as stored,
    // with its rows and displays unless reloadOnConflict is false (the
    // caller reloads once its own transaction is rolled back).
    bool writeRecord(bool reloadOnConflict = true);
    bool lastWriteConflicted_ = false;
    int keyFieldType() const;
    bool locked() const;
    bool Form_QueryUnload();
    // The close question was answered Yes where the close began.
    bool closeAnsweredYes_ = false;
    void Form_Unload();
    void findCommand();
    void moveCommand(const QString& key);
    void newCommand();
    void saveCommand();
    void lockCommand();
    void deleteCommand();
    void reportCommand(const QString& key);
    // The record check of a command that writes, a row cell's edit ended
    // first; false when the check refused or cancelled.
    bool checkBeforeCommand();
    bool writeBeforeCommand();
    void closingStepsOfNew();
    QList<QWidget*> controls() const;
    // The bound columns' starting values of a new record.
    std::vector<std::pair<QString, platform::Value>> startingValues();
    std::optional<platform::Value> recordValue(const QString& column) const;
    bool findNextMatching(const FindCondition& c, bool forward);
    void findStored(bool forward);
    bool web() const;

    // The bound controls' texts of the record the window made itself, or
    // nothing when there is none.
    QStringList boundTexts() const;
    bool newRecordUntouched();
    std::optional<QStringList> untouchedNewRecord_;
    // The key it was begun under; taken by another workstation before the
    // write, the next free key takes its place.
    std::optional<QString> proposedKey_;
    // Gives up the new record on screen when nobody typed into it; true
    // when it did.
    bool dropUntouchedNewRecord();

    // The record "uusi" added under its next key (written at once, as the
    // key is taken), and its texts as the window showed it: left as it was,
    // it is no record of the user's and is taken away again.
    struct AddedRecord {
        platform::Value key;
        QStringList texts;
    };
    std::optional<AddedRecord> addedRecord_;
    void rememberAddedRecord();
    bool addedRecordUntouched();
    // The record "uusi" added is the one shown.
    bool addedRecordShown();
    // Deletes the added record when it is still untouched, or, givenUp, when
    // the window is closed on it without storing what was typed; true when
    // it did.
    bool discardUntouchedAddedRecord(bool givenUp = false);
    // A record that lacks a field the user must give (a customer's or an
    // employee's name) is stored only when the user says so; false refuses.
    bool requiredFieldsGiven();
    bool requiredFieldMissing(const QString& column, const QString& text);

    bool twin_;
    bool hiddenForOpener_ = false;
    QString webRecordSource_;
    QHash<int, QWidget*> webControls_;
    QVector<int> fieldListData_;
};

class Main_sub : public RegisterWindow {
    Q_OBJECT
  public:
    explicit Main_sub(QWidget* parent = nullptr);
};

class Main_sub2 : public RegisterWindow {
    Q_OBJECT
  public:
    explicit Main_sub2(QWidget* parent = nullptr);
};

// The one find dialog of the register windows (its Label1 keeps the last
// find's column, the condition itself is storedFindCondition()).
runtime::frmEtsi& registerFindDialog();

}  // namespace kx::reg
