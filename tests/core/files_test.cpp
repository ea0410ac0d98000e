#include "core/files.h"

#include "common/test_support.h"
#include "core/context.h"
#include "common/fresh_home.h"
#include "common/run_unprivileged.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/zip/zip.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx::core;
using kx::test::readFileBytes;
using kx::test::TempFolder;
using kx::test::writeFileBytes;
namespace ui = kx::platform::ui;

namespace {

class Files : public ::testing::Test {
  protected:
    void SetUp() override { savedCurrent_ = QDir::currentPath(); }
    void TearDown() override {
        QDir::setCurrent(savedCurrent_);
        resetContext();
    }
    TempFolder dir_;
    QString savedCurrent_;
};

QByteArray latin(const char* text) { return QByteArray(text); }

}  // namespace

// ---- Windows-1252 -----------------------------------------------------------

TEST(Windows1252, EveryByteReadsAndWritesBackUnchanged) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(all)), all);
}

TEST(Windows1252, TheCodePageOwnLetters) {
    const QString text = decodeWindows1252(QByteArray("\x80\x8A\x9E\xE4\xF6\xC5", 6));
    EXPECT_EQ(text, QString::fromUtf8("€ŠžäöÅ"));
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("€ä")), QByteArray("\x80\xE4", 2));
    EXPECT_FALSE(fitsWindows1252(QString::fromUtf8("Łódź")));
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("Ł")), QByteArray("?"));
}

// A UTF-8 file without the byte-order mark (a spreadsheet's CSV) used to be
// read as Windows-1252, so "Ylityö 50 %" became "YlityÃ¶ 50 %" in the grid,
// the stored pay row and the pay slip. Bytes that are UTF-8 throughout are
// UTF-8; the code page's own letters are never such bytes.
TEST(Windows1252, ReadersTakeUtf8WithOrWithoutItsMark) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF\xC3\xA4", 5), QString::fromUtf8("ä")},
        {"UTF-8 without the mark", QByteArray("Ylity\xC3\xB6 50 %"),
         QString::fromUtf8("Ylityö 50 %")},
        {"Windows-1252", QByteArray("Ylity\xF6 50 % \xE4\x80"),
         QString::fromUtf8("Ylityö 50 % ä€")},
        {"Windows-1252 after a UTF-8 pair", QByteArray("\xC3\xA4 \xE4"), QString::fromUtf8("Ã¤ ä")},
        {"ASCII", QByteArray("Tuntipalkka;1;20"), QStringLiteral("Tuntipalkka;1;20")},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeTextBytes(c.bytes), c.text) << c.name;
}

// ---- TiedostoOlemassa ---------------------------------------------------------

TEST_F(Files, AnEmptyFileCountsAsMissingAndIsRemoved) {
    writeFileBytes(dir_.file("empty.txt"), "");
    EXPECT_FALSE(TiedostoOlemassa(dir_.file("empty.txt")));
    EXPECT_FALSE(QFile::exists(dir_.file("empty.txt")));
    writeFileBytes(dir_.file("one.txt"), "1");
    EXPECT_TRUE(TiedostoOlemassa(dir_.file("one.txt")));
    EXPECT_TRUE(TiedostoOlemassa(u'"' + dir_.file("one.txt") + u'"'));
    EXPECT_FALSE(TiedostoOlemassa(dir_.file("none.txt")));
    EXPECT_FALSE(TiedostoOlemassa(dir_.path()));  // a folder is not a file
    EXPECT_FALSE(TiedostoOlemassa(QString()));
}

TEST_F(Files, AFileThatCannotBeTestedCountsAsExisting) {
    QDir().mkpath(dir_.file("locked"));
    writeFileBytes(dir_.file("locked/a.txt"), "");
    kx::test::openForEveryone(dir_.path());
    chmod(QFile::encodeName(dir_.file("locked")).constData(), 0444);  // readable, not searchable
    const QString path = dir_.file("locked/a.txt");
    EXPECT_TRUE(kx::test::runUnprivileged([&] { return TiedostoOlemassa(path); }));
    chmod(QFile::encodeName(dir_.file("locked")).constData(), 0755);
    EXPECT_TRUE(QFile::exists(path));  // nothing was deleted
}

// ---- whole files ------------------------------------------------------------

