#include "invoicing/bankfiles/viite_window.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "dispatch/handover.h"
#include "dispatch/window_opener.h"
#include "invoicing/bankfiles/camt054.h"
#include "invoicing/bankfiles/csv_reader.h"
#include "invoicing/bankfiles/ktl.h"
#include "invoicing/bankfiles/reference_booking.h"
#include "invoicing/bankfiles/tito.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/printer.h"
#include "platform/ui/prompt.h"
#include "register/actions/definition_actions.h"
#include "runtime/dialog.h"
#include "runtime/remote_drives.h"
#include "shell/MDIForm1.h"
#include "shell/menu_builder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace kx::invoicing::bankfiles {

namespace {

namespace ui = platform::ui;
using platform::grid::SpreadGrid;

const QString kSection = QStringLiteral("[FrmViite]");
const QString kOtsikko = QStringLiteral("Maksujen kirjaus");
const QString kEiValittu = QStringLiteral("Tapahtumaluetteloa ei löydy tai ei valittu!");

struct Sarake {
    const char* otsikko;
    double leveys;
};
constexpr Sarake kSarakkeet[kArvopvSarake] = {
    {"Tietue", 6},        {"Pankkitili", 15}, {"Kirjauspv", 8}, {"Maksupv", 8}, {"Ark.tunnus", 0},
    {"Viite", 12},        {"Nimi", 15},       {"Maksu e", 10},  {"Oik.t", 0},   {"", 0},
    {"Huomautukset", 16}, {"Arvopv", 8},
};

// The account list reacts to Enter as to a new choice.
class AccountList : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<void()> onEnter;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

// A stored path in the program's form: "\" of a path written on Windows
// read as "/".
QString polku(const QString& stored) {
    QString p = stored.trimmed();
    p.replace(u'\\', u'/');
    return p;
}

}  // namespace

FrmViite::FrmViite(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmViite"));
    setWindowTitle(QStringLiteral("Maksujen kirjaus luettelosta"));
    resize(843, 306);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SSPanel1 = new QFrame(this);
    SSPanel1->setFixedHeight(13);
    layout->addWidget(SSPanel1);
    SSPanel2 = new QFrame(this);
    SSPanel2->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(SSPanel2);

    auto* grid = new QGridLayout(SSPanel2);
    Label1 = new QLabel(QStringLiteral("Pankkitili"), SSPanel2);
    auto* list = new AccountList(SSPanel2);
    list->onEnter = [this] { Combo1_Click(); };
    Combo1 = list;
    Combo1->setEditable(false);
    Combo1->setMinimumContentsLength(24);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Combo1, 0, 1);
    const QString captions[2] = {QStringLiteral("Tiedostonimi"), QStringLiteral("Kirjanpitotili")};
    for (int i = 0; i < 2; ++i) {
        LabelText[i] = new QLabel(captions[i], SSPanel2);
        Text1[i] = new QLineEdit(SSPanel2);
        grid->addWidget(LabelText[i], i + 1, 0);
        grid->addWidget(Text1[i], i + 1, 1);
    }
    Text1[0]->setMinimumWidth(360);
    Btn_Kirjaa = new QPushButton(QStringLiteral("&Kirjaa tapahtumat"), SSPanel2);
    Btn_Kirjaa->setToolTip(
        QStringLiteral("Viitetapahtumien kirjaus. Huomautukset -sarakkeella näet "
                       "tapahtumakohtaiset tiedot kirjauksen jälkeen."));
    Btn_Kirjaa->setEnabled(false);
    Btn_TulostaNaytto = new QPushButton(QStringLiteral("&Tulosta näyttö"), SSPanel2);
    Btn_TulostaNaytto->setEnabled(false);
    grid->addWidget(Btn_Kirjaa, 0, 3);
    grid->addWidget(Btn_TulostaNaytto, 1, 3);
    grid->setColumnStretch(2, 1);

    vaSpread1 = new SpreadGrid(this);
    layout->addWidget(vaSpread1, 1);

    DtViite = new platform::DataControl(this);
    DtViite->bind(Text1[0], QStringLiteral("Tiedostonimi"));
    DtViite->bind(Text1[1], QStringLiteral("Kirjanpitotili"));

    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { Combo1_Click(); });
    // A file name typed into its box is saved with the account and read.
    connect(Text1[0], &QLineEdit::editingFinished, this, [this] {
        if (!Text1[0]->isModified()) return;
        Text1[0]->setModified(false);
        if (Combo1->count() == 0) return;
        vaSpread1->setRowCount(0);
        rivit_.clear();
        Btn_Kirjaa->setEnabled(false);
        tallennaMuutokset();
        ValitseTapahtumaluettelo();
    });
    connect(Btn_Kirjaa, &QPushButton::clicked, this, &FrmViite::Btn_Kirjaa_Click);
    connect(Btn_TulostaNaytto, &QPushButton::clicked, this, &FrmViite::Btn_TulostaNaytto_Click);
}

