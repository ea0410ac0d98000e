/*
 * Runs a window for picking a folder and a file on the client's drives, with the folder tree on
 * the left and the files on the right. The tree grows as needed: LoadFolderTree adds the drives,
 * then FindFolder and clicks have LoadSubFolders read one level at a time. Every node stands in
 * the tree, in nodes_ by order of adding and in nodeByKey_ by path, and the three must change
 * together. busy_ keeps events handled during a read from starting another one.
 */
#include "runtime/fileListview.h"

#include "core/error_handler.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"
#include "runtime/remote_drives.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kx::runtime {

namespace ui = kx::platform::ui;

namespace {

// The layout was drawn in twips; a pixel is 15 of them on a 96-dpi screen.
constexpr int px(int twips) { return twips / 15; }

// KeyRole holds a path, a folder's with its closing "/" in the tree and a file's in the list.
// KeyRole and DriveRole are stored in column 0, SizeRole in column 1 beside the size text; read
// from another column they give an empty value.
constexpr int KeyRole = Qt::UserRole;
constexpr int SizeRole = Qt::UserRole + 1;
constexpr int DriveRole = Qt::UserRole + 2;

QString keyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, KeyRole).toString() : QString();
}

// Two decimals in the default locale's number format: 1234 ms becomes "1,23" where the decimal
// sign is a comma.
QString secondsText(const QElapsedTimer& timer) {
    return QLocale().toString(static_cast<double>(timer.elapsed()) / 1000.0, 'f', 2);
}

// A list row that sorts its size column by the size itself, also for sizes
// whose text is longer than the padding.
class FileItem : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1)
            return data(1, SizeRole).toLongLong() < other.data(1, SizeRole).toLongLong();
        // Plain text order, which is also time order for the hidden column 4, but not for the
        // short dates of column 3.
        return text(column) < other.text(column);
    }
};

// The style's own icon stands in where the desktop's icon theme lacks the name.
QIcon themed(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name), qApp->style()->standardIcon(fallback));
}

// Takes the image number found by fileTypeOf; numbers without a case here, 2 among them, get the
// plain text icon.
QIcon fileIcon(int image) {
    switch (image) {
        case 1:
            return themed("image-x-generic", QStyle::SP_FileIcon);
        case 3:
            return themed("application-x-executable", QStyle::SP_FileIcon);
        case 4:
            return themed("help-browser", QStyle::SP_MessageBoxQuestion);
        case 5:
            return themed("application-pdf", QStyle::SP_FileIcon);
        case 6:
            return themed("text-x-generic", QStyle::SP_FileIcon);
        case 7:
            return themed("x-office-spreadsheet", QStyle::SP_FileIcon);
        case 8:
            return themed("package-x-generic", QStyle::SP_FileIcon);
        default:
            return themed("text-x-generic", QStyle::SP_FileIcon);
    }
}

// Also connected to the tree's expand and collapse signals, so a folder's picture follows its
// state while a drive keeps one icon. DriveRole must be set before the first call.
void setNodeIcon(QTreeWidgetItem* node) {
    if (node->data(0, DriveRole).toBool()) {
        node->setIcon(0, themed("drive-harddisk", QStyle::SP_DriveHDIcon));
        return;
    }
    node->setIcon(0, qApp->style()->standardIcon(node->isExpanded() ? QStyle::SP_DirOpenIcon
                                                                    : QStyle::SP_DirClosedIcon));
}

// Pushes onto Qt's stack of override cursors and pops in the destructor, so the early return in
// SelectFolderAndFile restores the cursor as well.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Clears the flag on every way out of the scope. It sets false and not the former value, so
// callers test the flag before creating a scope; a nested one would lift the guard too early.
class BusyScope {
  public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag_;
};

// The QPointer turns null when the window is deleted. instance() then builds a new one, and
// unloadInstance() may be called without a window, as deleting null does nothing.
QPointer<fileListview>& theWindow() {
    static QPointer<fileListview> window;
    return window;
}

}  // namespace

