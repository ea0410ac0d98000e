#include "payroll/inputs/LaskentatietojenHaku.h"

#include "core/company.h"
#include "core/context.h"
#include "core/error_handler.h"
#include "payroll/inputs/rates_flow.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;
using platform::grid::SpreadGrid;

LaskentatietojenHaku::LaskentatietojenHaku(QWidget* parent) : QDialog(parent) {
    setObjectName(u"LaskentatietojenHaku"_s);
    setWindowTitle(u"Vuosittaisten laskentatietojen muutos"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    auto* frame = new QGroupBox;
    auto* frameLayout = new QVBoxLayout(frame);
    cboYhtio = new QComboBox;
    cboTietokannat = new QComboBox;
    cboTietokannat->setEnabled(false);
    frameLayout->addWidget(new QLabel(u"Yhtiön nimi"_s));
    frameLayout->addWidget(cboYhtio);
    frameLayout->addWidget(new QLabel(u"Tietokanta (tiedostonimi)"_s));
    frameLayout->addWidget(cboTietokannat);
    vaSpread1 = new SpreadGrid;
    vaSpread1->setObjectName(u"vaSpread1"_s);
    cmdSave = new QPushButton(u"&Vie laskentatiedot palkanlaskentaan"_s);
    cmdGet = new QPushButton(u"&Hae laskentatiedot tiedostosta"_s);
    cmdGet->setToolTip(u"Haetaan omat tallentuneet laskentatiedot"_s);
    cmdGetFromInet = new QPushButton(u"&Hae laskentatiedot netistä"_s);
    cmdHelp = new QPushButton(u"&Ohje"_s);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdSave, cmdGet, cmdGetFromInet, cmdHelp}) buttons->addWidget(b);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(frame, 0, 0);
    grid->addWidget(vaSpread1, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    resize(860, 560);
    connect(cmdSave, &QPushButton::clicked, this, &LaskentatietojenHaku::cmdSave_Click);
    connect(cmdGet, &QPushButton::clicked, this, &LaskentatietojenHaku::cmdGet_Click);
    connect(cmdGetFromInet, &QPushButton::clicked, this,
            &LaskentatietojenHaku::cmdGetFromInet_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &LaskentatietojenHaku::cmdHelp_Click);
    connect(cboYhtio, &QComboBox::currentIndexChanged, this, [this] { Hae_palkkatiedot(); });
}

void LaskentatietojenHaku::Form_Load() {
    loadTaxServiceSettings();
    cmdGetFromInet->setToolTip(u"Hae laskentatiedot "_s + ratesSiteName() + u" nettisivulta."_s);
    LuoTaulukko();
    lue_yhtiot_listaan();
    try {
        RateColumn fresh = column(4);
        const RatesFetch fetched = fetchRatesFromFile(core::TyoKansio);
        VieTiedotTaulukkoon(fetched.text, fresh, fetched.where);
        setColumn(4, fresh);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void LaskentatietojenHaku::LuoTaulukko() {
    vaSpread1->setRowCount(kRateRows);
    vaSpread1->setColumnCount(4);
    // A blank, not an empty text: an empty heading would show the column's letter.
    const QStringList headings{QString(), u"Selite"_s, u" "_s, u"Nykyinen luku"_s, u"Uusi luku"_s};
    // Wide enough for the longest label and the headings in this font.
    const double widths[] = {0, 34, 3, 13, 11};
    for (int c = 1; c <= 4; ++c) {
        vaSpread1->setText(c, 0, headings[c]);
        vaSpread1->setColumnWidthChars(c, widths[c]);
    }
    for (int r = 1; r <= kRateRows; ++r) {
        vaSpread1->setText(1, r, rateLabel(r));
        for (int c = 1; c <= 3; ++c) vaSpread1->setLocked(c, r, true);
    }
    vaSpread1->setProtect(true);
}

void LaskentatietojenHaku::lue_yhtiot_listaan() {
    if (!filesGiven_) {
        shell::MDIForm1* main = shell::MDIForm1::instance();
        files_ = main ? main->companyFiles() : QStringList();
    }
    const RatesCompanies list = listRatesCompanies(files_, core::HaeYhtionNimi(), core::TyoKansio);
    const QSignalBlocker block(cboYhtio);
    cboYhtio->clear();
    cboTietokannat->clear();
    cboYhtio->addItems(list.names);
    cboTietokannat->addItems(list.files);
    if (!list.leftOut.isEmpty())
        ui::MsgBox(
            u"Näitä tietokantoja ei voitu avata tai niissä ei ole yhtiön tietoja, eikä "
            "niitä näytetä listassa:\r\n\r\n"_s +
                list.leftOut.join(u"\r\n"_s),
            ui::style::Information);
    if (list.names.isEmpty()) {
        cmdSave->setEnabled(false);
        return;
    }
    const int chosen = list.current >= 0 ? list.current : 0;
    cboYhtio->setCurrentIndex(chosen);
    cboTietokannat->setCurrentIndex(chosen);
    Hae_palkkatiedot();
}

QString LaskentatietojenHaku::selectedDatabase() const {
    const int i = cboYhtio->currentIndex();
    if (i < 0 || i >= cboTietokannat->count()) return {};
    return companyDatabasePath(cboTietokannat->itemText(i), core::TyoKansio);
}

void LaskentatietojenHaku::Hae_palkkatiedot() {
    const QString file = selectedDatabase();
    if (file.isEmpty()) return;
    try {
        platform::db::Database db = platform::db::Database::open(file);
        const CurrentRates current = readCurrentRates(db);
        for (int r = 1; r <= kRateRows; ++r)
            if (current.read[r]) vaSpread1->setText(3, r, current.values[r]);
        for (const QString& cls : current.ambiguousClasses)
            ui::MsgBox(ambiguousReadMessage(cls), ui::style::Information);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

RateColumn LaskentatietojenHaku::column(int col) const {
    RateColumn values;
    for (int r = 1; r <= kRateRows; ++r) values[r] = vaSpread1->text(col, r);
    return values;
}

void LaskentatietojenHaku::setColumn(int col, const RateColumn& values) {
    for (int r = 1; r <= kRateRows; ++r) vaSpread1->setText(col, r, values[r]);
}

void LaskentatietojenHaku::cmdGet_Click() {
    RateColumn fresh = column(4);
    const RatesFetch fetched = fetchRatesFromFile(core::TyoKansio);
    VieTiedotTaulukkoon(fetched.text, fresh, fetched.where);
    setColumn(4, fresh);
}

void LaskentatietojenHaku::cmdGetFromInet_Click() {
    RateColumn fresh = column(4);
    VieTiedotTaulukkoon(HaeLaskentatiedotNetista(), fresh);
    setColumn(4, fresh);
}

void LaskentatietojenHaku::cmdSave_Click() {
    const QString file = selectedDatabase();
    if (file.isEmpty()) return;
    try {
        platform::db::Database db = platform::db::Database::open(file);
        if (saveRatesAsked(db, column(3), column(4), core::TyoKansio)) Hae_palkkatiedot();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void LaskentatietojenHaku::cmdHelp_Click() { ui::MsgBox(ratesHelpText(), ui::style::Information); }

}  // namespace kx::payroll::inputs
