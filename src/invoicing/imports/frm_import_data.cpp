#include "invoicing/imports/frm_import_data.h"

#include "core/database.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "invoicing/imports/customer_import.h"
#include "invoicing/imports/import_window_support.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/file_choice.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;

namespace kx::invoicing::imports {

namespace {

const QString kCustomerSection = u"[ImportForm]"_s;
const QStringList kCustomerHeadings = {u"Nimi"_s,
                                       u"Katuosoite"_s,
                                       u"Postinumero"_s,
                                       u"Postitoimipaikka"_s,
                                       u"Sähköposti"_s,
                                       u"Yhteyshenkilö"_s,
                                       u"Puhelin"_s,
                                       u"As.nro"_s,
                                       u"Y-tunnus"_s,
                                       u"Verkkolaskuosoite"_s,
                                       u"Verkkolaskuvälittäjä"_s,
                                       u"Laskutustapakoodi"_s};

}  // namespace

frmImportData::frmImportData(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"frmImportData"_s);
    setWindowTitle(u"Asiakastietojen tuonti"_s);
    auto* grid = new QGridLayout(this);
    txtFilename = new QLineEdit(this);
    txtFilename->setObjectName(u"txtFilename_0"_s);
    cmdOpenFile = new QPushButton(u"..."_s, this);
    cmdOpenFile->setObjectName(u"cmdOpenFile_0"_s);
    cmdOpenFile->setToolTip(u"Valitse tuotavat tiedot (tiedosto)"_s);
    QFont bold = cmdOpenFile->font();
    bold.setBold(true);
    cmdOpenFile->setFont(bold);
    cmdSave1 = new QPushButton(u"Tuo tiedostosta"_s, this);
    cmdSave1->setObjectName(u"cmdSave_1"_s);
    cmdSave2 = new QPushButton(u"Tuo leiketaulusta"_s, this);
    cmdSave2->setObjectName(u"cmdSave_2"_s);
    cmdSaveToDB = new QPushButton(u"Tallenna"_s, this);
    cmdSaveToDB->setObjectName(u"cmdSaveToDB"_s);
    vaSpread_Input = new platform::grid::SpreadGrid(this);
    vaSpread_Input->setObjectName(u"vaSpread_Input"_s);

    grid->addWidget(new QLabel(u"Kansio ja tiedostonimi"_s, this), 0, 0);
    grid->addWidget(txtFilename, 0, 1);
    grid->addWidget(cmdOpenFile, 0, 2);
    grid->addWidget(cmdSave1, 0, 3);
    grid->addWidget(cmdSave2, 0, 4);
    grid->addWidget(cmdSaveToDB, 0, 5);
    grid->addWidget(new QLabel(u"Tuotavat tiedot"_s, this), 1, 0, 1, 6);
    grid->addWidget(vaSpread_Input, 2, 0, 1, 6);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    resize(1000, 520);

    vaSpread_Input->setColumnCount(kCustomerColumns);
    static const double widths[kCustomerColumns] = {24, 20, 11, 16, 20, 16, 12, 7, 11, 18, 18, 16};
    for (int c = 1; c <= kCustomerColumns; ++c) {
        vaSpread_Input->setText(c, 0, kCustomerHeadings[c - 1]);
        vaSpread_Input->setColumnWidthChars(c, widths[c - 1]);
    }
    chooseFile = [](const QString& current) {
        return runtime::ValitseKansioTaiTiedosto(current, runtime::SaveFileChoice, QString());
    };
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdSave1, &QPushButton::clicked, this, [this] { cmdSave_Click(1); });
    connect(cmdSave2, &QPushButton::clicked, this, [this] { cmdSave_Click(2); });
    connect(cmdSaveToDB, &QPushButton::clicked, this, [this] { cmdSaveToDB_Click(); });
}

frmImportData::~frmImportData() = default;

QString frmImportData::settingsFile() const {
    return core::TyoPolku(core::YhtionTiedosto(u"Import.txt"_s));
}

bool frmImportData::open() {
    Form_Load();
    return true;
}

void frmImportData::Form_Load() {
    core::LueIkkunanSijainti(kCustomerSection, this);
    try {
        txtFilename->setText(core::LueTiedostoAsetus(settingsFile(), u"FileName1"_s));
    } catch (const platform::Error&) {
        txtFilename->clear();
    }
    vaSpread_Input->setRowCount(100);
    cmdSaveToDB->setEnabled(true);
}

void frmImportData::cmdOpenFile_Click() { txtFilename->setText(chooseFile(txtFilename->text())); }

void frmImportData::cmdSave_Click(int index) {
    if (index != 1) return fillGrid(importTextOfClipboard());
    if (const std::optional<QString> text = importTextOfFile(txtFilename, {})) fillGrid(*text);
}

void frmImportData::fillGrid(const QString& text) {
    if (text.isEmpty()) return;
    showReadRows(vaSpread_Input, readCustomerRows(text), kCustomerColumns);
}

void frmImportData::cmdSaveToDB_Click() {
    const int last = vaSpread_Input->lastDataRow();
    if (last > 0 &&
        ui::MsgBox(u"Tiedot lisätään asiakastietoihin. Ohjelma lisää uudet asiakkaat ja päivittää "
                   "entisten asiakkaiden tiedot.\r\n\r\nJatketaanko?"_s,
                   ui::style::OkCancel | ui::style::Information) != ui::answer::Ok)
        return;
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) && !db.isOpen()) return;
    const QList<QStringList> rows = gridRowsWithData(vaSpread_Input, kCustomerColumns);
    const CustomerImportOutcome out = TallennaAsiakastiedot(db, rows);
    if (!out.stored) {
        ui::MsgBox(u"Asiakastietoja ei tallennettu."_s, ui::style::Information);
        return;
    }
    ui::MsgBox(customerSummary(out), ui::style::Information);
}

void frmImportData::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(kCustomerSection, this);
    core::TallennaTiedostoAsetus(settingsFile(), u"FileName1"_s, txtFilename->text());
    QWidget::closeEvent(event);
}

frmImportData* frmImportDataWindow() {
    static QPointer<frmImportData> window;
    if (!window) {
        window = new frmImportData;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

}  // namespace kx::invoicing::imports