TEST_F(Files, ReadingDecodesTheCodePageAndCleansTheEnds) {
    writeFileBytes(dir_.file("a.txt"), latin("\r\n  P\xE4iv\xE4\r\nRivi 2 \r\n\r\n"));
    EXPECT_EQ(LueTiedosto(dir_.file("a.txt")), QString::fromUtf8("Päivä\r\nRivi 2"));
    writeFileBytes(dir_.file("lf.txt"), "a\nb\n");
    EXPECT_EQ(LueTiedosto(dir_.file("lf.txt")), QStringLiteral("a\r\nb"));
    writeFileBytes(dir_.file("u.txt"), QByteArray("\xEF\xBB\xBF\xC3\xA4x", 6));
    EXPECT_EQ(LueTiedosto(dir_.file("u.txt")), QString::fromUtf8("äx"));
    EXPECT_EQ(LueTiedosto(dir_.file("missing.txt")), QString());
    EXPECT_EQ(LueTiedosto(QString()), QString());
}

TEST_F(Files, TheLimitedReadStopsAt120000Characters) {
    writeFileBytes(dir_.file("big.txt"), QByteArray(130000, 'x'));
    EXPECT_EQ(LueTiedostoRajattu(dir_.file("big.txt")).size(), 120000);
    EXPECT_EQ(LueTiedosto(dir_.file("big.txt")).size(), 130000);
}

// Writing a whole file used to keep only the first 120,000 characters of the
// text, so a long file lost its end without a word.
TEST_F(Files, AWholeFileWriteKeepsTheWholeText) {
    QString text = QString(130000, u'x') + QStringLiteral("END");
    KirjoitaTiedosto(dir_.file("big.txt"), text);
    EXPECT_EQ(text.size(), 130003);
    const QByteArray bytes = readFileBytes(dir_.file("big.txt"));
    EXPECT_EQ(bytes.size(), 130005);
    EXPECT_TRUE(bytes.endsWith("END\r\n"));
}

TEST_F(Files, AWholeFileWriteIsCleanedWindows1252AndEndsWithCrLf) {
    QString text = QString::fromUtf8("\r\n  Ääkköset\nrivi  \r\n");
    KirjoitaTiedosto(dir_.file("a.txt"), text);
    EXPECT_EQ(text,
              QString::fromUtf8("Ääkköset\nrivi"));  // the caller's variable holds the cleaned text
    EXPECT_EQ(readFileBytes(dir_.file("a.txt")), latin("\xC4\xE4kk\xF6set\r\nrivi\r\n"));

    QString blanks = QStringLiteral("  \r\n \t ");
    writeFileBytes(dir_.file("keep.txt"), "kept");
    KirjoitaTiedosto(dir_.file("keep.txt"), blanks);
    EXPECT_EQ(readFileBytes(dir_.file("keep.txt")), QByteArray("kept"));
    EXPECT_TRUE(blanks.isEmpty());
}

TEST_F(Files, TextOutsideTheCodePageIsKeptAsUtf8) {
    QString text = QString::fromUtf8("Łódź");
    KirjoitaTiedosto(dir_.file("u.txt"), text);
    EXPECT_EQ(readFileBytes(dir_.file("u.txt")),
              QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Łódź\r\n").toUtf8());
    EXPECT_EQ(LueTiedosto(dir_.file("u.txt")), QString::fromUtf8("Łódź"));
}

TEST_F(Files, AFailedWriteGoesToTheErrorHandler) {
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Abort);
    QString text = QStringLiteral("x");
    KirjoitaTiedosto(dir_.file("no/such/folder/a.txt"), text);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Virhetilanne"));
    EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("Virhetilanne 76:")));
    EXPECT_FALSE(QFile::exists(dir_.file("no/such/folder/a.txt")));
}

TEST_F(Files, AFailedWriteNeverLeavesHalfAFile) {
    writeFileBytes(dir_.file("a.txt"), "old content");
    EXPECT_THROW(writeTextFile(dir_.file("a.txt/sub"), QStringLiteral("x")), kx::platform::Error);
    writeTextFile(dir_.file("a.txt"), QStringLiteral("new"));
    EXPECT_EQ(readFileBytes(dir_.file("a.txt")), QByteArray("new"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files),
              QStringList{"a.txt"});  // no temporary left behind
}

// ---- file names ---------------------------------------------------------------

