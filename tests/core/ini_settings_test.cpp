/*
 * Checks reading and writing of settings, first in INI files on disk and then in the registry
 * store, mostly by writing a value or raw bytes and then reading it back. The fixtures steer the
 * code through process-wide state: one points TyoKansio and SovellusKansio at two temporary
 * folders, the other switches QStandardPaths to test mode and gives OhjelmaKoodi a name of its
 * own. That state is put back after each fixture test. Comparing whole files as bytes pins line
 * ends, key order and encoding, which reading a value back would not show.
 */
#include "core/ini_settings.h"

#include "common/test_support.h"
#include "core/builtin_texts.h"
#include "core/context.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kx::core;
using kx::test::fixturePath;
using kx::test::readFileBytes;
using kx::test::TempFolder;
using kx::test::writeFileBytes;

namespace {

// googletest builds a new fixture object for each test, so both temporary folders start afresh and
// no test sees files written by another.
class IniFiles : public ::testing::Test {
  protected:
    // The two folders are kept apart so that a test can tell from the path it gets back which of
    // them a bare file name was resolved against.
    void SetUp() override {
        TyoKansio = work_.path();
        SovellusKansio = program_.path();
        loadBuiltInTexts(kx::test::dataPath(QString()));
    }
    // Runs even when an assertion has failed, so the globals a test has changed, such as
    // OhjelmaKoodi or IniTiedosto, are not left to the next one.
    void TearDown() override { resetContext(); }
    // Copies bytes rather than decoded text, so line ends and code page characters arrive
    // unchanged. The tests write to the copy only, which leaves the fixture itself fit for
    // comparison afterwards.
    QString copyOf(const QString& fixture, const TempFolder& where) {
        const QString path = where.file(fixture);
        writeFileBytes(path, readFileBytes(fixturePath(QStringLiteral("settings/") + fixture)));
        return path;
    }
    TempFolder work_;
    TempFolder program_;
};

class Registry : public ::testing::Test {
  protected:
    // Test mode has to be on before registryStoreFile() is first asked for: the store lies under
    // the user's config location, and without test mode the removal below would work on the real
    // one.
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        // One store per test: the tests may run side by side in processes of their own.
        OhjelmaKoodi =
            QStringLiteral("TESTI-") +
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A store left by an interrupted run would let the tests for missing values find
        // something.
        QFile::remove(registryStoreFile());
    }
    // The store is removed while test mode and OhjelmaKoodi are still in force, because its path
    // depends on them. With the order turned round, another file would be named and this one would
    // stay behind.
    void TearDown() override {
        QFile::remove(registryStoreFile());
        QStandardPaths::setTestModeEnabled(false);
        resetContext();
    }
};

}  // namespace

TEST_F(IniFiles, ReadingASectionCompletesTheCallersValues) {
    const QString wnd = copyOf(QStringLiteral("window.wnd"), work_);
    QString path = wnd;
    QString section = QStringLiteral("FindForm");
    // The default differs from the stored value, so 6000 can only have come from the file. The
    // section is passed by reference and comes back in brackets, while a full path comes back as
    // it was.
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("WindowWidth"), QStringLiteral("12000")),
              QStringLiteral("6000"));
    EXPECT_EQ(section, QStringLiteral("[FindForm]"));
    EXPECT_EQ(path, wnd);
    // The section now holds [FindForm] from the call before, so this also shows that the bracketed
    // form is accepted as input.
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Missing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    // Keys are compared with their letter case.
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("windowwidth"), QStringLiteral("d")),
              QStringLiteral("d"));
    QString other = QStringLiteral("[Nowhere]");
    EXPECT_EQ(LueAsetus(path, other, QStringLiteral("WindowWidth"), QStringLiteral("d")),
              QStringLiteral("d"));
}

