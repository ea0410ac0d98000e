#pragma once

#include "runtime/file_browser_rules.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx::runtime {

// The own-computer file browser "Oma tietokone - kansiot ja tiedostot" of
// remote-service mode: the server's own file dialogs would show the server's
// disks, so this window shows only the drives of the user's computer that the
// remote-desktop connection shares (the folders below the client-drive root),
// a folder tree, and the chosen folder's files with size, type and date.
//
// One window serves the whole run: it is made on first use and only hidden
// when the user leaves it, so the tree with its expanded folders and the sort
// directions last until the program ends.
//
// Controls (by objectName): txtFoldername (read-only), cmdRefresh,
// txtFilename, cboFiletype, cmdOpen "&Ok", cmdCancel "&Peruuta", TreeView1,
// ListView1 (columns "Nimi", "Koko", "Tyyppi", "Muokkauspäivä" and the hidden
// "Date"), the status text SSPanel2Caption on the panel SSPanel2,
// lblLoadingTime and the hidden selectedTreeNodeKey (the folder of the answer).
class fileListview : public QDialog {
    Q_OBJECT
  public:
    // The one window of the run, made when first asked for.
    static fileListview& instance();
    // Ends the window (at program end, and between tests).
    static void unloadInstance();

    // Shows the browser and answers the chosen folder followed by the file
    // name box's text (only the folder, ending with "/", when the box is
    // empty); after "&Peruuta" or the close box initFolder followed by
    // initFile as they were passed. startFolder is the initial folder's drive
    // root (the tree always shows every shared drive); sSimpleName is shown in
    // the folder box at opening. iModal 1 shows the window modally; with any
    // other value it is shown without waiting and the default answer comes
    // back at once. The dialog type makes no difference to the window.
    QString SelectFolderAndFile(const QString& startFolder, const QString& initFolder,
                                const QString& initFile, int DlgType, const QString& sSimpleName,
                                int iModal);

    // Opens the tree down to a folder (a key ending with "/"), reading the
    // folders on the way, and lists the folder's files.
    void FindFolder(const QString& sFldrName);
    // Moves the border between tree and list to x (pixels from the window's
    // left edge), keeping both at least their margin wide.
    void ResizeFormElements(int x);

    // The tree node of a folder key (compared ignoring case), or nullptr.
    QTreeWidgetItem* nodeOf(const QString& key) const;
    // The border's position and its smallest distance from the edges.
    int borderPosition() const;
    static int borderMargin();

  protected:
    void reject() override;

  private:
    explicit fileListview(QWidget* parent = nullptr);

    void SetupListView();
    void LoadFolderTree(const QString& startFolder);
    QTreeWidgetItem* TreeViewFindNode(const QString& sFindItem, int& lStartIndex) const;
    void LoadSubFolders(const QString& fPath, int lSubAlreadyLoaded, bool bLoadFolders,
                        bool bLoadFiles);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             bool drive);
    void removeChildren(QTreeWidgetItem* node);
    void selectNode(QTreeWidgetItem* node);

    void nodeClicked(QTreeWidgetItem* node);
    void readNode(QTreeWidgetItem* node);
    void refreshClicked();
    void fileClicked(QTreeWidgetItem* item);
    void columnHeaderClicked(int section);
    void applyFileTypeChoice();
    void okClicked();

    QFrame* SSPanel1 = nullptr;
    QLineEdit* txtFoldername = nullptr;
    QToolButton* cmdRefresh = nullptr;
    QLineEdit* txtFilename = nullptr;
    QComboBox* cboFiletype = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdCancel = nullptr;
    QSplitter* SSPanel3 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QFrame* SSPanel2 = nullptr;
    QLabel* statusText = nullptr;
    QLabel* lblLoadingTime = nullptr;
    QLabel* selectedTreeNodeKey = nullptr;

    // The tree's nodes in the order they were added, as the search by
    // position walks them, and by their exact keys.
    std::vector<QTreeWidgetItem*> nodes_;
    QHash<QString, QTreeWidgetItem*> nodeByKey_;
    SortMemory sortMemory_{};
    // A folder reading lets the window serve clicks now and then; another
    // reading must not start meanwhile and mix its entries into the list.
    bool busy_ = false;
    bool adjustingBorder_ = false;
};

}  // namespace kx::runtime
