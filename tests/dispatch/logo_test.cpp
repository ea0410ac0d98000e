#include "dispatch/frm_logo.h"
#include "dispatch/logo_files.h"
#include "dispatch/mail_openers.h"
#include "dispatch_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using dispatch::frmLogo;
using dispatch::HaeLogotiedosto;

void writePicture(const QString& path, const char* format) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

class LogoTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        useDatabase(u"Laskut4700.mdb"_s);
        useMenuText(u"[Laskutus]\r\nLomake1\r\n    Function=Report\r\n    ReportFile=Laskvk1.RPT\r\n"
                    "Lomake2\r\n    Function=Report\r\n    ReportFile=Lasklom2.RPT\r\n"_s);
        pictures = newFolderPath(u"kuvat"_s);
        QDir().mkpath(pictures);
        frmLogo::setPicturePicker([this](const QString& start, const QStringList& filters,
                                         const QString& selected) {
            asked = {start, filters, selected};
            return pick;
        });
    }
    void TearDown() override {
        frmLogo::setPicturePicker({});
        DispatchTest::TearDown();
    }
    void useDatabase(const QString& name) { core::TietokantaPolku = folder + name; }
    void moveWorkingFolder(const QString& path) {
        QDir().mkpath(path);
        folder = path;
        core::TyoKansio = path;
        QDir::setCurrent(path);
    }

    struct Asked {
        QString start;
        QStringList filters;
        QString selected;
    } asked;
    QString pick;  // what the picture dialog answers
    QString pictures;
};

TEST_F(LogoTest, NamingTable) {
    struct Case {
        const char* name;
        const char* database;
        const char* report;
        QStringList files;
        const char* expected;  // file name in the working folder, "" for none
    };
    const Case cases[] = {
        {"default company", "Laskut4700.mdb", "Laskvk1.RPT", {u"laskvk1.jpg"_s}, "laskvk1.jpg"},
        {"company 001 has its own", "Laskut001.mdb", "Laskvk1.RPT", {u"Laskvk1001.png"_s},
         "Laskvk1001.png"},
        {"the default's logo is not company 001's", "Laskut001.mdb", "Laskvk1.RPT",
         {u"laskvk1.jpg"_s}, ""},
        {"jpg before png", "Laskut4700.mdb", "Laskvk1.RPT", {u"laskvk1.png"_s, u"laskvk1.jpg"_s},
         "laskvk1.jpg"},
        {"any letter case", "Laskut4700.mdb", "LASKVK1.RPT", {u"Laskvk1.JPG"_s}, "Laskvk1.JPG"},
        {"tiff and bmp", "Laskut4700.mdb", "Lahete1.RPT", {u"lahete1.bmp"_s, u"lahete1.tiff"_s},
         "lahete1.tiff"},
        {"jpeg is no logo", "Laskut4700.mdb", "Laskvk1.RPT", {u"laskvk1.jpeg"_s}, ""},
        {"no report", "Laskut4700.mdb", "", {u"laskvk1.jpg"_s}, ""},
    };
    for (const Case& c : cases) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        useDatabase(QString::fromUtf8(c.database));
        for (const QString& f : c.files) writeFileBytes(folder + f, "picture");
        const QString expected = *c.expected ? folder + QString::fromUtf8(c.expected) : QString();
        EXPECT_EQ(HaeLogotiedosto(QString::fromUtf8(c.report)), expected) << c.name;
        // A full path gives the same.
        if (*c.report) {
            EXPECT_EQ(HaeLogotiedosto(folder + QString::fromUtf8(c.report)), expected) << c.name;
        }
    }
}