TEST_F(Files, ANewFileNameCountsUpFromOne) {
    writeFileBytes(dir_.file("raportti.pdf"), "x");
    writeFileBytes(dir_.file("raportti_1.pdf"), "x");
    EXPECT_EQ(UusiTiedostonimi(dir_.file("raportti.pdf")), dir_.file("raportti_2.pdf"));
    EXPECT_EQ(UusiTiedostonimi(dir_.file("vapaa.pdf")), dir_.file("vapaa.pdf"));
    writeFileBytes(dir_.file("noext"), "x");
    EXPECT_EQ(UusiTiedostonimi(dir_.file("noext")), dir_.file("noext_1."));
}

// In a folder that may not be searched every name looked taken and the
// numbering never ended; the folder's refusal is the answer.
TEST_F(Files, ANewFileNameInAFolderThatMayNotBeSearchedIsRefused) {
    const QString folder = dir_.file("suljettu");
    QDir().mkpath(folder);
    kx::test::openForEveryone(dir_.path());
    chmod(QFile::encodeName(folder).constData(), 0600);
    const bool refused = kx::test::runUnprivileged([&] {
        try {
            UusiTiedostonimi(folder + QStringLiteral("/raportti.pdf"));
        } catch (const kx::platform::Error& e) {
            return e.number() == kx::platform::errc::PermissionDenied;
        }
        return false;
    });
    chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_TRUE(refused);
}

TEST_F(Files, DailyNamesWithOneDigit) {
    const QDate day(2024, 1, 31);
    const QString base = dir_.file("LM02");
    EXPECT_EQ(PaivanTiedostonimi(base, day), base + QStringLiteral("240131.1"));
    writeFileBytes(base + QStringLiteral("240131.1"), "x");
    EXPECT_EQ(PaivanTiedostonimi(base, day), base + QStringLiteral("240131.2"));
    writeFileBytes(base + QStringLiteral("240131.2"), "");  // an empty one is removed and used
    EXPECT_EQ(PaivanTiedostonimi(base, day), base + QStringLiteral("240131.2"));
    for (int n = 2; n <= 9; ++n) writeFileBytes(base + QStringLiteral("240131.%1").arg(n), "x");
    ui::ScriptedPrompts prompts;
    EXPECT_EQ(PaivanTiedostonimi(base, day), QString());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              QStringLiteral("Tiedoston luontivirhe.  Tarkista tiedostonimet.\n"
                             "Tarkista onko samalle päivälle jo muodostettu 9 tiedostoa\n\n"
                             " Poista saman päivän muut tiedostot."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Tiedoston muodostaminen"));
    EXPECT_EQ(prompts.last().style, ui::style::Exclamation);
}

TEST_F(Files, DailyNamesWithTwoDigits) {
    const QDate day(2024, 1, 31);
    const QString base = dir_.file("KTL");
    EXPECT_EQ(PaivanTiedostonimi99(base, day), base + QStringLiteral("240131.01"));
    for (int n = 1; n <= 98; ++n)
        writeFileBytes(base + QStringLiteral("240131.%1").arg(n, 2, 10, QChar('0')), "x");
    EXPECT_EQ(PaivanTiedostonimi99(base, day), base + QStringLiteral("240131.99"));
    writeFileBytes(base + QStringLiteral("240131.99"), "x");
    ui::ScriptedPrompts prompts;
    EXPECT_EQ(PaivanTiedostonimi99(base, day), QString());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              QStringLiteral("Tiedoston luontivirhe.  Tarkista tiedostonimet.\n"
                             "Tarkista onko samalle päivälle jo 99 tiedostoa\n"
                             " Poista saman päivän muut tiedostot."));
    EXPECT_EQ(prompts.last().title, ui::applicationTitle());
}

TEST_F(Files, ACompleteDailyNameThatExistsIsReplacedOnlyWhenTheUserAgrees) {
    const QString name = dir_.file("maksut.txt");
    writeFileBytes(name, "old");
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Cancel);
    EXPECT_EQ(PaivanTiedostonimi(name), QString());
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(
        prompts.last().prompt,
        QStringLiteral("Tiedoston luonti.  Entinen tiedosto\npoistetaan.  Tiedostonimi: ") + name);
    EXPECT_EQ(prompts.last().style, ui::style::Exclamation + ui::style::OkCancel);
    prompts.answer(ui::answer::Ok);
    EXPECT_EQ(PaivanTiedostonimi(name), name);
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_EQ(PaivanTiedostonimi(name), name);  // gone now: no question
    EXPECT_EQ(prompts.shown().size(), 2u);
}

