#pragma once

// "Tietojen varmistuskopiointi": the company databases of the working folder
// beside the copies in the own backup folder or a chosen one, with the
// commands that copy, restore and delete them.

#include "admin/backup/backup_commands.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::admin::backup {

class frmBackup : public QDialog {
    Q_OBJECT
  public:
    explicit frmBackup(QWidget* parent = nullptr);
    ~frmBackup() override;

    // The folder the user chooses, from the chooser's start path; the start
    // path itself when cancelled. Tests put their own in place of the dialog.
    using FolderChooser = std::function<QString(const QString& startPath)>;
    static void setFolderChooser(FolderChooser chooser);
    // Shows the help text; the program's own is the shared text viewer.
    using HelpViewer = std::function<void(const QString& text)>;
    static void setHelpViewer(HelpViewer viewer);

    void Form_Load();
    QString tag() const;
    void setTag(const QString& tag);

    void Tietokannat_taulukkoon();
    void Tietokannat_taulukkoon2();
    void LajitteleTaulukko(platform::grid::SpreadGrid* grid, int column);

    void Option1_Click(int index);
    void cmdGetFolder_Click();
    void Combo1_Click();
    void cmdKopioiKaikki_Click();
    void cmdKopioiYksi_Click();
    void cmdPalauta_Click();
    void cmdPoista_Click();
    void cmdHelp_Click();

    // The rows of a list as they are shown.
    const std::vector<DatabaseFile>& workingRows() const { return working_; }
    const std::vector<DatabaseFile>& targetRows() const { return target_; }
    QString tiedostoEtuliite() const { return etuliite_; }

    QGroupBox* frameVuosi = nullptr;
    QComboBox* Combo1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtApplicationPath = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QLineEdit* txtAppBfolder = nullptr;
    QLineEdit* txtSelectedBFolder = nullptr;
    QToolButton* cmdGetFolder = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtBackupPath = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    QPushButton* cmdKopioiKaikki = nullptr;
    QPushButton* cmdKopioiYksi = nullptr;
    QPushButton* cmdPalauta = nullptr;
    QPushButton* cmdPoista = nullptr;
    QPushButton* cmdPoistaKaikki = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPlainTextEdit* txtHelp = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblLaitteenTyyppi = nullptr;

  public slots:
    // Every way of closing (Esc, the close box, the opener) saves the folders.
    void done(int result) override;

  private:
    void buildControls();
    void setUpGrid(platform::grid::SpreadGrid* grid, const std::array<double, 4>& widths);
    void fillGrid(platform::grid::SpreadGrid* grid, const std::vector<DatabaseFile>& rows);
    void applyButtonStates();
    void translateToEnglish();
    BackupFolders folders() const;
    const DatabaseFile* activeRowOf(platform::grid::SpreadGrid* grid,
                                    const std::vector<DatabaseFile>& rows) const;
    void saveSettings();

    std::vector<DatabaseFile> working_;
    std::vector<DatabaseFile> target_;
    QString etuliite_;
    QString tag_;
    bool loaded_ = false;
};

}  // namespace kx::admin::backup
