/*
 * Checks the browsing rules by calling them directly with literal input: file names turn into a
 * type, an image and a refusal entry, sizes into padded text, paths into tree keys, and header
 * clicks into sort choices. Sort directions are the one state carried between calls, in a
 * SortMemory the caller owns. The last two tests instead build real folders, files and links under
 * the fixture's root_ and compare what the drive and folder listings report.
 */
#include "runtime/file_browser_rules.h"

#include "runtime/own_drives_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kx::runtime;
using kx::test::OwnDrives;

TEST(FileBrowserRules, FileTypesByExtension) {
    struct Case {
        const char* name;
        int image;
        const char* text;
    };
    // Mixed case shows that case does not matter. A program and a zip share the text "Sovellus"
    // and differ only in the image, so both fields are compared. An extension without a text of
    // its own gets image 2 and a text made from its last part in capitals: "arkisto.tar.gz" gives
    // "GZ -tiedosto". A name with no dot is a plain "Tiedosto".
    const Case cases[] = {
        {"kuva.PNG", 1, "Kuva"},          {"logo.tiff", 1, "Kuva"},
        {"ohjelma.exe", 3, "Sovellus"},   {"kirjasto.DLL", 3, "Sovellus"},
        {"ohje.chm", 4, "Ohje"},          {"lasku.pdf", 5, "Pdf -tiedosto"},
        {"lista.csv", 6, "Teksti"},       {"taulu.ods", 7, "Taulukko"},
        {"paketti.zip", 8, "Sovellus"},   {"kirje.docx", 2, "Tekstiasiakirja"},
        {"LUEMINUT", 2, "Tiedosto"},      {"lasku.xml", 2, "XML -tiedosto"},
        {"arkisto.tar.gz", 2, "GZ -tiedosto"},
    };
    for (const Case& c : cases) {
        const FileTypeInfo type = fileTypeOf(QString::fromUtf8(c.name));
        // The name is streamed so that a failing row of the table can be told from the others.
        EXPECT_EQ(type.image, c.image) << c.name;
        EXPECT_EQ(type.typeText, QString::fromUtf8(c.text)) << c.name;
    }
    EXPECT_EQ(fileImageKey(1), u"bmp");
    EXPECT_EQ(fileImageKey(8), u"zip");
    // A number outside the known images falls back to the default picture.
    EXPECT_EQ(fileImageKey(0), u"default");
}

