/*
 * Drives the real dialog through its widgets, found by object name, over a set of made-up drives.
 * A test adjusts drives_, builds the dialog with make(), changes a combo box, tree or line edit,
 * then reads the dialog's getters, its type label and the messages recorded in prompts_. Remote
 * desktop mode is the global kx::core::EtaPalvelu, which the tests set before building the dialog.
 * The last tests check volumeType() and availableDrives() without a dialog.
 */
#include "runtime/OpenFileDialog.h"

#include "core/settings_texts.h"
#include "runtime/drive_list.h"
#include "runtime/own_drives_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>
#include <memory>

using namespace kx::runtime;
using kx::test::whenModal;
namespace ui = kx::platform::ui;

namespace {

// Compared whole with the recorded prompt, so a change of one character in the dialog's text fails
// the tests that use it.
const QString kRemoteFinnish = QStringLiteral(
    "Käytät etäyhteyttä. Valitse kohteeksi oman koneen kiintolevy tai muu oman koneen "
    "tallennusväline.");
const QString kCdFinnish = QStringLiteral("Tällä ohjelmalla ei voi kopioida tietoja CD-levylle.");

// Drives made as folders below the client-drive root, so that under remote
// desktop they are the user's own; each with the type it is to have.
class OpenFileDialogWindow : public kx::test::OwnDrives {
  protected:
    void SetUp() override {
        OwnDrives::SetUp();
        // The flag is global, so it is reset here; a test that turned it on must not decide the
        // mode of the next one.
        kx::core::EtaPalvelu = false;
        add(QStringLiteral("C"), drive_type::Fixed);
        add(QStringLiteral("D"), drive_type::Fixed);
        add(QStringLiteral("F"), drive_type::Removable);
        add(QStringLiteral("N"), drive_type::Network);
        add(QStringLiteral("R"), drive_type::CdRom);
        mkdir(QStringLiteral("F/Varmuus"));
    }
    // Makes the folder as well as the entry, so the drive can be opened unless a test removes the
    // folder again. Call it before make(), which passes drives_ as it stands.
    void add(const QString& letter, int type) { drives_.push_back({letter, mkdir(letter), type}); }
    std::unique_ptr<OpenFileDialog> make() { return std::make_unique<OpenFileDialog>(drives_); }

