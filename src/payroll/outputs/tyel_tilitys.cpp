#include "payroll/outputs/tyel_tilitys.h"

#include "core/database.h"
#include "core/files.h"
#include "core/fixed_width.h"
#include "core/hetu_ytunnus.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "dispatch/command_call.h"
#include "dispatch/openers.h"
#include "payroll/files/tyel_ages.h"
#include "payroll/outputs/window_support.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/remote_drives.h"
#include "shell/shell_hooks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::payroll::outputs {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using files::TyelKind;

namespace {

const QString kTitle = u"TyEL -tilitys"_s;
const QString kMonthly = u"Kuukausitilitys"_s;
const QString kAnnual = u"Vuositilitys"_s;

void warn(const QString& text, const QString& title = kTitle) {
    ui::MsgBox(text, ui::style::Exclamation, title);
}

// The records as the text box holds them, each line ended by CR LF but the
// last.
QString recordsOf(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.remove(u'\r');
    return text.replace(u"\n"_s, u"\r\n"_s);
}

QString defaultFileName() {
    return QDir(core::proposedOutputFolder()).filePath(u"TyEL.txt"_s);
}

}  // namespace

TYELTilitys::TYELTilitys(QWidget* parent) : QDialog(parent) {
    setObjectName(u"TYELTilitys"_s);
    setWindowTitle(kTitle);
    setModal(true);

    auto* fileFrame = new QGroupBox(u"Kansio- ja tiedostonimi"_s, this);
    auto* fileBox = new QVBoxLayout(fileFrame);
    Text0 = new QLineEdit(fileFrame);
    Text0->setMinimumWidth(320);
    CheckLisaaPaivays = new QCheckBox(u"Lisää tiedoston nimeen päiväys (vvkkpp)"_s, fileFrame);
    CheckLisaaPaivays->setToolTip(u"Ohjelma merkitsee tiedostonimeen päiväyksen"_s);
    fileBox->addWidget(Text0);
    fileBox->addWidget(CheckLisaaPaivays);

    auto* periodGrid = new QGridLayout;
    comboAineisto = new QComboBox(this);
    comboKk = new QComboBox(this);
    comboVuosi = new QComboBox(this);
    comboVuosi->setEditable(true);
    periodGrid->addWidget(new QLabel(u"Tilitysjakso"_s, this), 0, 0);
    periodGrid->addWidget(comboAineisto, 1, 0);
    periodGrid->addWidget(new QLabel(u"Palkanmaksukuukausi"_s, this), 0, 1);
    periodGrid->addWidget(comboKk, 1, 1);
    periodGrid->addWidget(new QLabel(u"Vuosi"_s, this), 0, 2);
    periodGrid->addWidget(comboVuosi, 1, 2);

    cmdNayta = new QPushButton(u"&Hae tiedot"_s, this);
    cmdNayta->setToolTip(u"Hakee tiedot taulukkoon valitulta kaudelta"_s);
    cmdTallenna = new QPushButton(u"&Tallenna"_s, this);
    cmdLaheta = new QPushButton(u"&Lähetä"_s, this);
    cmdLaheta->setToolTip(
        u"Avaa lähetysikkunan, jolloin voi testata lähetystä ja voit lähettää tiedot."_s);
    cmdLahetetyt = new QPushButton(u"&Näytä lähetetyt"_s, this);
    cmdLahetetyt->setToolTip(u"Näyttää luettelon lähetetyistä tiedoista"_s);
    for (QPushButton* b : {cmdNayta, cmdTallenna, cmdLaheta, cmdLahetetyt}) b->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdNayta, cmdTallenna, cmdLaheta, cmdLahetetyt}) buttons->addWidget(b);

    SSTab1 = new QTabWidget(this);
    vaSpread1 = new platform::grid::SpreadGrid(SSTab1);
    vaSpread1->setColumnCount(3);
    const QStringList headings = {u"Nimi"_s, u"Henkilötunnus"_s, u"TyEL ansio"_s};
    const double widths[] = {40, 14, 14};
    for (int c = 0; c < 3; ++c) {
        vaSpread1->setText(c + 1, 0, headings[c]);
        vaSpread1->setColumnWidthChars(c + 1, widths[c]);
    }
    vaSpread1->setRowCount(0);
    Text2 = newRecordBox(SSTab1);
    // The records may be mended by hand before they are saved or sent.
    Text2->setReadOnly(false);
    SSTab1->addTab(vaSpread1, u"TyEL tilitystiedot"_s);
    SSTab1->addTab(Text2, u"Tiedot tyvi-muodossa"_s);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(fileFrame);
    left->addLayout(periodGrid);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);

    connect(comboAineisto, qOverload<int>(&QComboBox::activated), this,
            [this] { comboAineisto_Click(); });
    connect(CheckLisaaPaivays, &QCheckBox::clicked, this, [this] { CheckLisaaPaivays_Click(); });
    connect(cmdNayta, &QPushButton::clicked, this, [this] { cmdNayta_Click(); });
    connect(cmdTallenna, &QPushButton::clicked, this, [this] { cmdTallenna_Click(); });
    connect(cmdLaheta, &QPushButton::clicked, this, [this] { cmdLaheta_Click(); });
    connect(cmdLahetetyt, &QPushButton::clicked, this, [this] { cmdLahetetyt_Click(); });
}

