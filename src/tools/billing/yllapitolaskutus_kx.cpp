#include "tools/billing/yllapitolaskutus_kx.h"

#include "core/context.h"
#include "core/database.h"
#include "core/placement.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "tools/billing/billing_settings.h"
#include "tools/billing/fleet.h"
#include "tools/billing/name_matching.h"
#include "tools/billing/usage_lines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {

namespace style = platform::ui::style;
using platform::grid::SpreadGrid;

namespace {

const QStringList kFleetHeaders = {
    u"Yhtiö"_s, u"C_id"_s, u"App"_s, u"Db"_s, u"Auton nimi"_s, u"Vehicle_id"_s, u"Imei"_s,
    u"Puhelin"_s, u"Kytkimet"_s, u"Aikaleima"_s, u"Reitit"_s, u"Lomnik Paikantimia"_s,
    u"Laskutus Yhtio.Id"_s, u"Laskutus Yhtiön nimi "_s, u"Laskutus Asiakasryhmä"_s,
    u"Laskutus Paikantimia "_s, QString()};
const QStringList kResultHeaders = {
    u"AsiakasID laskutuksessa"_s, u"Nimi paikannuksessa"_s, u"Nimi laskutuksessa"_s,
    u"Vertailunimi Paikannuksessa"_s, u"Vertailunimi Laskutuksessa"_s, u"Saman- kaltaisuus"_s,
    u"Asiakasryhmä"_s, u"Lomnik Paikantimia"_s, u"Laskutus Paikantimia"_s};
const QString kPlacement = u"Ylläpitolaskutus"_s;
constexpr int kPasteRows = 1000;

// Empties a grid and gives it back its number of rows.
void emptyGrid(SpreadGrid& g) {
    const int rows = g.rowCount();
    g.setRowCount(0);
    g.setRowCount(rows);
}

}  // namespace

YllapitolaskutusKX::YllapitolaskutusKX(QWidget* parent) : QWidget(parent) {
    setObjectName(u"YllapitolaskutusKX"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1400, 860);
    auto* buttons = new QVBoxLayout;
    const auto button = [&](const char* name, const QString& caption,
                            void (YllapitolaskutusKX::*slot)(), QBoxLayout* into) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        into->addWidget(b);
        return b;
    };
    button("cmdTuoLeiketaulusta", u"Tuo lomnik taulukko leiketaulusta - OHJE"_s,
           &YllapitolaskutusKX::cmdTuoLeiketaulusta_Click, buttons);
    button("cmdTyhjenna", u"Tyhjennä taulukot"_s, &YllapitolaskutusKX::cmdTyhjenna_Click, buttons);
    button("cmdTuoPaikantimet", u"Tuo tallennetut taulukot (.CSV)"_s,
           &YllapitolaskutusKX::cmdTuoPaikantimet_Click, buttons);
    button("cmdPoistaTyhjat", u"Siivoa taulukkoa, jätä yhtiöiden rivit"_s,
           &YllapitolaskutusKX::cmdPoistaTyhjat_Click, buttons);
    button("cmdTallenna", u"Tallenna taulukot"_s, &YllapitolaskutusKX::cmdTallenna_Click, buttons);
    button("cmdLaskeLkm", u"Laske lomnik paikantimien lkm"_s, &YllapitolaskutusKX::cmdLaskeLkm_Click,
           buttons);
    button("cmdHaeYhtiot", u"Yhdistä Lomnikin ja Laskutuksen tiedot"_s,
           &YllapitolaskutusKX::cmdHaeYhtiot_Click, buttons);
    button("cmdHaeLaskutusrivit", u"Laske laskutettavien paikantimien lkm"_s,
           &YllapitolaskutusKX::cmdHaeLaskutusrivit_Click, buttons);
    button("cmdSimilarity", u"Testi: Laske samankaltaisuus %"_s,
           &YllapitolaskutusKX::cmdSimilarity_Click, buttons);
    Text3 = new QLineEdit(u"Oy Qwerty Ab"_s);
    Text3->setObjectName(u"Text3"_s);
    Text4 = new QLineEdit(u"Qwerty Oy"_s);
    Text4->setObjectName(u"Text4"_s);
    buttons->addWidget(Text3);
    buttons->addWidget(Text4);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    cmdKesksytys = button("cmdKesksytys", u"Pysäytä hakutoiminta"_s,
                          &YllapitolaskutusKX::cmdKesksytys_Click, top);
    txtFileName = new QLineEdit;
    txtFileName->setObjectName(u"txtFileName"_s);
    top->addWidget(txtFileName, 1);
    vaSpread1 = makeTitledGrid(u"vaSpread1"_s, kFleetHeaders, kPasteRows);
    vaSpread2 = makeTitledGrid(u"vaSpread2"_s, kResultHeaders, 0);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(vaSpread1, 1);
    right->addWidget(vaSpread2, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(right, 1);
}

