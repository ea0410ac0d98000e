#include "invoicing/imports/frm_import_inv.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "invoicing/contracts/contract_batch.h"
#include "invoicing/imports/import_window_support.h"
#include "invoicing/imports/order_import.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/window_support.h"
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

const QString kOrderSection = u"[ImportInvForm]"_s;
const QStringList kOrderHeadings = {
    u"Tilauspv"_s,   u"Nimi"_s,          u"Katuosoite"_s, u"Postinumero"_s, u"Postitoimipaikka"_s,
    u"Sähköposti"_s, u"Yhteyshenkilö"_s, u"Puhelin"_s,    u"Tuotekoodi"_s,  u"Selite"_s,
    u"Yksikkö"_s,    u"A-hinta"_s,       u"Määrä"_s,      u"Asnro"_s,       u"Nimi"_s};

}  // namespace

frmImportInv::frmImportInv(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"frmImportInv"_s);
    setWindowTitle(u"Tilausten tuonti"_s);
    auto* grid = new QGridLayout(this);
    txtFilename = new QLineEdit(this);
    txtFilename->setObjectName(u"txtFilename"_s);
    cmdGetFileName = new QPushButton(u"..."_s, this);
    cmdGetFileName->setObjectName(u"cmdGetFileName"_s);
    cmdGetFileName->setToolTip(u"Etsi tiedosto"_s);
    cmdImport1 = new QPushButton(u"Tuo tiedostosta"_s, this);
    cmdImport1->setObjectName(u"cmdImport_1"_s);
    cmdImport2 = new QPushButton(u"Tuo leiketaulusta"_s, this);
    cmdImport2->setObjectName(u"cmdImport_2"_s);
    cmdSaveToDB = new QPushButton(u"Tallenna laskuiksi"_s, this);
    cmdSaveToDB->setObjectName(u"cmdSaveToDB"_s);
    txtKausi = new QLineEdit(this);
    txtKausi->setObjectName(u"txtKausi"_s);
    txtKausi->setMaxLength(50);
    vaSpread_Input = new platform::grid::SpreadGrid(this);
    vaSpread_Input->setObjectName(u"vaSpread_Input"_s);

    grid->addWidget(new QLabel(u"Kansio ja tiedostonimi"_s, this), 0, 0);
    grid->addWidget(txtFilename, 0, 1);
    grid->addWidget(cmdGetFileName, 0, 2);
    grid->addWidget(cmdImport1, 0, 3);
    grid->addWidget(cmdImport2, 0, 4);
    grid->addWidget(new QLabel(u"Laskutus ajalta (Viitteemme)"_s, this), 1, 0);
    grid->addWidget(txtKausi, 1, 1);
    grid->addWidget(cmdSaveToDB, 1, 3, 1, 2);
    grid->addWidget(new QLabel(u"Tuotavat tiedot"_s, this), 2, 0, 1, 5);
    grid->addWidget(vaSpread_Input, 3, 0, 1, 5);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    resize(1000, 560);

    vaSpread_Input->setColumnCount(kOrderColumns);
    // Widths in characters, for the texts the columns usually hold.
    static const double widths[kOrderColumns] = {10, 20, 18, 8, 14, 18, 14, 11,
                                                 10, 20, 7,  9, 7,  7,  20};
    for (int c = 1; c <= kOrderColumns; ++c) {
        vaSpread_Input->setText(c, 0, kOrderHeadings[c - 1]);
        vaSpread_Input->setColumnWidthChars(c, widths[c - 1]);
    }
    vaSpread_Input->events().keyDown = [this](platform::grid::KeyDownEvent& e) {
        // A paste fills the grid from the active cell: only from the first cell
        // do its columns fall where they belong.
        const bool shiftInsert = e.keyCode == Qt::Key_Insert && e.modifiers == Qt::ShiftModifier;
        const bool ctrlV = e.keyCode == Qt::Key_V && e.modifiers == Qt::ControlModifier;
        if (!shiftInsert && !ctrlV) return;
        if (vaSpread_Input->activeRow() == 1 && vaSpread_Input->activeColumn() == 1) return;
        e.keyCode = 0;
        ui::MsgBox(u"Liitä tiedot riviltä 1 ja sarakkeelta 1 alkaen."_s, ui::style::Information,
                   u"Tietojen tuonti leiketaulusta"_s);
    };
    chooseFile = [](const QString& current) {
        return runtime::ValitseKansioTaiTiedosto(current, runtime::OpenFileChoice, QString());
    };
    connect(cmdGetFileName, &QPushButton::clicked, this, [this] { cmdGetFileName_Click(); });
    connect(cmdImport1, &QPushButton::clicked, this, [this] { cmdImport_Click(1); });
    connect(cmdImport2, &QPushButton::clicked, this, [this] { cmdImport_Click(2); });
    connect(cmdSaveToDB, &QPushButton::clicked, this, [this] { cmdSaveToDB_Click(); });
}

