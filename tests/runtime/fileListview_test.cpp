#include "runtime/fileListview.h"

#include "runtime/own_drives_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kx::runtime;
using kx::test::clickItem;
using kx::test::whenModal;

namespace {

class FileBrowserWindow : public kx::test::OwnDrives {
  protected:
    void SetUp() override {
        OwnDrives::SetUp();
        mkdir(QStringLiteral("C/Palkat/2024"));
        mkdir(QStringLiteral("C/Muut"));
        mkdir(QStringLiteral("D/Tiedot"));
        touch(QStringLiteral("C/Palkat/data.xml"), "<a/>");
        touch(QStringLiteral("C/Palkat/palkat.EXE"));
        touch(QStringLiteral("C/Palkat/ohje.scr"));
        touch(QStringLiteral("C/Palkat/lista.csv"), "1;2;3\r\n");
        touch(QStringLiteral("C/Muut/muistio.txt"));
        QFile big(root_ + QStringLiteral("C/Palkat/iso.pdf"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(1234567));
    }

    static fileListview& window() { return fileListview::instance(); }
    template <typename T>
    static T* control(const char* name) {
        T* found = window().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QTreeWidget* tree() { return control<QTreeWidget>("TreeView1"); }
    static QTreeWidget* list() { return control<QTreeWidget>("ListView1"); }
    static QStringList listed() {
        QStringList names;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (!list()->topLevelItem(i)->isHidden()) names << list()->topLevelItem(i)->text(0);
        return names;
    }
    static QTreeWidgetItem* row(const QString& name) {
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->text(0) == name) return list()->topLevelItem(i);
        return nullptr;
    }
    static QStringList childTexts(QTreeWidgetItem* node) {
        QStringList texts;
        for (int i = 0; node && i < node->childCount(); ++i) texts << node->child(i)->text(0);
        return texts;
    }
    // Opens the browser at a folder of drive C, runs the step inside it and
    // answers what the browser answered.
    QString browse(const QString& initFolder, const QString& initFile, std::function<void()> step) {
        whenModal([step](QWidget*) { step(); });
        return window().SelectFolderAndFile(root_ + QStringLiteral("C/"), initFolder, initFile, 0,
                                            initFolder, 1);
    }
    static void press(const char* button) { control<QPushButton>(button)->click(); }
};

}  // namespace

TEST_F(FileBrowserWindow, OpensAtTheInitialFolderWithItsSubfoldersAndFiles) {
    const QString palkat = root_ + QStringLiteral("C/Palkat/");
    QString folderBox, status;
    QStringList drives, underC, files;
    bool expanded = false, selected = false;
    const QString answer = browse(palkat, QStringLiteral("x.csv"), [&] {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            drives << tree()->topLevelItem(i)->text(0);
        QTreeWidgetItem* node = window().nodeOf(palkat);
        ASSERT_NE(node, nullptr);
        underC = childTexts(window().nodeOf(root_ + QStringLiteral("C/")));
        expanded = node->isExpanded();
        selected = tree()->currentItem() == node;
        files = listed();
        folderBox = control<QLineEdit>("txtFoldername")->text();
        status = control<QLabel>("SSPanel2Caption")->text();
        press("cmdOpen");
    });
    EXPECT_EQ(window().windowTitle(), u"Oma tietokone - kansiot ja tiedostot");
    EXPECT_EQ(drives, (QStringList{QStringLiteral("Oma tietokone (C:)"),
                                   QStringLiteral("Oma tietokone (D:)")}));
    EXPECT_EQ(underC, (QStringList{QStringLiteral("Muut"), QStringLiteral("Palkat")}));
    EXPECT_TRUE(expanded);
    EXPECT_TRUE(selected);
    EXPECT_EQ(files, (QStringList{QStringLiteral("data.xml"), QStringLiteral("iso.pdf"),
                                  QStringLiteral("lista.csv"), QStringLiteral("ohje.scr"),
                                  QStringLiteral("palkat.EXE")}));
    EXPECT_EQ(folderBox, palkat);
    EXPECT_TRUE(status.startsWith(u"Kansioita 1  Tiedostoja 5  Hakuaika ")) << status.toStdString();
    EXPECT_EQ(answer, palkat + QStringLiteral("x.csv"));
}

TEST_F(FileBrowserWindow, TheListShowsSizeTypeAndDate) {
    QString size, type, sortDate;
    int alignment = 0;
    browse(root_ + QStringLiteral("C/Palkat/"), QString(), [&] {
        QTreeWidgetItem* item = row(QStringLiteral("iso.pdf"));
        ASSERT_NE(item, nullptr);
        size = item->text(1);
        type = item->text(2);
        sortDate = item->text(4);
        alignment = item->textAlignment(1);
        press("cmdCancel");
    });
    EXPECT_EQ(size, KokoTekstina(1234567));
    EXPECT_EQ(type, u"Pdf -tiedosto");
    EXPECT_EQ(sortDate, QFileInfo(root_ + QStringLiteral("C/Palkat/iso.pdf"))
                            .lastModified()
                            .toString(QStringLiteral("yyyy-MM-dd hh:mm.ss")));
    EXPECT_TRUE(alignment & Qt::AlignRight);
}

TEST_F(FileBrowserWindow, AFolderNameInAnotherCaseOrWithOddCharactersIsFound) {
    mkdir(QStringLiteral("C/Kulut [2024] #1?*"));
    touch(QStringLiteral("C/Kulut [2024] #1?*/kuitti.pdf"));
    QStringList first, second;
    browse(root_ + QStringLiteral("c/palkat/"), QString(), [&] {
        first = listed();
        press("cmdCancel");
    });
    browse(root_ + QStringLiteral("C/Kulut [2024] #1?*/"), QString(), [&] {
        second = listed();
        press("cmdCancel");
    });
    EXPECT_EQ(first.size(), 5);
    EXPECT_EQ(second, QStringList{QStringLiteral("kuitti.pdf")});
}

TEST_F(FileBrowserWindow, OkWithAnEmptyFileBoxGivesTheFolder) {
    const QString palkat = root_ + QStringLiteral("C/Palkat/");
    EXPECT_EQ(browse(palkat, QString(), [] { press("cmdOpen"); }), palkat);
}

TEST_F(FileBrowserWindow, CancelAndTheCloseBoxGiveTheArgumentsUnchanged) {
    const QString folder = root_ + QStringLiteral("c/PALKAT/");
    EXPECT_EQ(browse(folder, QStringLiteral("Nimi.TXT"),
                     [] {
                         control<QLineEdit>("txtFilename")->setText(QStringLiteral("muu.txt"));
                         press("cmdCancel");
                     }),
              folder + QStringLiteral("Nimi.TXT"));
    EXPECT_EQ(browse(folder, QStringLiteral("Nimi.TXT"), [] { window().close(); }),
              folder + QStringLiteral("Nimi.TXT"));
    // the window was only hidden: the same one with its tree serves the next call
    EXPECT_NE(window().nodeOf(root_ + QStringLiteral("C/Palkat/")), nullptr);
}

TEST_F(FileBrowserWindow, WithNoSharedDriveTheTreeStaysEmpty) {
    kx::core::EtaAsemaPolku = temp_.path() + QStringLiteral("tyhja/");
    QDir().mkpath(kx::core::EtaAsemaPolku);
    const QString folder = kx::core::EtaAsemaPolku + QStringLiteral("C/Palkat/");
    int nodes = -1;
    whenModal([&](QWidget*) {
        nodes = tree()->topLevelItemCount();
        control<QLineEdit>("txtFilename")->setText(QStringLiteral("b.txt"));
        press("cmdOpen");
    });
    EXPECT_EQ(window().SelectFolderAndFile(kx::core::EtaAsemaPolku + QStringLiteral("C/"), folder,
                                           QStringLiteral("a.txt"), 0, folder, 1),
              folder + QStringLiteral("b.txt"));
    EXPECT_EQ(nodes, 0);
}

TEST_F(FileBrowserWindow, FilesThatRunCannotBeChosenOthersFillTheFileBox) {
    QStringList boxAfter;
    browse(root_ + QStringLiteral("C/Palkat/"), QStringLiteral("alku.txt"), [&] {
        auto* box = control<QLineEdit>("txtFilename");
        clickItem(list(), row(QStringLiteral("palkat.EXE")));
        boxAfter << box->text();
        clickItem(list(), row(QStringLiteral("ohje.scr")));
        boxAfter << box->text();
        clickItem(list(), row(QStringLiteral("data.xml")));
        boxAfter << box->text();
        press("cmdCancel");
    });
    EXPECT_EQ(boxAfter, (QStringList{QStringLiteral("alku.txt"), QStringLiteral("alku.txt"),
                                     QStringLiteral("data.xml")}));
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[0],
              u"Tätä tiedostoa ei voi valita. Tiedostotyyppi: Sovellus (EXE Executable)");
    EXPECT_EQ(
        prompts()[1],
        u"Tätä tiedostoa ei voi valita. Tiedostotyyppi: SCR -tiedosto (SCR Screen saver file)");
    EXPECT_EQ(prompts_.last().style, 0);
}

