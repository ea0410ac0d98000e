#include "payroll/sepa/SEPAPalkat.h"

#include "payroll/paid_pays.h"

#include "core/booked_file.h"
#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "dispatch/openers.h"
#include "dispatch/window_opener.h"
#include "payroll/outputs/window_support.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/date_box.h"
#include "runtime/frm_date_pick.h"
#include "runtime/locked_viewer.h"
#include "runtime/remote_drives.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace kx::payroll::sepa {

namespace db = kx::platform::db;
using outputs::guarded;
namespace ui = kx::platform::ui;

namespace {

QString defaultFileName() {
    return QDir::toNativeSeparators(QDir(core::proposedOutputFolder()).filePath(u"Palkat.xml"_s));
}

}  // namespace

SEPAPalkat::SEPAPalkat(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SEPAPalkat"_s);
    setWindowTitle(u"Maksuaineiston luonti - palkat (SEPA)"_s);

    auto* fileFrame = new QGroupBox(this);
    auto* fileGrid = new QGridLayout(fileFrame);
    auto* label1 = new QLabel(u"Kansio- ja tiedostonimi"_s, fileFrame);
    // No length limit: a documents folder's path alone may pass 50 characters,
    // and a cut path would write the file somewhere else.
    Text0 = new QLineEdit(fileFrame);
    Text0->setToolTip(u"Merkitse tiedoston tunnisteeksi .xml"_s);
    Text0->setMinimumWidth(280);
    CheckLisaaPaivays = new QCheckBox(u"Lisää tiedoston nimeen päivä ja kelloaika"_s, fileFrame);
    CheckLisaaPaivays->setToolTip(u"Ohjelma merkitsee tiedostonimeen päiväyksen"_s);
    fileGrid->addWidget(label1, 0, 0);
    fileGrid->addWidget(Text0, 1, 0);
    fileGrid->addWidget(CheckLisaaPaivays, 2, 0);

    auto* dateFrame = new QGroupBox(this);
    auto* dateGrid = new QGridLayout(dateFrame);
    Combo1 = new QComboBox(dateFrame);
    Combo1->setEditable(true);
    Combo2 = new QComboBox(dateFrame);
    Combo2->setEditable(true);
    txtErapv = new QLineEdit(dateFrame);
    txtErapv->setToolTip(
        u"Eräpäivän on oltava pankkipäivä. Palkat ovat perillä eräpäivää seuraavana pankkipäivänä"_s);
    cmdDatePicker = new QToolButton(dateFrame);
    cmdDatePicker->setText(u"..."_s);
    cmdDatePicker->setToolTip(u"Hae päiväys kalenterista"_s);
    auto* label4 = new QLabel(u"Eräpäivä"_s, dateFrame);
    label4->setToolTip(u"Palkat ovat saajilla eräpäivää seuraavana pankkipäivänä"_s);
    dateGrid->addWidget(new QLabel(u"Maksupäivä"_s, dateFrame), 0, 0);
    dateGrid->addWidget(Combo1, 0, 1, 1, 2);
    dateGrid->addWidget(new QLabel(u"Maksuerä"_s, dateFrame), 1, 0);
    dateGrid->addWidget(Combo2, 1, 1, 1, 2);
    dateGrid->addWidget(label4, 2, 0);
    dateGrid->addWidget(txtErapv, 2, 1);
    dateGrid->addWidget(cmdDatePicker, 2, 2);

    auto* totalFrame = new QGroupBox(this);
    auto* totalGrid = new QGridLayout(totalFrame);
    txtMaksetaan = new QLineEdit(totalFrame);
    txtMaksetaan->setMaxLength(50);
    txtMaksetaan->setAlignment(Qt::AlignRight);
    totalGrid->addWidget(new QLabel(u"Maksetaan yhteensä"_s, totalFrame), 0, 0);
    totalGrid->addWidget(txtMaksetaan, 1, 0);

    Command1 = new QPushButton(u"&Tallenna xml-maksutiedosto"_s, this);
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    Command2 = new QPushButton(u"&Näytä tiedosto xml-koodina"_s, this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();

    vaSpread2 = new platform::grid::SpreadGrid(this);
    vaSpread2->setRowCount(0);

    auto* top = new QHBoxLayout;
    top->addWidget(fileFrame);
    top->addWidget(dateFrame);
    top->addWidget(totalFrame);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(u"Palkat"_s, this));
    layout->addWidget(vaSpread2, 1);

    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { guarded([this] { Combo1_Click(); }); });
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, [this] { guarded([this] { Combo2_Click(); }); });
    connect(cmdDatePicker, &QToolButton::clicked, this, [this] { cmdDatePicker_Click(); });
    connect(CheckLisaaPaivays, &QCheckBox::clicked, this, [this] {
        CheckLisaaPaivays_Click();
        guarded([this] { relistForFileName(); });
    });
    // What a file pays of a pay depends on what other files have paid: a
    // name typed after the batch was chosen lists again what that file pays.
    connect(Text0, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { relistForFileName(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { Command2_Click(); }); });
    txtErapv->installEventFilter(this);
}