TEST_F(LogoTest, AttachShowAndDelete) {
    pick = pictures + u"logo.JPG"_s;
    writePicture(pick, "JPG");
    frmLogo w;
    EXPECT_EQ(w.Combo1[0]->currentText(), u"Lomake1/Viivakoodit"_s);
    w.Combo1_Click(1);  // Lomake1
    EXPECT_EQ(w.Command1->text(), u"Liitä logo"_s);
    w.Command1_Click();
    EXPECT_EQ(asked.start, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_EQ(asked.selected, u"jpg (*.jpg *.JPG)"_s);
    EXPECT_EQ(asked.filters.size(), 5);
    EXPECT_EQ(readFileBytes(folder + u"laskvk1.jpg"_s), readFileBytes(pick));
    EXPECT_EQ(w.Text2->text(), folder + u"laskvk1.jpg"_s);
    EXPECT_EQ(w.Command1->text(), u"Poista logo"_s);
    EXPECT_FALSE(w.Picture1->pixmap().isNull());
    EXPECT_TRUE(prompts().shown().empty());

    // Both pictures: the jpg is the logo and the one deleted.
    writePicture(folder + u"laskvk1.png"_s, "PNG");
    prompts().answer(platform::ui::answer::Yes);
    w.Command1_Click();
    EXPECT_EQ(prompts().last().prompt, u"Poistetaanko logotiedosto '"_s + folder + u"laskvk1.jpg'"_s);
    EXPECT_EQ(prompts().last().title, u"Logon liittäminen"_s);
    EXPECT_FALSE(QFile::exists(folder + u"laskvk1.jpg"_s));
    EXPECT_EQ(w.Text2->text(), folder + u"laskvk1.png"_s);
    prompts().answer(platform::ui::answer::No);
    w.Command1_Click();
    EXPECT_TRUE(QFile::exists(folder + u"laskvk1.png"_s));
}

TEST_F(LogoTest, OnlyPictureTypesAreAttached) {
    for (const QString& name : {u"logo.jpeg"_s, u"logo.tif"_s, u"logo"_s}) {
        prompts().clear();
        pick = pictures + name;
        writeFileBytes(pick, "picture");
        frmLogo w;
        w.Combo1_Click(1);
        w.Command1_Click();
        ASSERT_EQ(prompts().shown().size(), 1u) << name.toStdString();
        EXPECT_EQ(prompts().last().prompt,
                  u"Tiedoston tyypin on oltava jokin tyypeistä: jpg, png, tiff, bmp. Tiedostoa '"_s +
                      pick + u"' ei voi liittää."_s);
        EXPECT_TRUE(QDir(folder).entryList({u"laskvk1.*"_s}).isEmpty());
    }
    // A cancelled dialog: nothing, and no message.
    prompts().clear();
    pick.clear();
    frmLogo w;
    w.Combo1_Click(1);
    w.Command1_Click();
    EXPECT_TRUE(prompts().shown().empty());
}

// A copy that fails used to pass without a word, and the user saw only that
// no logo came; now its error shows.
TEST_F(LogoTest, FailedCopyShowsItsError) {
    pick = pictures + u"logo.png"_s;
    writePicture(pick, "PNG");
    QDir().mkpath(folder + u"laskvk1.png"_s);  // a folder where the picture should go
    frmLogo w;
    w.Combo1_Click(1);
    w.Command1_Click();
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_TRUE(prompts().last().prompt.startsWith(u"Logotiedoston kopiointi epäonnistui: "_s +
                                                   folder + u"laskvk1.png"_s));
    EXPECT_EQ(w.Command1->text(), u"Liitä logo"_s);
}

TEST_F(LogoTest, SeparatorHasNoLogoAndNoName) {
    frmLogo w;
    w.Combo1_Click(5);
    EXPECT_EQ(w.Combo1[1]->currentText(), QString());
    EXPECT_EQ(w.Text2->text(), QString());
    EXPECT_EQ(w.Command1->text(), u"Liitä logo"_s);
    w.Command1_Click();
    EXPECT_EQ(prompts().last().prompt, u"Lomakkeelle ei ole määritelty raporttitiedostoa."_s);
    EXPECT_TRUE(asked.start.isEmpty());
}

TEST_F(LogoTest, WorkingFolderWithAPoint) {
    moveWorkingFolder(newFolderPath(u"työ.kansio"_s));
    useDatabase(u"Laskut001.mdb"_s);
    pick = pictures + u"logo.bmp"_s;
    writePicture(pick, "BMP");
    frmLogo w;
    w.Combo1_Click(2);  // Lomake2: Lasklom2.RPT
    w.Command1_Click();
    EXPECT_TRUE(QFile::exists(folder + u"lasklom2001.bmp"_s));
    EXPECT_EQ(HaeLogotiedosto(u"Lasklom2.RPT"_s), folder + u"lasklom2001.bmp"_s);
    prompts().answer(platform::ui::answer::Yes);
    w.Command1_Click();
    EXPECT_FALSE(QFile::exists(folder + u"lasklom2001.bmp"_s));
}

TEST_F(LogoTest, MenuCommandShowsTheWindowWithItsCaption) {
    dispatch::registerMailAndLogoOpeners();
    runText(u"Logo laskulle"_s, u"FUNCTION=ADDLOGO"_s);
    QPointer<frmLogo> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmLogo*>(top); l && l->isVisible()) shown = l;
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->windowTitle(), u"Logo laskulle"_s);
    delete shown.data();
}

}  // namespace
}  // namespace kx::test
