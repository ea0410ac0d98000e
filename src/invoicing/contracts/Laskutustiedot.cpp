#include "invoicing/contracts/Laskutustiedot.h"

#include "core/company.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/text.h"
#include "dispatch/command_call.h"
#include "dispatch/report_runner.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/contracts/batch_window_parts.h"
#include "invoicing/contracts/billing_cycle.h"
#include "invoicing/contracts/billing_rows.h"
#include "invoicing/contracts/contract_batch.h"
#include "invoicing/contracts/contract_steps.h"
#include "invoicing/contracts/seller_update.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/select_on_entry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::grid::SpreadGrid;
namespace ui = kx::platform::ui;

namespace kx::invoicing {

namespace {

const Money kMax = *Money::parse(u"99999999.99");

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

// Runs a read of the window under the central error handler.
template <typename F>
bool reported(F&& f) {
    return core::runStep(std::forward<F>(f)) == core::StepResult::Done;
}

}  // namespace

Laskutustiedot* laskutustiedotWindow() {
    static QPointer<Laskutustiedot> window;
    if (!window) window = new Laskutustiedot;
    return window;
}

Laskutustiedot::Laskutustiedot(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"Laskutustiedot"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Laskutustietojen ja laskujen muodostus"_s);
    buildWindow();
}

Laskutustiedot::~Laskutustiedot() = default;

void Laskutustiedot::buildWindow() {
    auto* top = new QHBoxLayout;
    // Fee types.
    auto* feeFrame = new QGroupBox(u"Maksulajit"_s, this);
    auto* feeLayout = new QGridLayout(feeFrame);
    cbNaytaVainXMaksulajit =
        new QCheckBox(u"Näytä vain laskutustiedoissa käytetyt maksulajit"_s, feeFrame);
    cbNaytaVainXMaksulajit->setObjectName(u"cbNaytaVainXMaksulajit"_s);
    vaSpread2 = new SpreadGrid(feeFrame);
    vaSpread2->setObjectName(u"vaSpread2"_s);
    vaSpread2->setColumnCount(5);
    const QStringList feeHeads{u"Valinta"_s, u"Poistetaan"_s, u"Koodi"_s, u"Nimike"_s,
                               u"A-hinta"_s};
    for (int c = 1; c <= 5; ++c) vaSpread2->setText(c, 0, feeHeads[c - 1]);
    feeLayout->addWidget(cbNaytaVainXMaksulajit, 0, 0);
    feeLayout->addWidget(vaSpread2, 1, 0, 6, 1);
    auto* c2 = button(feeFrame, "Command2", u"&Valitse kaikki"_s,
                      u"Valitsee kaikki maksulajit kohdassa 'Maksulajit'."_s);
    auto* c5 = button(feeFrame, "Command5", u"&Poista valinnat"_s,
                      u"Poistaa maksulajivalinnat kohdasta 'Maksulajit'."_s);
    auto* c1 = button(
        feeFrame, "Command1", u"&Lisää maksulajit"_s,
        u"Muodostaa laskutustiedot eli lisää asiakkaille maksulajit, jotka on valittu kohdassa 'Maksulajit'."_s);
    auto* c4 = button(
        feeFrame, "Command4", u"&Päivitä maksulajit"_s,
        u"Päivittää maksulajien uudet a-hinnat asiakkaiden maksulajeille, jotka on valittu kohdassa 'Maksulajit'."_s);
    auto* c3 = button(feeFrame, "Command3", u"P&oista maksulajit"_s,
                      u"Poistaa asiakkaiden maksulajit, jotka on valittu kohdassa 'Maksulajit'."_s);
    int r = 1;
    for (QPushButton* b : {c2, c5, c1, c4, c3}) feeLayout->addWidget(b, r++, 1);
    top->addWidget(feeFrame, 3);

    // Batch boxes and the sales frame.
    Frame6 = new BatchBoxesPanel(BatchWindow::Laskutustiedot, u"Laskut"_s, this);
    Frame6->setObjectName(u"Frame6"_s);
    FrameVexmo = new QGroupBox(u"Vexmo - myynti"_s, Frame6);
    FrameVexmo->setObjectName(u"FrameVexmo"_s);
    auto* vx = new QVBoxLayout(FrameVexmo);
    auto* cmdEnnuste = button(FrameVexmo, "cmdEnnuste", u"Laske ennuste"_s,
                              u"Laskee taulukkoon kk-maksuennusteen seuraaville 24 kuukaudelle"_s);
    auto* cmdPaivitaMyyjat = button(FrameVexmo, "cmdPaivitaMyyjat", u"Päivitä myyjätieto"_s,
                                    u"Päivittää toimituslaskujen myyjätiedot asiakastietoihin."_s);
    vx->addWidget(cmdEnnuste);
    vx->addWidget(cmdPaivitaMyyjat);
    const QStringList printTexts{u"Tulosta kk/v"_s, u"Tulosta myyjä/kk/v"_s,
                                 u"Tulosta as/my/kk/v"_s};
    const QStringList printTips{u"Tulostaa myyntitilaston kuukausi/Vuosi"_s,
                                u"Tulostaa myyntitilaston myyjä/kuukausi/Vuosi"_s,
                                u"Tulostaa myyntitilaston asiakas/myyjä/kuukausi/Vuosi"_s};
    for (int i = 0; i < 3; ++i) {
        auto* b = button(FrameVexmo, "cmdTulostaVXMyynti", printTexts[i], printTips[i]);
        b->setObjectName(u"cmdTulostaVXMyynti_%1"_s.arg(i));
        vx->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { printSalesReport(i); });
    }
    static_cast<QFormLayout*>(Frame6->layout())->addRow(FrameVexmo);
    top->addWidget(Frame6, 2);
    auto* runs = new QVBoxLayout;
    Command7 = button(
        this, "Command7", u"&Muodosta laskut"_s,
        u"Muodostaa laskut kaikille taulukon 'Laskutustiedot' asiakkaille, joilla on laskutettavia maksulajeja."_s);
    Command6 =
        button(this, "Command6", u"&Poista laskuerä"_s,
               u"Poistaa kaikki laskut, joilla on sama tieto kuin kohdassa 'Laskutus ajalta'."_s);
    runs->addWidget(Command7);
    runs->addWidget(Command6);
    runs->addStretch();
    top->addLayout(runs);