// The .wnd file is found in the working folder and the .ini file in the program folder. In both
// cases the caller's path is replaced by the full one, which is why it is assigned again before a
// new bare name is read.
TEST_F(IniFiles, BareNamesAreReadFromTheirFolders) {
    writeFileBytes(work_.file("kx4700.wnd"), "[Login]\r\nUser=anna\r\n");
    writeFileBytes(program_.file("Asetukset.ini"), "[Yleiset]\r\nKieli=FI\r\n");
    QString path = QStringLiteral("kx4700.wnd");
    QString section = QStringLiteral("Login");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("User")), QStringLiteral("anna"));
    EXPECT_EQ(path, work_.file("kx4700.wnd"));
    path = QStringLiteral("Asetukset.ini");
    section = QStringLiteral("Yleiset");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Kieli")), QStringLiteral("FI"));
    EXPECT_EQ(path, program_.file("Asetukset.ini"));
    // A definition named in another letter case is found, and the caller
    // gets the file's own name.
    path = QStringLiteral("ASETUKSET.INI");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Kieli")), QStringLiteral("FI"));
    EXPECT_EQ(path, program_.file("Asetukset.ini"));
}

TEST_F(IniFiles, WritingReplacesAddsAndAppendsByProfileRules) {
    const QString wnd = copyOf(QStringLiteral("window.wnd"), work_);
    // The same value again leaves the file byte for byte.
    TallennaAsetus(wnd, QStringLiteral("[FindForm]"), QStringLiteral("WindowWidth"),
                   QStringLiteral("6000"));
    EXPECT_EQ(readFileBytes(wnd),
              readFileBytes(fixturePath(QStringLiteral("settings/window.wnd"))));

    // A key written in another letter case changes its line.
    TallennaAsetus(wnd, QStringLiteral("findform"), QStringLiteral("windowwidth"),
                   QStringLiteral("7000"));
    // The new key has to land at the end of its own section, after WindowTop and before
    // [Customers], not at the end of the file. The section Hakemisto does not exist yet, so the
    // write after this one appends it.
    TallennaAsetus(wnd, QStringLiteral("FindForm"), QStringLiteral("NewKey"), QStringLiteral("1"));
    TallennaAsetus(wnd, QStringLiteral("Hakemisto"), QStringLiteral("Polku"),
                   QStringLiteral("/srv/kx"));
    // The changed line keeps the file's spelling WindowWidth although the caller wrote
    // windowwidth. The section was likewise matched as findform, and the lines of [Customers] stay
    // as they were.
    EXPECT_EQ(readFileBytes(wnd),
              QByteArray("[FindForm]\r\nWindowState=0\r\nWindowWidth=7000\r\nWindowHeight=4500\r\n"
                         "WindowLeft=1200\r\nWindowTop=900\r\nNewKey=1\r\n[Customers]\r\n"
                         "WindowState=2\r\nGrid1ColWidth2=8.43 12 0 75 10\r\n"
                         "[Hakemisto]\r\nPolku=/srv/kx\r\n"));
    QString path = wnd;
    QString section = QStringLiteral("[Hakemisto]");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Polku")), QStringLiteral("/srv/kx"));
    section = QStringLiteral("Hakemisto");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Polku")), QStringLiteral("/srv/kx"));
}

TEST_F(IniFiles, ABareNameIsWrittenToTheWorkingFolder) {
    // Neither the file nor the section exists beforehand; a single write creates both.
    TallennaAsetus(QStringLiteral("valinnat.ini"), QStringLiteral("Raportti"),
                   QStringLiteral("Kausi"), QString::fromUtf8("Tammikuu–Helmikuu"));
    EXPECT_TRUE(QFile::exists(work_.file("valinnat.ini")));
    // The en dash takes three bytes in UTF-8 but must be stored as the single byte 0x96. The
    // escape in the literal ends there only because H is no hexadecimal digit; a following letter
    // from A to F would be taken into it.
    EXPECT_EQ(readFileBytes(work_.file("valinnat.ini")),
              QByteArray(
                  "[Raportti]\r\nKausi=Tammikuu\x96Helmikuu\r\n"));  // the en dash in the code page
    // An empty file name must not throw; the call just has to return.
    TallennaAsetus(QString(), QStringLiteral("A"), QStringLiteral("B"),
                   QStringLiteral("C"));  // nothing
}

