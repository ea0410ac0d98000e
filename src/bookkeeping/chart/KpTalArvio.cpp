#include "bookkeeping/chart/KpTalArvio.h"

#include "bookkeeping/chart/cost_centres.h"
#include "bookkeeping/chart/window_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "core/text.h"
#include "core/translation.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;

namespace kx::bookkeeping {

namespace {

const QString kFinnishTitle = u"Kustannuspaikkatilien päivitys"_s;
const QString kFinnishSign =
    u"Tuotot merkitään positiivisina ja kulut negatiivisina lukuina, esim. myynti 60000 ja "
    "ostot -20000."_s;

}  // namespace

KpTalArvio::KpTalArvio(QWidget* parent) : QDialog(parent) {
    setObjectName(u"KpTalArvio"_s);
    setWindowTitle(u"Talousarvio kustannuspaikoittain - ylläpito"_s);
    resize(417, 433);
    Command3D5 = new QPushButton(u"&Kp tilit"_s, this);
    Command3D5->setToolTip(u"Kustannuspaikkakohtaisen tilikartan päivitys"_s);
    Command3D7 = new QPushButton(u"&Ed.kausi"_s, this);
    Command3D7->setToolTip(u"Edellisen tilikauden tuloksen päivitys kustannuspaikkatileille"_s);
    cmdExit = new QPushButton(u"&Sulje"_s, this);
    for (QPushButton* b : {Command3D5, Command3D7, cmdExit}) b->setMinimumSize(74, 57);
    Panel3D2 = new QLabel(u"Kustannuspaikka"_s, this);
    Combo1 = new QComboBox(this);
    Combo1->setMinimumWidth(231);
    Grid1 = new platform::grid::SpreadGrid(this);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setRowHeadingsVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3D5);
    buttons->addWidget(Command3D7);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    auto* centre = new QHBoxLayout;
    centre->addWidget(Panel3D2);
    centre->addWidget(Combo1);
    centre->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(centre);
    layout->addWidget(Grid1, 1);
    // The reports compare the budget with the period's figures as the
    // cost-centre accounts keep them, income above 0 and expenses below: a
    // sales budget typed below 0, as the journal holds sales, would read as
    // its opposite.
    lblSign = new QLabel(kFinnishSign, this);
    lblSign->setObjectName(u"lblSign"_s);
    lblSign->setWordWrap(true);
    layout->addWidget(lblSign);

