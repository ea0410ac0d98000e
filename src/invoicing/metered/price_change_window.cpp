#include "invoicing/metered/price_change_window.h"

#include "core/company.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "dispatch/handover.h"
#include "dispatch/report_runner.h"
#include "invoicing/metered/price_change.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace {

using platform::Money;
using platform::grid::SpreadGrid;

const QString kSection = u"Vesi_hintamuutokset"_s;

}  // namespace

Vesilaskut_hintamuutokset::Vesilaskut_hintamuutokset(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(u"Vesilaskut_hintamuutokset"_s);
    setWindowTitle(u"Maksulajien hintamuutosten päivitys laskutustietoihin"_s);
    auto* whole = new QVBoxLayout(this);
    auto* outer = new QHBoxLayout;
    whole->addLayout(outer, 1);
    Frame2 = new QGroupBox(u"Maksulajit"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    auto* frame = new QGridLayout(Frame2);
    cbNaytaVainXMaksulajit =
        new QCheckBox(u"Näytä vain laskutustiedoissa käytetyt maksulajit"_s, Frame2);
    cbNaytaVainXMaksulajit->setObjectName(u"cbNaytaVainXMaksulajit"_s);
    vaSpread2 = new SpreadGrid(Frame2);
    vaSpread2->setObjectName(u"vaSpread2"_s);
    Command2 = new QPushButton(u"&Valitse kaikki"_s, Frame2);
    Command2->setObjectName(u"Command2"_s);
    Command2->setToolTip(u"Valitsee kaikki maksulajit kohdassa 'Maksulajit'."_s);
    Command5 = new QPushButton(u"&Poista valinnat"_s, Frame2);
    Command5->setObjectName(u"Command5"_s);
    Command5->setToolTip(u"Poistaa maksulajivalinnat kohdasta 'Maksulajit'."_s);
    frame->addWidget(cbNaytaVainXMaksulajit, 0, 0, 1, 2);
    frame->addWidget(vaSpread2, 1, 0, 3, 1);
    frame->addWidget(Command2, 1, 1);
    frame->addWidget(Command5, 2, 1);
    frame->setRowStretch(3, 1);
    outer->addWidget(Frame2, 1);
    auto* right = new QVBoxLayout;
    Command1 = new QPushButton(u"&Näytä hintamuutokset"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command4 = new QPushButton(u"&Päivitä hintamuutokset"_s, this);
    Command4->setObjectName(u"Command4"_s);
    Command4->setToolTip(
        u"Päivittää kohdassa 'Maksulajit' valittujen maksulajien uudet a-hinnat "
        "laskutustietoihin."_s);
    right->addWidget(Command1);
    right->addWidget(Command4);
    right->addStretch();
    outer->addLayout(right);
    // A price change has no date from which it holds: the window says what
    // it reaches, as the guide does, so nobody looks for a date to type.
    lblVoimassa = new QLabel(
        u"Uusi hinta koskee kaikkea, mitä laskutetaan päivityksen jälkeen: tasauslaskutus "
        "laskuttaa koko lukujakson kulutuksen uudella hinnalla, myös ennen muutosta kuluneen "
        "osan. Jos hinta muuttuu kesken lukujakson, tee tasauslaskutus ennen päivitystä. Jo "
        "laskutetut arviot vähennetään sillä hinnalla, jolla ne laskutettiin."_s,
        this);
    lblVoimassa->setObjectName(u"lblVoimassa"_s);
    lblVoimassa->setWordWrap(true);
    whole->addWidget(lblVoimassa);

    vaSpread2->setColumnCount(5);
    vaSpread2->setRowHeadingsVisible(false);
    const QStringList headings{u"Valinta"_s, QString(), u"Koodi"_s, u"Nimike"_s, u"A-hinta"_s};
    for (int c = 1; c <= 5; ++c) vaSpread2->setText(c, 0, headings[c - 1]);
    vaSpread2->setColumnVisible(2, false);
    vaSpread2->setColumnWidthChars(1, 6);
    vaSpread2->setColumnWidthChars(3, 12);
    vaSpread2->setColumnWidthChars(4, 28);
    vaSpread2->setColumnWidthChars(5, 11);
    vaSpread2->setRowCount(0);
    setFixedSize(760, 420);

    connect(cbNaytaVainXMaksulajit, &QCheckBox::clicked, this, [this] { HaeMaksulajit(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Maksulajivalinnat(1, 1); });
    connect(Command5, &QPushButton::clicked, this, [this] { Maksulajivalinnat(1, 0); });
    connect(Command1, &QPushButton::clicked, this, [this] { naytaHintamuutokset(); });
    connect(Command4, &QPushButton::clicked, this, [this] { paivitaHintamuutokset(); });
}

Vesilaskut_hintamuutokset::~Vesilaskut_hintamuutokset() = default;

bool Vesilaskut_hintamuutokset::open() {
    Form_Load();
    return !dispatch::LatausKeskeytetty;
}

void Vesilaskut_hintamuutokset::Form_Load() {
    core::LueIkkunanSijainti(kSection, this);
    HaeMaksulajit();
    Maksulajivalinnat(1, 0);
}

void Vesilaskut_hintamuutokset::HaeMaksulajit() {
    QList<FeeTypeLine> lines;
    try {
        // The data source follows the company on every database kind.
        core::AsetaDataYhteys(Data1);
        Data1.setRecordsetType(platform::db::RecordsetType::Snapshot);
        Data1.setRecordSource(maksulajiQuery(cbNaytaVainXMaksulajit->isChecked()));
        Data1.refresh();
        lines = feeTypeLines(Data1.recordset(), core::HaeAlvLaskenta());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    const Money low = *Money::parse(u"-99999999.99"), high = *Money::parse(u"99999999.99");
    vaSpread2->setRowCount(0);
    vaSpread2->setRowCount(int(lines.size()));
    vaSpread2->setCheckCell(1, -1);
    vaSpread2->setNumberCell(5, -1, 2, low, high);
    int row = 0;
    for (const FeeTypeLine& l : lines) {
        ++row;
        vaSpread2->setText(1, row, u"0"_s);
        vaSpread2->setText(3, row, l.koodi);
        vaSpread2->setText(4, row, l.nimike);
        vaSpread2->setText(5, row, l.hinta.toText(2));
    }
    vaSpread2->setBlockLocked({3, 1, 5, row}, true);
    vaSpread2->setProtect(true);
}

void Vesilaskut_hintamuutokset::Maksulajivalinnat(int column, int value) {
    for (int row = 1; row <= vaSpread2->rowCount(); ++row)
        vaSpread2->setText(column, row, QString::number(value));
}

QStringList Vesilaskut_hintamuutokset::tickedCodes() const {
    QStringList codes;
    for (int row = 1; row <= vaSpread2->rowCount(); ++row)
        if (vaSpread2->value(1, row) == u"1"_s) codes << vaSpread2->text(3, row);
    return codes;
}

void Vesilaskut_hintamuutokset::naytaHintamuutokset() {
    dispatch::TulostaRaportti(u"Hintamuutos.rpt"_s, priceChangeSelection(tickedCodes()), 0,
                              QString(), 0, QStringList{QString()}, QStringList{QString()},
                              u"Laskutustietojen hintamuutokset"_s);
}

void Vesilaskut_hintamuutokset::paivitaHintamuutokset() {
    if (!confirmPriceChange()) return;
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) && !db.isOpen()) return;
    Vesi_hintamuutos(db, tickedCodes());
}

void Vesilaskut_hintamuutokset::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(kSection, this);
    QWidget::closeEvent(event);
}

Vesilaskut_hintamuutokset* hintamuutoksetWindow() {
    static QPointer<Vesilaskut_hintamuutokset> window;
    if (!window) {
        window = new Vesilaskut_hintamuutokset;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

}  // namespace kx::invoicing::metered