QString TYELTilitys::settingsPath() const {
    return core::TyoPolku(core::YhtionTiedosto(kTyelSettings));
}

void TYELTilitys::Form_Load() {
    core::LueIkkunanSijainti(u"[TYELTilitys]"_s, this);
    InitForm(QString());
}

void TYELTilitys::InitForm(const QString&) {
    SSTab1->setCurrentIndex(0);
    SSTab1->setTabText(0, u"TyEL tilitystiedot"_s);
    QString stored;
    QString kind;
    guarded([&] {
        stored = core::LueTiedostoAsetus(settingsPath(), u"Tiedostonimi"_s);
        kind = core::LueTiedostoAsetus(settingsPath(), u"Tilitysjakso"_s);
    });
    Text0->setText(stored.isEmpty() ? defaultFileName() : stored);
    comboKk->clear();
    comboAineisto->clear();
    comboAineisto->addItems({kMonthly, kAnnual});
    // The month list is still empty here, so the choice of the kind leaves
    // the month list as it is.
    comboAineisto->setCurrentIndex(kind == kAnnual ? 1 : 0);
    comboAineisto_Click();
    comboKk->addItems({QString(), u"Tammikuu"_s, u"Helmikuu"_s, u"Maaliskuu"_s, u"Huhtikuu"_s,
                       u"Toukokuu"_s, u"Kesäkuu"_s, u"Heinäkuu"_s, u"Elokuu"_s, u"Syyskuu"_s,
                       u"Lokakuu"_s, u"Marraskuu"_s, u"Joulukuu"_s});
    const QDate day = today();
    comboVuosi->clear();
    comboVuosi->addItems({QString(), QString::number(day.year() - 2),
                          QString::number(day.year() - 1), QString::number(day.year())});
    const QDate previous = day.addMonths(-1);
    comboKk->setCurrentIndex(previous.month());
    comboVuosi->setCurrentIndex(day.month() == 1 ? 2 : 3);
}

void TYELTilitys::comboAineisto_Click() {
    if (comboKk->count() == 0) return;
    if (comboAineisto->currentIndex() == 1) {
        comboKk->setCurrentIndex(0);
        comboKk->setEnabled(false);
    } else {
        comboKk->setEnabled(true);
        comboKk->setCurrentIndex(today().addMonths(-1).month());
    }
}

void TYELTilitys::CheckLisaaPaivays_Click() {
    const QString stamp =
        CheckLisaaPaivays->isChecked() ? today().toString(u"yyMMdd"_s) : QString();
    Text0->setText(core::LisaaPaivaysTiedostonimeen(Text0->text(), stamp));
}

files::TyelInput TYELTilitys::input() const {
    files::TyelInput in;
    in.kind = comboAineisto->currentIndex() == 1 ? TyelKind::Annual : TyelKind::Monthly;
    in.year = comboVuosi->currentText();
    in.month = comboKk->currentIndex() < 0 ? 0 : comboKk->currentIndex();
    return in;
}

bool TYELTilitys::MuodostaTyelAineisto() {
    bool ok = false;
    guarded([&] { ok = build(); });
    return ok;
}