fileListview& fileListview::instance() {
    QPointer<fileListview>& window = theWindow();
    if (!window) window = new fileListview();
    return *window;
}

// The loaded tree goes with the window, so the next instance() starts with an empty one and reads
// the drives again.
void fileListview::unloadInstance() { delete theWindow().data(); }

// The integer division drops the fraction: 2000 twips become 133 pixels.
int fileListview::borderMargin() { return px(2000); }

fileListview::fileListview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fileListview"));
    setWindowTitle(QStringLiteral("Oma tietokone - kansiot ja tiedostot"));
    resize(px(13125), px(9735));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    SSPanel1->setFixedHeight(px(975));
    auto* top = new QGridLayout(SSPanel1);
    top->setContentsMargins(6, 4, 6, 4);
    txtFoldername = new QLineEdit(SSPanel1);
    txtFoldername->setObjectName(QStringLiteral("txtFoldername"));
    txtFoldername->setReadOnly(true);
    cmdRefresh = new QToolButton(SSPanel1);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setProperty("controlKind", QStringLiteral("SSCommand"));
    cmdRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdRefresh->setToolTip(QStringLiteral("Päivitä alikansiolista"));
    txtFilename = new QLineEdit(SSPanel1);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    cboFiletype = new QComboBox(SSPanel1);
    cboFiletype->setObjectName(QStringLiteral("cboFiletype"));
    cboFiletype->addItems(fileTypeChoices());
    cmdOpen = new QPushButton(QStringLiteral("&Ok"), SSPanel1);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdCancel = new QPushButton(QStringLiteral("&Peruuta"), SSPanel1);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter in a box must not press a button: in the folder box it opens the
    // typed folder.
    cmdOpen->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* folderLabel = new QLabel(QStringLiteral("Kansio:"), SSPanel1);
    auto* fileLabel = new QLabel(QStringLiteral("Tiedosto:"), SSPanel1);
    auto* typeLabel = new QLabel(QStringLiteral("Tiedoston tyyppi:"), SSPanel1);
    folderLabel->setBuddy(txtFoldername);
    fileLabel->setBuddy(txtFilename);
    typeLabel->setBuddy(cboFiletype);
    top->addWidget(folderLabel, 0, 0);
    top->addWidget(txtFoldername, 0, 1, 1, 3);
    top->addWidget(cmdRefresh, 0, 4);
    top->addWidget(cmdOpen, 0, 5);
    top->addWidget(fileLabel, 1, 0);
    top->addWidget(txtFilename, 1, 1);
    top->addWidget(typeLabel, 1, 2);
    top->addWidget(cboFiletype, 1, 3, 1, 2);
    top->addWidget(cmdCancel, 1, 5);
    top->setColumnStretch(1, 3);
    top->setColumnStretch(3, 1);
    layout->addWidget(SSPanel1);

    SSPanel3 = new QSplitter(Qt::Horizontal, this);
    SSPanel3->setObjectName(QStringLiteral("SSPanel3"));
    SSPanel3->setChildrenCollapsible(false);
    SSPanel3->setHandleWidth(4);
    TreeView1 = new QTreeWidget(SSPanel3);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // readNode already toggles a folder that is clicked again; expanding on a double click would
    // toggle it once more.
    TreeView1->setExpandsOnDoubleClick(false);
    ListView1 = new QTreeWidget(SSPanel3);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSPanel3->addWidget(TreeView1);
    SSPanel3->addWidget(ListView1);
    // Handle 1 lies between the two panes, while handle 0 stands before the first and stays
    // hidden. Both panes must be in the splitter before this line.
    SSPanel3->handle(1)->setObjectName(QStringLiteral("fSeparatorLine"));
    SSPanel3->handle(1)->setCursor(Qt::SizeHorCursor);
    SSPanel3->setSizes({px(4000), px(9000)});
    layout->addWidget(SSPanel3, 1);

    SSPanel2 = new QFrame(this);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setFrameShape(QFrame::StyledPanel);
    SSPanel2->setFixedHeight(px(315) + 6);
    auto* bottom = new QHBoxLayout(SSPanel2);
    bottom->setContentsMargins(6, 0, 6, 0);
    statusText = new QLabel(SSPanel2);
    statusText->setObjectName(QStringLiteral("SSPanel2Caption"));
    lblLoadingTime = new QLabel(SSPanel2);
    lblLoadingTime->setObjectName(QStringLiteral("lblLoadingTime"));
    // A label used as storage and never shown. It holds the start folder, later the folder last
    // read by a click or a refresh; readNode compares with it, and it gives the folder part of the
    // result.
    selectedTreeNodeKey = new QLabel(SSPanel2);
    selectedTreeNodeKey->setObjectName(QStringLiteral("selectedTreeNodeKey"));
    selectedTreeNodeKey->hide();
    bottom->addWidget(statusText, 1);
    bottom->addWidget(lblLoadingTime);
    bottom->addWidget(selectedTreeNodeKey);
    layout->addWidget(SSPanel2);

    SetupListView();

    // Connected only after all widgets exist: filling cboFiletype moves it from no entry to the
    // first, and applyFileTypeChoice would then have run before ListView1 was created.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { nodeClicked(node); });
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &setNodeIcon);
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, &setNodeIcon);
    connect(cmdRefresh, &QToolButton::clicked, this, [this] { refreshClicked(); });
    connect(txtFoldername, &QLineEdit::returnPressed, this,
            [this] { FindFolder(txtFoldername->text()); });
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { fileClicked(item); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { columnHeaderClicked(section); });
    connect(cboFiletype, &QComboBox::currentIndexChanged, this, [this] { applyFileTypeChoice(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(SSPanel3, &QSplitter::splitterMoved, this,
            [this](int pos) { ResizeFormElements(pos); });
}

void fileListview::SetupListView() {
    // The column count tells whether the setup was done: a new tree widget has one column, this
    // one five afterwards. The constructor and LoadFolderTree both call here, so the second call
    // must change nothing.
    if (ListView1->columnCount() > 1) return;
    ListView1->setColumnCount(5);
    ListView1->setHeaderLabels({QStringLiteral("Nimi"), QStringLiteral("Koko"),
                                QStringLiteral("Tyyppi"), QStringLiteral("Muokkauspäivä"),
                                QStringLiteral("Date")});
    ListView1->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->setColumnWidth(0, px(2600));
    ListView1->setColumnWidth(1, px(1200));
    ListView1->setColumnWidth(2, px(2000));
    ListView1->setColumnWidth(3, px(2000));
    // Repeats the time of column 3 as "yyyy-MM-dd hh:mm.ss", a text that sorts by time.
    ListView1->setColumnHidden(4, true);
    // The widget's own sorting stays off, so rows keep the order they are added in until sortItems
    // is called, and header clicks are answered by columnHeaderClicked alone.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(true);
    // The selection shows only while the list has the focus.
    QPalette palette = ListView1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    ListView1->setPalette(palette);
}

QString fileListview::SelectFolderAndFile(const QString& startFolder, const QString& initFolder,
                                          const QString& initFile, int /*DlgType*/,
                                          const QString& sSimpleName, int iModal) {
    // Folder and name are joined as they stand, so the folder must bring its closing slash: "/c/"
    // and "a.pdf" give "/c/a.pdf". This start value is also what the caller gets after a cancel or
    // a failed load.
    QString result = initFolder + initFile;
    {
        WaitCursor wait;
        // The window is reused between calls and the tag decides the result, so the answer of the
        // last call is cleared first.
        setTag(this, QString());
        txtFilename->setText(initFile);
        txtFoldername->setText(sSimpleName);
        selectedTreeNodeKey->setText(initFolder);
        QElapsedTimer timer;
        timer.start();
        const bool loaded = kx::core::runSteps(
            {[&] { LoadFolderTree(startFolder); }, [&] { FindFolder(initFolder); }});
        // When the steps fail, the window is not opened; the cursor is restored on the way out.
        if (!loaded) return result;
        lblLoadingTime->setText(secondsText(timer));
    }
    // Only iModal 1 waits for an answer. Any other value shows the window and returns the start
    // value at once, whatever the user picks later.
    if (iModal != 1) {
        show();
        return result;
    }
    exec();
    // The name is taken as it stands in the box, typed or clicked.
    if (tagOf(this) == u"Ok") result = selectedTreeNodeKey->text() + txtFilename->text();
    return result;
}

void fileListview::LoadFolderTree(const QString& /*startFolder*/) {
    SetupListView();
    // The shared drives are read once per run; a drive shared later shows
    // after a restart.
    if (TreeView1->topLevelItemCount() > 0) return;
    const QString root = clientDriveRoot();
    for (const QString& letter : GetVolInfo(root)) {
        addNode(nullptr, ownDriveRoot(letter),
                QStringLiteral("Oma tietokone (") + letter + QStringLiteral(":)"), true);
    }
}

// The tree owns the node, while nodes_ and nodeByKey_ hold bare pointers to it. Code that deletes
// nodes must take them out of both, as removeChildren does. The icon is set after the roles
// because it depends on them.
QTreeWidgetItem* fileListview::addNode(QTreeWidgetItem* parent, const QString& key,
                                       const QString& text, bool drive) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, KeyRole, key);
    node->setData(0, DriveRole, drive);
    if (parent)
        parent->addChild(node);
    else
        TreeView1->addTopLevelItem(node);
    setNodeIcon(node);
    nodes_.push_back(node);
    nodeByKey_.insert(key, node);
    return node;
}

