#pragma once

#include "tools/translation/translator_table.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;

namespace kx::tools {

// The developers' translator window: the Finnish-to-English working table
// with its module filter, delete list and the harvests of our own sources.
// While it exists its table answers TranslTextDev.
class Transl1 : public QWidget {
    Q_OBJECT
  public:
    // sourceFolder: the folder whose CMakeLists.txt files are the projects.
    explicit Transl1(const QString& sourceFolder, QWidget* parent = nullptr);
    ~Transl1() override;

    TranslatorTable& table() { return table_; }
    QTableWidget* grid() const { return grid_; }
    QLineEdit* fileNameBox() const { return fileName_; }
    QPlainTextEdit* deleteListBox() const { return deleteList_; }
    QTreeWidget* listingView() const { return listing_; }
    QString panelText() const;

    void LoadTranslateTable(const QString& path);
    void NaytaKaantamattomat();
    // Gives false when the table was not saved (no file name or a write failure).
    bool saveTable();
    void sortTable();
    void saveDeleteListFile();
    void applyDeleteList();
    void importClipboard();
    void clearTable();
    void chooseProject(int row);
    void scanSelectedFile();
    void harvestEnglish(bool messagesOnly);
    void listStringFunctions();
    void filterModule(const QString& module);

    // The harvests of the data files.
    void harvestFormDefinitions();
    void harvestMenu();
    void listReports();
    void harvestReport(int row);  // a List2 entry, from 0
    QListWidget* reportList() const { return reports_; }
    QComboBox* moduleFilter() const { return modules_; }
    void setReportsFolder(const QString& folder) { reportsFolder_ = folder; }

    // The projects folder (Text1): the project list refilled from it and the
    // folder kept as the user's setting.
    void setProjectsFolder(const QString& folder);
    QLineEdit* projectsFolderBox() const { return projectsFolder_; }
    QListWidget* projectList() const { return projects_; }

    // F3 in the grid: the text searched in column FI, asked first with
    // Shift or when there is none yet; a miss stops next to where it would be.
    void findInGrid(bool ask);
    QString gridSearchText() const { return gridSearch_; }
    // A double-click on a FI cell puts its text on the delete list.
    void addToDeleteList(int row, int column);  // from 0, as the grid gives them
    // The Delete key: the selected visible rows, never the first.
    void deleteSelectedRows();
    // "&Suurenna taulukko" / "&Pienennä taulukko".
    void setEnlarged(bool enlarged);
    bool isEnlarged() const { return enlarged_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh(int fromRow = 1);  // the table into the grid
    void gridEdited(int row, int column);
    QString deleteListPath() const;
    QString projectFolder() const;

    TranslatorTable table_;
    QString sourceFolder_;
    QTableWidget* grid_;
    QLineEdit* fileName_;
    QPlainTextEdit* deleteList_;
    QComboBox* modules_;
    QLabel* panel_;
    QListWidget* projects_;
    QListWidget* sources_;
    QTreeWidget* listing_;
    QListWidget* reports_;
    QLineEdit* projectsFolder_;
    QWidget* sidePanel_;
    QWidget* buttonPanel_;
    QAction* enlarge_;
    QAction* reduce_;
    QString reportsFolder_;
    QString gridSearch_;
    bool enlarged_ = false;
    bool filling_ = false;
};

// The window start-up opens on "[Translate]": the table of the executable's
// name + ".TRN" loaded, untranslated rows marked.
Transl1* openTranslatorWindow();

}  // namespace kx::tools