bool TYELTilitys::build() {
    files::TyelInput in = input();
    const bool annual = in.kind == TyelKind::Annual;
    const QString year = in.year.trimmed();
    // A typed year that is not a year is refused as a missing one: it would
    // select nothing and write a wrong field.
    bool numeric = false;
    const int yearNumber = year.toInt(&numeric);
    const bool yearOk = year.size() == 4 && numeric;
    if (!annual && (!yearOk || in.month == 0)) {
        warn(u"Vuosi ja kuukausi on merkittävä ensin."_s);
        return false;
    }
    if (annual && !yearOk) {
        warn(u"Vuosi on merkittävä ensin."_s);
        return false;
    }
    in.year = year;
    db::Database database;
    core::AvaaTietokanta(database);
    {
        db::Recordset company = database.openRecordset(
            u"SELECT TELVakuutus, LELTunnus FROM Yhtio"_s, db::RecordsetType::Snapshot);
        in.insuranceNumber = core::KentanArvo(company, annual ? 0 : 1, 10).toText();
    }
    // The pension company refuses a report without its policy number, so
    // none is made, and no earlier report stays on screen to be saved.
    const QString warning = files::tyelInsuranceWarning(in.kind, in.insuranceNumber);
    if (!warning.isEmpty()) {
        Text2->clear();
        vaSpread1->setRowCount(0);
        warn(warning + u"\n\n"_s + files::tyelInsuranceStop(in.kind));
        return false;
    }

    const QDate first = annual ? QDate(yearNumber, 1, 1) : QDate(yearNumber, in.month, 1);
    const QDate last = annual ? QDate(yearNumber, 12, 31) : first.addMonths(1).addDays(-1);
    files::TyelPreparation prepared = files::prepareTyelReport(database, in.kind, first, last);
    if (prepared.refresh.invalidCodes)
        ui::MsgBox(files::invalidCodesMessage(), ui::style::OkCancel, u"Palkkojen laskenta"_s);
    std::vector<files::TyelEmployee>& employees = prepared.employees;
    Text2->clear();
    if (annual) vaSpread1->setRowCount(0);
    if (employees.empty()) {
        warn(annual ? u"Tilitettäviä palkkatietoja ei löydy valitulta ajalta."_s
                    : u"Tilitettäviä palkkatietoja ei löydy valitulta kuukaudelta."_s);
        return false;
    }
    vaSpread1->setRowCount(0);
    // The annual report asks of each identity code that is not one whether
    // to go on; a No keeps the records up to that employee, but not that
    // employee's grid row.
    bool stopped = false;
    if (annual) {
        for (std::size_t i = 0; i < employees.size(); ++i) {
            const QString field = core::TaytaOikealle(employees[i].identityCode, u" "_s, 11);
            if (core::HetuOk(field)) continue;
            if (ui::MsgBox(u"Henkilötunnus "_s +
                               files::tyelNameField(employees[i].name).trimmed() + u" "_s + field +
                               u" on virheellinen. Tarkista palkansaajatiedot.\n\nJatketaanko?"_s,
                           ui::style::YesNo | ui::style::Information, kTitle) != ui::answer::Yes) {
                employees.resize(i + 1);
                stopped = true;
                break;
            }
        }
    }
    const files::TyelReport report = files::buildTyelReport(in, employees);
    if (!report.ok) {
        warn(report.message);
        return false;
    }
    showReport(report, !stopped);
    if (stopped) return false;
    SSTab1->setTabText(0, files::tyelCaption(in));
    return true;
}

void TYELTilitys::showReport(const files::TyelReport& report, bool complete) {
    Text2->setPlainText(report.text);
    const QLocale locale = core::userLocale();
    int rows = int(report.rows.size());
    if (!complete) --rows;
    vaSpread1->setRowCount(complete ? rows + 1 : rows);
    for (int r = 0; r < rows; ++r) {
        const files::TyelRow& row = report.rows[std::size_t(r)];
        vaSpread1->setText(1, r + 1, row.name);
        vaSpread1->setText(2, r + 1, row.identityCode);
        vaSpread1->setNumberCell(3, r + 1, 2, platform::Money::min(), platform::Money::max());
        vaSpread1->setText(3, r + 1, row.earnings.format(locale));
    }
    if (complete) {
        vaSpread1->setText(2, rows + 1, u"Yhteensä"_s);
        vaSpread1->setNumberCell(3, rows + 1, 2, platform::Money::min(), platform::Money::max());
        vaSpread1->setText(3, rows + 1, report.total.format(locale));
    }
}

QString TYELTilitys::HaeData() {
    savedFile_.clear();
    MuodostaTyelAineisto();
    return recordsOf(Text2);
}

