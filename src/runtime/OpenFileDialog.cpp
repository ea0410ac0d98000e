#include "runtime/OpenFileDialog.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"
#include "runtime/remote_drives.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace kx::runtime {

namespace ui = kx::platform::ui;

namespace {

constexpr int px(int twips) { return twips / 15; }

const QString kSection = QStringLiteral("[OpenFileDialog]");

// The window's own text in the edition's language.
QString say(const QString& finnish, const QString& english) {
    return kx::core::englishEdition() ? english : finnish;
}

// The run-time error of a drive that cannot be read (a card or stick taken
// out, a disc missing): the user may put it back and try again.
constexpr int kDiskNotReady = 71;

QString asFolder(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

bool isInside(const QString& folder, const QString& root) {
    return asFolder(folder).startsWith(asFolder(root));
}

// The system drive C is no place for a backup; the program has always moved
// such a choice to drive F.
bool isDriveC(const DriveInfo& drive) { return drive.name.compare(u"c", Qt::CaseInsensitive) == 0; }

QString driveText(const DriveInfo& drive) {
    return isOwnDriveLetter(drive.name) ? drive.name.toUpper() + u':' : drive.name;
}

}  // namespace

OpenFileDialog::OpenFileDialog(QWidget* parent) : OpenFileDialog(availableDrives(), parent) {}

OpenFileDialog::OpenFileDialog(std::vector<DriveInfo> drives, QWidget* parent)
    : QDialog(parent), drives_(std::move(drives)) {
    build();
    loadWindow();
}

OpenFileDialog::~OpenFileDialog() { saveSettings(); }

void OpenFileDialog::build() {
    setObjectName(QStringLiteral("OpenFileDialog"));
    setWindowTitle(say(QStringLiteral("Avaa"), QStringLiteral("Open")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(7980), px(4785));

    auto* layout = new QHBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* left = new QGridLayout(frame);
    Label1 = new QLabel(say(QStringLiteral("Levyasema ja kansio"), QStringLiteral("Drive and folder")), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Drive1 = new QComboBox(frame);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QTreeView(frame);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Dir1->setModel(dirModel_);
    Dir1->setHeaderHidden(true);
    for (int column = 1; column < dirModel_->columnCount(); ++column) Dir1->hideColumn(column);
    Label3 = new QLabel(say(QStringLiteral("Tiedostonimi"), QStringLiteral("File name")), frame);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtFilename = new QLineEdit(frame);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    Label2 = new QLabel(say(QStringLiteral("Tiedoston muoto"), QStringLiteral("File type")), frame);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(frame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    left->addWidget(Label1, 0, 0);
    left->addWidget(Drive1, 1, 0);
    left->addWidget(Dir1, 2, 0);
    left->addWidget(Label3, 3, 0);
    left->addWidget(txtFilename, 4, 0);
    left->addWidget(Label2, 5, 0);
    left->addWidget(Combo1, 6, 0);
    layout->addWidget(frame, 1);

    auto* right = new QVBoxLayout();
    Command1 = new QPushButton(say(QStringLiteral("&Vie tiedostoon"), QStringLiteral("&Export to file")), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setProperty("controlKind", QStringLiteral("SSCommand"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command1->setAutoDefault(false);
    lblLaitteenTyyppi = new QLabel(QStringLiteral("Laitteen tyyppi"), this);
    lblLaitteenTyyppi->setObjectName(QStringLiteral("lblLaitteenTyyppi"));
    lblLaitteenTyyppi->hide();
    lblFileName = new QLabel(QStringLiteral("Määrittelytiedosto"), this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->hide();
    right->addWidget(Command1);
    right->addWidget(lblLaitteenTyyppi);
    right->addWidget(lblFileName);
    right->addStretch(1);
    layout->addLayout(right);

    // The boxes start at the current folder's drive and the current folder,
    // as they would without settings; nothing is announced for them.
    const QString current = asFolder(QDir::currentPath());
    int start = drives_.empty() ? -1 : 0;
    int longest = -1;
    for (int i = 0; i < static_cast<int>(drives_.size()); ++i) {
        Drive1->addItem(driveText(drives_[i]));
        if (isInside(current, drives_[i].root) && drives_[i].root.size() > longest) {
            longest = static_cast<int>(drives_[i].root.size());
            start = i;
        }
    }
    if (start >= 0) {
        Drive1->setCurrentIndex(start);
        setFolderPath(longest >= 0 ? current : drives_[start].root);
    }

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int i) { driveChanged(i); });
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) folder_ = asFolder(dirModel_->filePath(index));
    });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) folder_ = asFolder(dirModel_->filePath(index));
            });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { applyFormat(); });
    connect(txtFilename, &QLineEdit::editingFinished, this, [this] { applyFormat(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        setTag(Command1, QStringLiteral("Ok"));
        accept();
    });
}