void YllapitolaskutusKX::Form_Load() {
    const BillingSettings settings = billingSettings();
    setWindowTitle(settings.fleetCaption);
    txtFileName->setText(settings.fleetFile);
    if (!core::TietokantaPolku.contains(settings.sisterDatabaseName))
        platform::ui::MsgBox(settings.sisterReminder);
}

QString YllapitolaskutusKX::resultFileName(const QString& fleetFile) {
    return QString(fleetFile).replace(u"."_s, u"2."_s);
}

void YllapitolaskutusKX::cmdTuoLeiketaulusta_Click() {
    platform::ui::MsgBox(u"(1) Tyhjennä taulukko. (2) Lajittele lomnik taulukko yhtiön mukaan. (3) Kopioi "
                         "lomnikin taulukosta paikantimet leiketauluun ja liitä tämän sivun taulukkoon. "
                         "8-saraketta A-K"_s);
}

void YllapitolaskutusKX::cmdTyhjenna_Click() {
    if (platform::ui::MsgBox(u"Tyhejennetäänkö taulukot?"_s, style::OkCancel) != platform::ui::answer::Ok)
        return;
    emptyGrid(*vaSpread1);
    emptyGrid(*vaSpread2);
}

void YllapitolaskutusKX::cmdTuoPaikantimet_Click() {
    const QString file = txtFileName->text();
    const QString second = resultFileName(file);
    loadGridFile(*vaSpread1, file);
    loadGridFile(*vaSpread2, second);
    platform::ui::MsgBox(u"Taulukot luettu tiedostoista "_s + file + u" ja "_s + second);
}

void YllapitolaskutusKX::cmdTallenna_Click() {
    const QString file = txtFileName->text();
    const QString second = resultFileName(file);
    saveGridFile(*vaSpread1, file);
    saveGridFile(*vaSpread2, second);
    platform::ui::MsgBox(u"Taulukot tallennettu tiedostoihin "_s + file + u" ja "_s + second);
}

void YllapitolaskutusKX::cmdPoistaTyhjat_Click() {
    cleanFleetTable(*vaSpread1);
    QCoreApplication::processEvents();
}

void YllapitolaskutusKX::cmdLaskeLkm_Click() { countFleetLocators(*vaSpread1, *vaSpread2); }

namespace {

template <typename Step>
void onCurrentCompany(Step step) {
    platform::db::Database db;
    if (!core::AvaaTietokanta(db)) return;
    try {
        step(db);
    } catch (const platform::Error& error) {
        platform::ui::MsgBox(error.text(), style::Exclamation);
    }
}

}  // namespace

void YllapitolaskutusKX::cmdHaeYhtiot_Click() {
    onCurrentCompany([this](platform::db::Database& db) {
        const BillingSettings settings = billingSettings();
        const FleetCandidates candidates = readFleetCandidates(db, settings);
        FleetRunHooks hooks;
        hooks.progress = [this](int row) { setWindowTitle(QString::number(row)); };
        hooks.yield = [] { QCoreApplication::processEvents(); };
        hooks.takeStop = [this] {
            if (cmdKesksytys->property("tag").toString() != u"stop") return false;
            cmdKesksytys->setProperty("tag", QString());
            return true;
        };
        matchFleetCompanies(candidates, *vaSpread1, *vaSpread2, settings, hooks);
    });
}

void YllapitolaskutusKX::cmdHaeLaskutusrivit_Click() {
    onCurrentCompany([this](platform::db::Database& db) { countBilledLocators(db, *vaSpread2); });
}

void YllapitolaskutusKX::cmdKesksytys_Click() { cmdKesksytys->setProperty("tag", u"stop"_s); }

void YllapitolaskutusKX::cmdSimilarity_Click() {
    QStringList a{QString(), Text3->text()};
    QStringList b{QString(), Text4->text()};
    const auto compare = [&](const QString& heading, const QString& shownName) {
        QString best;
        double similarity = 0;
        int index = 0;
        QString name = a[1];
        findSimilarName(name, b, best, similarity, index);
        a[1] = name;
        platform::ui::MsgBox(heading + u"\r\n"_s + shownName + u"\r\n"_s + best + u"\r\nSamankaltaisuus "_s +
                             similarityText(similarity));
    };
    compare(u"Suora vertailu ilman muunnoksia: "_s, Text3->text());
    cleanStrings(a);
    cleanStrings(b);
    compare(u"Suora vertailu nimet käsiteltynä: "_s, a[1]);
}

void YllapitolaskutusKX::closeEvent(QCloseEvent* event) {
    try {
        core::TallennaIkkunanSijainti(kPlacement, this);
    } catch (const platform::Error&) {
        // A placement that cannot be kept does not keep the window open.
    }
    event->accept();
}

}  // namespace kx::tools::billing
