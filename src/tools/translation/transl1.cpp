#include "tools/translation/transl1.h"

#include "core/context.h"
#include "core/files.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "tools/translation/data_harvest.h"
#include "tools/translation/english_branches.h"
#include "tools/translation/source_scan.h"
#include "tools/translation/terminology.h"
#include "tools/translation/tool_settings.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kx::tools {

namespace ui = kx::platform::ui;
namespace style = kx::platform::ui::style;

namespace {
const QString kAllModules = QStringLiteral("1. Näytä kaikki modulit");
constexpr int kEmptyRows = 1000;
}  // namespace

Transl1::Transl1(const QString& sourceFolder, QWidget* parent)
    : QWidget(parent), sourceFolder_(sourceFolder) {
    setObjectName(QStringLiteral("Transl1"));
    setWindowTitle(QStringLiteral("Käännöstaulukko"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* menu = new QMenuBar(this);
    QMenu* fileMenu = menu->addMenu(QStringLiteral("&Tiedosto"));
    fileMenu->addAction(QStringLiteral("&Tallenna"), this, [this] { saveTable(); });
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("&Sulje"), this, [this] { close(); });
    QMenu* editMenu = menu->addMenu(QStringLiteral("&Muokkaa"));
    enlarge_ = editMenu->addAction(QStringLiteral("&Suurenna taulukko"), this, [this] { setEnlarged(true); });
    reduce_ = editMenu->addAction(QStringLiteral("&Pienennä taulukko"), this, [this] { setEnlarged(false); });
    enlarge_->setCheckable(true);
    reduce_->setCheckable(true);

    grid_ = new QTableWidget(0, TranslatorTable::kColumns);
    grid_->setObjectName(QStringLiteral("Spread1"));
    QStringList headers;
    for (int c = 1; c < TranslatorTable::kColumns; ++c) headers << QString();
    headers << QStringLiteral("Modul");
    grid_->setHorizontalHeaderLabels(headers);
    for (int c = 7; c < 10; ++c) grid_->setColumnWidth(c, 20);
    connect(grid_, &QTableWidget::cellChanged, this, &Transl1::gridEdited);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &Transl1::addToDeleteList);
    grid_->installEventFilter(this);
    reportsFolder_ = kx::core::shippedDataFolder() + QStringLiteral("reports");

    fileName_ = new QLineEdit;
    fileName_->setObjectName(QStringLiteral("txtFileName"));
    deleteList_ = new QPlainTextEdit;
    deleteList_->setObjectName(QStringLiteral("Text3"));
    modules_ = new QComboBox;
    modules_->setObjectName(QStringLiteral("Combo2"));
    modules_->addItem(kAllModules);
    connect(modules_, &QComboBox::textActivated, this, &Transl1::filterModule);
    panel_ = new QLabel;
    panel_->setObjectName(QStringLiteral("SSPanel1"));
    projects_ = new QListWidget;
    projects_->setObjectName(QStringLiteral("File1"));
    projects_->addItems(projectFiles(sourceFolder_));
    connect(projects_, &QListWidget::currentRowChanged, this, &Transl1::chooseProject);
    projectsFolder_ = new QLineEdit(sourceFolder_);
    projectsFolder_->setObjectName(QStringLiteral("Text1"));
    connect(projectsFolder_, &QLineEdit::editingFinished, this,
            [this] { setProjectsFolder(projectsFolder_->text()); });
    reports_ = new QListWidget;
    reports_->setObjectName(QStringLiteral("List2"));
    connect(reports_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { harvestReport(reports_->row(item)); });
    sources_ = new QListWidget;
    sources_->setObjectName(QStringLiteral("List1"));
    listing_ = new QTreeWidget;
    listing_->setObjectName(QStringLiteral("StringFunctionListing"));
    listing_->setHeaderLabels({QStringLiteral("Rivi"), QStringLiteral("Funktio"), QStringLiteral("Tiedosto")});

    auto* buttons = new QVBoxLayout;
    auto button = [&](const QString& caption, const char* name, auto slot) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Siirrä tekstirivit leiketaulusta"), "cmdSiirraLeiketaulusta", &Transl1::importClipboard);
    button(QStringLiteral("Tyhejnnä taulukko"), "cmdTyhjenna", &Transl1::clearTable);
    button(QStringLiteral("Lajittele käännöstaulukko"), "Command4", &Transl1::sortTable);
    button(QStringLiteral("Tallenna poista.dat"), "Command2", &Transl1::saveDeleteListFile);
    button(QStringLiteral("Päivitä postot käännöstaulukkoon"), "Command3", &Transl1::applyDeleteList);
    button(QStringLiteral("Etsi ja siirrä valittu tiedosto"), "cmdSiirraTiedosto", &Transl1::scanSelectedFile);
    button(QStringLiteral("Lue englanninkieliset tekstit"), "cmdLueEnglKielisetTekstit", [this] { harvestEnglish(false); });
    button(QStringLiteral("Hae MsgBox -viestit"), "cmdHaeMsgBox", [this] { harvestEnglish(true); });
    button(QStringLiteral("Lue LTrim(, Left(, Mid("), "cmdLueLTrim_Left", &Transl1::listStringFunctions);
    button(QStringLiteral("Lue kenttien nimet"), "cmdInvoicingTexts", &Transl1::harvestFormDefinitions);
    button(QStringLiteral("Lue valikon tekstit"), "cmdLueMenu", &Transl1::harvestMenu);
    button(QStringLiteral("Hae raportit"), "Command5", &Transl1::listReports);
    buttons->addWidget(new QLabel(QStringLiteral("Raportit")));
    buttons->addWidget(reports_, 1);

    sidePanel_ = new QWidget;
    auto* side = new QVBoxLayout(sidePanel_);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(new QLabel(QStringLiteral("Tiedosto")));
    side->addWidget(fileName_);
    side->addWidget(modules_);
    side->addWidget(new QLabel(QStringLiteral("Projektikansio")));
    side->addWidget(projectsFolder_);
    side->addWidget(new QLabel(QStringLiteral("Projektit")));
    side->addWidget(projects_);
    side->addWidget(new QLabel(QStringLiteral("Projektin lähdetiedostot")));
    side->addWidget(sources_);
    side->addWidget(new QLabel(QStringLiteral("Käännöstaulukosta pois jätettävä tieto (poista.dat)")));
    side->addWidget(deleteList_);

    buttonPanel_ = new QWidget;
    buttonPanel_->setLayout(buttons);
    buttons->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QGridLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(sidePanel_, 0, 0, 2, 1);
    layout->addWidget(grid_, 0, 1);
    layout->addWidget(listing_, 1, 1);
    layout->addWidget(buttonPanel_, 0, 2, 2, 1);
    layout->addWidget(panel_, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 1);
    resize(1300, 800);

    deleteList_->setPlainText(readDeleteList(deleteListPath()));
    table_.setGridRowCount(kEmptyRows);
    refresh();
    setEnlarged(false);
    kx::core::setDeveloperTranslatorTable(&table_);
}