TEST_F(FileBrowserWindow, ClickingAnotherFolderListsItAndMakesItTheAnswer) {
    QStringList files;
    QString folderBox;
    const QString answer = browse(root_ + QStringLiteral("C/Palkat/"), QString(), [&] {
        clickItem(tree(), window().nodeOf(root_ + QStringLiteral("C/Muut/")));
        files = listed();
        folderBox = control<QLineEdit>("txtFoldername")->text();
        clickItem(list(), row(QStringLiteral("muistio.txt")));
        press("cmdOpen");
    });
    EXPECT_EQ(files, QStringList{QStringLiteral("muistio.txt")});
    EXPECT_EQ(folderBox, root_ + QStringLiteral("C/Muut/"));
    EXPECT_EQ(answer, root_ + QStringLiteral("C/Muut/muistio.txt"));
}

TEST_F(FileBrowserWindow, ClickingADriveReadsItsFoldersOnce) {
    QStringList underD, again;
    browse(root_ + QStringLiteral("C/Palkat/"), QString(), [&] {
        QTreeWidgetItem* d = window().nodeOf(root_ + QStringLiteral("D/"));
        clickItem(tree(), d);
        underD = childTexts(d);
        clickItem(tree(), window().nodeOf(root_ + QStringLiteral("C/")));
        clickItem(tree(), d);
        again = childTexts(d);
        press("cmdCancel");
    });
    EXPECT_EQ(underD, QStringList{QStringLiteral("Tiedot")});
    EXPECT_EQ(again, underD);
}