frmImportInv::~frmImportInv() = default;

QString frmImportInv::settingsFile() const {
    return core::TyoPolku(core::YhtionTiedosto(u"ImportInv.txt"_s));
}

bool frmImportInv::open() {
    Form_Load();
    return true;
}

void frmImportInv::Form_Load() {
    core::LueIkkunanSijainti(kOrderSection, this);
    try {
        txtFilename->setText(core::LueTiedostoAsetus(settingsFile(), u"FileName1"_s));
    } catch (const platform::Error&) {
        txtFilename->clear();
    }
    vaSpread_Input->setRowCount(100);
    cmdSaveToDB->setEnabled(true);
    // The second name column belongs to the register's order handling.
    const bool shown = reg::orderHandlingShown(core::HaeYhtionNimi());
    vaSpread_Input->setColumnWidthChars(15, shown ? 20 : 0);
}

void frmImportInv::cmdGetFileName_Click() { txtFilename->setText(chooseFile(txtFilename->text())); }

void frmImportInv::cmdImport_Click(int index) {
    if (index != 1) return fillGrid(importTextOfClipboard());
    if (const std::optional<QString> text =
            importTextOfFile(txtFilename, [this] { cmdGetFileName_Click(); }))
        fillGrid(*text);
}

void frmImportInv::fillGrid(const QString& text) {
    if (text.isEmpty()) return;
    const ReadRows read = readOrderRows(text);
    showReadRows(vaSpread_Input, read, kOrderFields);
    if (!read.rows.isEmpty()) txtKausi->setText(read.rows.first().first());
}

void frmImportInv::cmdSaveToDB_Click() {
    const int last = vaSpread_Input->lastDataRow();
    if (last > 0 &&
        ui::MsgBox(u"Laskujen muodostus tilauksista. Ohjelma lisää uudet asiakkaat ja päivittää "
                   "entisten asiakkaiden tiedot.\r\n\r\nJatketaanko?"_s,
                   ui::style::OkCancel | ui::style::Information) != ui::answer::Ok)
        return;
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) && !db.isOpen()) return;
    OrderRun run;
    run.rows = gridRowsWithData(vaSpread_Input, kOrderColumns);
    run.kausi = txtKausi->text();
    run.today = QDate::currentDate();
    const QString vat = core::HaeAlvLaskenta();
    run.pricesWithoutVat = vat == u"1"_s || vat == u"4"_s;
    run.reference = companyReferenceSettings(db);
    run.rfViite = core::HaeRFviite() == u"1"_s;
    run.showRow = [this](int row) { vaSpread_Input->setActiveCell(2, row); };
    const OrderOutcome out = TallennaLaskut(db, run);
    for (int r = 1; r <= out.asnro.size(); ++r)
        if (vaSpread_Input->text(ordercol::Asnro, r) != out.asnro[r - 1])
            vaSpread_Input->setText(ordercol::Asnro, r, out.asnro[r - 1]);
}

void frmImportInv::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(kOrderSection, this);
    core::TallennaTiedostoAsetus(settingsFile(), u"FileName1"_s, txtFilename->text());
    QWidget::closeEvent(event);
}

frmImportInv* frmImportInvWindow() {
    static QPointer<frmImportInv> window;
    if (!window) {
        window = new frmImportInv;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

}  // namespace kx::invoicing::imports