TEST_F(IniFiles, AValueCannotStartLinesOfItsOwn) {
    const QString ini = work_.file("a.ini");
    TallennaAsetus(ini, QStringLiteral("S"), QStringLiteral("A"),
                   QStringLiteral("1\r\n[Other]\r\nB=2"));
    // The value is cut at its first line break, so only 1 is stored. Written whole, the rest would
    // be read next time as a section [Other] with a key B.
    EXPECT_EQ(readFileBytes(ini), QByteArray("[S]\r\nA=1\r\n"));
}

// The folders no/such do not exist and the write is not expected to create them. The failure
// reaches the caller as an exception, not as a silently lost value.
TEST_F(IniFiles, AWindowFileThatCannotBeWrittenIsReported) {
    EXPECT_THROW(TallennaAsetus(work_.file("no/such/x.wnd"), QStringLiteral("S"),
                                QStringLiteral("A"), QStringLiteral("1")),
                 kx::platform::Error);
}

// The English edition read every file but the window file from the built-in
// definitions, so its INI file always gave the default even right after the
// program had written it.
TEST_F(IniFiles, TheEnglishEditionReadsItsIniFileWhereItWritesIt) {
    setEdition(QStringLiteral("UK"));
    OhjelmaKoodi = QStringLiteral("INVOI");
    IniTiedosto = work_.file("kx4700.ini");
    TallennaAsetus(IniTiedosto, QStringLiteral("LastSelectedYear"), QStringLiteral("Year"),
                   QStringLiteral("2024"));
    // The full path is read back as it was written. The default 0 differs from 2024, so falling
    // back to the default would fail the test.
    QString path = IniTiedosto;
    QString section = QStringLiteral("LastSelectedYear");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Year"), QStringLiteral("0")),
              QStringLiteral("2024"));
}

TEST_F(IniFiles, TheEnglishInvoicingProgramReadsItsBuiltInDefinitions) {
    setEdition(QStringLiteral("UK"));
    OhjelmaKoodi = QStringLiteral("INVOI");
    // A file of the same name on disk is not read.
    writeFileBytes(program_.file("Invoices.fld"), "[Form]\r\nCaption=On disk\r\n");
    // The capitals show that built-in definitions, too, are found in any letter case. The two
    // captions differ, so the result tells which source was read.
    QString path = QStringLiteral("INVOICES.FLD");
    QString section = QStringLiteral("Form");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Caption")), QStringLiteral("Invoices"));
    EXPECT_EQ(section, QStringLiteral("[Form]"));
    // The Finnish edition reads the file.
    setEdition(QStringLiteral("FI"));
    // Only the edition has changed since the first read; OhjelmaKoodi is still INVOI. The path is
    // assigned again because a read may rewrite it.
    path = QStringLiteral("Invoices.fld");
    EXPECT_EQ(LueAsetus(path, section, QStringLiteral("Caption")), QStringLiteral("On disk"));
}

