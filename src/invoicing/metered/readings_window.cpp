#include "invoicing/metered/readings_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "dispatch/handover.h"
#include "invoicing/metered/meters.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/window_rules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace {

using platform::Money;
using platform::grid::Block;
using platform::grid::SpreadGrid;

constexpr int kColumns = 10;
const QColor kLockColor(255, 255, 192);
const QString kDateFormat = u"dd.MM.yyyy"_s;

}  // namespace

const QString MittLukemat::kQuery =
    u"SELECT Lukemat.LukemaID, Mittarit.Mittarinumero, ASIAKK.NIMI, ASIAKK.KATUOSOITE, "
    "Lukemat.EdPaivays, Lukemat.EdLukema, Lukemat.Paivays, Lukemat.Lukema, Lukemat.Kulutus, "
    "Lukemat.Laskutettu FROM ASIAKK, Lukemat, Mittarit WHERE Lukemat.MittariID = "
    "Mittarit.MittariID AND Mittarit.Asiakasnumero = ASIAKK.ASIAKASNUM AND (Lukemat.Laskutettu = "
    "0) ORDER BY Lukemat.MittariID ASC, Mittarit.Mittarinumero ASC, Lukemat.Laskutettu DESC"_s;

MittLukemat::MittLukemat(QWidget* parent) : QWidget(parent) {
    setObjectName(u"MittLukemat"_s);
    setWindowTitle(u"Mittarilukemien syöttö"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    layout->addWidget(vaSpread1, 1);
    panel_ = new QWidget(this);
    panel_->setFixedHeight(32);
    layout->addWidget(panel_);
    Text1 = new QLineEdit(u"0"_s, panel_);
    Text1->setObjectName(u"Text1"_s);
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignRight);
    Text1->setStyleSheet(u"background-color: rgb(255, 255, 192);"_s);
    Text1->setFixedWidth(110);
    Text1->move(0, 4);
    resize(900, 480);

    vaSpread1->setColumnCount(kColumns);
    const QStringList headings{u"Tunnus"_s,     u"Mittari nro"_s, u"Nimi"_s,     u"Katuosoite"_s,
                               u"Edell. pvm"_s, u"Ed. Lukema"_s,  u"Uusi pvm"_s, u"Uusi lukema"_s,
                               u"Kulutus"_s,    u"Laskutettu"_s};
    const QList<double> widths{7, 11, 22, 22, 11, 11, 11, 11, 10, 10};
    for (int c = 1; c <= kColumns; ++c) {
        vaSpread1->setText(c, 0, headings[c - 1]);
        vaSpread1->setColumnWidthChars(c, widths[c - 1]);
    }
    vaSpread1->setLockColors(kLockColor);

    platform::grid::GridEvents& ev = vaSpread1->events();
    ev.editMode = [this](const platform::grid::EditModeEvent& e) {
        if (!e.entering) cellFinished(e.col, e.row);
    };
    ev.cellChanged = [this](int col, int row) {
        if (!filling_) cellFinished(col, row);
    };
    ev.click = [this](const platform::grid::ClickEvent& e) {
        if (e.row == 0) headingClicked(e.col);
    };
    ev.columnWidthChanged = [this](int) {
        placeTotal();
        int total = vaSpread1->verticalHeader()->width();
        for (int c = 1; c <= kColumns; ++c) total += vaSpread1->columnWidth(c - 1);
        vaSpread1->setHorizontalScrollBarPolicy(total > vaSpread1->viewport()->width()
                                                    ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    };
}

MittLukemat::~MittLukemat() = default;

int MittLukemat::decimals() const { return core::OhjelmaKoodi == u"KAUKO"_s ? 4 : 2; }

bool MittLukemat::open() {
    Form_Load();
    return !dispatch::LatausKeskeytetty;
}

void MittLukemat::Form_Load() {
    core::LueIkkunanSijainti(u"Mittarilukemat"_s, this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Money low = Money::fromUnits(-9999999999), high = Money::fromUnits(9999999999);
    vaSpread1->setNumberCell(1, -1, 0, low, high);
    for (const int c : {2, 3, 4}) vaSpread1->setTextCell(c, -1);
    for (const int c : {5, 7}) vaSpread1->setDigitsCell(c, -1);
    for (const int c : {6, 8, 9}) vaSpread1->setNumberCell(c, -1, decimals(), low, high);
    vaSpread1->setNumberCell(10, -1, 0, low, high);
    core::AsetaDataYhteys(Data1);
    Data1.setRecordsetType(platform::db::RecordsetType::Snapshot);
    try {
        NaytaLukemat(kQuery);
    } catch (const platform::Error& e) {
        QApplication::restoreOverrideCursor();
        core::KasitteleVirhe(e);
        dispatch::LatausKeskeytetty = true;
        return;
    }
    LaskeKulutusYhteensa();
    if (vaSpread1->rowCount() == 0) {
        platform::ui::MsgBox(
            u"Lukematietoja ei löydy. Tallenna ensin alkulukemat kohdassa Perustiedot › "
            "Mittarilukemat. Seuraavalla mittarinlukukerralla voit syöttää lukemat "
            "taulukkomuodossa."_s,
            platform::ui::style::Information);
        dispatch::LatausKeskeytetty = true;
    }
}

void MittLukemat::NaytaLukemat(const QString& query) {
    Data1.setRecordSource(query);
    Data1.refresh();
    filling_ = true;
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(0);
    platform::db::Recordset& rs = Data1.recordset();
    const auto dateText = [](const platform::Value& v) {
        return v.isNull() ? QString() : v.toDate().toString(kDateFormat);
    };
    const auto numberText = [](const platform::Value& v) {
        return v.isNull() ? QString() : v.toMoney().toText(4);
    };
    int row = 0;
    if (!rs.eof()) rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        vaSpread1->setRowCount(++row);
        vaSpread1->setText(1, row, rs.value(0).toText());
        vaSpread1->setText(2, row, rs.value(1).toText());
        vaSpread1->setText(3, row, rs.value(2).toText());
        vaSpread1->setText(4, row, rs.value(3).toText());
        vaSpread1->setText(5, row, dateText(rs.value(4)));
        vaSpread1->setText(6, row, numberText(rs.value(5)));
        vaSpread1->setText(7, row, dateText(rs.value(6)));
        vaSpread1->setText(8, row, numberText(rs.value(7)));
        // The stored consumption is not shown: the grid shows it as computed.
        vaSpread1->setText(10, row, rs.value(9).toText());
        recompute(row);
    }
    vaSpread1->setBlockLocked(Block{1, 1, 6, row}, true);
    vaSpread1->setBlockLocked(Block{9, 1, 10, row}, true);
    // A first reading's missing start can still be typed.
    for (int r = 1; r <= row; ++r) {
        AvaaLukitse(r, 5);
        AvaaLukitse(r, 6);
    }
    vaSpread1->setProtect(true);
    vaSpread1->setRedraw(true);
    filling_ = false;
    QApplication::restoreOverrideCursor();
}

void MittLukemat::AvaaLukitse(int row, int col) {
    const QString text = vaSpread1->text(col, row).trimmed();
    bool empty = text.isEmpty();
    if (!empty && vaSpread1->cellFormat(col, row).type == platform::grid::CellType::Number)
        empty = vaSpread1->number(col, row).value_or(Money()).isZero();
    // A meter's first row starts on the housekeeping's 1 January, a day no
    // one read the meter: its start date stays open with its start reading,
    // so a start reading typed there gets the day it was read.
    if (!empty && col == 5 && vaSpread1->number(6, row).value_or(Money()).isZero())
        empty = firstRowOfMeter(row);
    vaSpread1->setLocked(col, row, !empty);
}

bool MittLukemat::firstRowOfMeter(int row) {
    const qint64 id = lukemaId(row);
    try {
        platform::db::Recordset rs = Data1.database().openRecordset(
            u"SELECT MittariID FROM Lukemat WHERE LukemaID = ?"_s,
            platform::db::RecordsetType::Snapshot, {platform::Value(std::int64_t(id))});
        return !rs.eof() && !meterHasOtherReadings(Data1.database(), rs.value(0).toInt(), id);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
}

void MittLukemat::recompute(int row) {
    const Money ed = vaSpread1->number(6, row).value_or(Money());
    const Money uusi = vaSpread1->number(8, row).value_or(Money());
    const bool was = filling_;
    filling_ = true;
    vaSpread1->setText(9, row, kulutus(ed, uusi).toText(4));
    filling_ = was;
}

void MittLukemat::LaskeKulutusYhteensa() {
    Money sum;
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) {
        const Money m = vaSpread1->number(9, row).value_or(Money());
        if (m > Money()) sum += m;
    }
    Text1->setText(defaultNumberText(sum));
}

void MittLukemat::cellFinished(int col, int row) {
    if (row < 1 || row > vaSpread1->rowCount() || col < 5 || col > 8) return;
    // A date is completed as in every date box; one that is no date is
    // refused and the cell gets the stored date back, so the grid never
    // shows a date the database does not hold.
    if ((col == 5 || col == 7) && !dateAccepted(col, row)) return;
    if (col == 7 && !dateBeforeReading_.contains(lukemaId(row))) {
        const platform::Value reading = storedValue(8, row);
        if (reading.isNull() || reading.toMoney().isZero())
            dateBeforeReading_.insert(lukemaId(row), storedValue(7, row));
    }
    if (col == 8 && !readingDated(row)) return;
    // Either reading changes the consumption: the start reading as much as the new one.
    if (col == 6 || col == 8) {
        if (col == 8 && startReadingTaken(row)) return;
        if (!readingAccepted(col, row)) return;
        recompute(row);
        LaskeKulutusYhteensa();
    }
    writeRow(row);
    if (col == 8 && vaSpread1->number(8, row).value_or(Money()) > Money())
        dateBeforeReading_.remove(lukemaId(row));
    if (col == 5 || col == 6) AvaaLukitse(row, col);
}

qint64 MittLukemat::lukemaId(int row) const {
    return vaSpread1->number(1, row).value_or(Money()).raw() / Money::kScale;
}

platform::Value MittLukemat::storedValue(int col, int row) {
    const QString field = col == 5   ? u"EdPaivays"_s
                          : col == 6 ? u"EdLukema"_s
                          : col == 7 ? u"Paivays"_s
                                     : u"Lukema"_s;
    const qint64 id = lukemaId(row);
    try {
        platform::db::Recordset rs = Data1.database().openRecordset(
            u"SELECT "_s + field + u" FROM Lukemat WHERE LukemaID = ?"_s,
            platform::db::RecordsetType::Snapshot, {platform::Value(std::int64_t(id))});
        if (!rs.eof()) return rs.value(0);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    return {};
}

void MittLukemat::putBack(int col, int row, const QString& text) {
    const bool was = filling_;
    filling_ = true;
    vaSpread1->setText(col, row, text);
    filling_ = was;
    vaSpread1->setActiveCell(col, row);
}

bool MittLukemat::dateAccepted(int col, int row) {
    QString typed = vaSpread1->text(col, row).trimmed();
    if (typed.isEmpty()) return true;  // the stored date stays
    int error = 0;
    const QString completed = core::PaivaysArvo(typed, error);
    if (error != 0 || completed.isEmpty()) {
        const platform::Value stored = storedValue(col, row);
        putBack(col, row, stored.isNull() ? QString() : stored.toDate().toString(kDateFormat));
        return false;
    }
    const QString shown = core::parseDateText(completed).toString(kDateFormat);
    if (shown != vaSpread1->text(col, row)) putBack(col, row, shown);
    return true;
}

bool MittLukemat::startReadingTaken(int row) {
    const Money uusi = vaSpread1->number(8, row).value_or(Money());
    if (uusi <= Money() || !vaSpread1->number(6, row).value_or(Money()).isZero()) return false;
    const qint64 id = lukemaId(row);
    // The meter's first reading, typed where the housekeeping opened its row
    // from 0: asked about as in the readings form, so a start reading is not
    // billed whole as consumption.
    if (!firstRowOfMeter(row)) return false;
    // The cell's end and its change both finish it: one reading, one question.
    if (startAnswered_.value(id) == uusi.raw()) return false;
    startAnswered_.insert(id, uusi.raw());
    const QString day = vaSpread1->text(7, row).trimmed();
    if (!askStartReading(uusi, day, StartReadingPlace::Grid)) return false;
    // The reading and its day become the row's start; the row waits for its
    // first reading to be read.
    const bool was = filling_;
    filling_ = true;
    if (!day.isEmpty()) vaSpread1->setText(5, row, day);
    vaSpread1->setText(6, row, uusi.toText(4));
    vaSpread1->setText(7, row, QString());
    vaSpread1->setText(8, row, QString());
    filling_ = was;
    const platform::Value before = dateBeforeReading_.take(id);
    try {
        restoreReadingDate(Data1.database(), id, before);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    if (!before.isNull()) putBack(7, row, before.toDate().toString(kDateFormat));
    recompute(row);
    LaskeKulutusYhteensa();
    writeRow(row);
    AvaaLukitse(row, 5);
    AvaaLukitse(row, 6);
    return true;
}

bool MittLukemat::readingDated(int row) {
    const bool dated =
        !vaSpread1->text(7, row).trimmed().isEmpty() || !storedValue(7, row).isNull();
    const QString typed = vaSpread1->text(8, row).trimmed();
    const Money uusi = vaSpread1->number(8, row).value_or(Money());
    // A date with no reading yet is the grid's own way of typing a row, cell
    // by cell; a reading with no date is refused, so no row is billed from a
    // reading of no day.
    if (dated) return true;
    const QString refusal = halfReadingRefusal(false, uusi, !typed.isEmpty(), vaSpread1->text(7, 0),
                                               vaSpread1->text(8, 0));
    if (refusal.isEmpty()) return true;
    platform::ui::MsgBox(refusal, platform::ui::style::Exclamation, u"Mittarilukema"_s);
    const platform::Value stored = storedValue(8, row);
    putBack(8, row, stored.isNull() ? QString() : stored.toMoney().toText(4));
    recompute(row);
    LaskeKulutusYhteensa();
    vaSpread1->setActiveCell(7, row);
    return false;
}

bool MittLukemat::readingAccepted(int col, int row) {
    const Money ed = vaSpread1->number(6, row).value_or(Money());
    const Money uusi = vaSpread1->number(8, row).value_or(Money());
    if (uusi <= Money() || uusi >= ed) return true;
    // A reading below the last one is a changed meter or a mistyped reading:
    // a changed meter starts from 0, a mistake is not stored.
    const int d = decimals();
    const QString question =
        u"Uusi lukema "_s + readingText(uusi, d) + u" on pienempi kuin edellinen lukema "_s +
        readingText(ed, d) + u" (mittari "_s + vaSpread1->text(2, row) +
        u").\n\nOnko mittari vaihdettu? Kyllä: uusi mittari alkaa lukemasta 0 ja kulutus on "
        "uusi lukema. Ei: lukema on virheellinen eikä sitä tallenneta."_s;
    const int answer =
        platform::ui::MsgBox(question,
                             platform::ui::style::YesNo | platform::ui::style::Question |
                                 platform::ui::style::DefaultButton2,
                             u"Mittarilukema"_s);
    if (answer == platform::ui::answer::Yes) {
        const bool was = filling_;
        filling_ = true;
        vaSpread1->setText(6, row, Money().toText(4));
        filling_ = was;
        return true;
    }
    // Only the refused reading is given up: the cell shows what is stored
    // and the date typed for the reading stays, for the right reading to be
    // typed beside it. The date once went with it, from the screen and the
    // row, and the right reading was then stored without a date.
    const platform::Value stored = storedValue(col, row);
    const bool noReading = stored.isNull() || stored.toMoney().isZero();
    putBack(col, row, noReading ? QString() : stored.toMoney().toText(4));
    recompute(row);
    LaskeKulutusYhteensa();
    return false;
}

void MittLukemat::writeRow(int row) {
    ReadingUpdate u;
    u.lukemaId = vaSpread1->number(1, row).value_or(Money()).raw() / Money::kScale;
    const auto date = [&](int col) -> std::optional<QDate> {
        const QDate d = core::parseDateText(vaSpread1->text(col, row).trimmed());
        if (!d.isValid()) return std::nullopt;
        return d;
    };
    u.edPaivays = date(5);
    // A date and its reading are stored together: a date typed alone waits
    // on the screen for its reading. Written at once, it stayed stored with
    // no reading when the reading was refused or never typed, one more open
    // period of the meter.
    if (vaSpread1->number(8, row).value_or(Money()) > Money()) u.paivays = date(7);
    u.edLukema = vaSpread1->number(6, row).value_or(Money());
    // No reading where none stood stays none: a row written for its date
    // alone (or after a refused one) was stored with reading 0.
    if (vaSpread1->text(8, row).trimmed().isEmpty() && storedValue(8, row).isNull())
        u.lukema = std::nullopt;
    else
        u.lukema = vaSpread1->number(8, row).value_or(Money());
    u.kulutus = vaSpread1->number(9, row).value_or(Money());
    for (;;) {
        int pressed = 0;
        try {
            tallennaLukema(Data1.database(), u);
            return;
        } catch (const platform::Error& e) {
            pressed = core::KasitteleVirhe(e);
        }
        // The grid keeps what was typed; the row stays as it was stored.
        if (pressed != platform::ui::answer::Retry) return;
    }
}

void MittLukemat::headingClicked(int col) {
    switch (col) {
        case 2:
            lastKeys_ = {{2, false}, {3, false}, {10, true}, {5, false}};
            break;
        case 3:
            lastKeys_ = {{3, false}, {2, false}, {10, true}, {5, false}};
            break;
        case 4:
            lastKeys_ = {{4, false}, {2, false}, {3, false}, {10, true}, {5, false}};
            break;
        case 9:
            lastKeys_ = {{9, false}, {2, false}, {10, true}, {5, false}};
            break;
        default:
            break;
    }
    if (lastKeys_.isEmpty() || vaSpread1->rowCount() == 0) return;
    QList<SpreadGrid::SortKey> keys;
    for (const Key& k : lastKeys_) keys << SpreadGrid::SortKey{k.col, k.descending};
    filling_ = true;
    vaSpread1->sortBlock(Block{1, 1, kColumns, vaSpread1->rowCount()}, keys);
    // The locks stay with their places: the start cells are judged again.
    for (int r = 1; r <= vaSpread1->rowCount(); ++r) {
        AvaaLukitse(r, 5);
        AvaaLukitse(r, 6);
    }
    filling_ = false;
}

void MittLukemat::placeTotal() {
    int right = vaSpread1->verticalHeader()->width();
    for (int c = 1; c <= 9; ++c) right += vaSpread1->columnWidth(c - 1);
    int x = right - Text1->width();
    if (right > width()) x = width() - Text1->width() - 13;
    Text1->move(std::max(0, x), Text1->y());
}

void MittLukemat::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTotal();
}

int MittLukemat::rowWithUnsavedDate() {
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) {
        const QDate shown = core::parseDateText(vaSpread1->text(7, row).trimmed());
        if (!shown.isValid() || vaSpread1->number(8, row).value_or(Money()) > Money()) continue;
        const platform::Value stored = storedValue(7, row);
        if (stored.isNull() || stored.toDate() != shown) return row;
    }
    return 0;
}

void MittLukemat::closeEvent(QCloseEvent* event) {
    // A reading the cell refused is told again and the close asks, where the
    // window closed on it without a word; Ei keeps the cell and its text.
    const auto refused =
        vaSpread1->leaveRefusedEdit([this] { return reg::askCloseWithoutSaving(windowTitle()); });
    if (refused == platform::grid::SpreadGrid::RefusedEdit::Kept) {
        event->ignore();
        return;
    }
    if (refused == platform::grid::SpreadGrid::RefusedEdit::None) {
        // The cell being typed ends as Tab ends it, so what it holds is
        // written or refused before the window looks for what is unsaved.
        if (vaSpread1->isEditing()) vaSpread1->setEditMode(false);
        // A date whose reading was refused or never typed is not stored:
        // the close says so, and Ei goes back to the reading.
        if (const int row = rowWithUnsavedDate();
            row > 0 && !reg::askCloseWithoutSaving(windowTitle())) {
            event->ignore();
            vaSpread1->setActiveCell(8, row);
            vaSpread1->setFocus();
            return;
        }
    }
    core::TallennaIkkunanSijainti(u"Mittarilukemat"_s, this);
    QWidget::closeEvent(event);
}

MittLukemat* mittLukematWindow() {
    static QPointer<MittLukemat> window;
    if (!window) {
        window = new MittLukemat;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

}  // namespace kx::invoicing::metered