// Empties a folder node but keeps the node itself. The descendants are collected with a stack
// instead of recursion, so the depth of the tree does not matter.
void fileListview::removeChildren(QTreeWidgetItem* node) {
    std::vector<QTreeWidgetItem*> gone;
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* current = pending.back();
        pending.pop_back();
        for (int i = 0; i < current->childCount(); ++i) {
            gone.push_back(current->child(i));
            pending.push_back(current->child(i));
        }
    }
    // Has to come before the deletion: keyOf reads the key from the living item, and a pointer
    // left in nodes_ would be followed by the next search.
    for (QTreeWidgetItem* child : gone) {
        nodeByKey_.remove(keyOf(child));
        nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), child), nodes_.end());
    }
    // Only the direct children are deleted, since an item deletes its own children with it;
    // deleting the collected list would free the deeper ones twice.
    qDeleteAll(node->takeChildren());
}

QTreeWidgetItem* fileListview::nodeOf(const QString& key) const {
    // The exact path goes first, so of two folders that differ only in letter case the right one
    // is found; the search ignoring case is the fallback.
    if (QTreeWidgetItem* exact = nodeByKey_.value(key)) return exact;
    int start = 1;
    return TreeViewFindNode(key, start);
}

// lStartIndex counts from 1 and is both input and output: on a hit it becomes the position of the
// node found. A start outside the list becomes 1, so with 5 nodes both 0 and 6 search from the
// beginning. The search does not wrap round, and nodes before a valid start are not looked at.
QTreeWidgetItem* fileListview::TreeViewFindNode(const QString& sFindItem, int& lStartIndex) const {
    const int count = static_cast<int>(nodes_.size());
    if (lStartIndex < 1 || lStartIndex > count) lStartIndex = 1;
    for (int i = lStartIndex; i <= count; ++i) {
        if (keyOf(nodes_[i - 1]).compare(sFindItem, Qt::CaseInsensitive) == 0) {
            lStartIndex = i;
            return nodes_[i - 1];
        }
    }
    return nullptr;
}