FrmViite::~FrmViite() = default;

void FrmViite::Form_Load() {
    core::LueIkkunanSijainti(kSection, this);
    try {
        core::AsetaDataYhteys(*DtViite);
        DtViite->setRecordSource(
            QStringLiteral("SELECT * FROM Viitetapahtumat WHERE Pankkitili > ''"));
        DtViite->refresh();
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::OkOnly | ui::style::Critical, kOtsikko);
        return;
    }
    AlustaGridi();
    vaSpread1->setRowCount(0);
    Btn_TulostaNaytto->setText(QStringLiteral("Tulosta"));
    Btn_TulostaNaytto->setVisible(true);
    Btn_TulostaNaytto->setEnabled(true);
    if (DtViite->recordset().eof()) {
        // Said with the menu item where the definitions are kept; the window
        // stays, and fills its list when they are saved there.
        QString text = QStringLiteral("Tallenna ensin maksumäärittelyt!");
        const shell::MDIForm1* main = shell::MDIForm1::instance();
        const QString where = shell::menuPathOf(main ? main->menuBar() : nullptr,
                                                QStringLiteral("FormLayout=VIITETAPAHTUMAT.FLD"));
        if (!where.isEmpty())
            text += QStringLiteral("\n\nMaksumäärittelyt tallennetaan kohdassa ") + where +
                    QStringLiteral(".");
        ui::MsgBox(text);
        return;
    }
    taytaTilit();
}

void FrmViite::taytaTilit() {
    const QString shown = Combo1->currentText();
    QStringList accounts;
    for (platform::db::Recordset all = DtViite->cloneRecordset(); !all.eof(); all.moveNext())
        accounts << all.value(QStringLiteral("Pankkitili")).toText();
    Combo1->clear();
    Combo1->addItems(accounts);
    if (accounts.isEmpty()) return;
    const qsizetype at = accounts.indexOf(shown);
    Combo1->setCurrentIndex(at >= 0 ? int(at) : 0);
    if (at >= 0) {
        // The account shown stays, with its definitions as now saved.
        DtViite->find(
            [&](const platform::db::Recordset& rs) {
                return rs.value(QStringLiteral("Pankkitili")).toText() == shown;
            },
            platform::DataControl::FindFrom::First);
        DtViite->showRecord();
        return;
    }
    Combo1_Click();
}

void FrmViite::definitionsSaved() {
    try {
        tallennaMuutokset();
        DtViite->refresh();
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::OkOnly | ui::style::Critical, kOtsikko);
        return;
    }
    taytaTilit();
}