QString SEPAPalkat::settingsPath() const {
    return core::TyoPolku(core::YhtionTiedosto(kSettingsName));
}

bool SEPAPalkat::eventFilter(QObject* watched, QEvent* event) {
    // Only the user leaving the box counts, not the window losing focus.
    if (watched == txtErapv && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtErapv_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void SEPAPalkat::Form_Load() {
    vaSpread2->setRowCount(0);
    core::LueIkkunanSijainti(u"[SEPAPalkat]"_s, this);
    const QString saved = core::LueTiedostoAsetus(settingsPath(), u"Tiedostonimi"_s);
    Text0->setText(saved.isEmpty() ? defaultFileName() : saved);
    const QString stamp = core::LueTiedostoAsetus(settingsPath(), u"TNPaivays"_s);
    // A ticked box renews the stamp; an unticked one leaves the name as it
    // was saved, whose own digits the stamp rule would cut at every opening.
    if (!stamp.isEmpty()) {
        CheckLisaaPaivays->setChecked(stamp.trimmed().toInt() != 0);
        if (CheckLisaaPaivays->isChecked()) CheckLisaaPaivays_Click();
    }
    guarded([this] { loadPayDates(); });
    // A save cut short (a kill, a power cut) is settled before anything is
    // listed: its file is put in place when its record committed, removed
    // when not.
    guarded([this] {
        db::Database database;
        core::AvaaTietokanta(database);
        core::settleOutputFolder(database, Text0->text().trimmed());
    });
}

void SEPAPalkat::loadPayDates() {
    outputs::fillPayDates(Combo1, 5);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void SEPAPalkat::Combo1_Click() {
    const QDate payDate = core::parseDateText(Combo1->currentText().trimmed());
    if (!payDate.isValid()) {
        vaSpread2->setRowCount(0);
        txtMaksetaan->clear();
        return;
    }
    txtErapv->setText(dueDateFor(payDate).toString(core::GetShortDateFormat()));
    outputs::fillBatches(Combo2, payDate);
    if (Combo2->count() > 0) {
        Combo2->setCurrentIndex(0);
        Combo2_Click();
    }
}

void SEPAPalkat::Combo2_Click() { NaytaPalkat(); }

SalaryFileInput SEPAPalkat::input(const QDateTime& now) const {
    SalaryFileInput in;
    in.payDate = Combo1->currentText();
    in.batch = Combo2->currentText();
    in.dueDate = txtErapv->text();
    in.now = now;
    in.file = Text0->text().trimmed();
    return in;
}

void SEPAPalkat::showRows(const SalaryFileResult& result) {
    const QStringList headings = salaryGridHeadings();
    vaSpread2->setRowCount(int(result.rows.size()));
    if (result.rows.empty()) return;
    vaSpread2->setColumnCount(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c) vaSpread2->setText(c + 1, 0, headings[c]);
    std::vector<int> widths(headings.size(), 0);
    for (int r = 0; r < int(result.rows.size()); ++r) {
        const QStringList& cells = result.rows[r];
        for (int c = 0; c < cells.size(); ++c) {
            if (c == 3) {
                vaSpread2->setNumberCell(c + 1, r + 1, 2, platform::Money::min(),
                                         platform::Money::max());
                vaSpread2->setText(c + 1, r + 1, cells[c]);
            } else {
                vaSpread2->setText(c + 1, r + 1, cells[c]);
            }
            widths[c] = std::max<int>(widths[c], int(cells[c].size()));
        }
    }
    // Each column as wide as its longest text, so nothing of a pay is hidden.
    for (int c = 0; c < headings.size(); ++c)
        vaSpread2->setColumnWidthChars(
            c + 1, std::max<double>(widths[c], double(headings[c].size())) + 2);
}

void SEPAPalkat::relistForFileName() {
    if (Text0->text().trimmed() == listedFile_) return;
    if (!core::parseDateText(Combo1->currentText().trimmed()).isValid()) return;
    NaytaPalkat();
}

namespace {

// Nothing shows whether the earlier program's file paid these pays, and a
// salary paid twice cannot be taken back: they go again only on a Yes.
bool askPayAgain(const QStringList& payees) {
    return ui::MsgBox(
               u"Palkat: "_s + payees.join(u", "_s) + u". Palkat on merkitty maksetuiksi"_s +
                   QString::fromUtf8(kPaidBeforeRecordsText) +
                   u". Jos palkkoja ei ole maksettu, ne voi maksaa tällä maksuaineistolla."_s +
                   u"\r\n\r\nMaksetaanko palkat uudelleen?"_s,
               ui::style::YesNo | ui::style::Question,
               QString::fromUtf8(kPaidPayTitle)) == ui::answer::Yes;
}

// The file on disk is replaced either way; when it paid another date or
// batch, what it paid stays paid (it may have gone to the bank), and the
// user is told so before the name is reused.
QString overwriteQuestion(const QString& path, const FileScope& scope) {
    const QString question = u"Poistetaanko entinen tiedosto "_s + path + u"?"_s;
    db::Database database;
    core::AvaaTietokanta(database);
    const std::optional<FileScope> last = lastSavedScope(database, path);
    if (!last || *last == scope) return question;
    QString paid = u"maksupäivän "_s + last->payDate.toString(u"d.M.yyyy"_s);
    if (last->batch > 0) paid += u" maksuerän "_s + QString::number(last->batch);
    return u"Entinen tiedosto "_s + path + u" maksaa "_s + paid +
           u" palkat. Tiedosto korvataan uudella, mutta sen maksamat palkat pysyvät "
           "merkittyinä maksetuiksi."_s +
           u"\r\n\r\n"_s + question;
}

}  // namespace

SalaryFileResult SEPAPalkat::NaytaPalkat() {
    vaSpread2->setRowCount(0);
    // A stamped name is for a new file: once this window has saved under
    // it, the next list and the save that follows it take a new stamp, so
    // the list is always made for the name the save writes. A name the user
    // typed over it is kept.
    if (CheckLisaaPaivays->isChecked() && !stampedSaved_.isEmpty() &&
        Text0->text().trimmed() == stampedSaved_) {
        stampedSaved_.clear();
        CheckLisaaPaivays_Click();
    }
    db::Database database;
    core::AvaaTietokanta(database);
    SalaryFileInput in = input(clock());
    // The list is what a file of this name pays: the same build as the
    // file's, so a corrected pay shows its difference and a pay paid in
    // full by another file is not listed.
    listedFile_ = in.file;
    const QString key = in.payDate.trimmed() + u'|' + in.batch.trimmed() + u'|' + in.file;
    if (key == paidBeforeKey_) in.payPaidBeforeRecords = payPaidBeforeRecords_;
    SalaryFileResult result = sepa::NaytaPalkat(database, in);
    // Asked once for the date, batch and file: a No keeps them paid, and the
    // save that follows the list does not ask again.
    if (key != paidBeforeKey_ && !result.paidBeforeRecords.isEmpty()) {
        payPaidBeforeRecords_ = askPayAgain(result.paidBeforeRecords);
        paidBeforeKey_ = key;
        in.payPaidBeforeRecords = payPaidBeforeRecords_;
        result = sepa::NaytaPalkat(database, in);
    }
    listedRows_ = result.rows;
    Combo1->setEditText(Combo1->currentText().trimmed());
    showRows(result);
    // The total is always that of the pays listed, also after a stop: never
    // the previous date's or batch's beside another list.
    txtMaksetaan->setText(result.rows.empty() ? QString() : result.totalText);
    return result;
}

void SEPAPalkat::txtErapv_LostFocus() {
    if (runtime::completeDateBox(txtErapv).isValid()) return;
    ui::MsgBox(u"Anna Eräpäivä muodossa pp.kk.vvvv"_s, ui::style::Information);
    runtime::keepForCorrection(txtErapv);
}

void SEPAPalkat::cmdDatePicker_Click() {
    runtime::frmDatePick picker(this);
    picker.move(txtErapv->mapToGlobal(QPoint(16, txtErapv->height() + 26)));
    picker.exec();
    if (picker.pickedDate().isValid()) txtErapv->setText(picker.tag());
}

void SEPAPalkat::CheckLisaaPaivays_Click() {
    if (!CheckLisaaPaivays->isChecked()) {
        Text0->setText(core::LisaaPaivaysTiedostonimeen(Text0->text(), QString()));
        return;
    }
    // A save within the same second would meet its own file: the stamp
    // steps on to a name not yet on disk.
    const QDateTime now = clock();
    QString name;
    for (int second = 0; name.isEmpty() || core::TiedostoOlemassa(name); ++second)
        name = core::LisaaPaivaysTiedostonimeen(Text0->text(),
                                                now.addSecs(second).toString(u"yyMMdd_HHmmss"_s));
    Text0->setText(name);
}

void SEPAPalkat::Command1_Click() {
    const std::vector<QStringList> shown = listedRows_;
    const QString shownFile = listedFile_;
    const SalaryFileResult result = NaytaPalkat();
    if (!result.ok) return;
    // The file pays what the list showed, nothing else: a pay changed or
    // paid elsewhere since the list was made is shown first.
    if (result.rows != shown || listedFile_ != shownFile) {
        ui::MsgBox(kListChangedMessage, ui::style::Information);
        return;
    }
    // The name the list was built for is the name recorded.
    QString path = Text0->text().trimmed();
    QString root;
    QString folder;
    const QString before = path;
    if (!runtime::TarkistaKansio(path, root, folder)) return;
    if (path != before) Text0->setText(path);
    if (core::TiedostoOlemassa(path) &&
        ui::MsgBox(overwriteQuestion(path, result.scope), ui::style::YesNo | ui::style::Question) !=
            ui::answer::Yes)
        return;
    try {
        // What the file pays is kept with the pays, and the file and its
        // record go together: a pay corrected later is paid only its
        // difference by the next file, and no file is on disk that the
        // program does not know of.
        db::Database database;
        core::AvaaTietokanta(database);
        saveSalaryFile(database, path, result);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Critical);
        return;
    }
    if (CheckLisaaPaivays->isChecked()) stampedSaved_ = path;
    ui::MsgBox(u"Tiedot on tallennettu tiedostoon "_s + path, ui::style::Information);
}

void SEPAPalkat::Command2_Click() {
    const QString path = Text0->text();
    if (!core::TiedostoOlemassa(path)) Command1_Click();
    if (!core::TiedostoOlemassa(path)) {
        ui::MsgBox(u"Tiedostoa "_s + path + u" ei löydy."_s, ui::style::Information);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::MsgBox(u"Tiedostoa "_s + path + u" ei voi lukea."_s, ui::style::Critical);
        return;
    }
    runtime::showLockedText(this, core::decodeWindows1252(file.readAll()), u"XML lähdekoodi"_s);
}

void SEPAPalkat::closeEvent(QCloseEvent* event) {
    core::TallennaTiedostoAsetus(settingsPath(), u"Tiedostonimi"_s, Text0->text());
    core::TallennaTiedostoAsetus(settingsPath(), u"TNPaivays"_s,
                                 CheckLisaaPaivays->isChecked() ? u"1"_s : u"0"_s);
    core::TallennaIkkunanSijainti(u"[SEPAPalkat]"_s, this);
    event->accept();
}

void registerSepaSalaryWindow() {
    static QPointer<SEPAPalkat> window;
    dispatch::registerOpener(u"SEPAPalkat"_s, dispatch::windowOpener(window));
}

}  // namespace kx::payroll::sepa
