/*
 * Shows the previous period's result figures month by month, lets them be typed or imported, and
 * saves them. LueTilit_kk derives layout_ from the period's dates, and the later steps depend on
 * it: which cells are open, where figures are written, and how they are imported and saved.
 * Loading, importing and saving each open a database for their own duration, so none is held
 * between them. The cell locks also carry data: gridRows tells an account row from others by
 * whether column 3 is open.
 */
#include "bookkeeping/chart/Tilinavaus_kk.h"

#include "bookkeeping/chart/window_support.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "core/translation.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;
using kx::platform::grid::Block;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;

namespace kx::bookkeeping {

namespace {
// Number and name, twelve months in columns 3 to 14, and the row's sum in column 15.
constexpr int kColumns = 15;
const QString kSection = u"[Tilinavaus_kk]"_s;
}  // namespace

Tilinavaus_kk::Tilinavaus_kk(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Tilinavaus_kk"_s);
    setWindowTitle(u"Edellisen tilikauden tulosluvut kuukausittain"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    resize(865, 618);
    setMinimumHeight(80);
    auto* bar = new QMenuBar(this);
    MnuAction = bar->addMenu(u"&Toiminta"_s);
    TuoEdellKausi = MnuAction->addAction(u"Tuo luvut edelliseltä tilikaudelta"_s, this,
                                         &Tilinavaus_kk::TuoEdellKausi_Click);
    MnuAction->addSeparator();
    MnuTallenna = MnuAction->addAction(u"T&allenna"_s, this, &Tilinavaus_kk::MnuTallenna_Click);
    MnuAction->addSeparator();
    MnuEnd = MnuAction->addAction(u"&Sulje"_s, this, &QWidget::close);
    Spread1 = new platform::grid::SpreadGrid(this);
    Spread1->setObjectName(u"Spread1"_s);
    Spread1->setColumnCount(kColumns);
    Spread1->setRowCount(2000);
    Spread1->setRowHeadingsVisible(false);
    Panel3D2 = new QLabel(this);
    Panel3D2->setFixedHeight(21);
    Panel3D2->setFrameShape(QFrame::Panel);
    Panel3D2->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 0);
    layout->setMenuBar(bar);
    layout->addWidget(Spread1, 1);
    layout->addWidget(Panel3D2);

    const QStringList headings{u"Tili"_s, u"Tilin nimi"_s};
    Spread1->setText(1, 0, u"Tili"_s);
    Spread1->setText(2, 0, u"Tilin nimi"_s);
    // Month 1 goes to column 3 and month 12 to column 14. These are starting headings; LueTilit_kk
    // writes over them from the period's own months.
    for (int m = 1; m <= 12; ++m) Spread1->setText(m + 2, 0, monthName(m));
    Spread1->setText(15, 0, u"Yhteensä"_s);
    Spread1->setColumnWidthChars(1, 8.13);
    Spread1->setColumnWidthChars(2, 25.37);
    for (int c = 3; c <= 14; ++c) Spread1->setColumnWidthChars(c, 9);
    Spread1->setColumnWidthChars(15, 10);
}

Tilinavaus_kk::~Tilinavaus_kk() = default;

// Failure is recognised by the text's beginning, so each failure message of LueTilit_kk has to
// start with "Virhe". Setting the flag here also covers the failures that do not set it
// themselves: a period that is too long and a chart without accounts.
bool Tilinavaus_kk::Form_Load() {
    const QString result = LueTilit_kk();
    if (result.startsWith(u"Virhe"_s)) {
        dispatch::LatausKeskeytetty = true;
        return false;
    }
    return true;
}

QString Tilinavaus_kk::LueTilit_kk() {
    english_ = core::englishEdition();
    try {
        Database db;
        if (!core::AvaaTietokanta(db)) {
            dispatch::LatausKeskeytetty = true;
            return u"Virhetilanne 3: Kuukausittaisten tietojen luku epäonnistui."_s;
        }
        QDate start, end;
        QString startText, endText;
        {
            // The inner block ends the recordset before any message is shown and before db is read
            // again. With no row the dates stay null and fail the isValid test below.
            Recordset rs =
                db.openRecordset(u"SELECT * FROM [Määrittelyt]"_s, RecordsetType::Snapshot);
            if (!rs.eof()) {
                start = rs.value(u"Tilivuoden alkupv"_s).toDate();
                end = rs.value(u"Tilivuoden päättpv"_s).toDate();
                startText = core::KentanArvo(rs, u"Tilivuoden alkupv"_s, 10).toText();
                endText = core::KentanArvo(rs, u"Tilivuoden päättpv"_s, 10).toText();
            }
        }
        const QString period =
            u"Tarkista tilikauden alku- ja päättymispäivät: "_s + startText + u" - "_s + endText;
        // This message only informs. Loading goes on, and of the date checks it is tooLong that
        // ends it.
        if (!start.isValid() || !end.isValid() || start >= end)
            platform::ui::MsgBox(period, style::Information, u" "_s);
        layout_ = monthLayout(start, end);
        if (layout_.tooLong) {
            platform::ui::MsgBox(
                u"Voit tallentaa edellisen vuoden kuukausiluvut vain, jos "
                "tilikaudessa on 12 kalenterikuukautta."_s +
                    u"\r\n\r\n"_s + period,
                style::Information);
            return u"Virhetilanne 1: Tilikaudessa on enemmän kuin 12 kuukautta."_s;
        }
        // The layout's first month goes to column 3, the twelfth to column 14.
        for (int i = 0; i < layout_.columns.size(); ++i)
            Spread1->setText(3 + i, 0, layout_.columns[i].heading());
        if (!english_) core::LueIkkunanSijainti(kSection, this);
        Panel3D2->setText(core::NykyinenYhtio + u' ' + core::TilikausiTeksti + u"  "_s);
        // The English edition stops here with an empty result, which counts as success: it gets
        // the headings and the status text but no rows.
        if (english_) return {};
        const MonthRows rows = loadMonthRows(db, layout_);
        if (rows.isEmpty())
            return u"Virhetilanne 2: Tilejä ei löydy. Kuukausittaisten tietojen luku "
                   "epäonnistui."_s;
        showRows(rows);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        dispatch::LatausKeskeytetty = true;
        return u"Virhetilanne 3: Kuukausittaisten tietojen luku epäonnistui."_s;
    }
    // Loaded figures are not edits, so closing an untouched window asks nothing.
    Spread1->setChanged(false);
    return {};
}

// Uses layout_ as well as the rows, so monthLayout must have run first.
void Tilinavaus_kk::showRows(const MonthRows& rows) {
    auto* g = Spread1;
    g->setRedraw(false);
    g->setRowCount(std::max<int>(static_cast<int>(rows.size()), 1));
    const Money big = Money::fromRaw(999999999999LL);
    for (int c = 3; c <= 14; ++c) g->setNumberCell(c, -1, 2, -big, big);
    g->setNumberCell(15, -1, 2, -Money::fromUnits(99999999), Money::fromUnits(99999999));
    // Letters C to N are columns 3 to 14, and # stands for the row, so each row sums its own
    // twelve months.
    g->setFormula(15, u"SUM(C#:N#)"_s);
    // Everything is locked first and the account rows are opened afterwards; the other order would
    // lock them again. With twelve months the open block is columns 3 to 14, with nine it is 3 to
    // 11.
    g->setBlockLocked(Block{1, 1, kColumns, g->rowCount()}, true);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        g->setText(1, r, rows[i].number);
        g->setText(2, r, rows[i].name);
        if (rows[i].account)
            g->setBlockLocked(Block{3, r, 2 + static_cast<int>(layout_.columns.size()), r}, false);
    }
    writeMonths(rows);
    g->setRedraw(true);
}