// Here the path of an existing INI file stands where a registry root would. HiveOf gives 0 for
// whatever is no root, including a missing file and a folder.
TEST_F(IniFiles, IniFileRootsOfTheSettingsInterface) {
    const QString ini = work_.file("opt.ini");
    EXPECT_EQ(HiveOf(ini), 0u);  // not there yet
    // Unlike TallennaAsetus, this call does not create the file: it fails and leaves nothing on
    // disk.
    EXPECT_EQ(WriteSetting(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("S"),
                           QStringLiteral("v")),
              SettingFailed);
    EXPECT_FALSE(QFile::exists(ini));
    writeFileBytes(ini, "[S]\r\nK = \"quoted value\" \r\nLong=" + QByteArray(300, 'x') + "\r\n");
    EXPECT_EQ(HiveOf(ini), IniFileRoot);
    EXPECT_EQ(HiveOf(work_.path()), 0u);  // a folder is no root

    QVariant value;
    // Section and key match in any letter case here, whereas LueAsetus compares keys exactly. The
    // spaces around the value and its quotation marks are dropped.
    EXPECT_EQ(ReadSetting(ini, QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("S"),
                          QStringLiteral("d"), value),
              SettingDone);
    EXPECT_EQ(value.toString(), QStringLiteral("quoted value"));
    EXPECT_EQ(ReadSetting(ini, QStringLiteral("S"), QStringLiteral("Long"), QStringLiteral("s"),
                          QString(), value),
              SettingDone);
    // A long value is cut without an error: of the 300 characters written, 254 come back and the
    // result is still SettingDone.
    EXPECT_EQ(value.toString().size(), 254);
    // A key missing from an INI file still gives SettingDone along with the default. With a
    // registry root the same case gives SettingNotFound, so callers cannot detect absence the same
    // way for both.
    EXPECT_EQ(ReadSetting(ini, QStringLiteral("S"), QStringLiteral("None"), QStringLiteral("S"),
                          QStringLiteral("d"), value),
              SettingDone);
    EXPECT_EQ(value.toString(), QStringLiteral("d"));

    EXPECT_EQ(WriteSetting(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("S"),
                           QStringLiteral("new")),
              SettingDone);
    // An INI file takes the string type used above but refuses type D.
    EXPECT_EQ(WriteSetting(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("D"), 5),
              SettingFailed);
    EXPECT_EQ(DeleteSetting(ini, QStringLiteral("S"), QStringLiteral("K")), SettingDone);
    EXPECT_EQ(ReadSetting(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("S"),
                          QStringLiteral("d"), value),
              SettingDone);
    // Because K= remains, a read after the deletion gives the empty text and not the default d.
    EXPECT_EQ(value.toString(), QString());  // the line stays with an empty value
    EXPECT_TRUE(readFileBytes(ini).startsWith("[S]\r\nK=\r\n"));
    // Only success is ruled out; which failure code comes back is left open.
    EXPECT_NE(DeleteRegKey(ini, QStringLiteral("S"), QStringLiteral("K")), SettingDone);
    EXPECT_EQ(HiveOf(QStringLiteral("nonsense")), 0u);
    EXPECT_EQ(ReadSetting(QStringLiteral("nonsense"), QStringLiteral("S"), QStringLiteral("K"),
                          QStringLiteral("S"), QStringLiteral("d"), value),
              SettingFailed);
    // The default is handed over even when the read fails, so the caller's variable does not keep
    // an older value.
    EXPECT_EQ(value.toString(), QStringLiteral("d"));
}