void OpenFileDialog::loadWindow() {
    Combo1->clear();
    Combo1->addItem(say(QStringLiteral("Pdf-tiedosto (.pdf)"), QStringLiteral("PDF file (.pdf)")));
    Combo1->addItem(say(QStringLiteral("Excel-tiedosto (.xls)"), QStringLiteral("Excel file (.xls)")));
    Combo1->setCurrentIndex(0);
    applyFormat();
    try {
        kx::core::LueIkkunanSijainti(kSection, this);
    } catch (const std::exception&) {
        // a window that cannot be placed opens where Qt puts it
    }
    lblFileName->setText(QStringLiteral("OpenFileDialog.txt"));

    const QString path = kx::core::TyoPolku(lblFileName->text());
    QString drive;
    QString folder;
    try {
        drive = kx::core::LueTiedostoAsetus(path, QStringLiteral("DefaultDrive"));
        folder = kx::core::LueTiedostoAsetus(path, QStringLiteral("DefaultFolder"));
    } catch (const std::exception&) {
        // unreadable settings leave the boxes at their defaults
    }
    if (!drive.isEmpty()) {
        const int index = driveIndex(drive);
        if (index >= 0) {
            Drive1->setEnabled(false);
            Drive1->setCurrentIndex(index);
            Drive1->setEnabled(true);
        }
    }
    if (!folder.isEmpty() && Drive1->currentIndex() >= 0) {
        const DriveInfo& shown = drives_[Drive1->currentIndex()];
        // A remembered folder counts only on the drive shown, and under
        // remote desktop only on the user's own drives.
        const bool allowed = !kx::core::EtaPalvelu || ownComputerPath(folder).has_value();
        if (allowed && KansioLoytyy(folder) && isInside(folder, shown.root)) {
            Dir1->setEnabled(false);
            setFolderPath(folder);
            Dir1->setEnabled(true);
        }
    }
}