    // Filters.
    auto* filters = new QHBoxLayout;
    txtSearch = new QLineEdit(this);
    runtime::selectsOnEntry(txtSearch);
    txtSearch->setObjectName(u"txtSearch"_s);
    txtSearch->setMaxLength(100);
    cbNaytaVainLaskutettavat = new QCheckBox(u"Näytä vain laskutettavat asiakkaat"_s, this);
    cbNaytaVainLaskutettavat->setObjectName(u"cbNaytaVainLaskutettavat"_s);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(u"Combo2"_s);
    filters->addWidget(framed(this, u"Etsi numerolla tai nimellä (F3=Etsi seuraava)"_s, txtSearch),
                       2);
    filters->addWidget(framed(this, u"Laskutettavat"_s, cbNaytaVainLaskutettavat), 1);
    filters->addWidget(framed(this, u"Asiakasryhmä"_s, Combo1), 1);
    filters->addWidget(framed(this, u"Tuoteryhmä"_s, Combo2), 1);

    // The billing grid and the summary under it.
    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    vaSpread1->setColumnCount(11);
    const QStringList heads{u"Numero"_s,     u"Nimi"_s,     u"Ryhmä"_s, u"Laskutettava yhteensä"_s,
                            u"Maksulaji"_s,  u"Nimike"_s,   u"Määrä"_s, u"A-hinta"_s,
                            u"Al-veroton"_s, u"Yhteensä"_s, u"Id"_s};
    for (int c = 1; c <= 11; ++c) vaSpread1->setText(c, 0, heads[c - 1]);
    for (int c : {4, 7, 8, 9, 10}) vaSpread1->setNumberCell(c, -1, 2, -kMax, kMax);
    vaSpread1->setColumnWidthChars(2, 25.25);
    vaSpread1->setColumnWidthChars(3, 13.12);
    vaSpread1->setColumnWidthChars(4, 9.12);
    vaSpread1->setColumnWidthChars(6, 22.87);
    vaSpread1->setColumnVisible(11, false);
    vaSpread1->setProtect(true);
    vaSpread1->setBlockLocked({1, 1, 11, -1}, true);
    auto* frame4 = framed(this, u"Laskutettavat asiakkaat ja tuotteet"_s, vaSpread1);
    frame4->setObjectName(u"Frame4"_s);
    vaSpread3 = new SpreadGrid(this);
    vaSpread3->setObjectName(u"vaSpread3"_s);
    vaSpread3->setColumnCount(10);
    vaSpread3->setRowCount(1);
    vaSpread3->setColumnHeadingsVisible(false);
    vaSpread3->setText(6, 1, u"Yhteensä"_s);
    vaSpread3->setMaximumHeight(60);
    auto* frame7 = framed(this, QString(), vaSpread3);
    frame7->setObjectName(u"Frame7"_s);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(filters);
    main->addWidget(frame4, 1);
    main->addWidget(frame7);
    resize(1020, 650);
    // The smallest size the window keeps in the normal state (12,000 by
    // 6,300 twips).
    setMinimumSize(800, 420);