// Expects the rows in grid order, list index i at grid row i + 1, as showRows placed them and
// gridRows returns them. Rows that are not accounts are left untouched.
void Tilinavaus_kk::writeMonths(const MonthRows& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].account) continue;
        for (int m = 0; m < layout_.columns.size(); ++m)
            Spread1->setText(3 + m, i + 1, rows[i].months[static_cast<size_t>(m)]);
    }
}

MonthRows Tilinavaus_kk::gridRows() const {
    MonthRows rows;
    const int last = Spread1->lastDataRow();
    for (int r = 1; r <= last; ++r) {
        // An open column 3 marks an account, which holds because showRows opens it for account
        // rows only. Changing the locks would change what is imported and saved.
        MonthRow row{Spread1->text(1, r), Spread1->text(2, r), !Spread1->isLocked(3, r), {}};
        // Twelve months are read whatever the layout's length; layout_ goes along to the import
        // and the save to tell which of them count.
        for (int m = 0; m < 12; ++m) row.months[static_cast<size_t>(m)] = Spread1->value(3 + m, r);
        rows << row;
    }
    return rows;
}

// Returns "OK" when every figure found its place, an empty string in the English edition, and
// otherwise the reason for the failure.
QString Tilinavaus_kk::Nayta_EdKauden_Kk_luvut() {
    if (english_) return {};
    const PreviousPeriodFile file = previousPeriodFile(core::TietokantaPolku);
    if (!file.ok()) return file.failure;
    MonthRows rows = gridRows();
    bool placed = false;
    try {
        // Opened read-only, so the import cannot alter the previous period's books.
        Database previous = Database::open(file.path, {.readOnly = true});
        // Has to be a named object: a temporary would be destroyed at once. It is also gone before
        // the catch block runs.
        const WaitPointer wait;
        placed = importMonthFigures(previous, rows, layout_);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return u"Virhetilanne 4: Tietojen tuonti keskeytyi."_s;
    }
    // The import worked on a copy, so an error leaves the grid as it was. When only some accounts
    // could be placed, the figures are still shown, although the result reports a failure.
    writeMonths(rows);
    if (!placed) return u"Virhetilanne 5: Kaikkia tilejä ei voitu sijoittaa taulukkoon."_s;
    return u"OK"_s;
}

