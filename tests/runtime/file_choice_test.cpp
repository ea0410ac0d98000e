/*
 * Runs the blocking call ValitseKansioTaiTiedosto and answers the window it opens from a step
 * queued beforehand with whenModal. In the first fixture that window is the own browser
 * fileListview, and a choice has to stay below root_. FileChoiceDialog clears EtaPalvelu and gets
 * a QFileDialog instead. Results are read from the returned path, the recorded prompts and the
 * current folder. The step must be queued before the call, which does not return until the window
 * has closed.
 */
#include "runtime/file_choice.h"

#include "core/files.h"
#include "runtime/fileListview.h"
#include "runtime/own_drives_fixture.h"
#include "runtime/remote_drives.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kx::runtime;
using kx::test::clickItem;
using kx::test::whenModal;

namespace {

// Adds a small known tree to the drives, and a folder outside them that serves as the forbidden
// target. The helpers reach widgets by object name, and findChild gives null for an unknown name,
// so renaming a widget in the browser breaks these tests.
class FileChoice : public kx::test::OwnDrives {
  protected:
    void SetUp() override {
        OwnDrives::SetUp();
        mkdir(QStringLiteral("C/Palkat/2024"));
        touch(QStringLiteral("C/Palkat/lista.csv"));
        server_ = temp_.path() + QStringLiteral("server/");
        QDir().mkpath(server_);
        kx::test::writeFileBytes(server_ + QStringLiteral("salainen.txt"), "x");
    }
    // Returns null when another window came up, so callers must leave their step at once. It uses
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    static fileListview* browser(QWidget* modal) {
        auto* window = qobject_cast<fileListview*>(modal);
        EXPECT_NE(window, nullptr) << "the own browser was expected";
        return window;
    }
    static void fileBox(QWidget* modal, const QString& text) {
        modal->findChild<QLineEdit*>(QStringLiteral("txtFilename"))->setText(text);
    }
    static void press(QWidget* modal, const char* button) {
        modal->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    // currentPath has no trailing slash while TyoKansio ends in one, hence the added character.
    bool workingFolderIsCurrent() const {
        return QDir::currentPath() + u'/' == kx::core::TyoKansio;
    }
    QString server_;
};

}  // namespace

// ---- remote desktop: the own browser ---------------------------------------

TEST_F(FileChoice, AChoiceOnTheOwnDrivesComesBackInTheProgramsForm) {
    QString openedAt;
    whenModal([&](QWidget* modal) {
        if (!browser(modal)) return;
        // Read inside the step, while the browser is still open, and compared after the call has
        // returned.
        openedAt = modal->findChild<QLineEdit*>(QStringLiteral("txtFoldername"))->text();
        // The detour through 2024 must be resolved: the answer is the plain path
        // C/Palkat/lista.csv, without any "..".
        fileBox(modal, QStringLiteral("2024/../lista.csv"));
        press(modal, "cmdOpen");
    });
    // The start path is in Windows form and lower case. It still has to open the real folder
    // C/Palkat, whose spelling is then used in the answer.
    const QString chosen =
        ValitseKansioTaiTiedosto(QStringLiteral("c:\\palkat\\vanha.csv"), SaveFileChoice, {});
    EXPECT_EQ(chosen, root_ + QStringLiteral("C/Palkat/lista.csv"));
    EXPECT_EQ(openedAt, root_ + QStringLiteral("C/Palkat/"));
    // the typed drive path was explained once, nothing was refused
    EXPECT_EQ(prompts(), QStringList{ownComputerOnlyMessage()});
    EXPECT_TRUE(workingFolderIsCurrent());
}

TEST_F(FileChoice, AChoiceLeadingOffTheOwnDrivesIsRefused) {
    // Through this link the typed text looks as if it stayed on the drives; only following the
    // link shows that it leaves them.
    ASSERT_TRUE(QFile::link(server_, root_ + QStringLiteral("C/Palkat/linkki")));
    const QString current = root_ + QStringLiteral("C/Palkat/lista.csv");
    // Three ways out: climbing to an existing file, passing through a link, and climbing further
    // up to a system file.
    for (const QString& typed :
         {QStringLiteral("../../../server/salainen.txt"), QStringLiteral("linkki/salainen.txt"),
          QStringLiteral("../../../../../../etc/passwd")}) {
        // The recorder is shared by the rounds of the loop. Without clearing it, the second round
        // would find two prompts where one is expected.
        prompts_.clear();
        whenModal([&](QWidget* modal) {
            if (!browser(modal)) return;
            fileBox(modal, typed);
            press(modal, "cmdOpen");
        });
        // A refused choice gives back the path the caller came with, as if nothing had been
        // picked.
        EXPECT_EQ(ValitseKansioTaiTiedosto(current, OpenFileChoice, {}), current)
            << typed.toStdString();
        EXPECT_EQ(prompts(), QStringList{ownComputerOnlyMessage()}) << typed.toStdString();
    }
}

TEST_F(FileChoice, AFolderChoiceGetsTheFolderAndAStar) {
    whenModal([&](QWidget* modal) {
        if (!browser(modal)) return;
        // In a folder choice the name box starts with a star, so Open works without a typed name
        // and the star ends up in the answer.
        EXPECT_EQ(modal->findChild<QLineEdit*>(QStringLiteral("txtFilename"))->text(), u"*");
        clickItem(modal->findChild<QTreeWidget*>(QStringLiteral("TreeView1")),
                  browser(modal)->nodeOf(root_ + QStringLiteral("C/Palkat/2024/")));
        press(modal, "cmdOpen");
    });
    const QString chosen =
        ValitseKansioTaiTiedosto(root_ + QStringLiteral("C/Palkat/"), FolderChoice, {});
    EXPECT_EQ(chosen, root_ + QStringLiteral("C/Palkat/2024/*"));
    // Callers strip the star with KansioPolusta, which leaves the folder with its slash.
    EXPECT_EQ(kx::core::KansioPolusta(chosen), root_ + QStringLiteral("C/Palkat/2024/"));
}

TEST_F(FileChoice, CancellingTheBrowserGivesTheConvertedPath) {
    whenModal([&](QWidget* modal) {
        if (!browser(modal)) return;
        press(modal, "cmdCancel");
    });
    // Cancelling does not return the text as it was given: the drive path comes back converted to
    // its place under root_.
    EXPECT_EQ(ValitseKansioTaiTiedosto(QStringLiteral("C:\\Palkat\\lista.csv"), SaveFileChoice, {}),
              root_ + QStringLiteral("C/Palkat/lista.csv"));
}

TEST_F(FileChoice, WhenTheFolderCheckFailsNothingOpens) {
    // This folder is never created, so neither the requested drive D nor C can be reached.
    kx::core::EtaAsemaPolku = temp_.path() + QStringLiteral("ei-asemia/");
    bool opened = false;
    // No window is expected, so a plain timer watches instead of whenModal. Should a window open,
    // its event loop lets the timer fire, and closing the window allows the blocking call to
    // return instead of hanging the test.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start(10);
    // With no drive to convert to, the path comes back exactly as given.
    EXPECT_EQ(ValitseKansioTaiTiedosto(QStringLiteral("D:\\Tiedot\\x.csv"), SaveFileChoice, {}),
              u"D:\\Tiedot\\x.csv");
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompts().size(), 3);  // own computer only, then no connection to D and to C
}

