#pragma once

// The pay slip window: one pay of the payroll company at a time, with its
// employee, tax card, payment data, pay rows and sums. The boxes read and
// write numbers and dates in the Finnish forms whatever the system's are.

#include "payroll/pay_find.h"
#include "payroll/pay_store.h"
#include "payroll/pay_types.h"
#include "platform/datacontrol/data_control.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll {

class KPHaku;
class PlHaku;

class Palkkaformi : public QWidget {
    Q_OBJECT
  public:
    explicit Palkkaformi(QWidget* parent = nullptr);
    ~Palkkaformi() override;

    // The opening; false (LatausKeskeytetty set) when the window is to be
    // unloaded again.
    bool open();
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    // The closing checks; false keeps the window open.
    bool Form_QueryUnload();
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    void LueComboListat();
    void FormDataRefresh();
    // Another window has added, computed or deleted pays: the lists and the
    // pays are read again, the shown pay staying when it still exists.
    void payListChanged();
    void DataNavigate(const QString& key);
    // Runs the command of the key (any case), also of a hidden or disabled
    // button.
    void Toolbar1_ButtonClick(const QString& key);
    static inline const QString kSortByName = QStringLiteral("Lajittele nimen mukaan");
    static inline const QString kSortByPayment = QStringLiteral("Lajittele maksupäivän mukaan");
    static inline const QString kPaySlipReport = QStringLiteral("Palkkaerittelyt palkansaajille");
    // The window's section of the placement settings, and its employees'
    // record source once it has opened.
    static inline const QString kSection = QStringLiteral("[Palkkalaskenta]");
    static inline const QString kEmployeesAll =
        QStringLiteral("Select * From Palkansaajat Order By Nimi");

    // Locking (release true: editable) and the sum formats.
    void ForminLukitus(bool release);
    void MuotoileNumerot();

    // The pay record's events.
    void Data2_Validate(int& action);
    void Data2_Reposition();

    // The pay rows.
    void NaytaErittelyrivit();
    void TallennaRivi(int rivi);
    void PaivitaRiviNumerot();
    int Grid1_HiddenRowCnt() const;
    void Grid1_EditEnd(int col, int row, bool changeMade);
    void Grid1_Change(int col, int row);

    // The employee pick and the withholding-method change.
    void TaytaComboPalkans();
    void Combo1_Click(int index);
    // The list-opening guard of the name box; true when the list may open.
    bool Combo1_DropDown();
    void Combo1_LostFocus(int index);
    void Combo1_KeyDown(int index, int key, Qt::KeyboardModifiers modifiers);

    // The calculation of the shown pay.
    void LaskePalkat();
    PayInput gatherPay() const;
    void LaskeMaksettava();

    QString haeTulolaji(const QString& code) const;

    // Finding pays: the find command ("etsi", Ctrl+F) and its repeats
    // forwards (F3) and backwards (Shift+F3), by the find dialog's criterion.
    void EtsiSeuraava();
    void EtsiEdellinen();
    QString EtsiPalkansaajaId();
    void etsi();
    // The code pickers of the pay-row grid (Ctrl+Enter in columns 4, 6, 8).
    void KPHakuGridi();
    void PLajiHakuGridi();
    void TLajiHakuGridi();
    KPHaku* kpHaku() const { return kpHaku_; }
    PlHaku* plHaku() const { return plHaku_; }
    static void ValitseTeksti(QLineEdit* box);
    // "Tuo palkka": the new pay's rows from the employee's previous pay.
    void cmdTuopalkka_Click();
    void cmdOhjeMaksuera_Click();
    void cmdVakpoikkOhje_Click();
    // The average hourly earnings of the shown pay's employee for a role.
    double LaskeKTA(const QString& role);
    QPushButton* cmdTuopalkka = nullptr;
    QPushButton* cmdOhjeMaksuera = nullptr;
    QPushButton* cmdVakpoikkOhje = nullptr;
    int lastResultAge() const { return lastAge_; }