TEST(FileBrowserRules, FilesThatRunOrInstallCannotBeChosen) {
    struct Case {
        const char* name;
        const char* entry;  // empty: may be chosen
    };
    // The expected text is the whole list entry, code and description. The extension in capitals
    // is compared with the start of an entry: "EXEC" differs from "EXE " at the fourth character,
    // so it passes. An empty extension, as in "piste.", would fit the start of every entry and
    // therefore has to count as no match.
    const Case cases[] = {
        {"palkat.EXE", "EXE Executable"},
        {"ohje.scr", "SCR Screen saver file"},
        {"skripti.vb", "VB  VBScript file"},
        {"skripti.vbs", "VBS VBScript file"},
        {"x.vbscript", "VBSCRIPT Visual Basic script"},
        // an extension shorter than a code matches its beginning
        {"kuva.ps", "PS1 PowerShell script"},
        {"x.v", "VB  VBScript file"},
        {"x.w", "WS  Windows script"},
        {"x.b", "BAT Batch file"},
        // longer than the code: meets the blank and does not match
        {"x.exec", ""},
        {"x.vbx", ""},
        {"data.xml", ""},
        {"lasku.pdf", ""},
        {"LUEMINUT", ""},
        {"piste.", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusedFileType(QString::fromUtf8(c.name)), QString::fromUtf8(c.entry)) << c.name;
    EXPECT_EQ(refusedFileMessage(QStringLiteral("Sovellus"), QStringLiteral("EXE Executable")),
              u"Tätä tiedostoa ei voi valita. Tiedostotyyppi: Sovellus (EXE Executable)");
}

TEST(FileBrowserRules, SizesAreGroupedAndPaddedForSorting) {
    // The separator is asked from the locale because Finnish does not group with a comma. 1234567
    // has seven digits and two separators, nine characters, so three leading blanks fill the width
    // of twelve.
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const QString group = finnish.groupSeparator();
    EXPECT_EQ(KokoTekstina(1234567, finnish),
              QStringLiteral("   1") + group + QStringLiteral("234") + group + QStringLiteral("567"));
    EXPECT_EQ(KokoTekstina(1234567, finnish).size(), 12);
    // Zero gives an empty text, with no padding and no digit.
    EXPECT_EQ(KokoTekstina(0, finnish), QString());
    // Padding on the left lets a plain text sort order sizes as numbers: eleven blanks and "5"
    // come before nine blanks and "999".
    EXPECT_EQ(KokoTekstina(5, QLocale::c()), QStringLiteral("           5"));
    EXPECT_EQ(KokoTekstina(999, QLocale::c()).size(), 12);
}

// Regression: the size was cut to its last twelve characters, so a file of
// 1 234 567 890 bytes showed as " 234 567 890".
TEST(FileBrowserRules, BigFilesKeepAllTheirDigits) {
    // With its separators this number takes thirteen characters, one more than the padded width,
    // so twelve is a minimum and not a limit.
    EXPECT_EQ(KokoTekstina(1234567890, QLocale::c()), u"1,234,567,890");
    // The LL suffix makes the whole product 64-bit; with plain int factors it would overflow.
    EXPECT_EQ(KokoTekstina(5LL * 1024 * 1024 * 1024 * 1024, QLocale::c()), u"5,497,558,138,880");
}

TEST(FileBrowserRules, FolderKeysLevelByLevel) {
    const QString root = QStringLiteral("/r/drives/");
    // Each key is the full path down to one level, with the part after the root in capitals and
    // the root itself left as given. The last element is what remains after the final level, here
    // just "/".
    EXPECT_EQ(folderSearchKeys(root + QStringLiteral("C/Palkat/2024/"), root),
              (QStringList{root + QStringLiteral("C/"), root + QStringLiteral("C/PALKAT/"),
                           root + QStringLiteral("C/PALKAT/2024/"), QStringLiteral("/")}));
    // without the trailing "/" the last part stays on its own and is not
    // found: the search stops one level above
    EXPECT_EQ(folderSearchKeys(root + QStringLiteral("c/Palkat"), root),
              (QStringList{root + QStringLiteral("C/"), QStringLiteral("PALKAT/")}));
}

TEST(FileBrowserRules, EventBreaksAtTheFileCounts) {
    std::vector<int> breaks;
    // The loop runs a little past 12800, so an extra break would show up in the list as clearly as
    // a missing one.
    for (int count = 1; count <= 13000; ++count)
        if (isEventBreak(count)) breaks.push_back(count);
    EXPECT_EQ(breaks, (std::vector<int>{40, 200, 800, 3200, 12800}));
}

TEST(FileBrowserRules, TheBorderKeepsItsMargins) {
    // The border stays between the margin and the width less the margin: 50 rises to 133, and 950
    // falls to 1000 - 133 = 867.
    EXPECT_EQ(clampBorder(50, 1000, 133), 133);
    EXPECT_EQ(clampBorder(950, 1000, 133), 867);
    EXPECT_EQ(clampBorder(500, 1000, 133), 500);
    // a window narrower than both margins: the tree keeps its own
    EXPECT_EQ(clampBorder(200, 240, 133), 133);
    // Here the right limit would be 240 - 133 = 107, below the left one, so the left margin has to
    // win.
    EXPECT_EQ(clampBorder(10, 240, 133), 133);
}

TEST(FileBrowserRules, EachColumnRemembersItsOwnDirection) {
    // The braces zero the memory, which means no column has been clicked yet. headerClicked
    // updates it through the argument, so the order of the calls below matters.
    SortMemory memory{};
    SortChoice c = headerClicked(1, memory);
    EXPECT_EQ(c.column, 1);
    EXPECT_FALSE(c.descending);
    EXPECT_TRUE(headerClicked(1, memory).descending);
    EXPECT_FALSE(headerClicked(1, memory).descending);
    // another column starts ascending, and column 1 goes on from where it was
    EXPECT_FALSE(headerClicked(2, memory).descending);
    EXPECT_TRUE(headerClicked(1, memory).descending);
    // dates sort by their sortable form
    c = headerClicked(4, memory);
    // The column to sort by need not be the one clicked: a click on 4 answers 5.
    EXPECT_EQ(c.column, 5);
    EXPECT_FALSE(c.descending);
}

TEST(FileBrowserRules, FileTypeChoicesFilterByTheirPattern) {
    const QStringList choices = fileTypeChoices();
    // An assertion that stops the test, because first() below must not be called on an empty list.
    ASSERT_EQ(choices.size(), 10);
    EXPECT_EQ(choices.first(), u"Kaikki (*.*)");
    // "*.*" has to accept a name without a dot, which a literal reading of the pattern would
    // reject.
    EXPECT_TRUE(fitsFileTypeChoice(QStringLiteral("LUEMINUT"), choices.first()));
    EXPECT_TRUE(fitsFileTypeChoice(QStringLiteral("lasku.PDF"), QStringLiteral("Pdf (*.pdf)")));
    EXPECT_FALSE(fitsFileTypeChoice(QStringLiteral("lasku.xml"), QStringLiteral("Pdf (*.pdf)")));
}

TEST_F(OwnDrives, TheSharedDrivesAreTheLetterFoldersThatOpen) {
    // D is made before C to show that the answer is sorted. "home" is no single letter, and A is
    // left out although it is a folder with a one-letter name.
    mkdir(QStringLiteral("D"));
    mkdir(QStringLiteral("C"));
    mkdir(QStringLiteral("home"));
    mkdir(QStringLiteral("A"));
    touch(QStringLiteral("E"));  // a file, not a drive
    EXPECT_EQ(GetVolInfo(root_), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_TRUE(GetVolInfo(QString()).isEmpty());
}

TEST_F(OwnDrives, AFolderListsItsOrdinaryEntriesButNoWayOut) {
    mkdir(QStringLiteral("C/Palkat/2024"));
    touch(QStringLiteral("C/Palkat/lista.csv"), "123");
    touch(QStringLiteral("C/Palkat/.piilossa"));
    // This folder lies outside root_, so nothing in it may appear in a listing of the drives.
    const QString server = temp_.path() + QStringLiteral("server/");
    QDir().mkpath(server);
    kx::test::writeFileBytes(server + QStringLiteral("salainen.txt"), "x");
    // The links are asserted because a link that was never made would also be missing from the
    // listing, and the test would pass without testing anything.
    ASSERT_TRUE(QFile::link(server, root_ + QStringLiteral("C/Palkat/palvelin")));
    ASSERT_TRUE(QFile::link(server + QStringLiteral("salainen.txt"),
                            root_ + QStringLiteral("C/Palkat/salainen.txt")));
    // This link stays on the drives, so it is listed like an ordinary file. What counts is where a
    // link leads, not that it is one.
    ASSERT_TRUE(QFile::link(root_ + QStringLiteral("C/Palkat/lista.csv"),
                            root_ + QStringLiteral("C/Palkat/oikotie.csv")));

    const std::vector<FolderEntry> entries = listFolderEntries(root_ + QStringLiteral("C/Palkat"));
    QStringList names;
    // Folders get a "/" so that one comparison covers names, kinds and order together.
    for (const FolderEntry& e : entries) names << e.name + (e.isFolder ? QStringLiteral("/") : QString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("2024/"), QStringLiteral("lista.csv"),
                                  QStringLiteral("oikotie.csv")}));
    // Index 1 is lista.csv, and its content "123" is three bytes.
    EXPECT_EQ(entries[1].size, 3);
    EXPECT_TRUE(entries[1].modified.isValid());
}
