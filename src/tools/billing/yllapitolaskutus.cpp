#include "tools/billing/yllapitolaskutus.h"

#include "core/placement.h"
#include "dispatch/openers.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "tools/billing/annual_fees.h"
#include "tools/billing/yllapitolaskutus_kx.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {

namespace style = platform::ui::style;

namespace {
const QString kPlacement = u"Ylläpitolaskutus"_s;
}

QString customerGroupLegend() {
    const QStringList lines = {u"ASIAKASRYHMÄT"_s,
                               u"Ei laskuteta / Ohjelmisto ostettu"_s,
                               u"\tEI KÄYTÖSSÄ"_s,
                               u"\tEI YLLÄPITOA"_s,
                               u"\tEX"_s,
                               u"\tLUOTTOKIELTO"_s,
                               u"\tPOISTETAAN"_s,
                               QString(),
                               u"Ei laskuteta / Muut"_s,
                               u"\tOHJELMOINTI"_s,
                               QString(),
                               u"3kk laskutuksessa / Etäyhteysasiakkaat"_s,
                               u"\tETÄYHTEYS-KX"_s,
                               u"\tZAVUDIREZOZU-3KK"_s,
                               u"\tPILVIVERSIO-3KK"_s,
                               QString(),
                               u"Vuosimaksu laskutetaan"_s,
                               u"\tOHJELMISTOT-VERTO"_s,
                               u"\tOHJELMISTOT-KR"_s,
                               u"\tZAVUDIREZOZU"_s,
                               u"\tPILVIVERSIO"_s};
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

Yllapitolaskutus::Yllapitolaskutus(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Yllapitolaskutus"_s);
    setWindowTitle(u"Yllpitolaskutus"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1430, 740);
    Command7 = new QPushButton(
        u"VANHA: Päivitä vuosimaksujen laskutusrivit Asiakk.Tuotteet -kentän perusteella."_s);
    Command7->setObjectName(u"Command7"_s);
    Command2 = new QPushButton(u"2019 Poista entiset laskutusrivit kaikilta ja lisää laskutusriviille "
                               "uusi kk-maksu 29e/kk 3 kk"_s);
    Command2->setObjectName(u"Command2"_s);
    // Comparing business IDs has no action; the button is kept but not shown.
    Command3 = new QPushButton(u"Vertaa y-tunnuksia"_s);
    Command3->setObjectName(u"Command3"_s);
    Command3->hide();
    cmdPaikantimet = new QPushButton(u"Paikantimien laskutus"_s);
    cmdPaikantimet->setObjectName(u"cmdPaikantimet"_s);
    for (QPushButton* b : {Command2, Command7}) {
        b->setMinimumHeight(40);
        b->setStyleSheet(u"text-align: left; padding: 4px;"_s);
    }
    Text1 = new QPlainTextEdit(u"TUOTERYHMÄT\r\n"_s);
    Text1->setObjectName(u"Text1"_s);
    Text2 = new QPlainTextEdit(customerGroupLegend());
    Text2->setObjectName(u"Text2"_s);
    auto* layout = new QGridLayout(this);
    layout->addWidget(cmdPaikantimet, 0, 0);
    layout->addWidget(Command7, 0, 1);
    layout->addWidget(Command2, 0, 2);
    layout->addWidget(Text2, 1, 0);
    layout->addWidget(Text1, 1, 1);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(2, 1);
    for (QPlainTextEdit* t : {Text1, Text2}) t->setFixedSize(380, 460);
    connect(Command2, &QPushButton::clicked, this, &Yllapitolaskutus::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &Yllapitolaskutus::Command7_Click);
    connect(cmdPaikantimet, &QPushButton::clicked, this, &Yllapitolaskutus::cmdPaikantimet_Click);
}

void Yllapitolaskutus::Form_Load() {
    core::LueIkkunanSijainti(kPlacement, this);
    const BillingSettings settings = billingSettings();
    platform::db::Database db = openBillingDatabase(settings);
    if (!db.isOpen()) return;
    try {
        Text1->setPlainText(invoicedProductsText(db, settings.referenceYear));
    } catch (const platform::Error& error) {
        platform::ui::MsgBox(error.text(), style::Exclamation);
    }
}

namespace {

template <typename Command>
void onBillingDatabase(Command command) {
    const BillingSettings settings = billingSettings();
    platform::db::Database db = openBillingDatabase(settings);
    if (!db.isOpen()) return;
    try {
        command(db, settings);
    } catch (const platform::Error& error) {
        platform::ui::MsgBox(error.text() + u"\r\n\r\nMuutokset peruttiin."_s, style::Exclamation);
    }
}

}  // namespace

void Yllapitolaskutus::Command2_Click() {
    onBillingDatabase([](platform::db::Database& db, const BillingSettings& s) { replaceMonthlyFees(db, s); });
}

void Yllapitolaskutus::Command7_Click() {
    onBillingDatabase([](platform::db::Database& db, const BillingSettings& s) { writeAnnualFeeRows(db, s); });
}

void Yllapitolaskutus::cmdPaikantimet_Click() { openYllapitolaskutusKX(); }

void Yllapitolaskutus::closeEvent(QCloseEvent* event) {
    try {
        core::TallennaIkkunanSijainti(kPlacement, this);
    } catch (const platform::Error&) {
        // A placement that cannot be kept does not keep the window open.
    }
    event->accept();
}

namespace {
QPointer<Yllapitolaskutus> annualWindow;
QPointer<YllapitolaskutusKX> fleetWindow;

template <typename Window>
void bringUp(Window* w) {
    w->show();
    w->raise();
    w->activateWindow();
}
}  // namespace

void openYllapitolaskutus() {
    if (!annualWindow) {
        annualWindow = new Yllapitolaskutus;
        annualWindow->Form_Load();
    }
    bringUp(annualWindow.data());
}

void openYllapitolaskutusKX() {
    if (!fleetWindow) {
        fleetWindow = new YllapitolaskutusKX;
        fleetWindow->Form_Load();
    }
    bringUp(fleetWindow.data());
}

void registerYllapitolaskutus() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest&) {
        openYllapitolaskutus();
        return dispatch::OpenResult{};
    };
    opener.unload = [] {
        if (annualWindow) annualWindow->close();
    };
    dispatch::registerOpener(u"Yllapitolaskutus"_s, opener);
}

}  // namespace kx::tools::billing