    // ---- controls -----------------------------------------------------------
    std::array<QLineEdit*, 14> Text1{};
    std::array<QLineEdit*, 21> Text2{};
    std::array<QLineEdit*, 11> Text3{};
    std::array<QComboBox*, 7> Combo1{};
    QGroupBox* Frame5 = nullptr;  // the tax period's sums under a caption naming the period
    std::array<QLineEdit*, 7> TextVerolaskenta{};
    QLineEdit* Text4 = nullptr;
    QLineEdit* txtAlkupalkka = nullptr;
    QLineEdit* txtLoppupalkka = nullptr;
    QCheckBox* chkAlkupalkka = nullptr;
    QCheckBox* chkLoppupalkka = nullptr;
    QLabel* lblLukitus = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* tilarivi = nullptr;
    QLabel* lajittelu = nullptr;
    QLabel* yhtionimi = nullptr;
    platform::grid::SpreadGrid* Grid1 = nullptr;
    QAction* button(const QString& key) const { return buttons_.value(key); }

    platform::DataControl Data1, Data2, Data3, Data4, Data5, Data6, Data7, DataKoodit;
    QString tag;       // the window's state marker
    QString data2Tag;  // the pay check's outcome
    QString gridTag;   // "rivin lisäys tai poisto"
    bool nameLocked() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether the last LaskePalkat stored the pay it calculated.
    bool calculationStored_ = false;
    // On a screen too short for the design the rates' frame goes under the
    // tax period's row and the pay rows' frame gives up the height, so the
    // foot rows show whole; the design comes back when there is room.
    struct DesignPlaces {
        QRect gridFrame, grid, taxPeriod, rates;
        int canvasHeight = 0;
    };
    DesignPlaces design_;
    QWidget* gridFrame_ = nullptr;
    QWidget* ratesFrame_ = nullptr;
    void fitToHeight();
    struct PayType {
        std::int64_t id = 0;
        QString name, account, tulolaji, method;  // pay types keep no account of their own
        QString kta1;                             // the role in the average hourly earnings
        Money laskentaperuste;                    // the calculation basis
    };
    // A pay type typed or picked into the row: fills it by the pay type's
    // method and recomputes the pay; false when the row is not to be saved.
    bool enterPayType(int row);
    // The toolbar's commands on the pay list and the pay slip print.
    void fillStartData();
    void deletePayCommand();
    void refreshCommand();
    // Reads the lists and the shown pay again; the toolbar's refresh then
    // copies the employee's and the start data into the pay as well.
    void rereadPays(bool copyEmployee);
    void sortCommand();
    void printCommand(const QString& key);
    struct Bound {
        QWidget* box;
        QString field;
    };
    void buildLayout();
    void buildCopyAndHelp();
    // The unit price of a row whose pay type is paid at the average.
    void applyAverage(int row, const PayType& type);
    void gridKeyPickers(int keyCode, Qt::KeyboardModifiers modifiers);
    QWidget* tabOutOfGrid(int key, Qt::KeyboardModifiers modifiers) const;
    void findStep(bool forwards);
    void buildToolbar();
    void prepareGrid();
    void loadPayTypes();
    bool openingChecks();
    void showPay();
    // Writes the changed boxes into the shown pay; the sums too unless
    // sumsToo is false. One transaction.
    void writeBoxes(bool sumsToo = true);
    bool checkBoxes();
    // The text a bound box shows for the shown pay's stored value (empty for
    // the unstored first pay).
    QString storedText(const QWidget* box);
    // A list box shows the text with the entry it names as its current one.
    static void showInList(QComboBox* box, const QString& text);
    // The account and date boxes keep the field layer's rule of one value.
    void watchTypedBoxes();
    // Whether the pay may take the batch and days of the start data (asks).
    bool mayMoveToStartBatch(platform::db::Recordset& start);
    // A name typed into the name box that no employee has: refused with a
    // message naming it, and the box shows the pay's stored name again.
    // True when the name was refused.
    bool refuseUnknownName();
    // Before a change of a pay that a payment file has paid or the income
    // register has been told of: the question, and false when the user
    // keeps the pay as it is.
    bool mayChangePaidPay();
    // Whether a change of the shown pay would ask that question first.
    bool paidQuestionDue();
    // The end of a pay row's edit after its change: the paid pay's question,
    // then the row stored and the pay calculated, or the rows put back.
    void endRowEdit(int col, int row);
    // A pay-row edit of a paid pay that a press on the window's frame (its
    // title bar or close button) ended: its question waits for the press's
    // release, so that the message does not take the release from the
    // button and a click on the close button closes the window after it.
    struct FramePressEdit {
        int col = 0, row = 0;
        QPointer<QWidget> frame;
    };
    std::optional<FramePressEdit> framePressEdit_;
    void finishFramePressEdit();
    // The rows put back after the question: the amount change the grid then
    // tells of is the put-back edit's, and calculates nothing.
    bool rowsPutBack_ = false;
    void reloadPay(std::int64_t palkkaId, bool showRows = true);
    void newPay();
    void insertRow();
    void deleteRow();
    void moveTo(const QString& key);
    bool askRelease();
    void showTaxBasis(const TaxBasis& basis);
    void showStoredPeriodSums();
    void ageRule(const QString& sotu);
    void fillList(QComboBox* box, const QString& file);
    static QString settingsText(const QString& name);
    std::int64_t shownPayId() const;
    std::int64_t shownEmployeeId() const;
    // The pay a change goes into: the shown one, the first pay of a company
    // without pays stored first.
    std::int64_t payToWrite();
    platform::db::Database& db() { return Data2.database(); }

