#include "admin/statistics/frmTilastot.h"

#include "core/context.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_date_pick.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::statistics {

namespace {

using platform::grid::SpreadGrid;

constexpr int kFixedColumns = 3;  // "Ohjelma", "Yhtiön nimi", "Tiedosto"

QString dateText(const QDate& d) { return d.toString(u"dd.MM.yyyy"_s); }

QDate readDate(const QString& text) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, u"d.M.yyyy"_s);
    if (!d.isValid()) d = core::userLocale().toDate(t, QLocale::ShortFormat);
    return d;
}

QString countText(qint64 n) { return n == 0 ? QString() : QString::number(n); }

}  // namespace

frmTilastot::frmTilastot(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmTilastot"_s);
    setWindowTitle(u"Kalvento ohjelmat - käyttötilasto"_s);
    buildControls();
}

frmTilastot::~frmTilastot() = default;

void frmTilastot::buildControls() {
    Frame1 = new QGroupBox(u"Aikaväli"_s, this);
    txtDateFrom = new QLineEdit(Frame1);
    txtDateTo = new QLineEdit(Frame1);
    cmdDatePicker1 = new QToolButton(Frame1);
    cmdDatePicker2 = new QToolButton(Frame1);
    for (QToolButton* b : {cmdDatePicker1, cmdDatePicker2}) {
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        b->setToolTip(u"Hae päiväys kalenterista"_s);
    }
    auto* range = new QHBoxLayout(Frame1);
    range->addWidget(txtDateFrom);
    range->addWidget(cmdDatePicker1);
    range->addWidget(new QLabel(u"_"_s, Frame1));
    range->addWidget(txtDateTo);
    range->addWidget(cmdDatePicker2);

    Frame3 = new QGroupBox(u"Aikavälin pikavalinta"_s, this);
    auto* presets = new QVBoxLayout(Frame3);
    const QString presetTexts[3] = {u"Edelliset 12 kk"_s, u"Edellinen kaleterivuosi"_s,
                                    u"Edelliset 3 kk"_s};
    for (int i = 0; i < 3; ++i) {
        Option2[size_t(i)] = new QRadioButton(presetTexts[i], Frame3);
        presets->addWidget(Option2[size_t(i)]);
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    Option2[0]->setChecked(true);

    Frame2 = new QGroupBox(u"Summataso"_s, this);
    auto* levels = new QVBoxLayout(Frame2);
    const QString levelTexts[3] = {u"Kuukausi"_s, u"3 kk"_s, u"Vuosi"_s};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(levelTexts[i], Frame2);
        levels->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[0]->setChecked(true);

    cmdHae = new QPushButton(u"Hae käyttötilasto"_s, this);
    cmdNaytaKaikki = new QPushButton(u"Näytä kaikki"_s, this);
    cmdNaytaKaikki->setToolTip(
        u"Näytä kaikki eli myös yritykset, joille ei ole tallennettu tietoja"_s);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdHae);
    buttons->addWidget(cmdNaytaKaikki);
    buttons->addStretch();

    auto* strip = new QHBoxLayout;
    strip->addWidget(Frame1);
    strip->addWidget(Frame3);
    strip->addWidget(Frame2);
    strip->addLayout(buttons);
    strip->addStretch();

    Label1 = new QLabel(
        u"Yrityskohtainen tilasto: Laskutus ja Ostot = Laskujen lkm, "
        "Palkat=Palkkojen lkm, Kirjanpito=Vientien lkm"_s,
        this);
    Label2 = new QLabel(
        u"Ohjelmakohtainen tilasto - Laskutus ja Ostot = Laskujen lkm, "
        "Palkat=Palkkojen lkm, Kirjanpito=Vientien lkm"_s,
        this);
    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    vaSpread2 = new SpreadGrid(this);
    vaSpread2->setObjectName(u"vaSpread2"_s);
    for (SpreadGrid* g : {vaSpread1, vaSpread2}) {
        g->setRowHeadingsVisible(false);
        g->setProtect(true);
        g->setRowCount(0);
    }
    vaSpread1->setMinimumHeight(260);
    vaSpread2->setMinimumHeight(160);

    auto* all = new QVBoxLayout(this);
    all->addLayout(strip);
    all->addWidget(Label1);
    all->addWidget(vaSpread1, 3);
    all->addWidget(Label2);
    all->addWidget(vaSpread2, 2);
    resize(1120, 640);

    connect(cmdHae, &QPushButton::clicked, this, &frmTilastot::HaeKayttoTilastot);
    connect(cmdNaytaKaikki, &QPushButton::clicked, this, &frmTilastot::cmdNaytaKaikki_Click);
    connect(cmdDatePicker1, &QToolButton::clicked, this, [this] { cmdDatePicker_Click(1); });
    connect(cmdDatePicker2, &QToolButton::clicked, this, [this] { cmdDatePicker_Click(2); });
}

void frmTilastot::Form_Load() {
    range_ = presetRange(Preset::Last12Months, today());
    Aikavali(today(), 12);
    companies_.clear();
    showResult();
}

void frmTilastot::Aikavali(const QDate& reference, int months) {
    const DateRange r = statistics::Aikavali(reference, months);
    txtDateFrom->setText(dateText(r.from));
    txtDateTo->setText(dateText(r.to));
}