Transl1::~Transl1() { kx::core::setDeveloperTranslatorTable(nullptr); }

QString Transl1::deleteListPath() const {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("poista.dat"));
}

QString Transl1::projectFolder() const {
    const auto* item = projects_->currentItem();
    return item ? QFileInfo(QDir(sourceFolder_).filePath(item->text())).path() : QString();
}

QString Transl1::panelText() const { return panel_->text(); }

void Transl1::refresh(int fromRow) {
    filling_ = true;
    grid_->setRowCount(table_.gridRowCount());
    for (int r = fromRow; r <= table_.gridRowCount(); ++r) {
        const auto& row = table_.gridRow(r);
        for (int c = 0; c < TranslatorTable::kColumns; ++c) {
            auto* item = grid_->item(r - 1, c);
            if (!item) grid_->setItem(r - 1, c, item = new QTableWidgetItem);
            item->setText(row.cells[c]);
            if (c == TranslatorTable::kUk - 1) {
                QFont font = item->font();
                font.setBold(row.ukBold);
                item->setFont(font);
            }
        }
        grid_->setRowHidden(r - 1, row.hidden);
    }
    filling_ = false;
}

void Transl1::gridEdited(int row, int column) {
    if (filling_) return;
    table_.setText(column + 1, row + 1, grid_->item(row, column)->text());
    table_.changed = true;
    auto& cells = table_.gridRow(row + 1);
    cells.ukBold = !cells.cells[0].isEmpty() && cells.cells[1] == cells.cells[0];
    filling_ = true;
    if (auto* uk = grid_->item(row, TranslatorTable::kUk - 1)) {
        QFont font = uk->font();
        font.setBold(cells.ukBold);
        uk->setFont(font);
    }
    // An edited cell still holding the Finnish text is bold; a changed one
    // turns dark blue, so the edits of the session stand out.
    if (column != TranslatorTable::kFi - 1 && column != TranslatorTable::kUk - 1) {
        auto* item = grid_->item(row, column);
        if (!cells.cells[0].isEmpty() && item->text() == cells.cells[0]) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        } else {
            item->setForeground(QColor(0, 0, 128));
        }
    } else if (column == TranslatorTable::kUk - 1 && !cells.ukBold) {
        grid_->item(row, column)->setForeground(QColor(0, 0, 128));
    }
    filling_ = false;
}

