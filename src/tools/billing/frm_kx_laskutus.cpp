#include "tools/billing/frm_kx_laskutus.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/locale_settings.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "tools/billing/usage_invoices.h"
#include "tools/billing/usage_lines.h"
#include "tools/billing/yllapitolaskutus.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include "platform/error.h"
#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {

namespace style = platform::ui::style;
using platform::grid::SpreadGrid;

namespace {

const QStringList kUsageHeaders = {
    u"Laskutettava"_s, u"Yritys (Laskutettava)"_s, u"Katuosoite"_s, u"Postinro"_s, u"Postitmp"_s,
    u"Y-tunnus"_s, u"Sähköposti"_s, u"Yht.henkilö"_s, u"VL osoite"_s, u"VL välittäjä"_s,
    u"Lisätietoja"_s, u"Yhtiöryhmä"_s, u"Yhtiönro"_s, u"Sähköposti"_s, u"VL lähetys"_s,
    u"OmaPosti"_s, u"Postilaskut"_s, u"Lisäsivut"_s, u"VL vast.otto"_s, u"VL WS"_s,
    u"Kirjepalvelu"_s, u"KP Tositteet"_s, u"KP viennit"_s, u"Käyttö yht."_s,
    u"Yritysnimi KX-ohjelmassa"_s, u"Yritysnimi Sop.lask.ohjelmassa"_s, u"As.nro laskutuksessa"_s,
    u"KX TASO"_s, u"AsRekTASO"_s, u"EUR"_s, u"company_id"_s};
const QStringList kLineHeaders = {
    u"Tilauspv"_s, u"Nimi"_s, u"Katuosoite"_s, u"Postinumero"_s, u"Postitoimipaikka"_s,
    u"Y-tunnus"_s, u"Sähköposti"_s, u"Yhteyshenkilö"_s, u"VLOsoite"_s, u"VLVälittäjä"_s,
    u"Tuotekoodi"_s, u"Selite"_s, u"Yksikkö"_s, u"A-hinta"_s, u"Määrä"_s, u"EUR"_s,
    u"EUR/Lasku"_s, u"Yhtiöryhmä"_s, u"Asnro"_s, u"Lasku Yli10€"_s};
const QStringList kPriceHeaders = {u"Koodi"_s, u"Selite"_s, u"Yksikkö"_s, u"A-hinta"_s, u"Sarake"_s};

}  // namespace

