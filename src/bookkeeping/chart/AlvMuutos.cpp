#include "bookkeeping/chart/AlvMuutos.h"

#include "bookkeeping/chart/window_support.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/text.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
namespace style = kx::platform::ui::style;

namespace kx::bookkeeping {

namespace {

void info(const QString& text) { platform::ui::MsgBox(text, style::Information); }

const QString kAskRate = u"Merkitse prosenttiluku kohtaan 'Uusi veroprosentti'."_s;

}  // namespace

AlvMuutos::AlvMuutos(QWidget* parent) : QWidget(parent) {
    setObjectName(u"AlvMuutos"_s);
    setWindowTitle(u"Arvonlisäveroprosentin muutos"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Frame1 = new QGroupBox(u"Arvonlisäveroprosentin muutos"_s, this);
    Label1_0 = new QLabel(u"Nykyinen (muutettava) veroprosentti"_s, Frame1);
    Combo1 = new QComboBox(Frame1);
    Combo1->setEditable(false);
    Label1_1 = new QLabel(u"Uusi veroprosentti"_s, Frame1);
    Text1 = new QLineEdit(u"0"_s, Frame1);
    auto* frame = new QGridLayout(Frame1);
    frame->addWidget(Label1_0, 0, 0);
    frame->addWidget(Combo1, 0, 1);
    frame->addWidget(Label1_1, 1, 0);
    frame->addWidget(Text1, 1, 1);
    Label1_2 = new QLabel(
        u"A-hintojen pyöristys 2 desimaalia, mutta jos jossakin a-hinnassa on "
        "enemmän kuin 2 desimaalia, niin kaikki a-hinnat pyöristetään 4:llä "
        "desimaalilla."_s,
        this);
    Label1_2->setWordWrap(true);
    Label1_2->setAlignment(Qt::AlignCenter);
    Command1 = new QPushButton(u"Tallenna veromuutos"_s, this);
    Command1->setToolTip(
        u"Vaihtaa tuotteiden veroprosentit ja laskee tuotteiden verolliset / "
        "verottomat hinnat."_s);
    vaSpread1 = new platform::grid::SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    vaSpread1->setRowHeadingsVisible(false);
    auto* top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(Label1_2, 1);
    top->addWidget(Command1, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vaSpread1, 1);
    setFixedSize(760, 460);

    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    connect(Text1, &QLineEdit::editingFinished, this, &AlvMuutos::Text1_LostFocus);
    connect(Command1, &QPushButton::clicked, this, &AlvMuutos::Command1_Click);
}

AlvMuutos::~AlvMuutos() = default;

void AlvMuutos::Form_Load() {
    kind_ = vatKindOf(core::OhjelmaKoodi);
    if (kind_ == VatKind::Accounts || kind_ == VatKind::PurchaseAccounts) Label1_2->hide();
    if (kind_ == VatKind::None) return;
    HaeProsentit(QString());
    Nayta();
}

Value AlvMuutos::chosenRate() const {
    const int i = Combo1->currentIndex();
    return i >= 0 && i < rates_.size() ? rates_[i] : Value();
}

void AlvMuutos::HaeProsentit(const QString& select) {
    QList<VatRate> rates;
    try {
        Database db;
        if (core::AvaaTietokanta(db)) rates = vatRates(db, kind_);
    } catch (const platform::Error&) {
        // A company without the table opens with an empty list.
    }
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    rates_.clear();
    const Money wanted = core::TekstiRahaksi(select);
    int chosen = -1;
    const bool products = kind_ == VatKind::Products || kind_ == VatKind::ProductsAndRows;
    if (products && !select.isEmpty()) {
        Combo1->addItem(select);
        rates_ << Value(wanted.toDouble());
    }
    for (const VatRate& r : rates) {
        Combo1->addItem(r.text);
        rates_ << r.stored;
        const Money value = r.stored.isNull() ? Money() : r.stored.toMoney();
        if (wanted > Money() && value == wanted) chosen = static_cast<int>(Combo1->count()) - 1;
    }
    if (chosen < 0 && Combo1->count() > 0) chosen = Combo1->count() - 1;
    Combo1->setCurrentIndex(chosen);
    Combo1_Click();
}

void AlvMuutos::Combo1_Click() {
    if (kind_ != VatKind::None) Nayta();
}

void AlvMuutos::Nayta() {
    vaSpread1->setRowCount(0);
    if (Combo1->currentIndex() < 0) return;
    const VatView view = vatView(kind_, chosenRate());
    try {
        if (!bindRows(Data1, view.sql, view.parameters)) return;
    } catch (const platform::Error&) {
        return;
    }
    vaSpread1->setRecordset(Data1.recordset());
    if (kind_ == VatKind::Accounts || kind_ == VatKind::PurchaseAccounts) {
        vaSpread1->setText(1, 0, u"Tilinumero"_s);
        vaSpread1->setText(2, 0, u"Tilin nimi"_s);
        vaSpread1->setText(3, 0, u"Alv-%"_s);
        vaSpread1->setColumnWidthChars(1, 12);
        vaSpread1->setColumnWidthChars(2, 40);
        vaSpread1->setColumnWidthChars(3, 8);
    } else {
        vaSpread1->setColumnWidthChars(2, 40);
    }
}

void AlvMuutos::Text1_LostFocus() {
    const Money rate = core::TekstiRahaksi(Text1->text()).rounded(4);
    Text1->setText(rateText(rate));
}

bool AlvMuutos::changeProducts() {
    bool ok = false;
    const Money newRate = core::TekstiRahaksi(Text1->text(), &ok);
    if (!ok || (newRate <= Money() && Text1->text() != u"0"_s)) {
        info(kAskRate);
        return false;
    }
    Database db;
    if (!core::AvaaTietokanta(db)) return false;
    const Value old = chosenRate();
    const int decimals = roundingDecimals(db, old);
    changeProductVat(db, old, newRate, decimals);
    if (kind_ == VatKind::Products) {
        info(u"Arvonlisävero päivitettiin tuotetietohin."_s);
    } else {
        changeBillingRowVat(db, old, newRate, decimals);
        info(u"Arvonlisävero päivitettiin tuote- ja laskutustietoihin."_s);
    }
    return true;
}

bool AlvMuutos::changeAccounts() {
    const Value old = chosenRate();
    const Money oldRate = old.isNull() ? Money() : old.toMoney();
    if (Combo1->currentIndex() < 0 || oldRate <= Money()) {
        info(
            u"Tällä toiminnalla voi muuttaa vain niiden tilien veroprosentit, joissa "
            "veroprosentti on suurempi kuin nolla."_s);
        return false;
    }
    bool ok = false;
    const Money newRate = core::TekstiRahaksi(Text1->text(), &ok);
    if (!ok || newRate <= Money() || newRate == oldRate) {
        info(kAskRate);
        return false;
    }
    Database db;
    if (!core::AvaaTietokanta(db)) return false;
    if (kind_ == VatKind::Accounts)
        changeAccountVat(db, old, newRate);
    else
        changePurchaseAccountVat(db, old, newRate);
    return true;
}

void AlvMuutos::Command1_Click() {
    if (kind_ == VatKind::None) {
        info(u"Tässä ohjelmassa ei ole muutettavia veroprosentteja."_s);
        return;
    }
    Text1_LostFocus();
    bool ran = false;
    try {
        ran = kind_ == VatKind::Accounts || kind_ == VatKind::PurchaseAccounts ? changeAccounts()
                                                                               : changeProducts();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        ran = false;
    }
    if (!ran) return;
    HaeProsentit(Text1->text());
    info(u"Arvonlisäveron muutos valmis."_s);
}

void registerVatChangeOpener() {
    static QPointer<AlvMuutos> window;
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest&) {
        if (!window || !window->isVisible()) {
            delete window.data();  // closed, its deletion not yet run
            window = new AlvMuutos;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->Form_Load();
        }
        window->show();
        window->raise();
        return dispatch::OpenResult{};
    };
    opener.unload = [] {
        if (window) window->close();
    };
    dispatch::registerOpener(u"AlvMuutos"_s, opener);
}

}  // namespace kx::bookkeeping