void fileListview::selectNode(QTreeWidgetItem* node) { TreeView1->setCurrentItem(node); }

void fileListview::FindFolder(const QString& sFldrName) {
    if (busy_) return;
    BusyScope busy(busy_);
    const QStringList keys = folderSearchKeys(sFldrName, clientDriveRoot());
    int start = 0;
    bool found = false;
    for (const QString& key : keys) {
        // With 3 drives the first key is searched from 1, and start then becomes 3. Subfolders
        // loaded for that drive are nodes 4 onwards, where the next search begins. If nothing was
        // added, 4 lies past the end and TreeViewFindNode searches the whole list.
        ++start;
        QTreeWidgetItem* node = TreeViewFindNode(key, start);
        // A level missing from the tree ends the walk: the levels opened so far stay open and the
        // folder box keeps its text.
        if (!node) return;
        // The next level is looked for first among the nodes added after now.
        start = static_cast<int>(nodes_.size());
        node->setExpanded(true);
        selectNode(node);
        const int children = node->childCount();
        // Node keys end with "/", so the folder sought must be given with its closing slash to
        // match. Only this last level has its files listed; the levels above it are read for their
        // subfolders alone, and only when they have no child nodes yet.
        if (keyOf(node).compare(sFldrName, Qt::CaseInsensitive) == 0) {
            LoadSubFolders(keyOf(node), children, children == 0, true);
            node->setExpanded(true);
            found = true;
            break;
        }
        if (children == 0) {
            LoadSubFolders(keyOf(node), 0, true, false);
            node->setExpanded(true);
        }
        // Lets the window repaint between levels. Tree clicks and refreshes handled here return at
        // once because busy_ is set.
        QCoreApplication::processEvents();
    }
    if (!found) return;
    if (QTreeWidgetItem* selected = TreeView1->currentItem()) {
        TreeView1->scrollToItem(selected);
        txtFoldername->setText(keyOf(selected));
    }
}