TEST_F(FileBrowserWindow, RefreshReadsTheSelectedFolderAgain) {
    QStringList before, after;
    browse(root_ + QStringLiteral("C/"), QString(), [&] {
        QTreeWidgetItem* c = window().nodeOf(root_ + QStringLiteral("C/"));
        before = childTexts(c);
        mkdir(QStringLiteral("C/Uusi"));
        control<QToolButton>("cmdRefresh")->click();
        after = childTexts(window().nodeOf(root_ + QStringLiteral("C/")));
        press("cmdCancel");
    });
    EXPECT_EQ(before, (QStringList{QStringLiteral("Muut"), QStringLiteral("Palkat")}));
    EXPECT_EQ(after, (QStringList{QStringLiteral("Muut"), QStringLiteral("Palkat"),
                                  QStringLiteral("Uusi")}));
    EXPECT_EQ(control<QToolButton>("cmdRefresh")->toolTip(), u"Päivitä alikansiolista");
}

TEST_F(FileBrowserWindow, HeaderClicksSortAscendingThenDescending) {
    QStringList bySize, bySizeDown;
    browse(root_ + QStringLiteral("C/Palkat/"), QString(), [&] {
        QHeaderView* header = list()->header();
        const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
        auto click = [&] {
            QMouseEvent press(QEvent::MouseButtonPress, at, header->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &release);
        };
        click();
        bySize = listed();
        click();
        bySizeDown = listed();
        press("cmdCancel");
    });
    ASSERT_EQ(bySize.size(), 5);
    EXPECT_EQ(bySize.last(), u"iso.pdf");
    EXPECT_EQ(bySizeDown.first(), u"iso.pdf");
}

TEST_F(FileBrowserWindow, TheFileTypeChoiceFiltersTheList) {
    QStringList pdfs;
    browse(root_ + QStringLiteral("C/Palkat/"), QString(), [&] {
        auto* types = control<QComboBox>("cboFiletype");
        EXPECT_EQ(types->currentText(), u"Kaikki (*.*)");
        types->setCurrentText(QStringLiteral("Pdf (*.pdf)"));
        pdfs = listed();
        types->setCurrentIndex(0);
        press("cmdCancel");
    });
    EXPECT_EQ(pdfs, QStringList{QStringLiteral("iso.pdf")});
}

TEST_F(FileBrowserWindow, TheBorderBetweenTreeAndListKeepsItsMargins) {
    const QString folder = root_ + QStringLiteral("C/");
    window().SelectFolderAndFile(folder, folder, QString(), 0, folder, 0);
    ASSERT_TRUE(window().isVisible());
    window().resize(800, 600);
    QCoreApplication::processEvents();
    const int margin = fileListview::borderMargin();
    window().ResizeFormElements(10);
    EXPECT_EQ(window().borderPosition(), margin);
    window().ResizeFormElements(300);
    EXPECT_EQ(window().borderPosition(), 300);
    window().ResizeFormElements(10000);
    const int inner = window().findChild<QWidget*>(QStringLiteral("SSPanel3"))->width();
    EXPECT_EQ(window().borderPosition(), inner - margin);
    window().hide();
}