    std::vector<Bound> bound_;
    QHash<QString, QAction*> buttons_;
    QMap<QString, PayType> payTypes_;  // by PalkkalajiNro
    platform::Money kelaPaivarahaSumma_;
    int lastAge_ = 0;
    bool nameLocked_ = false;
    bool pendingCalculation_ = false;
    // A company without pays shows its first pay from the start data
    // unstored, so a window closed untouched leaves the company as it was;
    // the first change of any kind stores it.
    std::optional<FirstPay> firstPay_;
    // The pay "uusi" added (written at once, as its rows need its key) and
    // what the window showed of it: left as it came, it is taken away again.
    std::optional<std::int64_t> addedPay_;
    // The paid or reported pay the user agreed to change; asked again for
    // another pay.
    std::optional<std::int64_t> paidConsent_;
    QStringList addedPayTexts_;
    qint64 addedPayRows_ = 0;
    QStringList payBoxTexts() const;
    qint64 storedPayRows(std::int64_t palkkaId);
    bool addedPayUntouched();
    // The pay "uusi" added, shown, without an employee or rows.
    bool addedPayNamesNobody();
    // The pay "uusi" added, shown, with no rows stored or being edited.
    bool addedPayWithoutRows();
    // The end of a close that goes on: written, or given up when unsaved.
    void finishClose(QCloseEvent* event, bool discarded);
    // Takes the pay "uusi" added away, with its rows, when it is shown and as
    // it came, or (the close answered to go without saving) when the user
    // has not saved it; true when it did. Saved by "tallenna" or "laske"
    // with its employee named, or written as the window left it for another
    // pay, it is the user's and stays.
    enum class Discard { Untouched, Unsaved };
    void keepAddedPayWhenSaved();
    bool discardUntouchedAddedPay(Discard when = Discard::Untouched);
    KPHaku* kpHaku_ = nullptr;
    PlHaku* plHaku_ = nullptr;  // loaded at its first use, unloaded with the window
    QString findName_;          // the name typed into the find dialog last
    PayOrder payOrder_;         // the pay order the find steps walk, kept between presses
};

// A number of the pay-row grid as its cells show it: four decimals, the
// decimal comma; Null as 0.
QString gridNumber(const platform::Value& v);

// The one window, created on first use.
Palkkaformi* palkkaformiWindow();

}  // namespace kx::payroll
