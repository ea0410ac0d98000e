/*
 * Checks how start-up arguments are sorted into the fields of CommandLine, and how program kinds
 * are tied to folder names, settings, editions and database files. The functions are called
 * directly with plain values, so no fixture is needed; the disk matters only for the existing
 * folder and the templates.
 */
#include "shell/command_line.h"
#include "shell/program_kinds.h"

#include "common/test_support.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kx::shell;

TEST(CommandLine, ReadsFilesSwitchesAndThePlaceholder) {
    kx::test::TempFolder folder;
    // "-APATH" takes the next argument as its value, while "-USERPATH=" carries its own. The
    // second parameter replaces the user name placeholder in either letter case. Words that
    // nothing claims, here "mystery", end up in ignored.
    const CommandLine line = parseCommandLine(
        {"Laskut002.MDB", "Oma_valikko.TXT", "-APATH", "/opt/kx/%USERNAME%",
         "-USERPATH=/srv/%username%/MYYNTI", "-RDP-", "Vorlund", "select", "language", "mystery"},
        "liisa");
    EXPECT_EQ(line.databaseFile, "Laskut002.MDB");
    EXPECT_EQ(line.menuFile, "Oma_valikko.TXT");
    EXPECT_EQ(line.programFolder, "/opt/kx/liisa");
    EXPECT_EQ(line.workingFolder, "/srv/liisa/MYYNTI");
    EXPECT_TRUE(line.remoteService);
    EXPECT_TRUE(line.vorlund);
    EXPECT_TRUE(line.selectLanguage);
    EXPECT_EQ(line.ignored, QStringList{"mystery"});
    EXPECT_FALSE(line.empty());
}

TEST(CommandLine, AnExistingFolderIsTheWorkingFolderAndSwitchesMayBeJoined) {
    kx::test::TempFolder folder;
    // No switch announces the folder; it counts because it exists on disk, so the TempFolder must
    // still be alive here.
    const CommandLine line = parseCommandLine({folder.path(), "-APATH/opt/kx"}, "x");
    EXPECT_EQ(line.workingFolder, folder.path());
    EXPECT_EQ(line.programFolder, "/opt/kx");
    EXPECT_FALSE(line.remoteService);
    EXPECT_TRUE(parseCommandLine({}, "x").empty());
}

TEST(ProgramKinds, HeadingsAndFolderNamesNameTheKinds) {
    struct Case {
        const char* text;
        const char* fiveLetters;
        const char* folderKind;
    };
    // The two results can differ: "MYYNTI_demo" shortens to MYYNT but names the kind LASKU, and
    // "Laskutus" shortens to LASKU but names none. Shortening also turns ä into A, as in JASEN,
    // and leaves a short word like TEMP at four letters.
    const Case cases[] = {
        {"Laskutus", "LASKU", ""},
        {"MYYNTI_demo", "MYYNT", "LASKU"},
        {"Jäsenrekisteri", "JASEN", "JASEN"},
        {"Kirjanpito 2024", "KIRJA", "KIRJA"},
        {"kaukolämpö", "KAUKO", "KAUKO"},
        {"Invoicing", "INVOI", "INVOI"},
        {"Ostot ja ostoreskontra", "OSTOT", "OSTOT"},
        {"VUOKRAT", "VUOKR", "VUOKR"},
        {"Temp", "TEMP", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(firstFiveLetters(QString::fromUtf8(c.text)), QString::fromUtf8(c.fiveLetters));
        EXPECT_EQ(kindOfFolderName(QString::fromUtf8(c.text)), QString::fromUtf8(c.folderKind));
    }
}

TEST(ProgramKinds, SectionsEditionsAndStarterNames) {
    EXPECT_EQ(settingsSectionOf("LASKU", "Laskutus"), "Laskut4700");
    EXPECT_EQ(settingsSectionOf("JASEN", "x"), QString::fromUtf8("Jäsenrekisteri"));
    EXPECT_EQ(settingsSectionOf("BOOKK", "x"), "Bookkeeping");
    // A code without a section of its own falls back to the second argument, which the known codes
    // above ignore.
    EXPECT_EQ(settingsSectionOf("OMAOH", "Oma ohjelma"), "Oma ohjelma");
    EXPECT_EQ(editionOf("INVOI"), "UK");
    EXPECT_EQ(editionOf("LASKU"), "FI");
    EXPECT_EQ(editionOf("OMAOH"), "FI");
    EXPECT_EQ(databaseSettingKey("INVOI"), "Database");
    EXPECT_EQ(databaseSettingKey("KIRJA"), "Tietokanta");
    // A day in March shows that the 01 in "KP012024.mdb" is not the month; only the year comes
    // from the date.
    const QDate day(2024, 3, 1);
    EXPECT_EQ(starterDatabaseName("LASKU", day), "Laskut001.mdb");
    EXPECT_EQ(starterDatabaseName("VESIL", day), "Vesilaskut001.mdb");
    EXPECT_EQ(starterDatabaseName("KIRJA", day), "KP012024.mdb");
    EXPECT_EQ(starterDatabaseName("BOOKK", day), "BK012024.mdb");
    EXPECT_EQ(starterDatabaseName("INVOI", day), "Invoice001.mdb");
    EXPECT_TRUE(starterDatabaseName("OMAOH", day).isEmpty());
}

// Every kind a working folder can name has its template among the shipped data.
TEST(ProgramKinds, EveryFolderKindHasATemplate) {
    for (const ProgramKind& kind : programKinds()) {
        // A kind without a prefix can't be named by a folder, so no template is demanded for it.
        if (kind.folderPrefix.isEmpty()) continue;
        SCOPED_TRACE(kind.code.toStdString());
        EXPECT_TRUE(QFile::exists(kx::test::dataPath("templates/" + kind.code + ".mdb")));
    }
}
