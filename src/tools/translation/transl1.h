#pragma once

#include "tools/translation/translator_table.h"

#include <QWidget>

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

  protected:
    void closeEvent(QCloseEvent* event) override;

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
    bool filling_ = false;
};

// The window start-up opens on "[Translate]": the table of the executable's
// name + ".TRN" loaded, untranslated rows marked.
Transl1* openTranslatorWindow();

}  // namespace kx::tools