int OpenFileDialog::driveIndex(const QString& name) const {
    for (int i = 0; i < static_cast<int>(drives_.size()); ++i)
        if (drives_[i].name == name) return i;
    // A drive letter matches in either case, as the settings of earlier
    // versions wrote it.
    if (name.size() == 1) {
        for (int i = 0; i < static_cast<int>(drives_.size()); ++i)
            if (drives_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void OpenFileDialog::driveChanged(int index) {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return;
    // Moving the box back runs this again; a few levels are all a change
    // can need, so nothing can go round without end.
    if (driveDepth_ > 3) return;
    ++driveDepth_;
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{driveDepth_};

    const DriveInfo drive = drives_[index];
    const int driveF = driveIndex(QStringLiteral("F"));
    const bool redirect = isDriveC(drive) && driveF >= 0 && driveF != index;
    // C is never kept as the previous drive when it is moved to F: setting
    // the box back to it would move it on to F again.
    if (previousDrive_.isEmpty() && !redirect) previousDrive_ = drive.name;
    if (redirect) {
        Drive1->setCurrentIndex(driveF);
        return;
    }

    for (;;) {
        if (KansioLoytyy(drive.root)) break;
        const int answer = kx::core::KasitteleVirhe(
            kDiskNotReady,
            (kx::core::englishEdition() ? QStringLiteral("Drive not ready: ")
                                        : QStringLiteral("Levyasema ei ole valmis: ")) +
                drive.root);
        if (answer == ui::answer::Retry) continue;
        const int previous = driveIndex(previousDrive_);
        if (previous >= 0 && previous != index) Drive1->setCurrentIndex(previous);
        return;
    }
    setFolderPath(drive.root);

    const int type = drive.type;
    if (kx::core::EtaPalvelu &&
        (type == drive_type::Fixed || !ownComputerPath(drive.root).has_value())) {
        showDriveMessage(QStringLiteral("Käytät etäyhteyttä. Valitse kohteeksi oman koneen "
                                        "kiintolevy tai muu oman koneen tallennusväline."),
                         QStringLiteral("You are using a remote connection. Please select a "
                                        "hard drive or another backup memory device in your "
                                        "own computer."));
        return;
    }
    if (type == drive_type::CdRom) {
        showDriveMessage(
            QStringLiteral("Tällä ohjelmalla ei voi kopioida tietoja CD-levylle."),
            QStringLiteral(
                "You cannot copy files to a write protected CD/DVD-disk with this program."));
        return;
    }
    lblLaitteenTyyppi->setText(QString::number(type));
    previousDrive_ = drive.name;
}

void OpenFileDialog::showDriveMessage(const QString& finnish, const QString& english) {
    if (kx::core::englishEdition())
        kx::core::TranslMsgBox(english, ui::style::Information,
                               QStringLiteral("Database file backup"));
    else
        ui::MsgBox(finnish, ui::style::Information, QStringLiteral("Varmistuskopiointi"));
}

void OpenFileDialog::setFolderPath(const QString& path) {
    const QString folder = asFolder(path);
    QString root = folder;
    if (Drive1->currentIndex() >= 0) root = drives_[Drive1->currentIndex()].root;
    dirModel_->setRootPath(root);
    Dir1->setRootIndex(dirModel_->index(root));
    folder_ = folder;
    if (folder == asFolder(root)) {
        Dir1->setCurrentIndex(QModelIndex());
    } else {
        const QModelIndex index = dirModel_->index(QDir::cleanPath(folder));
        Dir1->setCurrentIndex(index);
        Dir1->scrollTo(index);
        folder_ = folder;
    }
}

void OpenFileDialog::applyFormat() {
    const QString name = withFormatExtension(txtFilename->text(), Combo1->currentIndex());
    if (name != txtFilename->text()) txtFilename->setText(name);
}

void OpenFileDialog::saveSettings() {
    try {
        kx::core::TallennaIkkunanSijainti(kSection, this);
    } catch (const std::exception&) {
        // the placement is not worth a message when the window goes away
    }
    try {
        const QString path = kx::core::TyoPolku(lblFileName->text());
        QString text;
        if (kx::core::TiedostoOlemassa(path))
            text = kx::core::SiistiTeksti(kx::core::readTextFile(path));
        kx::core::AsetaAsetusArvo(text, QStringLiteral("DefaultDrive"), driveName());
        kx::core::AsetaAsetusArvo(text, QStringLiteral("DefaultFolder"), folderPath());
        kx::core::writeTextFile(path, text + QStringLiteral("\r\n"));
    } catch (const std::exception&) {
        // a file that cannot be read is not rewritten, so its other lines stay
    }
}

QString OpenFileDialog::commandTag() const { return tagOf(Command1); }
QString OpenFileDialog::folderPath() const { return folder_; }
QString OpenFileDialog::fileName() const { return txtFilename->text(); }
int OpenFileDialog::formatPosition() const { return Combo1->currentIndex(); }

QString OpenFileDialog::driveName() const {
    const int index = Drive1->currentIndex();
    return index >= 0 && index < static_cast<int>(drives_.size()) ? drives_[index].name : QString();
}

}  // namespace kx::runtime