void Tilinavaus_kk::TuoEdellKausi_Click() {
    if (platform::ui::MsgBox(u"Tiedot tuodaan edellisen vuoden kirjanpidosta."_s + u"\r\n\r\n"_s +
                                 u"Nykyiset taulukossa näkyvät tiedot poistetaan."_s +
                                 u"\r\n\r\n"_s + u"Jatketaanko?"_s,
                             style::Information | style::OkCancel, u" "_s) != answer::Ok)
        return;
    // Anything but "OK" counts as failure here, including the empty result and a partly placed
    // import.
    const bool ok = Nayta_EdKauden_Kk_luvut() == u"OK"_s;
    platform::ui::MsgBox(
        ok ? u"Tiedot tuotu edelliseltä vuodelta."_s : u"Tietojen tuonti ei onnistunut."_s,
        ok ? style::Information : style::Exclamation);
}

// False means that nothing was written, either for lack of changes or after an error. closeEvent
// can read it as failure because it calls this only while the changed flag is set.
bool Tilinavaus_kk::TallennaTilit() {
    if (!Spread1->isChanged()) return false;
    try {
        Database db;
        if (!core::AvaaTietokanta(db)) return false;
        // layout_ must still be the one the grid was filled with, since it ties column positions
        // to calendar months.
        saveMonthFigures(db, gridRows(), layout_);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
    return true;
}

void Tilinavaus_kk::MnuTallenna_Click() {
    if (TallennaTilit()) Spread1->setChanged(false);
}

void Tilinavaus_kk::closeEvent(QCloseEvent* event) {
    // A cell still being edited is dealt with first; only GoOn leads to the question about saving.
    const CloseOverEdit edit = closeOverEdit(*Spread1, windowTitle());
    if (edit == CloseOverEdit::Stay) {
        event->ignore();
        return;
    }
    if (edit == CloseOverEdit::GoOn && Spread1->isChanged()) {
        const int pressed = askToSaveChanges(english_);
        if (pressed == answer::Cancel || (pressed == answer::Yes && !TallennaTilit())) {
            event->ignore();
            return;
        }
        // Reached after a successful save and after No; in both cases nothing is left to ask
        // about.
        Spread1->setChanged(false);
    }
    // Stored for the same edition that LueTilit_kk reads it for.
    if (!english_) core::TallennaIkkunanSijainti(kSection, this);
    event->accept();
}

void registerMonthFiguresOpener() {
    static QPointer<Tilinavaus_kk> window;
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest&) {
        // A visible window is only raised, not loaded again, so unsaved figures in it survive a
        // repeated command.
        if (window && window->isVisible()) {
            window->raise();
            return dispatch::OpenResult{};
        }
        return showLoaded(window);
    };
    opener.unload = [] { closeWindow(window); };
    dispatch::registerOpener(u"Tilinavaus_kk"_s, opener);
}

}  // namespace kx::bookkeeping