TEST_F(Registry, RootsAreRecognisedInAnyCase) {
    EXPECT_EQ(HiveOf(QStringLiteral("hkcu")), HKEY_CURRENT_USER);
    EXPECT_EQ(HiveOf(QStringLiteral("HKLM")), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(HiveOf(QStringLiteral("HKU")), HKEY_USERS);
    EXPECT_EQ(HiveOf(QStringLiteral("HKCC")), HKEY_CURRENT_CONFIG);
    EXPECT_EQ(HiveOf(QStringLiteral("HKDD")), HKEY_DYN_DATA);
    EXPECT_EQ(HiveOf(QStringLiteral("hkcr")), HKEY_CLASSES_ROOT);
}

TEST_F(Registry, ValuesOfEachTypeSurviveInTheUsersConfigFolder) {
    // The doubled backslashes are C++ escapes; the key path itself has single ones.
    const QString key = QStringLiteral("Software\\KX4700\\Login");
    EXPECT_EQ(WriteSetting(QStringLiteral("HKCU"), key, QStringLiteral("UID"), QStringLiteral("s"),
                           QStringLiteral("anna")),
              SettingDone);
    EXPECT_EQ(WriteSetting(QStringLiteral("HKCU"), key, QStringLiteral("Remember"),
                           QStringLiteral("B"), true),
              SettingDone);
    // A negative number shows that the sign survives storage. Kept as an unsigned 32-bit number,
    // -2 would come back as 4294967294.
    EXPECT_EQ(
        WriteSetting(QStringLiteral("HKCU"), key, QStringLiteral("Port"), QStringLiteral("D"), -2),
        SettingDone);
    EXPECT_TRUE(registryStoreFile().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    EXPECT_TRUE(QFile::exists(registryStoreFile()));

    QVariant value;
    // Key paths and value names match in any letter case.
    EXPECT_EQ(ReadSetting(QStringLiteral("hkcu"), QStringLiteral("software\\kx4700\\LOGIN"),
                          QStringLiteral("uid"), QStringLiteral("S"), QString(), value),
              SettingDone);
    EXPECT_EQ(value.toString(), QStringLiteral("anna"));
    EXPECT_EQ(ReadSetting(QStringLiteral("HKCU"), key, QStringLiteral("Remember"),
                          QStringLiteral("b"), false, value),
              SettingDone);
    // The default passed was false, so true must come from the store.
    EXPECT_TRUE(value.toBool());
    EXPECT_EQ(ReadSetting(QStringLiteral("HKCU"), key, QStringLiteral("Port"), QStringLiteral("D"),
                          0, value),
              SettingDone);
    EXPECT_EQ(value.toInt(), -2);

    // Roots are kept apart.
    EXPECT_EQ(ReadSetting(QStringLiteral("HKLM"), key, QStringLiteral("UID"), QStringLiteral("S"),
                          QStringLiteral("d"), value),
              SettingNotFound);
    // UID was written under HKCU with the same key path, yet HKLM does not see it and the caller
    // gets the default.
    EXPECT_EQ(value.toString(), QStringLiteral("d"));
}

TEST_F(Registry, MissingValuesAndDeletions) {
    const QString key = QStringLiteral("Software\\KX4700\\Asetukset");
    QVariant value;
    EXPECT_EQ(ReadSetting(QStringLiteral("HKCU"), key, QStringLiteral("None"), QStringLiteral("S"),
                          QStringLiteral("d"), value),
              SettingNotFound);
    EXPECT_EQ(value.toString(), QStringLiteral("d"));
    // These writes are asserted, not just expected, since the deletions below would prove nothing
    // if there were no values to delete.
    ASSERT_EQ(WriteSetting(QStringLiteral("HKCU"), key, QStringLiteral("A"), QStringLiteral("S"),
                           QStringLiteral("1")),
              SettingDone);
    ASSERT_EQ(WriteSetting(QStringLiteral("HKCU"), key + QStringLiteral("\\Sub"),
                           QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("2")),
              SettingDone);
    EXPECT_EQ(DeleteSetting(QStringLiteral("HKCU"), key, QStringLiteral("a")), SettingDone);
    EXPECT_EQ(ReadSetting(QStringLiteral("HKCU"), key, QStringLiteral("A"), QStringLiteral("S"),
                          QStringLiteral("d"), value),
              SettingNotFound);
    EXPECT_EQ(DeleteSetting(QStringLiteral("HKCU"), key, QStringLiteral("A")),
              SettingDone);  // already gone
    // The third argument names a subkey of the key here, not a value. Its value B goes with it,
    // and SUB matches Sub.
    EXPECT_EQ(DeleteRegKey(QStringLiteral("HKCU"), key, QStringLiteral("SUB")), SettingDone);
    EXPECT_EQ(ReadSetting(QStringLiteral("HKCU"), key + QStringLiteral("\\Sub"),
                          QStringLiteral("B"), QStringLiteral("S"), QString(), value),
              SettingNotFound);
    EXPECT_EQ(DeleteRegKey(QStringLiteral("HKCU"), key, QStringLiteral("Sub")),
              SettingDone);  // already gone
    EXPECT_EQ(WriteSetting(QStringLiteral("nonsense"), key, QStringLiteral("A"),
                           QStringLiteral("S"), QString()),
              SettingFailed);
}

TEST(SpecialFolders, TheFoldersTheProgramAsksFor) {
    EXPECT_EQ(GetSpecialFolder(5),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(GetSpecialFolder(28),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_EQ(GetSpecialFolder(39),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // writableLocation gives an empty text when it cannot determine a folder, so the comparison
    // above could pass with both sides empty. This line rules that out.
    EXPECT_FALSE(GetSpecialFolder(5).isEmpty());
    EXPECT_EQ(GetSpecialFolder(12345), QString());
}
