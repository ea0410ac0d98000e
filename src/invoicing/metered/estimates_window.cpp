#include "invoicing/metered/estimates_window.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "core/text.h"
#include "dispatch/handover.h"
#include "dispatch/report_runner.h"
#include "invoicing/metered/estimates.h"
#include "invoicing/metered/meters.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/select_on_entry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace {

using platform::Money;
using platform::grid::SpreadGrid;

constexpr int kColumns = 18;
const QString kSection = u"frmArviokulutus"_s;
const QString kDateFormat = u"dd.MM.yyyy"_s;

QGroupBox* framed(const QString& title, QWidget* inner, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(6, 2, 6, 4);
    l->addWidget(inner);
    return box;
}

}  // namespace

frmArvio::frmArvio(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmArvio"_s);
    setWindowTitle(u"Arvioiden tarkistus viimeisen mitatun kulutuksen perusteella"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* buttons = new QHBoxLayout;
    cmdTallenna = new QPushButton(u"Tallenna uudet arvot"_s, this);
    cmdTallenna->setObjectName(u"cmdTallenna"_s);
    cmdNaytaRaportti[0] = new QPushButton(u"Näytä raportti"_s, this);
    cmdNaytaRaportti[1] = new QPushButton(u"Tulosta raportti"_s, this);
    for (int i = 0; i < 2; ++i) cmdNaytaRaportti[i]->setObjectName(u"cmdNaytaRaportti_%1"_s.arg(i));
    buttons->addWidget(cmdTallenna);
    buttons->addWidget(cmdNaytaRaportti[0]);
    buttons->addWidget(cmdNaytaRaportti[1]);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* choices = new QHBoxLayout;
    txtSearch = new QLineEdit(this);
    runtime::selectsOnEntry(txtSearch);
    txtSearch->setObjectName(u"txtSearch"_s);
    txtSearch->setMaxLength(100);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(u"Combo2"_s);
    Combo2->addItems({u"4 kertaa vuodessa (3 kk välein)"_s, u"3 kertaa vuodessa (4 kk välein)"_s,
                      u"2 kertaa vuodessa (6 kk välein)"_s, u"1 kertaa vuodessa (12 kk välein)"_s,
                      u"12 kertaa vuodessa (1 kk välein)"_s, u"6 kertaa vuodessa (2 kk välein)"_s});
    Combo3 = new QComboBox(this);
    Combo3->setObjectName(u"Combo3"_s);
    Combo3->addItems({u"kokonaisluku"_s, u"1 desimaali"_s, u"2 desimaalia"_s, u"3 desimaalia"_s,
                      u"4 desimaalia"_s});
    choices->addWidget(
        framed(u"Etsi mitt.numerolla tai nimellä (F3=Etsi seuraava)"_s, txtSearch, this), 2);
    choices->addWidget(framed(u"Ryhmä"_s, Combo1, this), 1);
    choices->addWidget(framed(u"Montako kertaa vuodessa laskutetaan"_s, Combo2, this), 1);
    choices->addWidget(framed(u"Pyöristys"_s, Combo3, this), 1);
    layout->addLayout(choices);

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    layout->addWidget(vaSpread1, 1);
    vaSpread1->setColumnCount(kColumns);
    const QStringList headings{u"Tunnus"_s,          u"Mittarinro"_s,  u"Mittarin nimi"_s,
                               u"Laskutusryhmä"_s,   u"Nimi"_s,        u"Osoite"_s,
                               u"Postinro"_s,        u"Postitmp"_s,    u"Maksulaji"_s,
                               u"Tyyppi"_s,          u"Selite"_s,      u"Nykyinen arvio"_s,
                               u"Edell lukemapv"_s,  u"Lukemapäivä"_s, u"Kulutus, päiviä"_s,
                               u"Mitattu kulutus"_s, u"Uusi arvio"_s,  u"ID"_s};
    const QList<double> widths{7, 10, 18, 0, 20, 18, 0, 0, 10, 0, 16, 13, 14, 12, 14, 14, 10, 0};
    for (int c = 1; c <= kColumns; ++c) {
        vaSpread1->setText(c, 0, headings[c - 1]);
        if (widths[c - 1] == 0)
            vaSpread1->setColumnVisible(c, false);
        else
            vaSpread1->setColumnWidthChars(c, widths[c - 1]);
    }
    vaSpread1->setRowSelection(SpreadGrid::RowSelection::Multiple);
    vaSpread1->setRowCount(0);
    resize(1100, 560);

    connect(Combo1, &QComboBox::activated, this, [this] { HaeMittarit(); });
    connect(Combo2, &QComboBox::activated, this, [this] { HaeArviot(); });
    connect(Combo3, &QComboBox::activated, this, [this] { HaeArviot(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { SearchTxt(0); });
    connect(cmdTallenna, &QPushButton::clicked, this, [this] { tallenna(); });
    connect(cmdNaytaRaportti[0], &QPushButton::clicked, this, [this] { naytaRaportti(0); });
    connect(cmdNaytaRaportti[1], &QPushButton::clicked, this, [this] { naytaRaportti(1); });
    // The window sees F3 before its controls.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, nullptr, nullptr,
                             Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { searchNext(); });
}

frmArvio::~frmArvio() = default;

int frmArvio::laskutuskertoja() const { return int(core::leadingNumber(Combo2->currentText())); }

int frmArvio::desimaalit() const { return int(core::leadingNumber(Combo3->currentText())); }

bool frmArvio::open() {
    Form_Load();
    return !dispatch::LatausKeskeytetty;
}

void frmArvio::Form_Load() {
    core::LueIkkunanSijainti(kSection, this);
    Combo2->setCurrentIndex(0);
    Combo3->setCurrentIndex(0);
    HaeMittarit();
    HaeAsiakasryhmat();
}

void frmArvio::HaeMittarit() {
    QList<EstimateLine> lines;
    try {
        if (!db_.isOpen() && !core::AvaaTietokanta(db_) && !db_.isOpen()) return;
        lines = metered::HaeMittarit(
            db_, {Combo1->currentIndex() >= 0 ? Combo1->currentText() : QString()});
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(0);
    vaSpread1->setRowCount(int(lines.size()));
    int row = 0;
    for (const EstimateLine& l : lines) {
        ++row;
        const QStringList texts{QString::number(l.mittariId),
                                l.mittarinumero,
                                l.mittarinimi,
                                l.laskutusryhma,
                                l.nimi,
                                l.katuosoite,
                                l.postinumero,
                                l.postitoimipaikka,
                                l.maksulaji,
                                l.tyyppi,
                                l.selite,
                                defaultNumberText(Money::fromReal(l.nykyinenArvio))};
        for (int c = 1; c <= 12; ++c) vaSpread1->setText(c, row, texts[c - 1]);
        if (l.hasReading) {
            vaSpread1->setText(13, row, l.edPaivays.toString(kDateFormat));
            vaSpread1->setText(14, row, l.paivays.toString(kDateFormat));
            vaSpread1->setText(15, row, QString::number(l.paivat));
            vaSpread1->setText(16, row, defaultNumberText(l.kulutus));
        }
        vaSpread1->setText(18, row, QString::number(l.rowId));
    }
    vaSpread1->setRedraw(true);
    HaeArviot();
}

void frmArvio::HaeArviot() {
    const int n = laskutuskertoja(), d = desimaalit();
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) {
        const qint64 paivat = qint64(core::leadingNumber(vaSpread1->text(15, row)));
        const Money kulutus = core::TekstiRahaksi(vaSpread1->text(16, row));
        vaSpread1->setText(17, row, estimateText(Laske_arvio(kulutus, paivat, n, d), d));
    }
}

void frmArvio::HaeAsiakasryhmat() {
    QStringList list;
    core::HaeKoodit(core::KieliKoodi == u"UK"_s ? u"Customer_Group"_s : u"ASIAKASRYHMA"_s, list);
    Combo1->clear();
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QString entry = core::SiistiTeksti(list[i]);
        if (!entry.isEmpty()) Combo1->addItem(entry);
    }
    Combo1->setCurrentIndex(-1);
}

void frmArvio::SearchTxt(int start) {
    vaSpread1->clearSelection();
    QStringList numbers, names;
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) {
        numbers << vaSpread1->text(2, row);
        names << vaSpread1->text(5, row);
    }
    const int found = searchEstimateRow(numbers, names, txtSearch->text(), start);
    if (found == 0) return;
    vaSpread1->selectRow(found - 1);
    vaSpread1->showCell(2, found);
}