void FrmViite::AlustaGridi() {
    vaSpread1->setRowCount(0);
    vaSpread1->setColumnCount(kArvopvSarake);
    vaSpread1->setRowCount(2000);
    for (int c = 1; c <= kArvopvSarake; ++c) {
        vaSpread1->setText(c, 0, QString::fromUtf8(kSarakkeet[c - 1].otsikko));
        vaSpread1->setColumnWidthChars(c, kSarakkeet[c - 1].leveys);
    }
    const Money limit = Money::fromUnits(100000000000LL);
    vaSpread1->setNumberCell(sarake::Maksu, -1, 2, -limit, limit);
    vaSpread1->setBlockLocked({-1, -1, -1, -1}, true);
    vaSpread1->setProtect(true);
    core::SetSpreadDecimalChars(this);
    vaSpread1->setActiveCell(1, vaSpread1->activeRow());
}

void FrmViite::tallennaMuutokset() {
    if (!DtViite->anyChanged()) return;
    try {
        DtViite->updateRecord();
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::OkOnly | ui::style::Critical, kOtsikko);
    }
}

void FrmViite::Combo1_Click() {
    Btn_Kirjaa->setEnabled(false);
    vaSpread1->setEnabled(true);
    vaSpread1->setRowCount(0);
    rivit_.clear();
    tallennaMuutokset();
    // The account is compared as a value, never put into SQL text.
    const QString account = Combo1->currentText();
    DtViite->find(
        [&](const platform::db::Recordset& rs) {
            return rs.value(QStringLiteral("Pankkitili")).toText() == account;
        },
        platform::DataControl::FindFrom::First);
    DtViite->showRecord();
    ValitseTapahtumaluettelo();
}

void FrmViite::ValitseTapahtumaluettelo() {
    const QString text = polku(Text1[0]->text());
    const qsizetype slash = text.lastIndexOf(u'/');
    const QString name = text.mid(slash + 1);
    QString folder = slash >= 0 ? text.left(slash + 1) : QString();

    if (core::EtaPalvelu && !folder.isEmpty()) {
        QString letter;
        const QString own = runtime::OmanKoneenPolku(folder, letter);
        if (own != folder) {
            folder = own.endsWith(u'/') ? own : own + u'/';
            Text1[0]->setText(folder + name);
            platform::DataControl::setDataChanged(Text1[0], true);
            tallennaMuutokset();
        }
    }

    QString chosen = name;
    if (name.contains(u'*')) {
        const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
        const QStringList files = dir.entryList({name}, QDir::Files | QDir::NoDotAndDotDot,
                                                QDir::Name | QDir::IgnoreCase);
        if (files.isEmpty()) return;
        if (files.size() == 1) {
            chosen = files.first();
        } else {
            runtime::Dialog dialog(this);
            dialog.setWindowTitle(QStringLiteral("Viitetapahtumaluettelon valinta"));
            dialog.List1->addItems(files);
            chosen = dialog.GetFileName();
            if (chosen.isEmpty()) {
                ui::MsgBox(kEiValittu, ui::style::OkOnly | ui::style::Information, kOtsikko);
                dispatch::LatausKeskeytetty = true;
                return;
            }
        }
    }
    if (chosen.isEmpty()) {
        ui::MsgBox(kEiValittu, ui::style::OkOnly | ui::style::Information, kOtsikko);
        return;
    }
    const QString path = folder + chosen;
    // An empty bank file is left where it is: it may still be being written.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) {
        ui::MsgBox(QStringLiteral("Tapahtumaluetteloa ") + path + QStringLiteral(" ei löydy!"),
                   ui::style::OkOnly | ui::style::Information, kOtsikko);
        return;
    }
    QByteArray bytes;
    if (!lueTavut(path, bytes)) return;
    switch (TunnistaMuoto(bytes, path)) {
        case Tiedostomuoto::Xml:
            lueSEPA(path);
            break;
        case Tiedostomuoto::Ktl:
            lueKTL(path);
            break;
        case Tiedostomuoto::Tito:
            lueTITO(path);
            break;
        case Tiedostomuoto::MuuOp:
            lueCSV(path);
            break;
        case Tiedostomuoto::Ei:
            // A file of one line that is no XML is of no format the program
            // reads: said, never left as an empty grid.
            ui::MsgBox(QStringLiteral("Tiedosto: ") + path +
                           QStringLiteral("\n\nTiedoston muotoa ei tunnistettu: siinä on vain "
                                          "yksi rivi eikä se ole XML-tiedosto."),
                       ui::style::OkOnly | ui::style::Exclamation, kOtsikko);
            break;
    }
}

