/*
 * Runs the backup window: the working folder's databases on the left, the target folder's copies
 * on the right, and the command buttons between them. The constructor builds the controls, and
 * Form_Load must follow it to set the prefix, folders and year before the lists are filled.
 * working_ and target_ hold the rows in the order the grids show them, so a grid row number leads
 * back to its file. Changing txtBackupPath relists the target and sets the buttons; a command that
 * ends with Done relists one side. Closing goes through done, which saves the position and
 * folders.
 */
#include "admin/backup/frmBackup.h"

#include "admin/backup/backup_help.h"
#include "core/context.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/translation.h"
#include "platform/grid/spread_grid.h"
#include "runtime/file_choice.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "runtime/window_translation.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::backup {

namespace {

using platform::grid::SpreadGrid;

QString chooseWithDialog(const QString& start) {
    return runtime::ValitseKansioTaiTiedosto(start, runtime::FolderChoice, QString());
}

frmBackup::FolderChooser& chooser() {
    static frmBackup::FolderChooser c = chooseWithDialog;
    return c;
}

// The editor's shared variables are set before the viewer is constructed, so they are in place
// whenever it reads them.
void showInViewer(const QString& text) {
    runtime::EditoriTiedosto.clear();
    runtime::EditoriOtsikko.clear();
    runtime::EditoriTila = 2;
    runtime::frmEditor viewer;
    viewer.txtEdit2->setPlainText(text);
    viewer.txtEdit2->setVisible(true);
    viewer.txtEdit2->setReadOnly(true);
    viewer.resetChanged(viewer.txtEdit2);
    viewer.txtEdit->setVisible(false);
    viewer.exec();
}

frmBackup::HelpViewer& helpViewer() {
    static frmBackup::HelpViewer v = showInViewer;
    return v;
}

QLineEdit* lockedBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setStyleSheet(u"background-color: #e0e0e0;"_s);
    return box;
}

bool english() { return core::KieliKoodi == u"UK"_s; }

}  // namespace

void frmBackup::setFolderChooser(FolderChooser c) {
    // An empty chooser puts the dialog back, so cmdGetFolder_Click never calls an empty function,
    // which would throw std::bad_function_call.
    chooser() = c ? std::move(c) : FolderChooser(chooseWithDialog);
}

void frmBackup::setHelpViewer(HelpViewer viewer) {
    helpViewer() = viewer ? std::move(viewer) : HelpViewer(showInViewer);
}

