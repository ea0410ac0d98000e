#include "payroll/imports/pay_import_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "dispatch/openers.h"
#include "dispatch/window_opener.h"
#include "payroll/imports/VerokorttienTaydennys.h"
#include "payroll/imports/batch_compute.h"
#include "payroll/imports/batch_delete.h"
#include "platform/datacontrol/data_control.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/register_window.h"
#include "runtime/file_choice.h"
#include "runtime/remote_drives.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace kx::payroll::imports {

namespace ui = platform::ui;
using platform::Money;
using platform::grid::SpreadGrid;

namespace {

// The database of one command, opened for it and closed after it; nullopt
// when it did not open (the error handler has told why).
std::optional<platform::db::Database> openCompany() {
    platform::db::Database db;
    core::AvaaTietokanta(db);
    if (!db.isOpen()) return std::nullopt;
    return db;
}

// Runs one button's command; a failure goes to the error handler.
template <typename F>
void guarded(F command) {
    try {
        command();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

QPushButton* button(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // 1425 twips, widened when the caption needs more in this font.
    b->setFixedWidth(std::max(95, b->sizeHint().width()));
    return b;
}

// Nothing here tests a file by deleting it: an empty import file is left
// where it is and counts as missing.
bool importFileFound(const QString& path) {
    const QFileInfo info(QString(path).remove(u'"'));
    return info.isFile() && info.size() > 0;
}

}  // namespace

PayImportWindow::PayImportWindow(ImportKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window), kind_(kind) {
    const bool fees = kind == ImportKind::RefereeFees;
    setObjectName(fees ? u"frmPalkkojenTuonti2"_s : u"frmPalkkojenTuonti1"_s);
    setWindowTitle(fees ? u"Palkkojen tuonti 2"_s : u"Palkkojen tuonti 1"_s);
    resize(914, 585);  // 13710 x 8775 twips

    Frame4 = new QGroupBox(u"Kansio ja tiedostonimi"_s);
    txtFilename = new QLineEdit;
    txtFilename->setObjectName(u"txtFilename"_s);
    cmdGetFileName = new QPushButton(u"..."_s);
    cmdGetFileName->setObjectName(u"cmdGetFileName"_s);
    cmdGetFileName->setToolTip(u"Etsi tiedosto"_s);
    cmdGetFileName->setFixedWidth(30);
    cmdImport = button(u"Tuo tiedostosta"_s, u"cmdImport_1"_s);
    cmdSaveToDB = button(u"Tallenna"_s, u"cmdSaveToDB"_s);
    cmdPoistaMaksuera = button(u"Poista maksuerä"_s, u"cmdPoistaMaksuera"_s);
    cmdLaske = button(u"Laske"_s, u"cmdLaske"_s);
    cmdLaske->setToolTip(u"Laske yksitellen / uudelleen viimeisen maksupäivän palkat."_s);
    cmdOhje = button(u"Ohje"_s, u"cmdOhje"_s);

    auto* frame = new QGridLayout(Frame4);
    frame->addWidget(txtFilename, 0, 0);
    frame->addWidget(cmdGetFileName, 0, 1);
    frame->addWidget(cmdImport, 0, 2);
    frame->addWidget(cmdSaveToDB, 0, 3);
    frame->addWidget(cmdLaske, 0, 4);
    frame->addWidget(cmdPoistaMaksuera, 1, 3);
    frame->addWidget(cmdOhje, 1, 4);
    frame->setColumnStretch(0, 1);
    if (fees) {
        auto* kindBox = new QVBoxLayout;
        kindBox->addWidget(new QLabel(u"Suorituslaji"_s));
        Combo1 = new QComboBox;
        Combo1->setObjectName(u"Combo1"_s);
        Combo1->setEditable(true);
        Combo1->setMinimumWidth(271);  // 4065 twips
        kindBox->addWidget(Combo1);
        frame->addLayout(kindBox, 1, 0, 1, 1, Qt::AlignLeft);
    }

    Label3 = new QLabel(u"Tallennettavat tiedot"_s);
    vaSpread_Input = new SpreadGrid;
    vaSpread_Input->setObjectName(u"vaSpread_Input"_s);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->addWidget(Frame4);
    if (fees) main->addWidget(buildLinkBlock());
    main->addWidget(Label3);
    main->addWidget(vaSpread_Input, 1);

    connect(cmdGetFileName, &QPushButton::clicked, this, &PayImportWindow::cmdGetFileName_Click);
    connect(cmdImport, &QPushButton::clicked, this, &PayImportWindow::cmdImport_Click);
    connect(cmdSaveToDB, &QPushButton::clicked, this, &PayImportWindow::cmdSaveToDB_Click);
    connect(cmdLaske, &QPushButton::clicked, this, &PayImportWindow::cmdLaske_Click);
    connect(cmdPoistaMaksuera, &QPushButton::clicked, this,
            &PayImportWindow::cmdPoistaMaksuera_Click);
    connect(cmdOhje, &QPushButton::clicked, this, &PayImportWindow::cmdOhje_Click);

    // The paste guard: a spreadsheet's rows are pasted from the first cell.
    vaSpread_Input->events().keyDown = [this](platform::grid::KeyDownEvent& e) {
        const int row = vaSpread_Input->activeRow(), col = vaSpread_Input->activeColumn();
        if (!importPasteAllowed(e.keyCode, e.modifiers, row, col)) {
            e.keyCode = 0;
            ui::MsgBox(QString::fromUtf8(kImportPasteMessage), ui::style::Information,
                       QString::fromUtf8(kImportPasteTitle));
        } else if (e.keyCode == Qt::Key_Insert && e.modifiers == Qt::ShiftModifier) {
            e.keyCode = 0;
            vaSpread_Input->paste();
        }
    };
}

PayImportWindow::~PayImportWindow() = default;

QWidget* PayImportWindow::buildLinkBlock() {
    auto* block = new QWidget;
    auto* sides = new QHBoxLayout(block);
    sides->setContentsMargins(0, 0, 0, 0);
    for (int side = 0; side < 2; ++side) {
        auto* group = new QGroupBox(u"Mihin palkkalajeihin tuotavat tiedot linkitetään"_s);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(u"Sarake"_s), 0, 0);
        grid->addWidget(new QLabel(u"Verollisuuskoodi"_s), 0, 1);
        grid->addWidget(new QLabel(u"Mihin palkkalajiin liitetään"_s), 0, 2);
        for (int r = 0; r < 3; ++r) {
            const int i = side * 3 + r;
            const ImportLinkRow& row = importLinkRows()[static_cast<size_t>(i)];
            Text1[i] = new QLineEdit(row.column);
            Text1[i]->setObjectName(u"Text1_%1"_s.arg(i + 1));
            Text1[i]->setReadOnly(true);
            Text1[i]->setFixedWidth(109);  // 1635 twips
            Text2[i] = new QLineEdit(row.label);
            Text2[i]->setObjectName(u"Text2_%1"_s.arg(i + 1));
            Text2[i]->setReadOnly(true);
            Text2[i]->setFixedWidth(131);  // 1965 twips
            Combo2[i] = new QComboBox;
            Combo2[i]->setObjectName(u"Combo2_%1"_s.arg(i + 1));
            Combo2[i]->setEditable(true);
            Combo2[i]->setMinimumWidth(193);  // 2895 twips
            grid->addWidget(Text1[i], r + 1, 0);
            grid->addWidget(Text2[i], r + 1, 1);
            grid->addWidget(Combo2[i], r + 1, 2);
        }
        sides->addWidget(group);
    }
    return block;
}

QString PayImportWindow::placement() const {
    return kind_ == ImportKind::PayRows ? u"[PalkkojenTuonti1]"_s : u"[PalkkojenTuonti2]"_s;
}

void PayImportWindow::prepareGrid() {
    const int columns = importColumnCount(kind_);
    vaSpread_Input->setColumnCount(columns);
    vaSpread_Input->setRowCount(kind_ == ImportKind::PayRows ? 1000 : 100);
    const QStringList headers = importColumnHeaders(kind_);
    for (int c = 1; c <= columns; ++c) vaSpread_Input->setText(c, 0, headers.value(c - 1));
    if (kind_ == ImportKind::PayRows) {
        vaSpread_Input->setTextCell(4, -1, 70);
        for (int c : {8, 9})
            vaSpread_Input->setNumberCell(c, -1, 4, Money::fromUnits(-9999999),
                                          Money::fromUnits(9999999));
        for (int c : {11, 12})
            vaSpread_Input->setNumberCell(c, -1, 2, Money(), Money::fromUnits(100));
        vaSpread_Input->setNumberCell(13, -1, 2, Money(), Money::fromUnits(9999999));
    } else {
        for (int c = 14; c <= 23; ++c)
            vaSpread_Input->setTextCell(c, -1, 0, platform::grid::CharSet::Any, true);
    }
}

void PayImportWindow::Form_Load() {
    core::LueIkkunanSijainti(placement(), this);
    core::SetSpreadDecimalChars(this);
    prepareGrid();
    settingsFile_ = importSettingsFile(kind_);
    const auto setting = [this](const QString& key) {
        try {
            return core::LueTiedostoAsetus(settingsFile_, key);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
            return QString();
        }
    };
    txtFilename->setText(setting(u"FileName1"_s));
    if (kind_ == ImportKind::PayRows) return;
    guarded([this] {
        std::optional<platform::db::Database> db = openCompany();
        if (!db) return;
        Combo1->clear();
        Combo1->addItems(importPaymentKinds(*db));
    });
    haePalkkalajit();
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(setting(u"Suorituslaji"_s));
    for (size_t i = 0; i < Combo2.size(); ++i) {
        const QString stored = setting(importLinkRows()[i].settingsKey);
        // The first entry of that text; a pay type renamed or deleted since
        // leaves its old text in the box with no entry chosen.
        Combo2[i]->setCurrentIndex(
            Combo2[i]->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (Combo2[i]->currentIndex() < 0) Combo2[i]->setEditText(stored);
    }
}

void PayImportWindow::haePalkkalajit() {
    if (kind_ != ImportKind::RefereeFees) return;
    for (QComboBox* box : Combo2) box->clear();
    guarded([this] {
        std::optional<platform::db::Database> db = openCompany();
        if (!db) return;
        const LinkLists lists = importLinkLists(*db);
        for (size_t i = 0; i < lists.size(); ++i)
            for (const LinkEntry& entry : lists[i])
                Combo2[i]->addItem(entry.text, QVariant::fromValue<qlonglong>(entry.palkkalajiId));
    });
    for (QComboBox* box : Combo2) box->setCurrentIndex(-1);
}

PayTypeLink PayImportWindow::link(int row) const {
    PayTypeLink link;
    const QComboBox* box = Combo2[static_cast<size_t>(row)];
    if (!box) return link;
    link.text = box->currentText();
    int index = box->currentIndex();
    if (index < 0 || box->itemText(index) != link.text)
        index = box->findText(link.text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) link.palkkalajiId = box->itemData(index).toLongLong();
    return link;
}

std::vector<QStringList> PayImportWindow::gridRows() const {
    std::vector<QStringList> rows;
    const int columns = importColumnCount(kind_);
    const int last = vaSpread_Input->lastDataRow();
    for (int r = 1; r <= last; ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c) row << vaSpread_Input->text(c, r);
        rows.push_back(row);
    }
    return rows;
}

void PayImportWindow::cmdGetFileName_Click() {
    guarded([this] {
        txtFilename->setText(runtime::ValitseKansioTaiTiedosto(
            txtFilename->text(), runtime::OpenFileChoice, u"Text (*.txt; *.csv)|*.txt;*.csv"_s));
    });
}

void PayImportWindow::cmdImport_Click() {
    guarded([this] {
        if (core::EtaPalvelu) {
            QString drive;
            const QString own = runtime::OmanKoneenPolku(txtFilename->text(), drive);
            if (own != txtFilename->text()) txtFilename->setText(own);
        }
        if (txtFilename->text().isEmpty()) cmdGetFileName_Click();
        const QString path = txtFilename->text();
        if (path.isEmpty()) return;
        if (!importFileFound(path)) {
            ui::MsgBox(importFileMissingMessage(path), ui::style::Information);
            return;
        }
        QFile file(QString(path).remove(u'"'));
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(platform::errc::FileNotFound,
                                  u"Tiedostoa '"_s + path + u"' ei voi lukea."_s);
        const QByteArray bytes = file.readAll();
        file.close();
        if (bytes.isEmpty()) return;
        vaSpread_Input->setRowCount(0);
        const ImportReading reading =
            readImportText(bytes, kind_, [](int line, const QString& code) {
                return ui::MsgBox(importBadCodeQuestion(line, code),
                                  ui::style::YesNo | ui::style::Information) == ui::answer::Yes;
            });
        if (!reading.separatorMessage.isEmpty()) {
            ui::MsgBox(reading.separatorMessage, ui::style::Information,
                       QString::fromUtf8(kImportSeparatorTitle));
            return;
        }
        showReading(reading);
    });
}

void PayImportWindow::showReading(const ImportReading& reading) {
    const int columns = importColumnCount(kind_);
    vaSpread_Input->setRowCount(static_cast<int>(reading.rows.size()));
    // The longest text of a column as the grid gives it back: the number
    // columns show their four decimals.
    std::vector<int> longest(static_cast<size_t>(columns), 0);
    // A line whose field the grid cannot hold (a number past a column's
    // bounds) is left out whole and told, as a line without a date is: the
    // row would otherwise go on without that field.
    std::vector<ImportReading::LeftOut> leftOut = reading.leftOut;
    int placed = 0;
    for (size_t i = 0; i < reading.rows.size(); ++i) {
        const QStringList& row = reading.rows[i];
        const int r = placed + 1;
        int refused = 0;
        for (int c = 1; c <= columns && refused == 0; ++c)
            if (!vaSpread_Input->setText(c, r, row.value(c - 1)) && !row.value(c - 1).isEmpty())
                refused = c;
        if (refused > 0) {
            for (int c = 1; c <= columns; ++c) vaSpread_Input->setText(c, r, QString());
            const int line = i < reading.lineNumbers.size() ? reading.lineNumbers[i] : int(i) + 1;
            leftOut.push_back({line, refused, row.value(refused - 1)});
            continue;
        }
        ++placed;
        for (int c = 1; c <= columns; ++c) {
            auto& length = longest[static_cast<size_t>(c - 1)];
            length = std::max(length, static_cast<int>(vaSpread_Input->text(c, r).size()));
        }
    }
    vaSpread_Input->setRowCount(placed);
    if (!leftOut.empty())
        ui::MsgBox(importLeftOutMessage(kind_, placed, leftOut), ui::style::Exclamation,
                   QString::fromUtf8(kImportSeparatorTitle));
    if (reading.stopped) return;
    vaSpread_Input->setRedraw(false);
    const std::vector<double> widths = importColumnWidths(kind_, longest);
    for (int c = 1; c <= columns; ++c)
        vaSpread_Input->setColumnWidthChars(c, widths[static_cast<size_t>(c - 1)]);
    vaSpread_Input->setRedraw(true);
}

template <typename F>
void PayImportWindow::changePays(F command) {
    guarded([&command] {
        // The start data typed into its window counts at once: the batch
        // and the date the user sees there are the ones the pays take.
        if (!reg::RegisterWindow::writeTypedRecordsOf(u"Maksutiedot"_s)) return;
        std::optional<platform::db::Database> db = openCompany();
        if (!db) return;
        const bool changed = command(*db);
        // Closed before the pay slip window reads the pays again.
        db.reset();
        if (changed) platform::DataControl::recordsWritten(u"Palkat"_s);
    });
}

void PayImportWindow::cmdSaveToDB_Click() {
    ImportSaveInput input;
    input.kind = kind_;
    input.rows = gridRows();
    if (kind_ == ImportKind::RefereeFees) {
        for (int i = 0; i < 6; ++i) input.links[static_cast<size_t>(i)] = link(i);
        input.paymentKind = Combo1->currentText();
    }
    changePays([this, &input](platform::db::Database& db) {
        const ImportSaveResult result = saveImport(db, input);
        // The persons without a tax card are completed in one grid, all at
        // once, before the save is run again.
        if (!result.saved && !result.missingTaxCards.isEmpty()) {
            std::vector<MissingTaxCard> missing = missingTaxCards(db, result.missingTaxCards);
            if (!missing.empty()) {
                VerokorttienTaydennys completion(db, std::move(missing), this);
                completion.exec();
            }
        }
        return result.saved;
    });
}

void PayImportWindow::cmdLaske_Click() {
    changePays([](platform::db::Database& db) { return computeImportBatch(db) > 0; });
}

void PayImportWindow::cmdPoistaMaksuera_Click() {
    changePays([](platform::db::Database& db) { return deleteImportBatch(db); });
}

void PayImportWindow::cmdOhje_Click() {
    ui::MsgBox(importHelpText(kind_), ui::style::Information, QString::fromUtf8(kImportHelpTitle));
}

void PayImportWindow::closeEvent(QCloseEvent* event) {
    guarded([this] { core::TallennaIkkunanSijainti(placement(), this); });
    if (!settingsFile_.isEmpty()) {
        core::TallennaTiedostoAsetus(settingsFile_, u"FileName1"_s, txtFilename->text());
        if (kind_ == ImportKind::RefereeFees) {
            core::TallennaTiedostoAsetus(settingsFile_, u"Suorituslaji"_s, Combo1->currentText());
            for (size_t i = 0; i < Combo2.size(); ++i)
                core::TallennaTiedostoAsetus(settingsFile_, importLinkRows()[i].settingsKey,
                                             Combo2[i]->currentText());
        }
    }
    event->accept();
}

void registerPayImportWindows() {
    static QPointer<frmPalkkojenTuonti1> payRows;
    static QPointer<frmPalkkojenTuonti2> fees;
    // Child windows of the main window, as the other windows of a pay run:
    // listed under "Ikkunat", never hidden behind the main window.
    dispatch::registerOpener(u"frmPalkkojenTuonti1"_s, dispatch::windowOpener(payRows));
    dispatch::registerOpener(u"frmPalkkojenTuonti2"_s, dispatch::windowOpener(fees));
}

}  // namespace kx::payroll::imports