// Reads one folder, its subfolders into the tree and its files into the list. Subfolders are added
// only when bLoadFolders is set, lSubAlreadyLoaded is 0 and the path has a node; files need
// bLoadFiles alone.
void fileListview::LoadSubFolders(const QString& fPath, int lSubAlreadyLoaded, bool bLoadFolders,
                                  bool bLoadFiles) {
    QElapsedTimer timer;
    timer.start();
    ListView1->clear();
    QString path = fPath;
    if (!path.endsWith(u'/')) path += u'/';
    QTreeWidgetItem* parent = nodeOf(path);
    const QString choice = cboFiletype->currentText();

    int folders = 0;
    int files = 0;
    bool stopped = false;
    for (const FolderEntry& entry : listFolderEntries(path)) {
        if (entry.isFolder) {
            if (!bLoadFolders || lSubAlreadyLoaded != 0 || !parent) continue;
            const QString key = keyOf(parent) + entry.name + u'/';
            if (nodeByKey_.contains(key)) {
                // The folder's nodes exist already: reading on would only
                // repeat them.
                stopped = true;
                break;
            }
            addNode(parent, key, entry.name, false);
            ++folders;
            continue;
        }
        if (!bLoadFiles) continue;
        ++files;
        const FileTypeInfo type = fileTypeOf(entry.name);
        auto* item = new FileItem();
        item->setText(0, entry.name);
        item->setData(0, KeyRole, path + entry.name);
        item->setIcon(0, fileIcon(type.image));
        item->setText(1, KokoTekstina(entry.size));
        // The number itself, for sorting: by text "10" would come before "9".
        item->setData(1, SizeRole, entry.size);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, type.typeText);
        if (entry.modified.isValid()) {
            item->setText(3, QLocale().toString(entry.modified, QLocale::ShortFormat));
            item->setText(4, entry.modified.toString(QStringLiteral("yyyy-MM-dd hh:mm.ss")));
        }
        ListView1->addTopLevelItem(item);
        // Hiding works through the view, so the row must be in the list first. Rows hidden here
        // are still counted in files.
        item->setHidden(!fitsFileTypeChoice(entry.name, choice));
        // The callers hold busy_ during the read; without it a folder click handled here would
        // clear the list under this loop.
        if (isEventBreak(files)) QCoreApplication::processEvents();
    }
    // After a stop the counts cover only part of the folder, so the status line is left as it was.
    if (!stopped) {
        statusText->setText(QStringLiteral("Kansioita ") + QString::number(folders) +
                            QStringLiteral("  Tiedostoja ") + QString::number(files) +
                            QStringLiteral("  Hakuaika ") + secondsText(timer));
    }
    ListView1->setEnabled(true);
    TreeView1->setEnabled(true);
    // Each read ends sorted by name, whatever column was chosen before; sortMemory_ is not
    // touched.
    ListView1->sortItems(0, Qt::AscendingOrder);
}