frmBackup::frmBackup(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmBackup"_s);
    setWindowTitle(u"Tietojen varmistuskopiointi"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
}

frmBackup::~frmBackup() = default;

void frmBackup::buildControls() {
    auto* grid = new QGridLayout(this);

    frameVuosi = new QGroupBox(u"Vuosiluku, mistä alkaen tietokannat näytetään"_s, this);
    frameVuosi->setVisible(false);
    Combo1 = new QComboBox(frameVuosi);
    Combo1->setEditable(true);
    (new QHBoxLayout(frameVuosi))->addWidget(Combo1);

    Frame1 = new QGroupBox(u"Ohjelman kansio ja kopioitavat tietokannat/tiedostot"_s, this);
    txtApplicationPath = lockedBox(Frame1);
    vaSpread1 = new SpreadGrid(Frame1);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    auto* left = new QVBoxLayout(Frame1);
    left->addWidget(txtApplicationPath);
    left->addWidget(vaSpread1);

    Frame3 = new QGroupBox(u"Kansio mihin kopioidaan"_s, this);
    Option1[0] = new QRadioButton(u"&Ohjelman varmistuskansioon"_s, Frame3);
    Option1[1] = new QRadioButton(u"&Muulle levyasemalle/kansioon"_s, Frame3);
    Option1[0]->setChecked(true);
    txtAppBfolder = lockedBox(Frame3);
    txtSelectedBFolder = lockedBox(Frame3);
    cmdGetFolder = new QToolButton(Frame3);
    cmdGetFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdGetFolder->setToolTip(u"Kopiointi &muulle levyasemalle / kansioon - Hae kansio"_s);
    auto* choice = new QGridLayout(Frame3);
    choice->addWidget(Option1[0], 0, 0);
    choice->addWidget(txtAppBfolder, 0, 1, 1, 2);
    choice->addWidget(Option1[1], 1, 0);
    choice->addWidget(txtSelectedBFolder, 1, 1);
    choice->addWidget(cmdGetFolder, 1, 2);

    Frame4 = new QGroupBox(u"Kohdekansio ja viimeksi kopioidut tietokannat/tiedostot"_s, this);
    txtBackupPath = lockedBox(Frame4);
    vaSpread2 = new SpreadGrid(Frame4);
    vaSpread2->setObjectName(u"vaSpread2"_s);
    auto* right = new QVBoxLayout(Frame4);
    right->addWidget(txtBackupPath);
    right->addWidget(vaSpread2);

    cmdKopioiKaikki = new QPushButton(u"&Kopioi kaikki >>"_s, this);
    cmdKopioiYksi = new QPushButton(u"&Kopioi >"_s, this);
    cmdPalauta = new QPushButton(u"< &Palauta"_s, this);
    cmdPoista = new QPushButton(u"P&oista kopio"_s, this);
    cmdPoistaKaikki = new QPushButton(u"&Poi&sta kopiot"_s, this);
    cmdPoistaKaikki->setVisible(false);
    cmdHelp = new QPushButton(u"&Ohje"_s, this);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdKopioiKaikki, cmdKopioiYksi, cmdPalauta, cmdPoista, cmdPoistaKaikki})
        buttons->addWidget(b);
    buttons->addSpacing(24);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();

    txtHelp = new QPlainTextEdit(this);
    txtHelp->setVisible(false);
    txtHelp->setReadOnly(true);
    lblFileName = new QLabel(u"Tiedostonimi"_s, this);
    lblFileName->setVisible(false);
    lblLaitteenTyyppi = new QLabel(u"Laitteen tyyppi"_s, this);
    lblLaitteenTyyppi->setVisible(false);

    grid->addWidget(frameVuosi, 0, 0);
    grid->addWidget(Frame1, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    grid->addWidget(Frame3, 0, 2);
    grid->addWidget(Frame4, 1, 2);

    setUpGrid(vaSpread1, {25.25, 16.5, 15, 9.87});
    setUpGrid(vaSpread2, {25.25, 16.5, 14.87, 10.37});

    // clicked comes from the user and not from setChecked, so Option1_Click can check its button
    // without being called again.
    connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    connect(cmdGetFolder, &QToolButton::clicked, this, &frmBackup::cmdGetFolder_Click);
    // textChanged also fires when the program sets the text, which is how a new target folder gets
    // listed although the box is read-only. Before loaded_ is set there is no prefix to list by,
    // so changes are ignored.
    connect(txtBackupPath, &QLineEdit::textChanged, this, [this] {
        if (loaded_) Tietokannat_taulukkoon2();
    });
    // activated reports a choice by the user alone, so Form_Load calls Combo1_Click itself after
    // setting the index.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(cmdKopioiKaikki, &QPushButton::clicked, this, &frmBackup::cmdKopioiKaikki_Click);
    connect(cmdKopioiYksi, &QPushButton::clicked, this, &frmBackup::cmdKopioiYksi_Click);
    connect(cmdPalauta, &QPushButton::clicked, this, &frmBackup::cmdPalauta_Click);
    connect(cmdPoista, &QPushButton::clicked, this, &frmBackup::cmdPoista_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmBackup::cmdHelp_Click);
    for (SpreadGrid* g : {vaSpread1, vaSpread2}) {
        g->events().click = [this, g](const platform::grid::ClickEvent& e) {
            if (e.row == 0 && e.col >= 1) LajitteleTaulukko(g, e.col);
        };
    }
}