void Transl1::LoadTranslateTable(const QString& path) {
    if (table_.load(path)) refresh();
}

void Transl1::NaytaKaantamattomat() {
    const int count = kx::tools::NaytaKaantamattomat(table_);
    panel_->setText(untranslatedPanelText(table_.gridRowCount(), count));
    refresh();
}

bool Transl1::saveTable() {
    if (fileName_->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Merkitse tiedostonimi, johon tallennetaan."));
        return false;
    }
    if (!table_.changed) return true;
    modules_->setCurrentIndex(0);
    filterModule(kAllModules);
    try {
        table_.save(fileName_->text());
    } catch (const kx::platform::Error& e) {
        ui::MsgBox(QStringLiteral("Error %1 %2").arg(e.number()).arg(e.text()));
        return false;
    }
    table_.changed = false;
    ui::MsgBox(QStringLiteral("Käännöstaulukko tallennettu. tiedostonimi: ") + fileName_->text());
    return true;
}

void Transl1::sortTable() {
    LajitteleTaulukko(table_);
    refresh();
}

void Transl1::saveDeleteListFile() {
    try {
        deleteList_->setPlainText(
            saveDeleteList(deleteListPath(), deleteList_->toPlainText().replace(u'\n', QStringLiteral("\r\n"))));
        ui::MsgBox(QStringLiteral("Poistettavien lista tallennettu tiedostoon ") + deleteListPath());
    } catch (const kx::platform::Error& e) {
        ui::MsgBox(QStringLiteral("Error %1 %2").arg(e.number()).arg(e.text()));
    }
}

void Transl1::applyDeleteList() {
    const QString list = deleteList_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    const int deleted = Poista(table_, list);
    refresh();
    ui::MsgBox(deletedRowsMessage(deleted));
}

void Transl1::importClipboard() {
    const QString text = QApplication::clipboard()->text();
    if (ui::MsgBox(QStringLiteral("Tarkista, että ensimmäisellä rivillä on tekstin lähdemodulin tai "
                                  "vastaavan nimi.\n\n") + text,
                   style::OkCancel, QStringLiteral("Siirto leiketaulusta käännöstaulukkoon")) != ui::answer::Ok)
        return;
    const QString module = importClipboardText(table_, text);
    if (module.isNull()) return;
    refresh();
    ui::MsgBox(kx::core::TranslTextDev(QStringLiteral("Käännettävät tekstit siirretty!")), style::Information);
    modules_->addItem(module);
}