bool FrmViite::lueTavut(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) return true;
    }
    // A file that cannot be read shows no payments at all, and says why.
    vaSpread1->setRowCount(0);
    rivit_.clear();
    Btn_Kirjaa->setEnabled(false);
    ui::MsgBox(QStringLiteral("Tiedostoa ") + path + QStringLiteral(" ei voi lukea:\n") +
                   file.errorString(),
               ui::style::OkOnly | ui::style::Exclamation, kOtsikko);
    return false;
}

void FrmViite::kirjoitaGridiin() {
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(static_cast<int>(rivit_.size()));
    int row = 0;
    for (const Viitemaksu& rivi : rivit_) {
        ++row;
        for (int c = 1; c <= sarake::Lukumaara; ++c) vaSpread1->setText(c, row, rivi.solu(c));
        vaSpread1->setText(kArvopvSarake, row, rivi.arvopv);
    }
    vaSpread1->setRedraw(true);
}

void FrmViite::naytaRivit(const LukuTulos& tulos, const QString& path, Leveys leveys, bool loytyi) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rivit_ = tulos.rivit;
    kirjoitaGridiin();
    if (leveys == Leveys::Aina || leveys == Leveys::Naytetyt ||
        (leveys == Leveys::Kerran && !ktlLevennetty_ && !rivit_.empty())) {
        if (leveys == Leveys::Kerran) ktlLevennetty_ = true;
        for (int c = 1; c <= sarake::Palaute; ++c) {
            if (leveys == Leveys::Naytetyt && vaSpread1->columnWidthChars(c) <= 0) continue;
            qsizetype longest = 0;
            for (const Viitemaksu& rivi : rivit_) longest = std::max(longest, rivi.solu(c).size());
            if (vaSpread1->columnWidthChars(c) < double(longest))
                vaSpread1->setColumnWidthChars(c, double(longest));
        }
    }
    QApplication::restoreOverrideCursor();
    if (!tulos.ongelmat.empty())
        ui::MsgBox(ongelmaTeksti(tulos.ongelmat), ui::style::OkOnly | ui::style::Exclamation,
                   kOtsikko);
    if (tulos.estaaKirjauksen) {
        // A file that disagrees with its own totals is not booked at all.
        vaSpread1->setVisible(true);
        Btn_Kirjaa->setEnabled(false);
        ui::MsgBox(QStringLiteral("Tiedosto: ") + path +
                       QStringLiteral("\n\nTiedoston summatietue ei täsmää sen tapahtumiin. "
                                      "Tiedostoa ei kirjata."),
                   ui::style::OkOnly | ui::style::Exclamation, kOtsikko);
    } else if (loytyi) {
        Btn_Kirjaa->setEnabled(true);
        vaSpread1->setVisible(true);
    } else {
        // A statement or a status report read as payments finds none; the
        // user needs to know which file to fetch from the bank instead.
        const QString muu = tulos.muuSanoma.isEmpty()
                                ? QString()
                                : QStringLiteral("\n\nTiedosto on ") + tulos.muuSanoma +
                                      QStringLiteral(
                                          ", ei viitemaksujen ilmoitus (camt.054). Viitemaksut "
                                          "luetaan pankin camt.054-ilmoituksesta.");
        ui::MsgBox(QStringLiteral("Tiedosto: ") + path + QStringLiteral("\nPankkitili: ") +
                       Combo1->currentText() + QStringLiteral("\n\nTapahtumia ei löydy.") + muu,
                   ui::style::OkOnly | ui::style::Exclamation, kOtsikko);
        Btn_Kirjaa->setEnabled(false);
    }
}