void frmBackup::setUpGrid(SpreadGrid* grid, const std::array<double, 4>& widths) {
    grid->setColumnCount(4);
    grid->setRowCount(0);
    grid->setRowHeadingsVisible(false);
    const QString headers[4] = {u"Yhtiö"_s, u"Tiedosto"_s, u"Muokattu"_s, u"Koko"_s};
    // Grid columns count from 1 and the arrays from 0: column 3 takes headers[2] and widths[2],
    // which is 15 in vaSpread1 and 14.87 in vaSpread2.
    for (int c = 1; c <= 4; ++c) {
        grid->setText(c, 0, headers[c - 1]);
        grid->setColumnWidthChars(c, widths[size_t(c - 1)]);
    }
    grid->setProtect(true);
    grid->setBlockLocked({1, -1, 4, -1}, true);
    grid->setRowSelection(SpreadGrid::RowSelection::Single);
    grid->setMinimumSize(560, 300);
}

QString frmBackup::tag() const { return tag_; }
void frmBackup::setTag(const QString& tag) { tag_ = tag; }

void frmBackup::translateToEnglish() {
    setWindowTitle(u"Backup"_s);
    txtHelp->setPlainText(core::BackupHelpText(core::KayttoKieli));
    Option1[0]->setText(u"Copy to program's own backup folder"_s);
    Option1[1]->setText(u"Copy to a selected folder"_s);
    frameVuosi->setTitle(u"Year, from which on the databases are shown "_s);
    Frame1->setTitle(u"Program folder and database files"_s);
    Frame4->setTitle(u"Target folder and backup files"_s);
    Frame3->setTitle(u"Folder to copy to"_s);
    cmdGetFolder->setToolTip(u"Copy to a selected folder - Choose folder"_s);
    cmdHelp->setText(u"&Help"_s);
    cmdKopioiKaikki->setText(u"Copy all"_s);
    cmdKopioiYksi->setText(u"Copy one"_s);
    cmdPalauta->setText(u"Restore"_s);
    cmdPoista->setText(u"Delete one"_s);
    cmdPoistaKaikki->setText(u"Delete all"_s);
    const QString headers[4] = {u"Company"_s, u"File name"_s, u"Date"_s, u" "_s};
    for (SpreadGrid* g : {vaSpread1, vaSpread2})
        for (int c = 1; c <= 4; ++c) g->setText(c, 0, headers[c - 1]);
    runtime::TranslForm(this);
    // The arrows are added after TranslForm, so it meets the plain words; a "Copy one" that it
    // leaves as it is ends up as "Copy one -->".
    cmdKopioiKaikki->setText(cmdKopioiKaikki->text() + u" -->>"_s);
    cmdKopioiYksi->setText(cmdKopioiYksi->text() + u" -->"_s);
    cmdPalauta->setText(u"<-- "_s + cmdPalauta->text());
}

// The order matters: lblFileName gets the settings file's name before the saved folder is read
// through it, the prefix is set before the first listing, and the year box is filled before
// Combo1_Click reads it. The window starts on the own backup folder even when another folder was
// saved; that one waits in txtSelectedBFolder until the second option is chosen.
void frmBackup::Form_Load() {
    if (english())
        translateToEnglish();
    else
        txtHelp->setPlainText(FinnishBackupHelp());
    core::LueIkkunanSijainti(u"[Backup]"_s, this);
    lblFileName->setText(QString::fromLatin1(kBackupSettingsFile));
    txtSelectedBFolder->setText(
        core::LueTiedostoAsetus(core::TyoPolku(lblFileName->text()), u"SelectedBackupPath"_s));
    etuliite_ = backup::tiedostoEtuliite(core::OhjelmaKoodi);

    loaded_ = true;
    txtApplicationPath->setText(core::TyoKansio);
    {
        // The year box: "Näytä kaikki" and the last five years, the previous
        // one selected, which fills both lists.
        const QSignalBlocker block(txtBackupPath);
        // loaded_ is already true, so without the blocker this change would list the target at
        // once; the year box is still empty then, yearFilter would give 0, and every matching file
        // would be opened for its company name before Combo1_Click lists them again.
        txtBackupPath->setText(ownBackupFolder(core::TyoKansio));
    }
    Combo1->clear();
    Combo1->addItem(english() ? core::TranslText(u"Show all"_s) : u"Näytä kaikki"_s);
    const int year = QDate::currentDate().year();
    for (int y = year - 4; y <= year; ++y) Combo1->addItem(QString::number(y));
    // In 2024 the entries are the show-all text and 2020 to 2024, six in all, so index 4 selects
    // 2023 and the lists start with files modified in 2023 or later.
    Combo1->setCurrentIndex(Combo1->count() - 2);
    Combo1_Click();
    frameVuosi->setVisible(true);
    // The own backup folder is made after the listing, so a first opening
    // shows an empty target list.
    core::LuoKansio(ownBackupFolder(core::TyoKansio));
}