void Transl1::clearTable() {
    if (ui::MsgBox(QStringLiteral("Poistatko kaikki tiedot taulukosta?"), style::OkCancel,
                   QStringLiteral("Taulukon tyhejennys")) != ui::answer::Ok)
        return;
    table_.setGridRowCount(0);
    table_.setGridRowCount(kEmptyRows);
    refresh();
}

void Transl1::chooseProject(int row) {
    if (row < 0 || row >= projects_->count()) return;
    {
        const QSignalBlocker quiet(projects_);
        projects_->setCurrentRow(row);
    }
    if (table_.changed) {
        const int answer = ui::MsgBox(
            kx::core::TranslTextDev(QStringLiteral("Tallennetaanko muutokset tiedostoon '")) +
                fileName_->text() + QStringLiteral("'?"),
            style::YesNoCancel | style::Exclamation);
        if (answer == ui::answer::Cancel) return;
        if (answer == ui::answer::Yes) saveTable();
    }
    sources_->clear();
    sources_->addItems(projectSources(QDir(sourceFolder_).filePath(projects_->item(row)->text())));
}

void Transl1::scanSelectedFile() {
    const auto* item = sources_->currentItem();
    if (!item) return;
    SiirraTekstit(QDir(projectFolder()).filePath(item->text()), table_, item->text(),
                  deleteList_->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    const QStringList entries = GetModules({kAllModules}, table_);
    modules_->clear();
    modules_->addItems(entries);
    refresh();
}

void Transl1::harvestEnglish(bool messagesOnly) {
    QStringList files;
    for (int i = 0; i < sources_->count(); ++i) files << sources_->item(i)->text();
    harvestEnglishBranches(projectFolder(), files, table_, messagesOnly);
    refresh();
}

void Transl1::listStringFunctions() {
    // The listing is a working list of its own; the table stays as it is.
    QStringList files;
    for (int i = 0; i < sources_->count(); ++i) files << sources_->item(i)->text();
    listing_->clear();
    for (const auto& hit : listStringFunctionCalls(projectFolder(), files))
        listing_->addTopLevelItem(new QTreeWidgetItem({hit.line, hit.pattern, hit.file}));
}

void Transl1::filterModule(const QString& module) {
    if (module == kAllModules) {
        for (int r = 1; r <= table_.gridRowCount(); ++r) grid_->setRowHidden(r - 1, false);
        return;
    }
    // Rows without a module keep the state they have.
    for (int r = 1; r <= table_.dataRowCount(); ++r) {
        const QString own = table_.text(TranslatorTable::kModul, r);
        if (!own.isEmpty()) grid_->setRowHidden(r - 1, own.compare(module, Qt::CaseInsensitive) != 0);
    }
}

void Transl1::closeEvent(QCloseEvent* event) {
    if (table_.changed) {
        const int answer = ui::MsgBox(
            kx::core::TranslTextDev(QStringLiteral("Tallennetaanko muutokset tiedostoon '")) +
                fileName_->text() + QStringLiteral("' ?"),
            style::YesNoCancel | style::Exclamation);
        // A save that fails keeps the window open, with its table.
        if (answer == ui::answer::Cancel || (answer == ui::answer::Yes && !saveTable())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void Transl1::harvestFormDefinitions() {
    harvestFormTitles(table_, englishFormDefinitions());
    refresh();
}

void Transl1::harvestMenu() {
    const QString path = harvestedMenuFile();
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    QString text;
    try {
        text = kx::core::readTextFile(path);
    } catch (const kx::platform::Error&) {
        return;  // an unreadable menu text gathers nothing
    }
    harvestMenuTexts(table_, text);
    refresh();
}

void Transl1::listReports() {
    reports_->clear();
    reports_->addItems(reportEntries(reportsFolder_));
}

void Transl1::harvestReport(int row) {
    if (row < 0 || row >= reports_->count()) return;
    const QString entry = reports_->item(row)->text();
    harvestReportTexts(table_, reportsFolder_, entry);
    refresh();
    modules_->addItem(entry);
    // The harvested rows are unsaved work, as a clipboard import is.
    table_.changed = true;
}

void Transl1::setProjectsFolder(const QString& folder) {
    if (folder == sourceFolder_) return;
    sourceFolder_ = folder;
    if (projectsFolder_->text() != folder) projectsFolder_->setText(folder);
    saveProjectsFolderSetting(folder);
    const QSignalBlocker quiet(projects_);
    projects_->clear();
    projects_->addItems(projectFiles(sourceFolder_));
    sources_->clear();
}

void Transl1::findInGrid(bool ask) {
    if (ask || gridSearch_.isEmpty())
        gridSearch_ = ui::InputBox(QStringLiteral("Etsittävä teksti"), QStringLiteral("Etsi"), gridSearch_)
                          .value_or(QString());
    if (gridSearch_.isEmpty()) return;
    int probed = 0;
    const int found =
        kx::core::TranslFind(gridSearch_, table_, TranslatorTable::kFi, table_.dataRowCount(), probed);
    const int row = found > 0 ? found : probed;
    if (row >= 1 && row <= table_.gridRowCount()) grid_->setCurrentCell(row - 1, TranslatorTable::kFi - 1);
}

void Transl1::addToDeleteList(int row, int column) {
    if (row < 0 || column != TranslatorTable::kFi - 1 || grid_->currentColumn() != column) return;
    const QString text = table_.text(TranslatorTable::kFi, row + 1);
    if (text.isEmpty()) return;
    const QString list = deleteList_->toPlainText();
    if (list.split(u'\n').contains(text)) {
        ui::MsgBox(QStringLiteral("Tieto ") + text + QStringLiteral(" on jo kentässä Text3"), style::OkOnly,
                   QStringLiteral("Info"));
        return;
    }
    deleteList_->setPlainText(list.isEmpty() ? text : list + u'\n' + text);
}

void Transl1::deleteSelectedRows() {
    QList<int> selected;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) selected << index.row() + 1;
    if (selected.isEmpty()) return;
    if (ui::MsgBox(QStringLiteral("Poistetaanko valitut rivit.\n\n"), style::OkCancel) != ui::answer::Ok)
        return;
    std::sort(selected.begin(), selected.end());
    for (auto r = selected.rbegin(); r != selected.rend(); ++r) {
        if (*r < 2 || *r > table_.gridRowCount() || table_.gridRow(*r).hidden ||
            grid_->isRowHidden(*r - 1))
            continue;
        table_.deleteRow(*r);
        table_.changed = true;
    }
    grid_->clearSelection();
    refresh();
}

void Transl1::setEnlarged(bool enlarged) {
    enlarged_ = enlarged;
    enlarge_->setChecked(enlarged);
    reduce_->setChecked(!enlarged);
    // Enlarged, the grid covers the window; the lists, boxes and buttons
    // wait under it.
    for (QWidget* w : {sidePanel_, buttonPanel_, static_cast<QWidget*>(listing_),
                       static_cast<QWidget*>(panel_)})
        w->setVisible(!enlarged);
    for (QWidget* w : {static_cast<QWidget*>(projectsFolder_), static_cast<QWidget*>(projects_),
                       static_cast<QWidget*>(sources_)})
        w->setEnabled(!enlarged);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->setRowStretch(1, enlarged ? 0 : 1);
}

bool Transl1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3) {
            findInGrid(key->modifiers() == Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            deleteSelectedRows();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

Transl1* openTranslatorWindow() {
    static QPointer<Transl1> window;
    if (!window) {
        window = new Transl1(projectsFolderSetting());
        const QString exe = QCoreApplication::applicationFilePath();
        window->fileNameBox()->setText(exe + QStringLiteral(".TRN"));
        window->LoadTranslateTable(exe + QStringLiteral(".TRN"));
        window->NaytaKaantamattomat();
    }
    window->QWidget::show();
    window->raise();
    return window;
}

}  // namespace kx::tools