void TYELTilitys::cmdNayta_Click() {
    savedFile_.clear();
    MuodostaTyelAineisto();
}

bool TYELTilitys::TallennaTyelTiedosto() {
    const QString text = recordsOf(Text2);
    if (text.isEmpty()) {
        warn(u"Tallennettavia tietoja ei löydy."_s, windowTitle());
        return false;
    }
    bool written = false;
    guarded([&] {
        QString path = Text0->text();
        QString root;
        QString folderPart;
        const QString before = path;
        if (!runtime::TarkistaKansio(path, root, folderPart)) return;
        if (path != before) Text0->setText(path);
        const QString folder = path.endsWith(u'/') ? path : core::KansioPolusta(path);
        int error = 0;
        if (!folder.isEmpty() && core::TarkistaPolku(folder, error, false) != -1) {
            if (ui::MsgBox(u"Luodaanko uusi kansio: '"_s + folder + u"' ?"_s,
                           ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
                return;
            core::LuoKansio(folder);
        }
        if (core::TiedostoOlemassa(path) &&
            ui::MsgBox(u"Poistetaanko entinen tiedosto: "_s + path + u"?"_s,
                       ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
            return;
        files::writeTyelFile(path, text);
        savedFile_ = path;
        written = true;
    });
    return written;
}

void TYELTilitys::cmdTallenna_Click() {
    if (!MuodostaTyelAineisto()) return;
    if (TallennaTyelTiedosto())
        ui::MsgBox(u"Tyvi -tiedosto muodostettu.\n\nTiedostonimi "_s + savedFile_,
                   ui::style::Information, u"TyEL"_s);
}

void TYELTilitys::cmdLaheta_Click() {
    if (!MuodostaTyelAineisto()) return;
    const files::TyelInput in = input();
    shell::EfilingTransfer transfer;
    if (in.kind == TyelKind::Annual) {
        transfer.kausi = in.year.trimmed();
        transfer.jakso = u"Vuosi"_s;
        transfer.lomake = u"TyEL vuosi-ilmoitus"_s;
    } else {
        transfer.kausi = in.year.trimmed() + u"-"_s + QString::number(in.month).rightJustified(2, u'0');
        transfer.jakso = u"Kuukausi"_s;
        transfer.lomake = u"TyEL kuukausi-ilmoitus"_s;
    }
    transfer.lomakenumero = kTyelFormNumber;
    transfer.postdata = recordsOf(Text2);
    if (const auto& send = shell::shellHooks().efilingTransfer)
        send(transfer);
    else
        dispatch::showNotBuilt(cmdLaheta->text().remove(u'&'), u"frmTyvi"_s);
}

void TYELTilitys::cmdLahetetyt_Click() {
    if (const auto& list = shell::shellHooks().sentItems)
        list(kTyelFormNumber, u"Lähetetyt tiedot"_s);
    else
        dispatch::showNotBuilt(cmdLahetetyt->text().remove(u'&'), u"frmLahetetyt"_s);
}

void TYELTilitys::mouseReleaseEvent(QMouseEvent* event) {
    // A click on the window's free area lists the sent reports too.
    QDialog::mouseReleaseEvent(event);
    cmdLahetetyt_Click();
}

void TYELTilitys::saveSettings() {
    if (settingsSaved_) return;
    settingsSaved_ = true;
    core::TallennaTiedostoAsetus(settingsPath(), u"Tiedostonimi"_s, Text0->text());
    core::TallennaTiedostoAsetus(settingsPath(), u"Tilitysjakso"_s,
                                 comboAineisto->currentIndex() != 0 ? kAnnual : kMonthly);
    core::TallennaIkkunanSijainti(u"[TYELTilitys]"_s, this);
}

void TYELTilitys::closeEvent(QCloseEvent* event) {
    saveSettings();
    event->accept();
}

void TYELTilitys::done(int result) {
    saveSettings();
    QDialog::done(result);
}

void registerTyelReportWindow() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        if (request.show == dispatch::ShowKind::Load) return dispatch::OpenResult{};
        TYELTilitys window;
        window.Form_Load();
        if (request.tag) window.setTag(*request.tag);
        window.exec();
        return dispatch::OpenResult{window.tag()};
    };
    dispatch::registerOpener(u"TYELTilitys"_s, opener);
}

}  // namespace kx::payroll::outputs