void frmTilastot::Option2_Click(int index) {
    Option2[size_t(index)]->setChecked(true);
    const Preset preset = index == 1   ? Preset::PreviousYear
                          : index == 2 ? Preset::Last3Months
                                       : Preset::Last12Months;
    const DateRange r = presetRange(preset, today());
    txtDateFrom->setText(dateText(r.from));
    txtDateTo->setText(dateText(r.to));
}

void frmTilastot::Option1_Click(int index) {
    Option1[size_t(index)]->setChecked(true);
    // The counts of the last query summed again; nothing is read anew.
    showResult();
}

SumLevel frmTilastot::level() const {
    if (Option1[1]->isChecked()) return SumLevel::Quarter;
    if (Option1[2]->isChecked()) return SumLevel::Year;
    return SumLevel::Month;
}

void frmTilastot::cmdDatePicker_Click(int box) {
    QLineEdit* target = box == 1 ? txtDateFrom : txtDateTo;
    runtime::frmDatePick picker(this);
    picker.move(target->mapToGlobal(QPoint(24, target->height() + 30)));
    picker.exec();
    if (picker.pickedDate().isValid()) target->setText(picker.tag());
}

void frmTilastot::HaeKayttoTilastot() {
    if (core::EtaPalvelu) return;
    const QDate from = readDate(txtDateFrom->text());
    const QDate to = readDate(txtDateTo->text());
    if (!from.isValid() || !to.isValid()) {
        platform::ui::MsgBox(u"Aikavälin päiväys ei ole kelvollinen päivämäärä: "_s +
                                 (from.isValid() ? txtDateTo->text() : txtDateFrom->text()),
                             platform::ui::style::Information, windowTitle());
        return;
    }
    QString base = core::Ylakansio(core::TyoKansio);
    while (base.size() > 1 && base.endsWith(u'/')) base.chop(1);
    const bool pointer = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (pointer) QApplication::setOverrideCursor(Qt::WaitCursor);
    range_ = {from, to};
    companies_ = statistics::HaeKayttoTilastot(base, range_);
    if (pointer) QApplication::restoreOverrideCursor();
    showResult();
    // An empty list alone does not say that the working folder lies outside
    // the program folders the walk looks in.
    if (companies_.empty())
        platform::ui::MsgBox(notFoundInPlacesMessage(u"Yhtiöitä ei löytynyt."_s,
                                                     statisticsPatterns(base)),
                             platform::ui::style::Information, windowTitle());
}

void frmTilastot::showResult() {
    const SumLevel sumLevel = level();
    const QStringList headers = sumColumnHeaders(sumLevel, range_);
    const int columns = kFixedColumns + int(headers.size()) + 1;
    for (SpreadGrid* g : {vaSpread1, vaSpread2}) {
        g->setRowCount(0);
        g->setColumnCount(columns);
        g->setText(1, 0, u"Ohjelma"_s);
        g->setText(2, 0, u"Yhtiön nimi"_s);
        g->setText(3, 0, u"Tiedosto"_s);
        g->setColumnWidthChars(1, 13.37);
        g->setColumnWidthChars(2, 20.37);
        g->setColumnWidthChars(3, 16);
        for (int c = 0; c < int(headers.size()); ++c) {
            g->setText(kFixedColumns + 1 + c, 0, headers.at(c));
            g->setColumnWidthChars(kFixedColumns + 1 + c, sumLevel == SumLevel::Month ? 5 : 8);
        }
        g->setText(columns, 0, u"Yhteensä"_s);
    }
    vaSpread2->setColumnVisible(2, false);
    vaSpread2->setColumnVisible(3, false);

    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(int(companies_.size()));
    for (int r = 1; r <= int(companies_.size()); ++r) {
        const CompanyRow& row = companies_[size_t(r - 1)];
        vaSpread1->setText(1, r, row.title);
        vaSpread1->setText(2, r,
                           row.unreadable ? QString::fromUtf16(kUnreadableDatabase) : row.company);
        vaSpread1->setText(3, r, row.fileName);
        const std::vector<qint64> cells = sumCells(row, sumLevel, range_);
        for (int c = 0; c < int(cells.size()); ++c)
            vaSpread1->setText(kFixedColumns + 1 + c, r, countText(cells[size_t(c)]));
        vaSpread1->setText(columns, r, countText(row.total()));
        // A database without entries in the range is hidden until "Näytä
        // kaikki"; one that could not be read stays in sight.
        vaSpread1->setRowVisible(r, row.unreadable || row.total() != 0);
    }
    vaSpread1->setRedraw(true);

    const std::vector<ProgramRow> programs = programRows(companies_, sumLevel, range_);
    vaSpread2->setRowCount(int(programs.size()));
    for (int r = 1; r <= int(programs.size()); ++r) {
        const ProgramRow& row = programs[size_t(r - 1)];
        vaSpread2->setText(1, r, row.title);
        for (int c = 0; c < int(row.cells.size()); ++c)
            vaSpread2->setText(kFixedColumns + 1 + c, r, QString::number(row.cells[size_t(c)]));
        vaSpread2->setText(columns, r, QString::number(row.total));
    }
}

void frmTilastot::cmdNaytaKaikki_Click() {
    for (int r = 1; r <= vaSpread1->rowCount(); ++r) vaSpread1->setRowVisible(r, true);
}

}  // namespace kx::admin::statistics
