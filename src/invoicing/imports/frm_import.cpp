#include "invoicing/imports/frm_import.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "invoicing/imports/import_window_support.h"
#include "invoicing/imports/product_import.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/dialog.h"
#include "runtime/file_choice.h"
#include "runtime/remote_drives.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;

namespace kx::invoicing::imports {

namespace {

const QString kProductSection = u"[ImportDataForm]"_s;
const QString kRunTitle = u"Tietojen tuonti tietokantaan"_s;

struct InputColumn {
    const char16_t* title;
    double width;
};
// Columns 6 and 7 show the amounts as the file or the products give them.
const InputColumn kInputColumns[9] = {{u"Tuotekoodi", 9}, {u"Alennusryhmä", 9}, {u"Tuoteryhmä", 9},
                                      {u"Nimike", 30},    {u"Yksikkö", 7},      {u"A-hinta", 10},
                                      {u"Alv_pros", 10},  {u"Lisäys", 7},       {u"Muutos", 7}};

}  // namespace

frmImport::frmImport(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"frmImport"_s);
    setWindowTitle(u"Tietojen tuonti laskutusohjelmaan"_s);
    auto* outer = new QVBoxLayout(this);
    auto* frame1 = new QGroupBox(u"Tuotavat tiedot - määrittely"_s, this);
    auto* top = new QGridLayout(frame1);
    const char16_t* labels[2] = {u"Tuotteet - tiedostonimi", u"Hinnat - tiedostonimi"};
    const char16_t* tips[2] = {u"Hae tuotetiedosto", u"Hae hintatiedosto"};
    const char16_t* checks[2] = {u"Lue ja tarkista tuotetiedot", u"Lue ja tarkista hintatiedot"};
    const char16_t* stores[2] = {u"Tallenna tuotetiedot", u"Tallenna hintatiedot"};
    for (int s = 0; s < 2; ++s) {
        txtFilename[s] = new QLineEdit(frame1);
        txtFilename[s]->setObjectName(u"txtFilename_%1"_s.arg(s));
        cmdOpenFile[s] = new QPushButton(u"..."_s, frame1);
        cmdOpenFile[s]->setObjectName(u"cmdOpenFile_%1"_s.arg(s));
        cmdOpenFile[s]->setToolTip(QString::fromUtf16(tips[s]));
        cmdImport[s] = new QPushButton(QString::fromUtf16(checks[s]), frame1);
        cmdImport[s]->setObjectName(u"cmdImport_%1"_s.arg(s));
        cmdSave[s] = new QPushButton(QString::fromUtf16(stores[s]), frame1);
        cmdSave[s]->setObjectName(u"cmdSave_%1"_s.arg(s));
        const int col = s * 3;
        top->addWidget(new QLabel(QString::fromUtf16(labels[s]), frame1), 0, col, 1, 2);
        top->addWidget(txtFilename[s], 1, col);
        top->addWidget(cmdOpenFile[s], 1, col + 1);
        top->addWidget(cmdImport[s], 2, col, 1, 2);
        top->addWidget(cmdSave[s], 3, col, 1, 2);
    }
    cmdCancel = new QPushButton(u"Keskeytä"_s, frame1);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setEnabled(false);
    cmdHelp = new QPushButton(u"Ohje"_s, frame1);
    cmdHelp->setObjectName(u"cmdHelp"_s);
    top->addWidget(cmdCancel, 2, 6);
    top->addWidget(cmdHelp, 3, 6);
    top->setColumnStretch(0, 1);
    top->setColumnStretch(3, 1);
    outer->addWidget(frame1);
    auto* frame2 = new QGroupBox(u"Tuotavat tiedot"_s, this);
    auto* bottom = new QVBoxLayout(frame2);
    vaSpread_Input = new platform::grid::SpreadGrid(frame2);
    vaSpread_Input->setObjectName(u"vaSpread_Input"_s);
    bottom->addWidget(vaSpread_Input);
    outer->addWidget(frame2, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    outer->addWidget(ProgressBar1);
    resize(900, 600);

    chooseFile = [](const QString& current) {
        return runtime::ValitseKansioTaiTiedosto(current, runtime::OpenFileChoice, QString());
    };
    pickFile = [this](const QString& caption, const QStringList& names) {
        runtime::Dialog dialog(this);
        dialog.setWindowTitle(caption);
        dialog.List1->addItems(names);
        return dialog.GetFileName();
    };
    for (int s = 0; s < 2; ++s) {
        connect(cmdOpenFile[s], &QPushButton::clicked, this, [this, s] { cmdOpenFile_Click(s); });
        connect(cmdImport[s], &QPushButton::clicked, this, [this, s] { cmdImport_Click(s); });
        connect(cmdSave[s], &QPushButton::clicked, this, [this, s] { cmdSave_Click(s); });
    }
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

frmImport::~frmImport() = default;

QString frmImport::settingsFile() const {
    return core::TyoPolku(core::YhtionTiedosto(u"Importdata.txt"_s));
}

bool frmImport::open() {
    Form_Load();
    return true;
}

void frmImport::Form_Load() {
    core::LueIkkunanSijainti(kProductSection, this);
    for (int s = 0; s < 2; ++s) {
        try {
            txtFilename[s]->setText(
                core::LueTiedostoAsetus(settingsFile(), s == 0 ? u"FileName1"_s : u"FileName2"_s));
        } catch (const platform::Error&) {
            txtFilename[s]->clear();
        }
    }
    InitvaSpreadCols();
}

void frmImport::InitvaSpreadCols() {
    vaSpread_Input->setRowCount(0);
    vaSpread_Input->setColumnCount(9);
    for (int c = 1; c <= 9; ++c) {
        vaSpread_Input->setText(c, 0, QString::fromUtf16(kInputColumns[c - 1].title));
        vaSpread_Input->setColumnWidthChars(c, kInputColumns[c - 1].width);
    }
}

void frmImport::cmdEnable(bool on) {
    for (int s = 0; s < 2; ++s) {
        cmdOpenFile[s]->setEnabled(on);
        cmdImport[s]->setEnabled(on);
        cmdSave[s]->setEnabled(on);
    }
    cmdCancel->setEnabled(!on);
    cmdCancel->setProperty("tag", QString());
}

void frmImport::cmdOpenFile_Click(int slot) {
    txtFilename[slot]->setText(chooseFile(txtFilename[slot]->text()));
}

void frmImport::cmdImport_Click(int slot) {
    if (core::EtaPalvelu) {
        QString drive;
        const QString own = runtime::OmanKoneenPolku(txtFilename[slot]->text(), drive);
        if (own != txtFilename[slot]->text()) txtFilename[slot]->setText(own);
    }
    runFile(slot, 0);
}

void frmImport::cmdSave_Click(int slot) { runFile(slot, 1); }

void frmImport::runFile(int slot, int mode) {
    const QString fileName = txtFilename[slot]->text();
    QString namePart = core::TiedostonimiPolusta(fileName);
    const QString folder = core::KansioPolusta(fileName);
    if (fileName.contains(u'*')) {
        const QStringList matches =
            QDir(folder.isEmpty() ? u"."_s : folder).entryList({namePart}, QDir::Files, QDir::Name);
        if (matches.isEmpty()) return;
        namePart =
            matches.size() == 1 ? matches.first() : pickFile(u"Tiedoston valinta"_s, matches);
    }
    if (namePart.isEmpty()) return;
    const QString path = folder + namePart;
    if (!importFileExists(path)) {
        ui::MsgBox(u"Tiedostoa ei löydy."_s, ui::style::Information);
        return;
    }
    ImportText(path, mode, slot);
}

void frmImport::ImportText(const QString& fileName, int mode, int slot) {
    cmdEnable(false);
    const QString vat = core::HaeAlvLaskenta();
    const bool net = vat == u"1"_s || vat == u"4"_s;
    ProductRunOutcome out;
    try {
        if (!db_.isOpen()) core::AvaaTietokanta(db_);
        if (!db_.isOpen()) {
            cmdEnable(true);
            return;
        }
        const QString text = readImportFile(fileName);
        InitvaSpreadCols();
        ProgressBar1->setValue(0);
        ProductRunHooks hooks;
        hooks.showLine = [this](const ClassifiedLine& c) {
            const int row = vaSpread_Input->rowCount() + 1;
            vaSpread_Input->setRowCount(row);
            for (int col = 1; col <= 9; ++col) vaSpread_Input->setText(col, row, c.cells[col - 1]);
            ProgressBar1->setValue(
                ProgressBar1->value() >= ProgressBar1->maximum() ? 0 : ProgressBar1->value() + 1);
        };
        hooks.interrupted = [this] {
            QCoreApplication::processEvents();
            if (cmdCancel->property("tag").toString() != u"Cancel"_s) return false;
            cmdCancel->setProperty("tag", QString());
            return ui::MsgBox(u"Tietojen tuonti tiedostosta.\n\nKeskeytetäänkö?"_s,
                              ui::style::YesNo | ui::style::Information,
                              kRunTitle) == ui::answer::Yes;
        };
        out = imports::ImportText(db_, text, mode == 1 ? RunMode::Store : RunMode::Check,
                                  slot == 0 ? ImportSlot::Products : ImportSlot::Prices, net,
                                  catalogue_, hooks);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        cmdEnable(true);
        return;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    if (out.abandoned) {
        if (mode == 1)
            ui::MsgBox(
                u"Tallennus keskeytettiin virheen vuoksi. Tiedostosta ei tallennettu "
                "tietoja."_s,
                ui::style::Information, kRunTitle);
        cmdEnable(true);
        return;
    }
    ui::MsgBox(productSummary(out, txtFilename[slot]->text()), ui::style::Information, kRunTitle);
    cmdEnable(true);
}

void frmImport::cmdCancel_Click() { cmdCancel->setProperty("tag", u"Cancel"_s); }

void frmImport::cmdHelp_Click() { ui::MsgBox(productImportHelp(), ui::style::Information); }

void frmImport::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(kProductSection, this);
    core::TallennaTiedostoAsetus(settingsFile(), u"FileName1"_s, txtFilename[0]->text());
    core::TallennaTiedostoAsetus(settingsFile(), u"FileName2"_s, txtFilename[1]->text());
    QWidget::closeEvent(event);
}

frmImport* frmImportWindow() {
    static QPointer<frmImport> window;
    if (!window) {
        window = new frmImport;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

}  // namespace kx::invoicing::imports