    // The pop-up menu of the billing grid.
    mnuMaksulajit = new QMenu(u"Maksulajien käsittely"_s, this);
    mnuMaksulajit->setObjectName(u"mnuMaksulajit"_s);
    auto* add = mnuMaksulajit->addAction(u"Lisää valitut maksulajit asiakkaalle"_s);
    auto* remove = mnuMaksulajit->addAction(u"Poista asiakkaan maksulaji"_s);
    mnuMaksulajit->addSeparator();
    auto* refresh = mnuMaksulajit->addAction(u"Päivitä asiakkaan maksulaji"_s);
    mnuMaksulajit->addSeparator();
    auto* invoice = mnuMaksulajit->addAction(u"Muodosta asiakkaalle uusi lasku"_s);
    add->setObjectName(u"mnuLisaaMaksulajit"_s);
    remove->setObjectName(u"mnuPoistaMaksulaji"_s);
    refresh->setObjectName(u"mnuPaivitaMaksulaji"_s);
    invoice->setObjectName(u"mnuUusilasku"_s);
    connect(add, &QAction::triggered, this, [this] {
        if (vaSpread1->activeRow() > 0) addFeeTypes(vaSpread1->activeRow());
    });
    connect(remove, &QAction::triggered, this,
            [this] { changeFeeTypes(u"Poisto"_s, vaSpread1->activeRow()); });
    connect(refresh, &QAction::triggered, this,
            [this] { changeFeeTypes(u"Päivitys"_s, vaSpread1->activeRow()); });
    connect(invoice, &QAction::triggered, this, [this] {
        if (vaSpread1->activeRow() > 0) runInvoices(vaSpread1->activeRow());
    });