frmKXLaskutus::frmKXLaskutus(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmKXLaskutus"_s);
    setWindowTitle(u"Muodosta KX-ohjelmien käyttölaskut - Verkkolaskut, Tositteet, Palkat"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1400, 860);

    txtPaiva = new QLineEdit;
    txtPaiva->setObjectName(u"txtPaiva"_s);
    txtKausi = new QLineEdit;
    txtKausi->setObjectName(u"txtKausi"_s);
    txtFileName = new QLineEdit;
    txtFileName->setObjectName(u"txtFileName"_s);
    txtSearch = new QLineEdit;
    txtSearch->setObjectName(u"txtSearch"_s);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Laskupäivä"_s), 0, 0);
    fields->addWidget(txtPaiva, 1, 0);
    fields->addWidget(new QLabel(u"Laskutus ajalta (Viitteemme)"_s), 0, 1);
    fields->addWidget(txtKausi, 1, 1);
    fields->addWidget(txtFileName, 1, 2);
    fields->addWidget(new QLabel(u"Etsi laskutettavista (F7 = Etsi seuraava)"_s), 0, 3);
    fields->addWidget(txtSearch, 1, 3);
    fields->setColumnStretch(2, 2);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption, void (frmKXLaskutus::*slot)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("cmdLueCSVtiedosto", u"Lue CSV"_s, &frmKXLaskutus::cmdLueCSVtiedosto_Click);
    button("cmdTallennaCSV", u"Tallenna CSV"_s, &frmKXLaskutus::cmdTallennaCSV_Click);
    button("cmdLaajenna", u"Näytä / Piilota hinnat"_s, &frmKXLaskutus::cmdLaajenna_Click);
    button("cmdNayta", u"Näytä laskurivit"_s, &frmKXLaskutus::cmdNayta_Click);
    button("cmdNaytaAs", u"Näytä lisättävät asiakkaat"_s, &frmKXLaskutus::cmdNaytaAs_Click);
    button("cmdLisaaAs", u"Lisäää asiakkaat"_s, &frmKXLaskutus::cmdLisaaAs_Click);
    button("cmdTallenna", u"Muodosta laskut"_s, &frmKXLaskutus::cmdTallenna_Click);
    buttons->addStretch();
    cmdYllapito = button("cmdYllapito", u"Ylläpitolaskutus"_s, &frmKXLaskutus::cmdYllapito_Click);

    vaSpreadHinnat = makeTitledGrid(u"vaSpreadHinnat"_s, kPriceHeaders, 12);
    vaSpreadLaskutettavat2 = makeTitledGrid(u"vaSpreadLaskutettavat2"_s, kUsageHeaders, 200);
    vaSpread_Input = makeTitledGrid(u"vaSpread_Input"_s, kLineHeaders, 0);
    lblHinnasto = new QLabel(u"Hinnasto"_s);
    auto* prices = new QVBoxLayout;
    prices->addWidget(lblHinnasto);
    prices->addWidget(vaSpreadHinnat);

    auto* grids = new QHBoxLayout;
    grids->addLayout(prices, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(vaSpreadLaskutettavat2, 1);
    right->addWidget(vaSpread_Input, 1);
    grids->addLayout(right, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addLayout(grids, 1);

    vaSpread_Input->events().click = [this](const platform::grid::ClickEvent& e) {
        if (e.row < 1) return;
        txtSearch->setText(vaSpread_Input->text(lines::Nimi, e.row));
        EtsiSarakkeesta(*vaSpreadLaskutettavat2, txtSearch->text(), usage::Laskutettava);
    };
    vaSpreadLaskutettavat2->events().click = [this](const platform::grid::ClickEvent& e) {
        if (e.row < 1) return;
        txtSearch->setText(vaSpreadLaskutettavat2->text(usage::Laskutettava, e.row));
        EtsiSarakkeesta(*vaSpread_Input, txtSearch->text(), lines::Nimi);
    };
    for (SpreadGrid* g : {vaSpreadLaskutettavat2, vaSpread_Input}) {
        g->setMouseTracking(true);
        g->viewport()->setMouseTracking(true);
        g->viewport()->installEventFilter(this);
    }
}

bool frmKXLaskutus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        for (SpreadGrid* g : {vaSpreadLaskutettavat2, vaSpread_Input}) {
            if (watched != g->viewport()) continue;
            // The cell under the pointer shows its whole text, which the
            // narrow columns cut.
            const auto* move = static_cast<QMouseEvent*>(event);
            const platform::grid::CellAddress at = g->cellAt(move->position().toPoint());
            if (at.col > 0 && at.row > 0) g->setToolTip(g->text(at.col, at.row));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmKXLaskutus::fillPriceList(const BillingSettings& settings) {
    const QString decimal = core::GetDecimalSeparator();
    int r = 0;
    for (const PriceItem& item : settings.prices) {
        ++r;
        if (r > vaSpreadHinnat->rowCount()) vaSpreadHinnat->setRowCount(r);
        QString price = item.price;
        price.replace(u'.', decimal.isEmpty() ? u"."_s : decimal);
        const QString cells[] = {item.code, item.text, item.unit, price, item.column};
        for (int c = 0; c < 5; ++c) vaSpreadHinnat->setText(c + 1, r, cells[c]);
    }
}

void frmKXLaskutus::Form_Load() {
    const BillingSettings settings = billingSettings();
    const QDate today = QDate::currentDate();
    txtPaiva->setText(today.toString(u"dd.MM.yyyy"_s));
    txtKausi->setText(billingPeriodText(today));
    txtFileName->setText(settings.usageFile);
    fillPriceList(settings);
    vaSpreadLaskutettavat2->setRowCount(0);
    vaSpreadLaskutettavat2->setRowCount(200);
    for (int c = 0; c < kUsageHeaders.size(); ++c)
        vaSpreadLaskutettavat2->setText(c + 1, 1, kUsageHeaders[c]);
}

void frmKXLaskutus::cmdLueCSVtiedosto_Click() {
    loadGridFile(*vaSpreadLaskutettavat2, txtFileName->text());
    platform::ui::MsgBox(u"Taulukko luettu tiedostoista "_s + txtFileName->text());
}

void frmKXLaskutus::cmdTallennaCSV_Click() {
    saveGridFile(*vaSpreadLaskutettavat2, txtFileName->text());
    platform::ui::MsgBox(u"Taulukko tallennettu tiedostoon "_s + txtFileName->text());
}

void frmKXLaskutus::cmdLaajenna_Click() {
    const bool shown = vaSpreadHinnat->isVisible();
    vaSpreadHinnat->setVisible(!shown);
    lblHinnasto->setVisible(!shown);
}

void frmKXLaskutus::cmdNayta_Click() {
    const BillingSettings settings = billingSettings();
    if (!isBillingDatabase(core::TietokantaPolku, settings)) {
        platform::ui::MsgBox(notBillingDatabaseMessage(settings), style::Exclamation);
        return;
    }
    platform::db::Database db;
    if (!core::AvaaTietokanta(db)) return;
    UsageGrids grids{*vaSpreadHinnat, *vaSpreadLaskutettavat2, *vaSpread_Input};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        showInvoiceLines(db, grids, settings, txtPaiva->text());
    } catch (const platform::Error& error) {
        QApplication::restoreOverrideCursor();
        platform::ui::MsgBox(error.text(), style::Exclamation);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmKXLaskutus::showLog(const QString& file) {
    if (file.isEmpty()) return;
    runtime::EditoriTiedosto = file;
    runtime::EditoriOtsikko = file;
    runtime::EditoriTila = 1;
    runtime::frmEditor editor(this);
    editor.visibleBox()->setReadOnly(true);
    editor.exec();
    runtime::EditoriTiedosto.clear();
}

namespace {

template <typename Run>
void runOnCurrentCompany(frmKXLaskutus& w, Run run) {
    platform::db::Database db;
    if (!core::AvaaTietokanta(db)) return;
    UsageGrids grids{*w.vaSpreadHinnat, *w.vaSpreadLaskutettavat2, *w.vaSpread_Input};
    const UsageRunInput input{w.txtKausi->text(), w.txtPaiva->text(), {}};
    run(db, grids, input);
}

}  // namespace

void frmKXLaskutus::cmdNaytaAs_Click() {
    runOnCurrentCompany(*this, [this](auto& db, auto& grids, const auto& input) {
        showLog(tallennaAsiakkaat(db, grids, billingSettings(), input, false).logFile);
    });
}

void frmKXLaskutus::cmdLisaaAs_Click() {
    runOnCurrentCompany(*this, [this](auto& db, auto& grids, const auto& input) {
        showLog(tallennaAsiakkaat(db, grids, billingSettings(), input, true).logFile);
    });
}

void frmKXLaskutus::cmdTallenna_Click() {
    runOnCurrentCompany(*this, [this](auto& db, auto& grids, const auto& input) {
        showLog(MuodostaKayttomaksulaskut(db, grids, billingSettings(), input).logFile);
    });
}

void frmKXLaskutus::cmdYllapito_Click() { openYllapitolaskutus(); }

void frmKXLaskutus::searchNext() {
    if (EtsiSarakkeesta(*vaSpreadLaskutettavat2, txtSearch->text(), usage::Laskutettava) > 0)
        EtsiSarakkeesta(*vaSpread_Input, vaSpreadLaskutettavat2->text(usage::Laskutettava,
                                                                      vaSpreadLaskutettavat2->activeRow()),
                        lines::Nimi);
}

void frmKXLaskutus::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F7) {
        searchNext();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool isVendorCompany() {
    const QString id = billingSettings().vendorBusinessId.trimmed();
    if (id.isEmpty()) return false;
    return core::HaeYtunnus().trimmed().remove(u' ') == QString(id).remove(u' ');
}

void registerBillingWindows() {
    static QPointer<frmKXLaskutus> usage;
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest&) {
        if (!usage) {
            usage = new frmKXLaskutus;
            usage->Form_Load();
        }
        usage->show();
        usage->raise();
        usage->activateWindow();
        return dispatch::OpenResult{usage->tag()};
    };
    opener.unload = [] {
        if (usage) usage->close();
    };
    dispatch::registerOpener(u"frmKXLaskutus"_s, opener);
    // The register window asks this before it offers the usage-fee billing.
    dispatch::Opener offered;
    offered.open = [](const dispatch::OpenRequest&) {
        dispatch::OpenResult result;
        result.accepted = isVendorCompany();
        return result;
    };
    dispatch::registerOpener(u"frmKXLaskutus.tarjolla"_s, offered);
    registerYllapitolaskutus();
}

}  // namespace kx::tools::billing