BackupFolders frmBackup::folders() const {
    return {txtApplicationPath->text(), txtBackupPath->text(), english()};
}

// Grid row r shows rows[r - 1], and activeRowOf relies on this, so a change to working_ or target_
// has to be followed by a fill. An empty list brings the row count to 0.
void frmBackup::fillGrid(SpreadGrid* grid, const std::vector<DatabaseFile>& rows) {
    grid->setRowCount(int(rows.size()));
    for (int r = 1; r <= int(rows.size()); ++r) {
        const DatabaseFile& f = rows[size_t(r - 1)];
        grid->setText(1, r, f.company);
        grid->setText(2, r, f.fileName);
        grid->setText(3, r, modifiedText(f.modified));
        grid->setText(4, r, sizeText(f.size));
    }
}

// The buttons are not updated here, because backupButtonStates looks at the target folder and its
// rows, not at this list.
void frmBackup::Tietokannat_taulukkoon() {
    working_ = listDatabaseFiles(txtApplicationPath->text(), etuliite_,
                                 yearFilter(Combo1->currentText()), core::OhjelmaKoodi);
    fillGrid(vaSpread1, working_);
}

void frmBackup::Tietokannat_taulukkoon2() {
    const QString folder = txtBackupPath->text();
    // The working folder itself is never listed as a backup folder.
    if (folder.toUpper() == core::TyoKansio.toUpper())
        target_.clear();
    else
        target_ = listDatabaseFiles(folder, etuliite_, yearFilter(Combo1->currentText()),
                                    core::OhjelmaKoodi);
    fillGrid(vaSpread2, target_);
    applyButtonStates();
}

void frmBackup::applyButtonStates() {
    const ButtonStates s =
        backupButtonStates(txtBackupPath->text(), core::TyoKansio, int(target_.size()));
    cmdPoista->setEnabled(s.poista);
    cmdPalauta->setEnabled(s.palauta);
    cmdPoistaKaikki->setEnabled(s.poistaKaikki);
    cmdKopioiYksi->setEnabled(s.kopioiYksi);
    cmdKopioiKaikki->setEnabled(s.kopioiKaikki);
}

void frmBackup::LajitteleTaulukko(SpreadGrid* grid, int column) {
    std::vector<DatabaseFile>& rows = grid == vaSpread1 ? working_ : target_;
    // Sorting the vector and refilling the grid, rather than sorting the grid alone, keeps the row
    // numbers matched to the files. The order lasts until the next listing, which sorts by company
    // again.
    sortDatabaseFiles(rows, column);
    fillGrid(grid, rows);
}

void frmBackup::Option1_Click(int index) {
    Option1[size_t(index)]->setChecked(true);
    if (index == 0) {
        txtBackupPath->setText(ownBackupFolder(core::TyoKansio));
        txtAppBfolder->setText(ownBackupFolder(core::TyoKansio));
    } else {
        txtBackupPath->setText(txtSelectedBFolder->text());
    }
}