    connect(c2, &QPushButton::clicked, this, [this] { Maksulajivalinnat(1, 1); });
    connect(c5, &QPushButton::clicked, this, [this] { Maksulajivalinnat(1, 0); });
    connect(c1, &QPushButton::clicked, this, [this] { addFeeTypes(0); });
    connect(c4, &QPushButton::clicked, this, [this] { changeFeeTypes(u"Päivitys"_s, 0); });
    connect(c3, &QPushButton::clicked, this, [this] { changeFeeTypes(u"Poisto"_s, 0); });
    connect(Command7, &QPushButton::clicked, this, [this] { runInvoices(0); });
    connect(Command6, &QPushButton::clicked, this, [this] { runDeletion(); });
    connect(Frame6, &BatchBoxesPanel::invoiceDateLeft, this, [this] { invoiceDateLeft(); });
    connect(cmdEnnuste, &QPushButton::clicked, this, [this] { LaskeEnnuste(); });
    connect(cmdPaivitaMyyjat, &QPushButton::clicked, this, [this] { updateSellers(); });
    connect(cbNaytaVainXMaksulajit, &QCheckBox::clicked, this, [this] { HaeMaksulajit(); });
    connect(cbNaytaVainLaskutettavat, &QCheckBox::clicked, this, [this] { reloadBillingGrid(); });
    connect(Combo1, &QComboBox::activated, this, [this] { reloadBillingGrid(); });
    connect(Combo2, &QComboBox::activated, this, [this] { reloadBillingGrid(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { search(false); });
    // F3 in the search box steps to the next match.
    auto* next =
        new QShortcut(QKeySequence(Qt::Key_F3), txtSearch, nullptr, nullptr, Qt::WidgetShortcut);
    connect(next, &QShortcut::activated, this, [this] { search(true); });

    platform::grid::GridEvents& ev = vaSpread1->events();
    ev.doubleClick = [this](const platform::grid::ClickEvent& e) {
        if (e.row < 1 || e.row > int(rows_.size())) return;
        vaSpread1->setActiveCell(e.col, e.row);
        if (rows_[e.row - 1].tuotekoodi.isEmpty())
            addFeeTypes(e.row);
        else
            changeFeeTypes(u"Poisto"_s, e.row);
    };
    ev.rightClick = [this](const platform::grid::ClickEvent& e) {
        if (e.row < 1) return;
        vaSpread1->setActiveCell(e.col, e.row);
        mnuMaksulajit->popup(vaSpread1->viewport()->mapToGlobal(e.pos));
    };
    // The hint belongs to the column headings only.
    vaSpread1->horizontalHeader()->setToolTip(
        u"Valikko tulee esille hiiren oikeanpuoleisella näppäimellä. "
        "Kaksoisklikkaus lisää tai poistaa asiakkaan maksulajin."_s);
}

bool Laskutustiedot::open() {
    FrameVexmo->hide();
    core::LueIkkunanSijainti(u"Laskutustiedot"_s, this);
    if (!core::AvaaTietokanta(db_) && !db_.isOpen()) return false;
    HaeMaarittely();
    HaeAsiakasryhmat();
    HaeMaksulajit();
    HaeTuoteryhmat();
    show();
    QApplication::processEvents();
    reloadBillingGrid();
    Maksulajivalinnat(1, 0);
    Maksulajivalinnat(2, 0);
    cbNaytaVainXMaksulajit->setChecked(true);
    HaeMaksulajit();
    // The sales follow-up belongs to the companies that set it on.
    if (readSalesSettings(settingsFile_).enabled) {
        reported([&] { PaivitaSopAlkupvRiville(db_); });
        FrameVexmo->show();
    }
    loaded_ = true;
    return true;
}

void Laskutustiedot::HaeMaarittely() { settingsFile_ = openBatchBoxes(db_, Frame6); }

void Laskutustiedot::TallennaMaarittely() { Frame6->save(settingsFile_); }

void Laskutustiedot::HaeAsiakasryhmat() { fillCustomerGroups(Combo1); }

void Laskutustiedot::HaeTuoteryhmat() {
    Combo2->clear();
    Combo2->addItem(QString());
    // A failure ends the list quietly with what was read so far.
    try {
        platform::db::Recordset rs =
            db_.openRecordset(u"Select DISTINCT Tuoteryhm From Tuotteet ORDER BY Tuoteryhm"_s,
                              platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            Combo2->addItem(core::SiistiTeksti(core::KentanArvo(rs.value(0), 10).toText()));
    } catch (const platform::Error&) {
    }
}

bool Laskutustiedot::netPricing() const { return netFeeTypePricing(); }

void Laskutustiedot::HaeMaksulajit() {
    // Nothing starts ticked; the box narrows the list to the fee types in use.
    loadFeeTypeGrid(db_, vaSpread2, false, cbNaytaVainXMaksulajit->isChecked());
}

void Laskutustiedot::Maksulajivalinnat(int column, int value) {
    for (int r = 1; r <= vaSpread2->rowCount(); ++r)
        vaSpread2->setText(column, r, QString::number(value));
}

QStringList Laskutustiedot::tickedFeeTypes() const {
    QStringList out;
    for (int r = 1; r <= vaSpread2->rowCount(); ++r)
        if (vaSpread2->value(1, r) == u"1"_s) out << vaSpread2->text(3, r);
    return out;
}

bool Laskutustiedot::reloadBillingGrid(int row) {
    const BillingFilter filter{Frame6->boxes().paivays(), Combo1->currentText(),
                               Combo2->currentText(), cbNaytaVainLaskutettavat->isChecked()};
    // One customer's block is refreshed in place only while the grid holds
    // the rows of the same invoice date; after a new date the whole grid is.
    if (filter.laskutusPv != loadedDate_) row = 0;
    if (row > 0 && row <= int(rows_.size())) {
        int line = row;
        while (line > 1 && rows_[line - 1].numero.isEmpty()) --line;
        const qint64 customer = rows_[line - 1].numero.toLongLong();
        BillingGridLoad one;
        if (!reported([&] { one = HaeAsiakkaat(db_, filter, customer); })) return false;
        line = replaceCustomerBlock(rows_, line, one.rows);
        showBillingRows();
        // The summary covers the whole grid after a refresh, not the block.
        showSummary(totalsOf(rows_));
        vaSpread1->setActiveCell(2, line);
        return true;
    }
    BillingGridLoad load;
    if (!reported([&] { load = HaeAsiakkaat(db_, filter); })) return false;
    rows_ = load.rows;
    loadedDate_ = filter.laskutusPv;
    showBillingRows();
    showSummary(load.totals);
    return true;
}

void Laskutustiedot::invoiceDateLeft() {
    // The rows due are those of the invoice date's month: a new date shows
    // what it bills before anything is billed.
    const QString date = Frame6->boxes().paivays();
    if (date == loadedDate_ || !core::parseDateText(date.trimmed()).isValid()) return;
    reloadBillingGrid();
}

void Laskutustiedot::showBillingRows() {
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(int(rows_.size()));
    for (int r = 1; r <= int(rows_.size()); ++r) {
        const BillingGridRow& g = rows_[r - 1];
        const QStringList cells{g.numero,
                                g.nimi,
                                g.ryhma,
                                g.yhteensa,
                                g.tuotekoodi,
                                g.nimike,
                                gridAmountText(g.maara),
                                gridAmountText(g.ahinta),
                                gridAmountText(g.alVeroton),
                                gridAmountText(g.summa),
                                g.id ? QString::number(g.id) : QString()};
        for (int c = 1; c <= 11; ++c) vaSpread1->setText(c, r, cells[c - 1]);
    }
    vaSpread1->setRedraw(true);
}

void Laskutustiedot::showSummary(const BillingTotals& t) {
    if (vaSpread3->rowCount() < 1) vaSpread3->setRowCount(1);
    vaSpread3->setText(2, 1, Frame6->boxes().paivays());
    vaSpread3->setText(3, 1, Combo1->currentText().trimmed());
    vaSpread3->setText(7, 1, gridAmountText(t.maara));
    vaSpread3->setText(9, 1, gridAmountText(t.net));
    vaSpread3->setText(10, 1, gridAmountText(t.gross));
}

void Laskutustiedot::search(bool next) {
    // F3 and typing search alike: from the row after the active one.
    Q_UNUSED(next);
    findCustomerRow(vaSpread1, txtSearch->text(), int(rows_.size()));
}

void Laskutustiedot::runInvoices(int row) {
    // The grid bills what it shows: a date typed and the button pressed at
    // once (without leaving the box) loads the date's rows first.
    if (Frame6->boxes().paivays() != loadedDate_) {
        QString customer;
        for (int r = std::min(row, int(rows_.size())); r >= 1 && customer.isEmpty(); --r)
            customer = rows_[r - 1].numero;
        if (!reloadBillingGrid()) return;
        if (row > 0) {
            // The customer's block where the new date's rows put it, if anywhere.
            row = 0;
            for (int r = 1; r <= int(rows_.size()) && row == 0; ++r)
                if (!customer.isEmpty() && rows_[r - 1].numero == customer) row = r;
            if (row == 0) return;
        }
    }
    BatchRun run;
    run.window = BatchWindow::Laskutustiedot;
    for (const BillingGridRow& g : rows_) run.rows.append({g.numero, g.id, g.tuotekoodi, true});
    run.valittuRivi = row;
    run.boxes = Frame6->boxes();
    run.asiakasryhma = Combo1->currentText();
    run.reference = companyReferenceSettings(db_);
    run.rfViite = core::HaeRFviite() == u"1"_s;
    const BatchOutcome out = MuodostaLaskut(db_, run);
    if (out.nextNumber) Frame6->setBox(0, QString::number(*out.nextNumber));
}

void Laskutustiedot::runDeletion() {
    const DeletionOutcome out = LaskujenPoisto(db_, Frame6->boxes().ajalta());
    if (out.nextNumber) Frame6->setBox(0, QString::number(*out.nextNumber));
}

void Laskutustiedot::addFeeTypes(int row) {
    QList<BillingGridKey> keys;
    const QList<int> selected = vaSpread1->selectedRows();
    for (int r = 1; r <= int(rows_.size()); ++r)
        keys.append(
            {rows_[r - 1].numero, rows_[r - 1].tuotekoodi, rows_[r - 1].id, selected.contains(r)});
    const MaintenanceOutcome out =
        LisaaLaskutustiedot(db_, u"Lisäys"_s, keys, row, tickedFeeTypes(), netPricing());
    if (out.completed) reloadBillingGrid(row);
}

void Laskutustiedot::changeFeeTypes(const QString& toiminto, int row) {
    QList<BillingGridKey> keys;
    for (const BillingGridRow& g : rows_) keys.append({g.numero, g.tuotekoodi, g.id, false});
    const MaintenanceOutcome out =
        PaivitaLaskutustiedot(db_, toiminto, keys, row, tickedFeeTypes(), netPricing());
    if (!out.completed) return;
    reloadBillingGrid(row);
    if (row > 0)
        vaSpread1->setActiveCell(vaSpread1->activeColumn() > 0 ? vaSpread1->activeColumn() : 1,
                                 row);
}

void Laskutustiedot::updateSellers() { PaivitaMyyjat(db_, readSalesSettings(settingsFile_)); }

void Laskutustiedot::LaskeEnnuste() {
    const std::optional<QString> answer =
        ui::InputBox(u"Anna ennusteen alkupäivä."_s, u"Laskutusennuste"_s,
                     QDate::currentDate().toString(core::GetShortDateFormat()));
    if (!answer || answer->trimmed().isEmpty()) return;
    const QDate start = core::parseDateText(answer->trimmed());
    if (!start.isValid()) return;
    QStringList groups;
    for (int i = 0; i < Combo1->count(); ++i) groups << Combo1->itemText(i);
    Forecast f;
    try {
        f = invoicing::LaskeEnnuste(db_, start, groups);
    } catch (const platform::Error& e) {
        ui::MsgBox(u"Virhetilanne "_s + QString::number(e.number()), ui::style::Information);
        return;
    }
    vaSpread3->setRowCount(0);
    vaSpread3->setColumnCount(7);
    vaSpread3->setRowCount(int(f.rows.size()));
    for (int c = 2; c <= 7; ++c) {
        vaSpread3->setNumberCell(c, -1, 2, -kMax, kMax);
        vaSpread3->setColumnWidthChars(c, 10);
    }
    for (int r = 1; r <= int(f.rows.size()); ++r) {
        const ForecastRow& fr = f.rows[r - 1];
        // The month is written by the quarterly column's passes only.
        if (fr.net[0]) vaSpread3->setText(1, r, fr.month.toString(core::GetShortDateFormat()));
        for (size_t k = 0; k < 3; ++k) {
            if (fr.net[k]) vaSpread3->setText(int(k) + 2, r, gridAmountText(*fr.net[k]));
            if (fr.maara[k]) vaSpread3->setText(int(k) + 5, r, gridAmountText(*fr.maara[k]));
        }
    }
    if (!f.rows.isEmpty()) {
        rows_ = f.lastLoad.rows;
        showBillingRows();
    }
    if (vaSpread3->rowCount() >= 2)
        vaSpread3->setMaximumHeight(QWIDGETSIZE_MAX), vaSpread3->setMinimumHeight(213);
}

void Laskutustiedot::printSalesReport(int index) {
    const std::optional<QString> answer =
        ui::InputBox(u"Raportti alkaen"_s, u"Raportin rajaus"_s,
                     QDate(QDate::currentDate().year(), 1, 1).toString(core::GetShortDateFormat()));
    if (!answer) return;
    const QDate start = core::parseDateText(answer->trimmed());
    if (!start.isValid()) return;
    dispatch::TulostaRaportti(u"asiakkaat_sopimustilanne_kaikki_vx.rpt"_s, salesReportSelection(),
                              0, QString(), 0, QStringList{QString()},
                              salesReportFormulas(start, index + 1), u"Myyntiraportti"_s);
}

void Laskutustiedot::closeEvent(QCloseEvent* event) {
    TallennaMaarittely();
    core::TallennaIkkunanSijainti(u"Laskutustiedot"_s, this);
    if (db_.isOpen()) db_.close();
    event->accept();
}

}  // namespace kx::invoicing