    connect(Command3D5, &QPushButton::clicked, this, &KpTalArvio::Command3D5_Click);
    connect(Command3D7, &QPushButton::clicked, this, &KpTalArvio::Command3D7_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(Combo1, &QComboBox::activated, this, &KpTalArvio::Combo1_Click);
    Grid1->events().editMode = [this](const platform::grid::EditModeEvent& e) {
        if (!e.entering) writeBack(e.col, e.row);
    };
}

KpTalArvio::~KpTalArvio() = default;

void KpTalArvio::Form_Load() {
    english_ = core::englishEdition();
    if (english_) {
        setWindowTitle(u"Accounts by departments"_s);
        core::LueIkkunanSijainti(u"[DepartmentBudget]"_s, this);
        Command3D5->setText(core::TranslText(u"Accounts"_s));
        Command3D5->setToolTip(
            core::TranslText(u"Create or update chart of accounts for departments"_s));
        Command3D7->setText(core::TranslText(u"Prev.period"_s));
        Command3D7->setToolTip(core::TranslText(
            u"Update previous period profit and loss values to department accounts."_s));
        cmdExit->setText(core::TranslText(u"Close"_s));
        Panel3D2->setText(core::TranslText(u"Department"_s));
        lblSign->setText(u"Enter income as positive and expenses as negative figures, e.g. "
                         "sales 60000 and purchases -20000."_s);
    } else {
        core::LueIkkunanSijainti(u"[KpTalousarvio]"_s, this);
    }
    // The current database of whatever kind, not a file path: a server
    // company is reached through its connection.
    core::AsetaDataYhteys(Data1);
    Combo1->clear();
    try {
        Database db;
        if (!core::AvaaTietokanta(db)) return;
        Recordset rs = db.openRecordset(
            english_ ? u"SELECT * FROM departments"_s : u"SELECT * FROM Kustannuspaikat"_s,
            RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.value(0).isNull() ? QString() : rs.value(0).toText();
            const QString name = rs.value(1).isNull() ? QString() : rs.value(1).toText();
            Combo1->addItem(code.leftJustified(8, u' ', true) + u' ' + name, code);
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    if (Combo1->count() == 0) {
        if (english_)
            core::TranslMsgBox(u"Error. Departments not found."_s, style::Exclamation);
        else
            platform::ui::MsgBox(u"Virhetilannne. Tietokannasta ei löydy kustannuspaikkoja."_s);
        return;
    }
    Combo1->setCurrentIndex(0);
    Combo1_Click();
}

QString KpTalArvio::chosenCentre() const {
    return Combo1->currentIndex() < 0 ? QString() : Combo1->currentData().toString();
}

void KpTalArvio::Combo1_Click() {
    if (Combo1->currentIndex() < 0) return;
    Grid1->setRowCount(0);
    const QString sql =
        english_ ? u"SELECT account, account_name, previous_amount, budget FROM depaccounts "
                   "WHERE department = ? ORDER BY account"_s
                 : u"SELECT Tili, [Tilin nimi], Ed_kausi, Talousarvio FROM KpTilit WHERE "
                   "Kustannuspaikka = ? ORDER BY Tili"_s;
    try {
        if (!bindRows(Data1, sql, {chosenCentre()})) return;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    Grid1->setRecordset(Data1.recordset());
    const QStringList headers =
        english_ ? QStringList{u"Account"_s, u"Account name"_s, u"Prev.period"_s, u"Budget"_s}
                 : QStringList{u"Tili"_s, u"Tilin nimi"_s, u"Ed. tilikausi"_s, u"Talousarvio"_s};
    const Money big = Money::fromRaw(9999999999999LL);
    for (int c = 1; c <= 4; ++c)
        Grid1->setText(c, 0, english_ ? core::TranslText(headers[c - 1]) : headers[c - 1]);
    Grid1->setColumnWidthChars(2, 23.62);
    Grid1->setColumnWidthChars(3, 11);
    Grid1->setColumnWidthChars(4, 11);
    const int rows = Grid1->rowCount();
    for (int r = 1; r <= rows; ++r) {
        Grid1->setLocked(1, r, true);
        Grid1->setLocked(2, r, true);
    }
    Grid1->setNumberCell(3, -1, 2, -big, big);
    Grid1->setNumberCell(4, -1, 2, -big, big);
    Recordset& rs = Data1.recordset();
    if (!rs.bof() || !rs.eof()) {
        rs.moveFirst();
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r)
            for (int c : {3, 4}) {
                const platform::Value v = rs.value(c - 1);
                Grid1->setText(c, r, v.isNull() ? QString() : v.toMoney().toText(2));
            }
        rs.moveFirst();
    }
    Grid1->setRowCount(Grid1->lastDataRow());
    Grid1->setChanged(false);
}

void KpTalArvio::writeBack(int col, int row) {
    if (col != 3 && col != 4) return;
    const QString field = col == 3 ? (english_ ? u"previous_amount"_s : u"Ed_kausi"_s)
                                   : (english_ ? u"budget"_s : u"Talousarvio"_s);
    try {
        Recordset& rs = Data1.recordset();
        if (!rs.isOpen()) return;
        rs.setAbsolutePosition(row - 1);
        rs.edit();
        rs.setValue(field, core::TekstiRahaksi(Grid1->text(col, row)));
        rs.update();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void KpTalArvio::finnishUpdate() {
    if (platform::ui::MsgBox(
            u"Tämä toiminto tarkistaa ja päivittää kustannuspaikkatilit vastaamaan yhtiön "
            "tilikarttaa. Jokaiselle kustannuspaikalle avataan tilikarttaa vastaava tili, jolle "
            "voidaan tallentaa edellisen tilikauden tulos ja talousarvioluku. Jos "
            "kustannuspaikkoja tai tilejä on lisätty tai poistettu, niin päivitysohjelma lisää "
            "tai poistaa vastaavat kustannuspaikkatilit."_s +
                u"\n\n"_s + u"Jatketaanko?"_s,
            style::OkCancel | style::Exclamation, kFinnishTitle) != answer::Ok)
        return;
    CostCentreUpdate result;
    try {
        WaitPointer wait;
        Database db;
        if (!core::AvaaTietokanta(db)) return;
        result = updateCostCentreAccounts(db, false);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (result.status == CostCentreUpdate::Status::NoCentres)
        platform::ui::MsgBox(u"Tietokannasta ei löydy kustannuspaikkoja."_s);
    else if (result.status == CostCentreUpdate::Status::NoAccounts)
        platform::ui::MsgBox(u"Virhetilanne. Tarkista tilit."_s);
    Combo1_Click();
}

void KpTalArvio::UpdateDepAccounts() {
    CostCentreUpdate result;
    try {
        Database db;
        if (!core::AvaaTietokanta(db)) return;
        result = updateCostCentreAccounts(db, true);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (result.status == CostCentreUpdate::Status::NoCentres)
        core::TranslMsgBox(u"Departments not found."_s);
    else if (result.status == CostCentreUpdate::Status::NoAccounts)
        core::TranslMsgBox(u"Error. Check accounts."_s);
    Combo1_Click();
}

void KpTalArvio::Command3D5_Click() {
    if (english_)
        UpdateDepAccounts();
    else
        finnishUpdate();
}

void KpTalArvio::Command3D7_Click() {
    const QString prompt =
        english_ ? u"This action updates values from previous accounting period to current "
                   "period accounts."_s +
                       u"\n\n"_s + u"Continue?"_s
                 : u"Tämä toiminta laskee ja päivittää kustannuspaikkatileille edellisen "
                   "tilikauden tiedot."_s +
                       u"\n\n"_s + u"Jatketaanko?"_s;
    if (core::TranslMsgBox(prompt, style::OkCancel | style::Exclamation,
                           english_ ? u"Department accounts"_s : kFinnishTitle) != answer::Ok)
        return;
    bool failed = true;
    {
        WaitPointer wait;
        LaskeKustannuspaikatTA(failed);
    }
    if (!english_)
        platform::ui::MsgBox(
            failed ? u"Edellisen tilikauden tietojen laskenta ja siirto "
                     "kustannuspaikkatileille. Laskenta epäonnistui."_s
                   : u"Edellisen tilikauden tietojen laskenta ja siirto kustannuspaikkatileille "
                     "valmis."_s,
            failed ? style::Exclamation : style::Information, kFinnishTitle);
    else if (!failed)
        core::TranslMsgBox(u"Previous period values updated."_s, style::Exclamation,
                           u"Department accounts"_s);
    Combo1_Click();
}

void KpTalArvio::done(int result) {
    if (Grid1->isEditing()) Grid1->setEditMode(false);
    core::TallennaIkkunanSijainti(english_ ? u"[DepartmentBudget]"_s : u"[KpTalousarvio]"_s, this);
    // A company without cost centres never bound the grid to any rows.
    if (Data1.recordset().isOpen()) Data1.recordset().close();
    QDialog::done(result);
}

void registerCostCentreOpener() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest&) {
        KpTalArvio window;
        window.Form_Load();
        window.exec();
        return dispatch::OpenResult{};
    };
    dispatch::registerOpener(u"KpTalArvio"_s, opener);
}

}  // namespace kx::bookkeeping