void frmBackup::cmdGetFolder_Click() {
    // The second option is selected before the dialog opens, so cancelling leaves the window on
    // the folder chosen earlier, not on the own backup folder.
    Option1_Click(1);
    const QString start = txtSelectedBFolder->text();
    const QString chosen = chooser()(start);
    // The chooser returns its start path on cancel; choosing the same folder again ends here too,
    // with nothing to change.
    if (chosen == start) return;
    const QString folder = core::KansioPolusta(chosen);
    txtSelectedBFolder->setText(folder);
    txtBackupPath->setText(folder);
}

void frmBackup::Combo1_Click() {
    Tietokannat_taulukkoon();
    Tietokannat_taulukkoon2();
}

const DatabaseFile* frmBackup::activeRowOf(SpreadGrid* grid,
                                           const std::vector<DatabaseFile>& rows) const {
    const int row = grid->activeRow();
    // An empty list or an active heading row gives nullptr, and row 3 gives rows[2]. The pointer
    // goes into the list itself, so it must not be kept once that list is filled or sorted again.
    if (row < 1 || row > int(rows.size())) return nullptr;
    return &rows[size_t(row - 1)];
}

void frmBackup::cmdKopioiKaikki_Click() {
    // copyAll works on a copy of the rows, so nothing that refills or sorts working_ while it
    // reports progress can disturb its loop.
    const std::vector<DatabaseFile> rows = working_;
    const int active = vaSpread1->activeRow();
    const CommandEnd end = copyAll(folders(), rows, active, [this](int row) {
        // A row below 1 is no file row; when copyAll puts such a value back at the end, the grid
        // is left as it is.
        if (row >= 1) vaSpread1->setActiveCell(1, row);
    });
    if (end == CommandEnd::Done) Tietokannat_taulukkoon2();
}

void frmBackup::cmdKopioiYksi_Click() {
    if (copyOne(folders(), activeRowOf(vaSpread1, working_)) == CommandEnd::Done)
        Tietokannat_taulukkoon2();
}

void frmBackup::cmdPalauta_Click() {
    const DatabaseFile* row = activeRowOf(vaSpread2, target_);
    // The row is copied, so restoreCopy does not depend on target_ staying unchanged while its
    // questions are open; with no active row it gets nullptr and not the empty row.
    const DatabaseFile copy = row ? *row : DatabaseFile{};
    if (restoreCopy(folders(), row ? &copy : nullptr) == CommandEnd::Done) Tietokannat_taulukkoon();
}

void frmBackup::cmdPoista_Click() {
    const DatabaseFile* row = activeRowOf(vaSpread2, target_);
    const DatabaseFile copy = row ? *row : DatabaseFile{};
    // The relisting sets the buttons too: when the only listed copy is deleted, target_ becomes
    // empty and the restore and delete buttons are disabled.
    if (deleteCopy(folders(), row ? &copy : nullptr) == CommandEnd::Done) Tietokannat_taulukkoon2();
}

void frmBackup::cmdHelp_Click() { helpViewer()(txtHelp->toPlainText()); }

void frmBackup::saveSettings() {
    // Closing is never refused: a step that fails is left out.
    try {
        core::TallennaIkkunanSijainti(u"[Backup]"_s, this);
    } catch (const std::exception&) {
    }
    // A separate try block, so a failure to save the position does not keep the folders from being
    // saved.
    try {
        // "BackupPath" first: it stands inside "SelectedBackupPath".
        const QString file = core::TyoPolku(lblFileName->text());
        core::TallennaTiedostoAsetus(file, u"BackupPath"_s, txtBackupPath->text());
        core::TallennaTiedostoAsetus(file, u"SelectedBackupPath"_s, txtSelectedBFolder->text());
    } catch (const std::exception&) {
    }
}

void frmBackup::done(int result) {
    // Saved first, while the window is still shown: QDialog::done hides it and ends exec, after
    // which modalWindowOpener deletes it.
    saveSettings();
    QDialog::done(result);
}

}  // namespace kx::admin::backup