// ---- the file dialog outside remote desktop ---------------------------------

namespace {

// The same folders as in the base fixture, but choices go through QFileDialog. The base set-up has
// to run first, and out_ is an ordinary folder that need not lie on the drives.
class FileChoiceDialog : public FileChoice {
  protected:
    void SetUp() override {
        FileChoice::SetUp();
        // This switch decides which window opens. It is cleared after the base set-up, whose own
        // tests expect the browser.
        kx::core::EtaPalvelu = false;
        out_ = temp_.path() + QStringLiteral("out/");
        QDir().mkpath(out_);
        kx::test::writeFileBytes(out_ + QStringLiteral("lista.csv"), "1;2");
        kx::test::writeFileBytes(out_ + QStringLiteral("Yritys.mdb"), "x");
    }
    // Drives the file dialog: checks it, then picks the name (or cancels).
    void answerDialog(const QString& name, QFileDialog::AcceptMode mode,
                      QStringList* filters = nullptr, QString* shownName = nullptr) {
        // The values are copied because answerDialog returns before the dialog opens. The two
        // pointers are written later still, so they must point to variables that live until the
        // blocking call is over.
        whenModal([=, this](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), u"CMDialog1");
            EXPECT_EQ(dialog->acceptMode(), mode);
            EXPECT_EQ(dialog->directory().absolutePath() + u'/', out_);
            if (filters) *filters = dialog->nameFilters();
            if (shownName) *shownName = dialog->selectedFiles().value(0);
            // An empty name stands for Cancel.
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            // The cast below is needed because accept is protected in QFileDialog but public in
            // QDialog. It is virtual, so the file dialog's own version still runs.
            dialog->selectFile(name);
            // as the Save or Open button does
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    QString out_;
};

}  // namespace

TEST_F(FileChoiceDialog, SaveAsGivesTheChosenFile) {
    answerDialog(QStringLiteral("uusi.pdf"), QFileDialog::AcceptSave);
    EXPECT_EQ(ValitseKansioTaiTiedosto(out_ + QStringLiteral("vanha.pdf"), SaveFileChoice, {}),
              out_ + QStringLiteral("uusi.pdf"));
    EXPECT_TRUE(workingFolderIsCurrent());
}

TEST_F(FileChoiceDialog, CancelGivesTheCurrentPathAndTheWorkingFolderBack) {
    // Starting in another folder gives the later check a meaning: the call itself has to bring the
    // working folder back.
    QDir::setCurrent(out_);
    answerDialog(QString(), QFileDialog::AcceptSave);
    EXPECT_EQ(ValitseKansioTaiTiedosto(out_ + QStringLiteral("vanha.pdf"), SaveFileChoice, {}),
              out_ + QStringLiteral("vanha.pdf"));
    EXPECT_TRUE(workingFolderIsCurrent());
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(FileChoiceDialog, OpenShowsTheFilterAndGivesTheFile) {
    QStringList filters;
    answerDialog(QStringLiteral("lista.csv"), QFileDialog::AcceptOpen, &filters);
    // The filter argument is in the Windows form, a description and its patterns separated by a
    // bar.
    EXPECT_EQ(ValitseKansioTaiTiedosto(out_ + QStringLiteral("vanha.txt"), OpenFileChoice,
                                       QStringLiteral("Text (*.txt; *.csv)|*.txt;*.csv")),
              out_ + QStringLiteral("lista.csv"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Text (*.txt *.csv)")});
}

TEST_F(FileChoiceDialog, ADatabaseCannotBePickedEvenForAnImport) {
    answerDialog(QStringLiteral("Yritys.mdb"), QFileDialog::AcceptOpen);
    // The dialog itself accepts the file; the refusal comes afterwards, with a message and the
    // current path as the answer. The Open mode makes no exception.
    EXPECT_EQ(ValitseKansioTaiTiedosto(out_ + QStringLiteral("x.csv"), OpenFileChoice, {}),
              out_ + QStringLiteral("x.csv"));
    EXPECT_EQ(prompts(), QStringList{programFileTypeMessage()});
}

TEST_F(FileChoiceDialog, AFolderChoiceShowsThePlaceholderName) {
    QString shown;
    // A save dialog takes a name that has no file behind it, which lets a folder be chosen by
    // accepting a made-up name.
    answerDialog(QString::fromUtf16(FolderChoicePlaceholder), QFileDialog::AcceptSave, nullptr,
                 &shown);
    const QString chosen = ValitseKansioTaiTiedosto(out_ + QStringLiteral("x"), FolderChoice, {});
    EXPECT_TRUE(shown.endsWith(QString::fromUtf16(FolderChoicePlaceholder))) << shown.toStdString();
    // Only the folder part of the answer matters here, so the name after it is not compared.
    EXPECT_EQ(kx::core::KansioPolusta(chosen), out_);
}

TEST(FileDialogFilters, WindowsFilterPairsBecomeDialogFilters) {
    EXPECT_TRUE(fileDialogFilters(QString()).isEmpty());
    // The patterns after the bar replace those in the brackets, and blanks take the place of
    // semicolons.
    EXPECT_EQ(fileDialogFilters(QStringLiteral("Text (*.txt; *.csv)|*.txt;*.csv")),
              QStringList{QStringLiteral("Text (*.txt *.csv)")});
    // "Kuvat" has no brackets and gets them added, while "Kaikki (*.*)" must not end up with two
    // pairs.
    EXPECT_EQ(fileDialogFilters(QStringLiteral("Kuvat|*.bmp;*.jpg|Kaikki (*.*)|*.*")),
              (QStringList{QStringLiteral("Kuvat (*.bmp *.jpg)"), QStringLiteral("Kaikki (*.*)")}));
    // a description without its patterns is left out
    EXPECT_EQ(fileDialogFilters(QStringLiteral("Pdf|*.pdf|Orpo")),
              QStringList{QStringLiteral("Pdf (*.pdf)")});
}