    template <typename T>
    static T* control(OpenFileDialog& d, const char* name) {
        // The ASSERT macros need a function that returns void, so EXPECT is used here, and a wrong
        // name gives null after the failure is reported.
        T* found = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void chooseDrive(OpenFileDialog& d, const QString& letter) {
        auto* box = control<QComboBox>(d, "Drive1");
        // The entries read "N:", hence the added colon. For a letter that is not in the box
        // findText() gives -1, which clears the selection. QComboBox signals a change only when
        // the index really changes, so picking the current drive again does nothing; tests
        // therefore go to another drive first.
        box->setCurrentIndex(box->findText(letter + u':'));
    }
    // The label holds a digit: 1 for the removable F, 2 for the fixed C, 3 for the network drive
    // N. A refused drive leaves the old digit standing, which is how the tests tell a refusal from
    // an accepted choice.
    static QString typeLabel(OpenFileDialog& d) {
        return control<QLabel>(d, "lblLaitteenTyyppi")->text();
    }

    // Kept in the order of the add() calls: C is 0, D 1, F 2, N 3 and R 4. Tests rely on this when
    // they erase a drive by position or append one to the end.
    std::vector<DriveInfo> drives_;
};

}  // namespace

TEST_F(OpenFileDialogWindow, OpensWithItsFormatsAndSettingsName) {
    auto d = make();
    EXPECT_EQ(d->windowTitle(), u"Avaa");
    auto* formats = control<QComboBox>(*d, "Combo1");
    ASSERT_EQ(formats->count(), 2);
    EXPECT_EQ(formats->itemText(0), u"Pdf-tiedosto (.pdf)");
    EXPECT_EQ(formats->itemText(1), u"Excel-tiedosto (.xls)");
    EXPECT_EQ(d->formatPosition(), 0);
    // The bare name of the settings file; the tests on remembered drives look for the same name
    // under TyoKansio.
    EXPECT_EQ(control<QLabel>(*d, "lblFileName")->text(), u"OpenFileDialog.txt");
    EXPECT_EQ(control<QPushButton>(*d, "Command1")->text(), u"&Vie tiedostoon");
    EXPECT_EQ(control<QComboBox>(*d, "Drive1")->count(), 5);
}

TEST_F(OpenFileDialogWindow, DriveCIsMovedToDriveF) {
    auto d = make();
    chooseDrive(*d, QStringLiteral("N"));
    // With F in the list, picking C ends on F: the folder is F's root and the label shows the 1 of
    // a removable drive, not the 2 of a fixed disk. No message announces the move.
    chooseDrive(*d, QStringLiteral("C"));
    EXPECT_EQ(d->driveName(), u"F");
    EXPECT_EQ(d->folderPath(), root_ + QStringLiteral("F/"));
    EXPECT_EQ(typeLabel(*d), u"1");
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(OpenFileDialogWindow, WithoutDriveFDriveCStays) {
    drives_.erase(drives_.begin() + 2);  // no F
    auto d = make();
    chooseDrive(*d, QStringLiteral("D"));
    // Coming from D makes C a real change of index. With no F to move to, C is kept and the label
    // shows 2.
    chooseDrive(*d, QStringLiteral("C"));
    EXPECT_EQ(d->driveName(), u"C");
    EXPECT_EQ(typeLabel(*d), u"2");
}

TEST_F(OpenFileDialogWindow, RemovableAndNetworkDrivesAreTakenSilently) {
    auto d = make();
    chooseDrive(*d, QStringLiteral("N"));
    EXPECT_EQ(typeLabel(*d), u"3");
    chooseDrive(*d, QStringLiteral("F"));
    EXPECT_EQ(typeLabel(*d), u"1");
    EXPECT_EQ(d->folderPath(), root_ + QStringLiteral("F/"));
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(OpenFileDialogWindow, ACdDriveIsRefusedInBothModes) {
    for (const bool remote : {false, true}) {
        kx::core::EtaPalvelu = remote;
        // the first round's R would be remembered and refused again at opening
        QFile::remove(kx::core::TyoKansio + QStringLiteral("OpenFileDialog.txt"));
        // The recorder lasts for the whole test; without clearing it the second round would count
        // two messages.
        prompts_.clear();
        auto d = make();
        // N puts 3 in the label, the value that must still be there after R is refused.
        chooseDrive(*d, QStringLiteral("N"));
        chooseDrive(*d, QStringLiteral("R"));
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_EQ(prompts_.last().prompt, kCdFinnish);
        EXPECT_EQ(prompts_.last().title, u"Varmistuskopiointi");
        EXPECT_EQ(prompts_.last().style, 64);
        EXPECT_EQ(typeLabel(*d), u"3");  // not changed by the refused drive
    }
}

TEST_F(OpenFileDialogWindow, UnderRemoteDesktopAFixedDiskIsRefusedButStaysChosen) {
    kx::core::EtaPalvelu = true;
    auto d = make();
    chooseDrive(*d, QStringLiteral("N"));
    // The refusal does not take the selection back: driveName() is D while the label still shows
    // the 3 left by N. A drive that is not ready behaves differently and returns to the previous
    // one.
    chooseDrive(*d, QStringLiteral("D"));
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, kRemoteFinnish);
    EXPECT_EQ(prompts_.last().title, u"Varmistuskopiointi");
    EXPECT_EQ(d->driveName(), u"D");
    EXPECT_EQ(typeLabel(*d), u"3");
}

TEST_F(OpenFileDialogWindow, UnderRemoteDesktopADriveOffTheOwnComputerIsRefused) {
    kx::core::EtaPalvelu = true;
    QDir().mkpath(temp_.path() + QStringLiteral("usb"));
    // Removable is a type the dialog otherwise accepts, so the refusal comes from the folder lying
    // outside the client-drive root.
    drives_.push_back({temp_.path() + QStringLiteral("usb"), temp_.path() + QStringLiteral("usb/"),
                       drive_type::Removable});
    auto d = make();
    chooseDrive(*d, QStringLiteral("N"));
    auto* box = control<QComboBox>(*d, "Drive1");
    // This drive is named by a path, not a letter, so it is picked by position; it was appended
    // last.
    box->setCurrentIndex(box->count() - 1);
    EXPECT_EQ(prompts_.last().prompt, kRemoteFinnish);
    EXPECT_EQ(typeLabel(*d), u"3");
}

TEST_F(OpenFileDialogWindow, TheEnglishEditionShowsItsOwnTexts) {
    kx::core::setEdition(QStringLiteral("UK"));
    auto d = make();
    chooseDrive(*d, QStringLiteral("R"));
    // the message box's parts are joined with blanks, so one stands at the end
    EXPECT_EQ(prompts_.last().prompt.trimmed(),
              u"You cannot copy files to a write protected CD/DVD-disk with this program.");
    EXPECT_EQ(prompts_.last().title, u"Database file backup");
}

TEST_F(OpenFileDialogWindow, ADriveThatIsNotReadyGoesBackToThePreviousOne) {
    add(QStringLiteral("G"), drive_type::Removable);
    // The entry stays in drives_ while its folder is gone, which plays a drive without a medium.
    QDir(root_ + QStringLiteral("G")).removeRecursively();
    auto d = make();
    chooseDrive(*d, QStringLiteral("N"));
    // Queued before the choice, because the prompts come up while the index is being changed. The
    // first prompt gets Retry and the folder is still missing, so a second one follows; its Abort
    // returns the dialog to N.
    prompts_.answer(ui::answer::Retry);
    prompts_.answer(ui::answer::Abort);
    chooseDrive(*d, QStringLiteral("G"));
    EXPECT_EQ(prompts_.shown().size(), 2u);  // asked, retried, asked again
    EXPECT_EQ(d->driveName(), u"N");
    EXPECT_EQ(d->folderPath(), root_ + QStringLiteral("N/"));
}

TEST_F(OpenFileDialogWindow, TheFormatGivesTheFileNameItsExtension) {
    auto d = make();
    auto* name = control<QLineEdit>(*d, "txtFilename");
    auto* formats = control<QComboBox>(*d, "Combo1");
    name->setText(QStringLiteral("lasku.xls"));
    // The format box starts at 0, so it goes to 1 and back to make 0 a change. On the way
    // lasku.xls keeps its extension at 1 and becomes lasku.pdf at 0.
    formats->setCurrentIndex(1);
    formats->setCurrentIndex(0);
    EXPECT_EQ(d->fileName(), u"lasku.pdf");
    formats->setCurrentIndex(1);
    EXPECT_EQ(d->fileName(), u"lasku.xls");
    // leaving the box applies the format too
    name->setText(QStringLiteral("a.b.c"));
    // QLineEdit does not emit this signal on setText(), so it is raised by hand. Format 1 is
    // chosen at this point, which turns a.b.c into a.xls.
    emit name->editingFinished();
    EXPECT_EQ(d->fileName(), u"a.xls");
}

// The name is cut at its first dot, not its last: a.b.c gives a.pdf, not a.b.pdf. An empty name
// stays empty instead of becoming a bare extension, and the positions 2 and -1, which match no
// format, return the name unchanged.
TEST(FormatExtension, NamesGetTheFormatsExtension) {
    EXPECT_EQ(withFormatExtension(QStringLiteral("raportti.xls"), 0), u"raportti.pdf");
    EXPECT_EQ(withFormatExtension(QStringLiteral("a.b.c"), 0), u"a.pdf");
    EXPECT_EQ(withFormatExtension(QStringLiteral("raportti"), 1), u"raportti.xls");
    EXPECT_EQ(withFormatExtension(QString(), 0), QString());
    EXPECT_EQ(withFormatExtension(QStringLiteral("x.txt"), 2), u"x.txt");
    EXPECT_EQ(withFormatExtension(QStringLiteral("x.txt"), -1), u"x.txt");
}

TEST_F(OpenFileDialogWindow, ConfirmingTagsTheButtonAndHidesTheWindow) {
    auto d = make();
    control<QLineEdit>(*d, "txtFilename")->setText(QStringLiteral("tase.pdf"));
    // exec() blocks until the dialog closes, so the click has to be arranged beforehand.
    // Confirming only hides the window; the object lives on, and the caller reads the tag and file
    // name from it afterwards.
    whenModal([&](QWidget*) { control<QPushButton>(*d, "Command1")->click(); });
    d->exec();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->commandTag(), u"Ok");
    EXPECT_EQ(d->fileName(), u"tase.pdf");
}

TEST_F(OpenFileDialogWindow, ReopeningRestoresTheLastDriveAndFolder) {
    {
        auto d = make();
        chooseDrive(*d, QStringLiteral("F"));
        auto* folders = control<QTreeView>(*d, "Dir1");
        auto* model = qobject_cast<QFileSystemModel*>(folders->model());
        ASSERT_NE(model, nullptr);
        folders->setCurrentIndex(model->index(root_ + QStringLiteral("F/Varmuus")));
        EXPECT_EQ(d->folderPath(), root_ + QStringLiteral("F/Varmuus/"));
    }
    const QString settings = kx::core::TyoKansio + QStringLiteral("OpenFileDialog.txt");
    // Read straight from the file once the block has destroyed the first dialog, so the test
    // covers what was stored as well as what the second dialog makes of it. The folder is stored
    // with its closing slash.
    EXPECT_EQ(kx::core::LueTiedostoAsetus(settings, QStringLiteral("DefaultDrive")), u"F");
    EXPECT_EQ(kx::core::LueTiedostoAsetus(settings, QStringLiteral("DefaultFolder")),
              root_ + QStringLiteral("F/Varmuus/"));
    auto again = make();
    EXPECT_EQ(again->driveName(), u"F");
    EXPECT_EQ(again->folderPath(), root_ + QStringLiteral("F/Varmuus/"));
}

TEST_F(OpenFileDialogWindow, UnderRemoteDesktopARememberedServerFolderIsNotTaken) {
    kx::core::EtaPalvelu = true;
    const QString settings = kx::core::TyoKansio + QStringLiteral("OpenFileDialog.txt");
    // Written before make(), since the remembered values are taken when the dialog opens. Drive F
    // is kept, but the folder lies outside the user's own drives, so F's root is used instead.
    kx::test::writeFileBytes(
        settings, ("DefaultDrive=F\r\nDefaultFolder=" + temp_.path() + "work/\r\n").toUtf8());
    auto d = make();
    EXPECT_EQ(d->driveName(), u"F");
    EXPECT_EQ(d->folderPath(), root_ + QStringLiteral("F/"));
}

// ---- the drives of this computer ---------------------------------------------

TEST(DriveList, VolumeTypesFromTheirFileSystems) {
    struct Case {
        const char* fs;
        bool removable;
        const char* mount;
        int type;
    };
    // The rows also fix which sign wins. An iso9660 volume is CdRom even when removable and under
    // /media, so the file system goes before the flag and the mount point. The vfat row is
    // Removable by its mount point although its flag is false, and the second ext4 row by its flag
    // alone.
    const Case cases[] = {
        {"ext4", false, "/", drive_type::Fixed},
        {"ext4", true, "/mnt/x", drive_type::Removable},
        {"vfat", false, "/media/u/STICK", drive_type::Removable},
        {"exfat", false, "/run/media/u/KORTTI", drive_type::Removable},
        {"iso9660", true, "/media/u/CD", drive_type::CdRom},
        {"udf", false, "/mnt/dvd", drive_type::CdRom},
        {"nfs4", false, "/srv/share", drive_type::Network},
        {"cifs", false, "/mnt/win", drive_type::Network},
        {"fuse.sshfs", false, "/home/u/remote", drive_type::Network},
        {"tmpfs", false, "/tmp", drive_type::RamDisk},
        {"", false, "/x", drive_type::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(volumeType(QString::fromLatin1(c.fs), c.removable, QString::fromLatin1(c.mount)),
                  c.type)
            << c.fs << " " << c.mount;
    }
}

TEST_F(OpenFileDialogWindow, UnderRemoteDesktopOnlyTheOwnDrivesAreOffered) {
    kx::core::EtaPalvelu = true;
    // A folder below the client-drive root that is not named by a single letter must not be
    // offered.
    mkdir(QStringLiteral("home"));
    const std::vector<DriveInfo> drives = availableDrives();
    QStringList names;
    for (const DriveInfo& drive : drives) {
        names << drive.name;
        EXPECT_EQ(drive.root, root_ + drive.name + u'/');
        // The types given in SetUp() belong to drives_, which availableDrives() does not get; it
        // reports these folders as Network.
        EXPECT_EQ(drive.type, drive_type::Network);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("F"),
                                  QStringLiteral("N"), QStringLiteral("R")}));
}

TEST_F(OpenFileDialogWindow, OutsideRemoteDesktopTheMountedVolumesAreOffered) {
    // These are the mounts of the machine that runs the test, so no exact list can be expected,
    // just the closing slash, nothing below /proc/ and the root folder itself.
    const std::vector<DriveInfo> drives = availableDrives();
    bool rootFolder = false;
    for (const DriveInfo& drive : drives) {
        EXPECT_TRUE(drive.root.endsWith(u'/'));
        EXPECT_FALSE(drive.root.startsWith(QStringLiteral("/proc/")));
        if (drive.root == u"/") rootFolder = true;
    }
    EXPECT_TRUE(rootFolder);
}