void frmArvio::searchNext() {
    const QList<int> selected = vaSpread1->selectedRows();
    if (selected.isEmpty()) return;
    SearchTxt(selected.first());
}

void frmArvio::naytaRaportti(int index) {
    dispatch::TulostaRaportti(
        u"Arviomuutos.rpt"_s,
        u"{Tuotteet.Ryhma} = 'ARVIO' AND {Lukemat.Paivays} > {Lukemat.EdPaivays}"_s,
        index == 0 ? 0 : 1, QString(), 0,
        QStringList{QString(), u"{Mittarit.Katuosoite}"_s, u"{Laskutusrivit.Rivi}"_s},
        QStringList{u"Laskutuskertoja_vuodessa="_s + QString::number(laskutuskertoja()),
                    u"Pyoristys_desim="_s + QString::number(desimaalit())},
        u"Kulutusarvioiden muutos"_s);
}

void frmArvio::tallenna() {
    const int d = desimaalit();
    QList<EstimateSaveLine> lines;
    QList<int> rows;
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) {
        if (vaSpread1->text(16, row).trimmed().isEmpty()) continue;
        const Money q = core::TekstiRahaksi(vaSpread1->text(17, row))
                            .rounded(std::clamp(d, 0, 4), platform::Rounding::HalfEven);
        lines << EstimateSaveLine{qint64(core::leadingNumber(vaSpread1->text(18, row))), q};
        rows << row;
    }
    if (!db_.isOpen() && !core::AvaaTietokanta(db_) && !db_.isOpen()) return;
    const EstimateSaveResult saved = tallennaArviot(db_, lines);
    if (!saved.saved) return;  // the handler has told why, and nothing was kept
    for (int i = 0; i < rows.size(); ++i)
        vaSpread1->setText(12, rows[i], estimateText(lines[i].uusiArvio, d));
    platform::ui::MsgBox(u"Uudet kulutusarviot tallennettu"_s, platform::ui::style::Information);
}

void frmArvio::resizeEvent(QResizeEvent* event) {
    if (width() < 67) resize(67, height());
    if (height() < 60) resize(width(), 60);
    QWidget::resizeEvent(event);
}

void frmArvio::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(kSection, this);
    QWidget::closeEvent(event);
}

frmArvio* frmArvioWindow() {
    static QPointer<frmArvio> window;
    if (!window) {
        window = new frmArvio;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

}  // namespace kx::invoicing::metered