TEST(DateStamp, IsPutBeforeTheExtension) {
    struct Case {
        const char* name;
        const char* stamp;
        const char* expected;
    };
    const Case cases[] = {
        {"maksut.txt", "240131", "maksut240131.txt"},
        {"maksut240131.txt", "", "maksut.txt"},
        {"maksut_1.xml", "240131_120000", "maksut240131_120000.xml"},
        {"/data/v.1/maksut240131.txt", "240201", "/data/v.1/maksut240201.txt"},
        {"240131.txt", "240201", "240131240201.txt"},
        {"12_240131.txt", "240201", "1240201.txt"},
        {"maksut", "240131", "maksut240131"},
        {"", "240131", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LisaaPaivaysTiedostonimeen(QString::fromUtf8(c.name), QString::fromUtf8(c.stamp)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

// ---- paths ----------------------------------------------------------------

TEST(Paths, PartsOfAPath) {
    EXPECT_EQ(TiedostonimiPolusta(QStringLiteral("/data/kirjat.mdb")),
              QStringLiteral("kirjat.mdb"));
    EXPECT_EQ(TiedostonimiPolusta(QStringLiteral(" kirjat.mdb\r\n")), QStringLiteral("kirjat.mdb"));
    EXPECT_EQ(TiedostonimiPolusta(QStringLiteral("/data/")), QString());
    EXPECT_EQ(KansioPolusta(QStringLiteral("/data/kirjat.mdb")), QStringLiteral("/data/"));
    EXPECT_EQ(KansioPolusta(QStringLiteral("/data/")), QStringLiteral("/"));
    EXPECT_EQ(KansioPolusta(QStringLiteral("kirjat.mdb")), QString());
    EXPECT_EQ(KansioPolusta(QStringLiteral("  ")), QString());
    EXPECT_EQ(TiedostonPaate(QStringLiteral("kirjat.mdb")), QStringLiteral("mdb"));
    EXPECT_EQ(TiedostonPaate(QStringLiteral("arkisto.2024/kirjat")), QStringLiteral("2024/kirjat"));
    EXPECT_EQ(TiedostonPaate(QStringLiteral("kirjat")), QString());
    EXPECT_EQ(TiedostonimiIlmanPaatetta(QStringLiteral("a.b.txt")), QStringLiteral("a.b"));
    EXPECT_EQ(TiedostonimiIlmanPaatetta(QStringLiteral(".profile")), QStringLiteral(".profile"));
    EXPECT_EQ(TiedostonimiIlmanPaatetta(QStringLiteral("nimi")), QStringLiteral("nimi"));
}

TEST(Paths, TheParentFolder) {
    EXPECT_EQ(Ylakansio(QStringLiteral("/data/sub")), QStringLiteral("/data"));
    EXPECT_EQ(Ylakansio(QStringLiteral("/data/sub/")), QStringLiteral("/data/"));
    EXPECT_EQ(Ylakansio(QStringLiteral("/data")), QStringLiteral("/"));
    EXPECT_EQ(Ylakansio(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(Ylakansio(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(Ylakansio(QStringLiteral("kansio")), QStringLiteral("kansio"));
    EtaAsemaPolku = QStringLiteral("/home/u/thinclient_drives/");
    EXPECT_EQ(Ylakansio(QStringLiteral("/home/u/thinclient_drives/C/kx")),
              QStringLiteral("/home/u/thinclient_drives/C/kx"));
    resetContext();
}

TEST(Paths, BareNamesAreCompletedWithTheProgramsFolders) {
    TyoKansio = QStringLiteral("/srv/kx/");
    SovellusKansio = QStringLiteral("/opt/kx/");
    EXPECT_EQ(TyoPolku(QStringLiteral("x.txt")), QStringLiteral("/srv/kx/x.txt"));
    EXPECT_EQ(SovellusPolku(QStringLiteral("x.txt")), QStringLiteral("/opt/kx/x.txt"));
    EXPECT_EQ(TyoPolku(QStringLiteral("/tmp/x.txt")), QStringLiteral("/tmp/x.txt"));
    EXPECT_EQ(SovellusPolku(QStringLiteral("/tmp/x.txt")), QStringLiteral("/tmp/x.txt"));
    EXPECT_EQ(TyoPolku(QString()), QString());
    EXPECT_EQ(SovellusPolku(QString()), QString());
    TyoKansio = QStringLiteral("/srv/kx");
    EXPECT_EQ(TyoPolku(QStringLiteral("x.txt")), QStringLiteral("/srv/kx/x.txt"));
    TyoKansio.clear();
    EXPECT_EQ(TyoPolku(QStringLiteral("x.txt")), QStringLiteral("x.txt"));
    resetContext();
}

TEST_F(Files, AFileNamedInAnotherCaseIsFound) {
    writeFileBytes(dir_.file("Invoice_list.rpt"), "x");
    EXPECT_EQ(resolveFileCase(dir_.file("INVOICE_LIST.RPT")), dir_.file("Invoice_list.rpt"));
    EXPECT_EQ(resolveFileCase(dir_.file("Invoice_list.rpt")), dir_.file("Invoice_list.rpt"));
    EXPECT_EQ(resolveFileCase(dir_.file("other.rpt")), dir_.file("other.rpt"));
    EXPECT_EQ(resolveFileCase(QString()), QString());
}

// ---- folders ----------------------------------------------------------------

TEST_F(Files, CheckingAPath) {
    int error = 0;
    EXPECT_EQ(TarkistaPolku(dir_.path(), error, false), -1);
    EXPECT_EQ(TarkistaPolku(u'"' + dir_.path() + u'"', error, false), -1);
    EXPECT_EQ(TarkistaPolku(dir_.file("none"), error, false), 0);
    EXPECT_EQ(TarkistaPolku(QStringLiteral("   "), error, false), 0);
    writeFileBytes(dir_.file("f.txt"), "x");
    EXPECT_EQ(TarkistaPolku(dir_.file("f.txt"), error, false), -1);
    EXPECT_EQ(error, 0);
}

TEST_F(Files, APathThatCannotBeTestedIsReported) {
    ui::ScriptedPrompts prompts;
    int error = 0;
    const QString tooLong = dir_.path() + QString(5000, u'a');
    EXPECT_EQ(TarkistaPolku(tooLong, error, true), 999);
    EXPECT_NE(error, 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              QStringLiteral("Kansio- tai tiedostonimi '") + tooLong +
                  QStringLiteral(
                      "' on virheellinen, tiedostoa tai kansiota ei löydy tai tallennuskansioon ei "
                      "saatu yhteyttä."));
    EXPECT_EQ(prompts.last().style, ui::style::Exclamation);
}

TEST_F(Files, MakingEveryMissingFolder) {
    LuoKansio(dir_.file("a/b/c"));
    EXPECT_TRUE(QFileInfo(dir_.file("a/b/c")).isDir());
    LuoKansio(dir_.file("a/b/c"));  // already there: nothing happens
    LuoKansio(QString());
    QDir::setCurrent(dir_.path());
    LuoKansio(QStringLiteral("rel/x"));
    EXPECT_TRUE(QFileInfo(dir_.file("rel/x")).isDir());
}

// Output files were proposed in ~/Documents whether it existed or not, so in
// a home without it the first save failed with "Kansiota ei löydy". The
// proposed folder exists: the documents folder made when missing, else the
// working folder when the home cannot take it.
TEST_F(Files, TheProposedOutputFolderExists) {
    {
        kx::test::FreshHome home;
        TyoKansio = dir_.path();
        const QString proposed = proposedOutputFolder();
        EXPECT_EQ(proposed, QDir::cleanPath(home.path() + QStringLiteral("Documents")));
        EXPECT_TRUE(QFileInfo(proposed).isDir());
    }
    {
        kx::test::FreshHome home;
        TyoKansio = dir_.path();
        kx::test::openForEveryone(dir_.path());
        ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner |
                                                           QFileDevice::ExeOwner |
                                                           QFileDevice::ReadOther |
                                                           QFileDevice::ExeOther));
        const QString working = QDir::cleanPath(dir_.path());
        EXPECT_TRUE(kx::test::runUnprivileged([working] {
            return proposedOutputFolder() == working;
        }));
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
    }
}

TEST_F(Files, BackToTheWorkingFolder) {
    TyoKansio = dir_.path();
    QDir::setCurrent(QDir::tempPath());
    EXPECT_TRUE(PalaaOhjelmakansioon());
    EXPECT_EQ(QDir::currentPath() + u'/', QFileInfo(dir_.path()).canonicalFilePath() + u'/');

    ui::ScriptedPrompts prompts;
    TyoKansio = dir_.file("gone/");
    EXPECT_FALSE(PalaaOhjelmakansioon());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("Virhetilanne 76:")));
}

// ---- zipping one file -------------------------------------------------------

TEST_F(Files, ZippingAFileMakesAnArchiveBesideIt) {
    writeFileBytes(dir_.file("siirto.xml"), "<a/>");
    ASSERT_TRUE(PakkaaTiedosto(dir_.file("siirto.xml")));
    const auto entries = kx::platform::zip::listArchive(dir_.file("siirto.xml.zip"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("siirto.xml"));
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        QProcess test;
        test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), dir_.file("siirto.xml.zip")});
        ASSERT_TRUE(test.waitForFinished(30000));
        EXPECT_EQ(test.exitCode(), 0);
    }
}

// Zipping answered True even when the archive could not be made, and the
// transfer then sent a file that did not exist.
TEST_F(Files, ZippingAnswersFalseWhenNoArchiveWasMade) {
    ui::ScriptedPrompts prompts;
    EXPECT_FALSE(PakkaaTiedosto(dir_.file("missing.xml")));
    EXPECT_FALSE(QFile::exists(dir_.file("missing.xml.zip")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("Error in Zip module ")));
    EXPECT_TRUE(prompts.last().prompt.contains(QStringLiteral("missing.xml")));
    EXPECT_EQ(prompts.last().style, ui::style::OkOnly);
}

// ---- documents and windows ------------------------------------------------------

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

TEST_F(Files, DocumentsAndAddressesOpenWithTheDesktop) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    writeFileBytes(dir_.file("lasku.pdf"), "%PDF");
    KaynnistaTiedosto(dir_.file("lasku.pdf"));
    KaynnistaTiedosto(QStringLiteral("https://example.invalid/ohje"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Lasku.pdf"));
    window.show();
    AvaaTaiAktivoi(dir_.file("lasku.pdf"), QStringLiteral("lasku.PDF"));  // found: not opened again
    AvaaTaiAktivoi(dir_.file("lasku.pdf"), QStringLiteral("other"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(dir_.file("lasku.pdf")));
    EXPECT_EQ(catcher.opened[1].host(), QStringLiteral("example.invalid"));
    EXPECT_EQ(catcher.opened[2], QUrl::fromLocalFile(dir_.file("lasku.pdf")));
}

TEST(Controls, AControlExistsWhenThereIsOne) {
    QWidget w;
    EXPECT_TRUE(KontrolliOlemassa(&w));
    EXPECT_FALSE(KontrolliOlemassa(nullptr));
}

#include "files_test.moc"

// A file the program makes or rebuilds is as open to the folder's other
// users as the file it is made like, never narrower, and the owner can
// always write it; with no such file it gets what the system gives a new one.
TEST(GiveAccessOf, TheMadeFileTakesTheAccessOfItsModel) {
    kx::test::TempFolder folder;
    const mode_t mask = ::umask(022);
    const struct {
        const char* name;
        QFile::Permissions model;  // none: no model file
        QFile::Permissions expected;
    } cases[] = {
        {"shared with the group", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::WriteGroup | QFile::ReadOther,
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
             QFile::ReadOther},
        {"the owner's alone", QFile::ReadOwner | QFile::WriteOwner,
         QFile::ReadOwner | QFile::WriteOwner},
        {"a read-only starter", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther,
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther},
        {"an executable model", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner,
         QFile::ReadOwner | QFile::WriteOwner},
        {"no model", {}, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString model = folder.file(QStringLiteral("model.mdb"));
        const QString made = folder.file(QStringLiteral("made.mdb"));
        QFile::remove(model);
        QFile::remove(made);
        kx::test::writeFileBytes(made, "x");
        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
        if (c.model) {
            kx::test::writeFileBytes(model, "x");
            QFile::setPermissions(model, c.model);
        }
        giveAccessOf(made, c.model ? model : QString());
        // Qt reports the user's own bits beside the owner's.
        EXPECT_EQ(QFile::permissions(made) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  c.expected);
    }
    ::umask(mask);
}