void fileListview::nodeClicked(QTreeWidgetItem* node) {
    if (!node || busy_) return;
    BusyScope busy(busy_);
    readNode(node);
}

// Expects the caller to hold busy_. A folder other than the remembered one is read and opened,
// while a second click on the same folder only opens or closes it without reading the disk.
void fileListview::readNode(QTreeWidgetItem* node) {
    const QString key = keyOf(node);
    txtFoldername->setText(key);
    statusText->clear();
    WaitCursor wait;
    if (key != selectedTreeNodeKey->text()) {
        selectedTreeNodeKey->setText(key);
        // The child count decides what is read: with 4 child nodes only the files are listed anew,
        // with 0 the subfolders are added too.
        LoadSubFolders(key, node->childCount(), true, true);
        node->setExpanded(true);
    } else if (node->childCount() > 0) {
        node->setExpanded(!node->isExpanded());
    }
}

void fileListview::refreshClicked() {
    if (busy_) return;
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || node->childCount() == 0) return;
    BusyScope busy(busy_);
    // Both steps are needed: the cleared label makes readNode take the folder for a new one
    // instead of toggling it, and without child nodes its subfolders are read again.
    removeChildren(node);
    selectedTreeNodeKey->clear();
    readNode(node);
    node->setExpanded(true);
}

void fileListview::fileClicked(QTreeWidgetItem* item) {
    if (!item || ListView1->selectedItems().isEmpty()) return;
    const QString name = item->text(0);
    const QString refused = refusedFileType(name);
    // An empty answer lets the file through. For a refused type the user gets a message and the
    // name box keeps its former text.
    if (!refused.isEmpty()) {
        ui::MsgBox(refusedFileMessage(item->text(2), refused), ui::style::OkOnly);
        return;
    }
    txtFilename->setText(name);
}

void fileListview::columnHeaderClicked(int section) {
    // Qt counts sections from 0, the sorting rule columns from 1, so the number is shifted here
    // and back again below. The hidden section 4 would become column 5 and is ignored.
    const int column = section + 1;
    if (column < 1 || column > 4) return;
    const SortChoice choice = runtime::headerClicked(column, sortMemory_);
    ListView1->sortItems(choice.column - 1,
                         choice.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void fileListview::applyFileTypeChoice() {
    const QString choice = cboFiletype->currentText();
    // Rows are hidden and not removed, so a wider choice brings them back without reading the
    // folder again.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        item->setHidden(!fitsFileTypeChoice(item->text(0), choice));
    }
}

void fileListview::ResizeFormElements(int x) {
    // Drops calls that arrive while the sizes are being set here.
    if (adjustingBorder_) return;
    adjustingBorder_ = true;
    const int inner = SSPanel3->width();
    const int border = clampBorder(x, inner, borderMargin());
    // With 875 pixels inside, the border at 300 and the handle 4 wide, the right pane gets 571.
    // The lower bound of 0 keeps a very narrow window from giving a negative size.
    const int rest = std::max(0, inner - border - SSPanel3->handleWidth());
    SSPanel3->setSizes({border, rest});
    adjustingBorder_ = false;
}

int fileListview::borderPosition() const { return SSPanel3->sizes().value(0); }

void fileListview::okClicked() {
    // Set before accept(), which ends exec(); SelectFolderAndFile reads the tag right after that.
    setTag(this, QStringLiteral("Ok"));
    QDialog::accept();
}

void fileListview::reject() {
    // The close box and Esc leave as "&Peruuta" does; the window is only
    // hidden, so it keeps its tree for the next call.
    setTag(this, QString());
    QDialog::reject();
}

}  // namespace kx::runtime