void FrmViite::lueSEPA(const QString& path) {
    QByteArray bytes;
    if (!lueTavut(path, bytes)) return;
    const LukuTulos tulos = lueCamt054Tiedosto(bytes, path);
    // A notification's dates have four-digit years, longer than the date
    // columns are made for: the columns shown are widened to what they hold.
    naytaRivit(tulos, path, Leveys::Naytetyt, !tulos.rivit.empty());
}

void FrmViite::lueKTL(const QString& path) {
    QByteArray bytes;
    if (!lueTavut(path, bytes)) return;
    const LukuTulos tulos = lueKtlTiedosto(bytes, path, core::userLocale());
    naytaRivit(tulos, path, Leveys::Kerran, !tulos.rivit.empty());
}

void FrmViite::lueTITO(const QString& path) {
    QByteArray bytes;
    if (!lueTavut(path, bytes)) return;
    int t10 = 0;
    const LukuTulos tulos = lueTitoTiedosto(bytes, path, core::userLocale(), &t10);
    // T10 records that were all of other kinds are no missing file content.
    naytaRivit(tulos, path, Leveys::Aina, t10 > 0);
}

void FrmViite::lueCSV(const QString& path) {
    QByteArray bytes;
    if (!lueTavut(path, bytes)) return;
    const LukuTulos tulos = lueCsvTiedosto(bytes, path, Combo1->currentText(), core::userLocale());
    naytaRivit(tulos, path, Leveys::Ei, !tulos.rivit.empty());
}

void FrmViite::Btn_Kirjaa_Click() {
    platform::db::Database database;
    if (!core::AvaaTietokanta(database)) return;
    const ViitekirjausTulos tulos =
        KirjaaViitemaksut(database, rivit_, Text1[1]->text().trimmed(), core::userLocale());
    if (!tulos.ajettu && !tulos.joKirjattu) return;
    kirjoitaGridiin();
    qsizetype longest = 0;
    for (const Viitemaksu& rivi : rivit_)
        longest = std::max(longest, rivi.solu(sarake::Huomautukset).size());
    if (vaSpread1->columnWidthChars(sarake::Huomautukset) < double(longest))
        vaSpread1->setColumnWidthChars(sarake::Huomautukset, double(longest));
    if (tulos.tallennettu) {
        Btn_Kirjaa->setEnabled(false);
        Btn_TulostaNaytto->setEnabled(true);
    }
    // A file booked before has nothing left to book.
    if (tulos.joKirjattu) Btn_Kirjaa->setEnabled(false);
}

void FrmViite::Btn_TulostaNaytto_Click() {
    if (vaSpread1->lastDataRow() == 0) return;
    const QString header = core::HaeYhtionNimi() + QStringLiteral("   Saapuneet viitemaksut.  ") +
                           QDate::currentDate().toString(core::GetShortDateFormat()) +
                           QStringLiteral("  Sivu ");
    try {
        vaSpread1->print(ui::currentPrinter(), header);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::OkOnly | ui::style::Critical, kOtsikko);
    }
}

void FrmViite::closeEvent(QCloseEvent* event) {
    tallennaMuutokset();
    core::TallennaIkkunanSijainti(kSection, this);
    event->accept();
}

void registerReferencePaymentWindow() {
    static QPointer<FrmViite> window;
    dispatch::registerOpener(QStringLiteral("FrmViite"), dispatch::windowOpener(window));
    // Definitions saved in their register reach the booking window open
    // behind it: its account list is read again.
    reg::DefinitionActions actions;
    actions.afterWrite << [](reg::RegisterWindow&) {
        if (window) window->definitionsSaved();
    };
    reg::addDefinitionActions(QStringLiteral("VIITETAPAHTUMAT.FLD"), std::move(actions));
}

}  // namespace kx::invoicing::bankfiles
