#include "invoicing/contracts/Laskujen_muodostus.h"

#include "core/company.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/contracts/batch_window_parts.h"
#include "invoicing/contracts/billing_cycle.h"
#include "invoicing/contracts/contract_batch.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/grid/spread_grid.h"
#include "runtime/select_on_entry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::grid::SpreadGrid;

namespace kx::invoicing {

namespace {

const Money kMax = *Money::parse(u"99999999.99");

}  // namespace

Laskujen_muodostus* laskujenMuodostusWindow() {
    static QPointer<Laskujen_muodostus> window;
    if (!window) window = new Laskujen_muodostus;
    return window;
}

Laskujen_muodostus::Laskujen_muodostus(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"Laskujen_muodostus"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Laskujen muodostus"_s);
    buildWindow();
}

Laskujen_muodostus::~Laskujen_muodostus() = default;

void Laskujen_muodostus::buildWindow() {
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    txtSearch = new QLineEdit(this);
    runtime::selectsOnEntry(txtSearch);
    txtSearch->setObjectName(u"txtSearch"_s);
    txtSearch->setMaxLength(100);
    Command1 = new QPushButton(u"&Muodosta laskut"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setToolTip(u"Muodostaa laskut."_s);
    Command3 = new QPushButton(u"&Poista laskuerä"_s, this);
    Command3->setObjectName(u"Command3"_s);
    Command3->setToolTip(
        u"Poistaa laskut, joilla on sama tieto kuin kohdassa 'Laskutus ajalta'."_s);
    lblValittuja = new QLabel(this);
    lblValittuja->setObjectName(u"lblValittuja"_s);

    vaSpread2 = new SpreadGrid(this);
    vaSpread2->setObjectName(u"vaSpread2"_s);
    vaSpread2->setColumnCount(5);
    const QStringList feeHeads{u"Laskutetaan"_s, u"Poistetaan"_s, u"Koodi"_s, u"Nimike"_s,
                               u"A-hinta"_s};
    for (int c = 1; c <= 5; ++c) vaSpread2->setText(c, 0, feeHeads[c - 1]);
    Frame1 = new BatchBoxesPanel(BatchWindow::Laskujen_muodostus, u"Laskujen tiedot"_s, this);
    Frame1->setObjectName(u"Frame1"_s);

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    vaSpread1->setColumnCount(11);
    const QStringList heads{u"Numero"_s,
                            u"Nimi"_s,
                            u"Ryhmä"_s,
                            u"Laskutettava yhteensä"_s,
                            u"Maksulaji laskutetaan"_s,
                            u"Maksulaji poistetaan"_s,
                            u"Maksulaji"_s,
                            u"Nimike"_s,
                            u"Määrä"_s,
                            u"A-hinta"_s,
                            u"Yhteensä"_s};
    for (int c = 1; c <= 11; ++c) vaSpread1->setText(c, 0, heads[c - 1]);
    for (int c : {4, 9, 10, 11}) vaSpread1->setNumberCell(c, -1, 2, -kMax, kMax);
    vaSpread1->setColumnWidthChars(2, 16.37);
    vaSpread1->setColumnWidthChars(3, 13.12);
    vaSpread1->setColumnWidthChars(4, 9.12);
    vaSpread1->setColumnWidthChars(8, 16.12);
    vaSpread1->setColumnVisible(6, false);

    auto* top = new QHBoxLayout;
    top->addWidget(framed(this, u"Ryhmä"_s, Combo1), 1);
    top->addWidget(framed(this, u"Etsi numero tai nimi (F3=Etsi seuraava)"_s, txtSearch), 2);
    auto* runs = new QVBoxLayout;
    runs->addWidget(Command1);
    runs->addWidget(Command3);
    top->addLayout(runs);
    auto* middle = new QHBoxLayout;
    auto* frame2 = framed(this, u"Laskujen muodostus - maksulajien valinta"_s, vaSpread2);
    frame2->setObjectName(u"Frame2"_s);
    middle->addWidget(frame2, 3);
    middle->addWidget(Frame1, 2);
    auto* frame4 = framed(this, u"Laskutustiedot"_s, vaSpread1);
    frame4->setObjectName(u"Frame4"_s);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(middle);
    main->addWidget(lblValittuja);
    main->addWidget(frame4, 1);
    resize(980, 700);

    mnuLaskutus = new QMenu(u"Laskujen muodostus"_s, this);
    mnuLaskutus->setObjectName(u"mnuLaskutus"_s);
    auto* one = mnuLaskutus->addAction(u"Lisää tai päivitä asiakkaan lasku"_s);
    one->setObjectName(u"mnuUusiLasku"_s);
    connect(one, &QAction::triggered, this, [this] {
        if (vaSpread1->activeRow() > 0) runInvoices(vaSpread1->activeRow());
    });
    connect(Command1, &QPushButton::clicked, this, [this] { runInvoices(0); });
    connect(Command3, &QPushButton::clicked, this, [this] { runDeletion(); });
    connect(Combo1, &QComboBox::activated, this, [this] { HaeAsiakkaat(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { search(); });
    auto* next =
        new QShortcut(QKeySequence(Qt::Key_F3), txtSearch, nullptr, nullptr, Qt::WidgetShortcut);
    connect(next, &QShortcut::activated, this, [this] { search(); });

    vaSpread2->events().cellChanged = [this](int col, int row) {
        if (loading_ || row < 1 || (col != 1 && col != 2)) return;
        PaivitaValinnat(col + 4, vaSpread2->text(3, row), vaSpread2->value(col, row).toInt());
    };
    vaSpread1->events().cellChanged = [this](int col, int row) {
        if (loading_ || row < 1 || col != 5) return;
        customerTotal(row);
    };
    vaSpread1->events().rightClick = [this](const platform::grid::ClickEvent& e) {
        if (e.row < 1) return;
        vaSpread1->setActiveCell(e.col, e.row);
        mnuLaskutus->popup(vaSpread1->viewport()->mapToGlobal(e.pos));
    };
    vaSpread1->horizontalHeader()->setToolTip(
        u"Valikko, jolla voit poistaa tai lisätä asiakkaan laskun, tulee "
        "esille hiiren oikeanpuoleisella näppäimellä."_s);
}

bool Laskujen_muodostus::open() {
    core::LueIkkunanSijainti(u"Laskujen_muodostus"_s, this);
    if (!core::AvaaTietokanta(db_) && !db_.isOpen()) return false;
    HaeAsiakasryhmat();
    settingsFile_ = openBatchBoxes(db_, Frame1);
    HaeMaksulajit();
    HaeAsiakkaat();
    return true;
}

void Laskujen_muodostus::HaeAsiakasryhmat() { fillCustomerGroups(Combo1); }

void Laskujen_muodostus::HaeMaksulajit() {
    // Every fee type starts ticked for billing.
    loading_ = true;
    loadFeeTypeGrid(db_, vaSpread2, true);
    loading_ = false;
}

void Laskujen_muodostus::HaeAsiakkaat() {
    QList<MemberGridRow> rows;
    if (core::runStep([&] { rows = invoicing::HaeAsiakkaat(db_, Combo1->currentText()); }) !=
        core::StepResult::Done)
        return;
    loading_ = true;
    vaSpread1->setRowCount(0);
    vaSpread1->setRowCount(int(rows.size()));
    for (int r = 1; r <= int(rows.size()); ++r) {
        const MemberGridRow& g = rows[r - 1];
        vaSpread1->setCheckCell(5, r);
        vaSpread1->setCheckCell(6, r);
        const QStringList cells{g.numero,
                                g.nimi,
                                g.ryhma,
                                g.yhteensa,
                                u"1"_s,
                                u"0"_s,
                                g.tuotekoodi,
                                g.nimike,
                                gridAmountText(g.maara),
                                gridAmountText(g.ahinta),
                                gridAmountText(g.summa)};
        for (int c = 1; c <= 11; ++c) vaSpread1->setText(c, r, cells[c - 1]);
    }
    loading_ = false;
    Maksulajivalinnat(1, 1);
    Maksulajivalinnat(2, 0);
}

void Laskujen_muodostus::Maksulajivalinnat(int column, int value) {
    loading_ = true;
    for (int r = 1; r <= vaSpread2->rowCount(); ++r)
        vaSpread2->setText(column, r, QString::number(value));
    PaivitaValinnat(column + 4, QString(), value);
    loading_ = false;
}

void Laskujen_muodostus::PaivitaValinnat(int column, const QString& feeType, int value) {
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        if (feeType.isEmpty() || vaSpread1->text(7, r) == feeType)
            vaSpread1->setText(column, r, QString::number(value));
    // A bulk setting under the loading flag recomputes every customer once here.
    if (loading_ && column == 5)
        for (int r = 1; r <= vaSpread1->rowCount(); ++r)
            if (!vaSpread1->text(1, r).isEmpty()) customerTotal(r);
}

void Laskujen_muodostus::customerTotal(int row) {
    const int n = vaSpread1->rowCount();
    int last = row;
    while (last < n && vaSpread1->text(1, last + 1).isEmpty()) ++last;
    int first = row;
    while (first > 1 && vaSpread1->text(1, first).isEmpty()) --first;
    Money sum;
    for (int r = first; r <= last; ++r)
        if (vaSpread1->value(5, r) == u"1"_s) sum += vaSpread1->number(11, r).value_or(Money());
    vaSpread1->setText(4, first, gridAmountText(sum));
}

void Laskujen_muodostus::search() {
    findCustomerRow(vaSpread1, txtSearch->text(), vaSpread1->rowCount());
}

void Laskujen_muodostus::runInvoices(int row) {
    BatchRun run;
    run.window = BatchWindow::Laskujen_muodostus;
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        run.rows.append(
            {vaSpread1->text(1, r), 0, vaSpread1->text(7, r), vaSpread1->value(5, r) == u"1"_s});
    run.valittuRivi = row;
    run.boxes = Frame1->boxes();
    run.valittuja = lblValittuja->text();
    run.reference = companyReferenceSettings(db_);
    run.rfViite = core::HaeRFviite() == u"1"_s;
    const BatchOutcome out = MuodostaLaskut(db_, run);
    if (out.nextNumber) Frame1->setBox(0, QString::number(*out.nextNumber));
}

void Laskujen_muodostus::runDeletion() {
    const DeletionOutcome out = LaskujenPoisto(db_, Frame1->boxes().ajalta());
    if (!out.nextNumber) return;
    Frame1->setBox(0, QString::number(*out.nextNumber));
    HaeAsiakkaat();
}

void Laskujen_muodostus::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(u"Laskujen_muodostus"_s, this);
    Frame1->save(settingsFile_);
    if (db_.isOpen()) db_.close();
    event->accept();
}

}  // namespace kx::invoicing
