/*
 * Checks how a typed folder or file name becomes a path below a root that holds one folder for
 * each drive of the user's own computer, and which paths count as lying there. The fixture
 * supplies the temporary root, makes folders below it and records messages instead of showing
 * them. TarkistaKansio and OmanKoneenPolku change strings passed to them, so the tests read both
 * the answer and the altered arguments. The tests depend on remote mode being on already; the two
 * that want the other mode clear EtaPalvelu before their first call.
 */
#include "runtime/remote_drives.h"

#include "core/context.h"
#include "runtime/own_drives_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kx::runtime;
using kx::core::EtaPalvelu;
using kx::test::OwnDrives;

namespace {

// Ends at the open parenthesis because the path of the drive that failed comes next. Tests append
// root, letter and "/)" to tell which drive a message is about.
const QString kNoConnection = QStringLiteral("Oman tietokoneen levyasemaan (");

class RemoteDrives : public OwnDrives {
  protected:
    // The expected text is taken from the program's own function, so comparisons with it prove
    // which message was shown, not how it is worded.
    QString ownOnly() const { return ownComputerOnlyMessage(); }
};

}  // namespace

// ---- outside remote-service mode -------------------------------------------

TEST_F(RemoteDrives, OutsideRemoteModeTheFolderCheckPassesAndChangesNothing) {
    // Must come before the calls, since the mode is read from this global and not passed as an
    // argument.
    EtaPalvelu = false;
    // In remote mode the empty text would become drive C and the last one a path below the root,
    // so equality here shows that no conversion ran.
    for (const QString& definition :
         {QString(), QStringLiteral("/no/such/folder/"), QStringLiteral("C:\\Palkat\\")}) {
        // The arguments are changed in place, so each round works on copies. "r" and "f" are
        // marks: a mere assignment to an output, even of an empty string, would show.
        QString text = definition, root = QStringLiteral("r"), folder = QStringLiteral("f");
        EXPECT_TRUE(TarkistaKansio(text, root, folder));
        EXPECT_EQ(text, definition);
        EXPECT_EQ(root, u"r");
        EXPECT_EQ(folder, u"f");
    }
    // With the mode on, the same call would give the letter "C" and a path below the root.
    QString letter = QStringLiteral("unchanged");
    EXPECT_EQ(OmanKoneenPolku(QStringLiteral("c:\\Aineisto"), letter), u"c:\\Aineisto");
    EXPECT_EQ(letter, u"unchanged");
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(RemoteDrives, OutsideRemoteModeOnlyTheProgramsOwnFileTypesAreRefused) {
    EtaPalvelu = false;
    struct Case {
        const char* path;
        bool accepted;
    };
    // The rule is a list of refused types, not of allowed ones: .xml and a name without an
    // extension pass although the message names only .pdf, .xls and .txt. Mixed spellings such as
    // .MDB and .XSL show that letter case does not matter.
    const Case cases[] = {
        {"/home/u/raportti.PDF", true}, {"/home/u/lasku.xml", true}, {"/home/u/kuva", true},
        {"/home/u/Yritys.MDB", false},  {"/home/u/Lasku.fld", false}, {"/home/u/a.exe", false},
        {"/home/u/x.ldb", false},       {"/home/u/r.rpt", false},     {"/home/u/k.wnd", false},
        {"/home/u/s.xsd", false},       {"/home/u/t.XSL", false},     {"/home/u/h.chm", false},
        {"/home/u/p.com", false},
    };
    for (const Case& c : cases) {
        // Without this the count of one below would include messages of earlier paths.
        prompts_.clear();
        EXPECT_EQ(TarkistaTulostustiedosto(QString::fromUtf8(c.path)), c.accepted) << c.path;
        if (c.accepted) {
            EXPECT_TRUE(prompts_.shown().empty()) << c.path;
        } else {
            // Stops here when nothing was shown, because the next lines read the last message.
            ASSERT_EQ(prompts_.shown().size(), 1u) << c.path;
            EXPECT_EQ(prompts_.last().prompt,
                      u"Käytä vain jotakin seuraavista tiedostotunnisteista: .pdf, .xls tai .txt");
            EXPECT_EQ(prompts_.last().style, 64);
        }
    }
    // The edition decides the language of the message. It is switched only after the loop, which
    // expects the Finnish text.
    kx::core::setEdition(QStringLiteral("UK"));
    prompts_.clear();
    EXPECT_FALSE(TarkistaTulostustiedosto(QStringLiteral("x.mdb")));
    EXPECT_EQ(prompts_.last().prompt,
              u"Please, use only one of the following file extensions: .pdf, .xls or .txt");
}

// ---- converting typed paths ----------------------------------------------------

TEST_F(RemoteDrives, TypedDrivePathsBecomeTheSameDriveOfTheOwnComputer) {
    struct Case {
        QString typed;
        QString converted;
        QString letter;
    };
    // The letter is put in upper case, the colon goes and backslashes turn into slashes:
    // "C:\temp\x.csv" gives root + "C/temp/x.csv". A slash is added after the letter where the
    // typed text has none, so "Z:" gives "Z/" and "d:Tiedot" gives "D/Tiedot".
    const Case cases[] = {
        {QStringLiteral("c:\\Aineisto"), root_ + QStringLiteral("C/Aineisto"), QStringLiteral("C")},
        {QStringLiteral("C:\\temp\\x.csv"), root_ + QStringLiteral("C/temp/x.csv"),
         QStringLiteral("C")},
        {QStringLiteral("c:/temp"), root_ + QStringLiteral("C/temp"), QStringLiteral("C")},
        {QStringLiteral("Z:"), root_ + QStringLiteral("Z/"), QStringLiteral("Z")},
        {QStringLiteral("d:Tiedot"), root_ + QStringLiteral("D/Tiedot"), QStringLiteral("D")},
        // a name, not a drive: unchanged, but the letter is given
        {QStringLiteral("Tiedot"), QStringLiteral("Tiedot"), QStringLiteral("T")},
        // already on the own computer: the letter after the root
        {root_ + QStringLiteral("d/Aineisto"), root_ + QStringLiteral("d/Aineisto"),
         QStringLiteral("D")},
    };
    for (const Case& c : cases) {
        // Starts empty in each round, so a letter found afterwards was set by this call.
        QString letter;
        EXPECT_EQ(OmanKoneenPolku(c.typed, letter), c.converted) << c.typed.toStdString();
        EXPECT_EQ(letter, c.letter) << c.typed.toStdString();
    }
    // Empty input has no first character to take a letter from: the root comes back alone and the
    // output keeps its old value.
    QString letter = QStringLiteral("kept");
    EXPECT_EQ(OmanKoneenPolku(QString(), letter), root_);
    EXPECT_EQ(letter, u"kept");
}

TEST_F(RemoteDrives, DrivesAAndBDigitsAndOtherLettersAreNotConverted) {
    // C, D and Z are converted in the test above; A and B are not, nor is a digit or a letter
    // outside A to Z, even with a colon in second place.
    for (const QString& typed : {QStringLiteral("a:\\x"), QStringLiteral("B:\\x"),
                                 QStringLiteral("1:\\x"), QStringLiteral("ä:\\x")}) {
        QString letter;
        // Only the returned text is checked here; what the letter output holds is left open.
        EXPECT_EQ(OmanKoneenPolku(typed, letter), typed);
    }
}

// Regression: the root was put in place of the first "letter + colon" found
// anywhere in the path, so "cabc:x" became "cab<root>cx".
TEST_F(RemoteDrives, AColonFurtherOnDoesNotSpliceTheRootIntoAName) {
    // A drive needs its colon as the second character. In "cabc:x" it is the fifth, so the text is
    // a plain name, and the letter is its first character in upper case, as with "Tiedot".
    QString letter;
    EXPECT_EQ(OmanKoneenPolku(QStringLiteral("cabc:x"), letter), u"cabc:x");
    EXPECT_EQ(letter, u"C");
}

// ---- checking a folder definition ---------------------------------------------

TEST_F(RemoteDrives, AnEmptyDefinitionMeansDriveC) {
    // The drive folder has to exist, or the check would report drive C as not reachable and answer
    // false.
    mkdir(QStringLiteral("C"));
    QString definition, root, folder;
    EXPECT_TRUE(TarkistaKansio(definition, root, folder));
    // A definition that names no file ends in "*", while the folder output is the same path
    // without it. On a bare drive, root and folder are equal.
    EXPECT_EQ(definition, root_ + QStringLiteral("C/*"));
    EXPECT_EQ(root, root_ + QStringLiteral("C/"));
    EXPECT_EQ(folder, root_ + QStringLiteral("C/"));
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(RemoteDrives, ADrivePathIsConvertedAfterTellingTheUser) {
    mkdir(QStringLiteral("D/Tiedot"));
    QString definition = QStringLiteral("d:\\Tiedot\\"), root, folder;
    EXPECT_TRUE(TarkistaKansio(definition, root, folder));
    EXPECT_EQ(prompts(), QStringList{ownOnly()});
    // The closing backslash marks "Tiedot" as a folder, so "*" is added. Without one, the last
    // part is kept as a file name, as with maksut.xml further down.
    EXPECT_EQ(definition, root_ + QStringLiteral("D/Tiedot/*"));
    EXPECT_EQ(root, root_ + QStringLiteral("D/"));
    EXPECT_EQ(folder, root_ + QStringLiteral("D/Tiedot/"));
}

TEST_F(RemoteDrives, AnUnsharedDriveFallsBackToDriveC) {
    // Only C is made, so the D of the definition has no folder below the root and counts as not
    // shared.
    mkdir(QStringLiteral("C"));
    QString definition = QStringLiteral("d:\\Tiedot\\"), root, folder;
    EXPECT_TRUE(TarkistaKansio(definition, root, folder));
    const QStringList shown = prompts();
    // Guards the indexing below. The order matters: first the notice about the conversion, then
    // the drive that could not be reached.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], ownOnly());
    EXPECT_EQ(shown[1], kNoConnection + root_ +
                            QStringLiteral("D/) ei saatu yhteyttä. Tarkista etäyhteyden "
                                           "asetuksista, että yhteys oman koneen levyasemaan on "
                                           "sallittu."));
    // The fallback replaces the whole definition. The folder name "Tiedot" is dropped, not looked
    // for on C.
    EXPECT_EQ(definition, root_ + QStringLiteral("C/*"));
    EXPECT_EQ(root, root_ + QStringLiteral("C/"));
    EXPECT_EQ(folder, root_ + QStringLiteral("C/"));
}

TEST_F(RemoteDrives, NoSharedDriveAtAllAnswersFalse) {
    // No drive folder is made at all, so the fallback to C fails too. That gives three messages:
    // the conversion, then D, then C.
    QString definition = QStringLiteral("d:\\Tiedot\\"), root, folder;
    EXPECT_FALSE(TarkistaKansio(definition, root, folder));
    const QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[1].startsWith(kNoConnection + root_ + QStringLiteral("D/)")));
    EXPECT_TRUE(shown[2].startsWith(kNoConnection + root_ + QStringLiteral("C/)")));
}

TEST_F(RemoteDrives, ADefinitionOnTheOwnComputerInAnyLetterCasePasses) {
    mkdir(QStringLiteral("C/Palkat"));
    // The whole path is put in upper case, the temporary root included, so the comparison with the
    // root must ignore case as well as the lookup of the folders below it.
    QString definition = (root_ + QStringLiteral("c/palkat/")).toUpper(), root, folder;
    EXPECT_TRUE(TarkistaKansio(definition, root, folder));
    EXPECT_TRUE(prompts_.shown().empty()) << prompts().join(u'|').toStdString();
    // what the caller writes with is spelled as on the disk
    EXPECT_EQ(definition, root_ + QStringLiteral("C/Palkat/*"));
    EXPECT_EQ(folder, root_ + QStringLiteral("C/Palkat/"));
    EXPECT_EQ(root, root_ + QStringLiteral("C/"));
}

TEST_F(RemoteDrives, ANameWithoutDriveFallsBackOrIsMissing) {
    mkdir(QStringLiteral("C"));
    // The first letter of a bare name is tried as a drive, so "Tiedot" asks for drive T. Only C
    // exists, which leads to the same fallback as an unshared D.
    QString definition = QStringLiteral("Tiedot"), root, folder;
    EXPECT_TRUE(TarkistaKansio(definition, root, folder));
    EXPECT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[1].startsWith(kNoConnection + root_ + QStringLiteral("T/)")));
    EXPECT_EQ(definition, root_ + QStringLiteral("C/*"));

    // Once T exists the drive passes and no fallback happens. The text itself is still a bare name
    // that is not below the root, so now it is refused with the hint about drive C.
    mkdir(QStringLiteral("T"));
    prompts_.clear();
    definition = QStringLiteral("Tiedot");
    EXPECT_FALSE(TarkistaKansio(definition, root, folder));
    const QString hint =
        QStringLiteral("Voit viitata oman tietokoneen C-levyasemaan nimellä ") + root_ +
        QStringLiteral("C/");
    EXPECT_EQ(prompts(), (QStringList{ownOnly(), QStringLiteral("Kansiomääritys on virheellinen "
                                                                "tai puuttuu.\r\n\r\n") +
                                                     hint}));
}

TEST_F(RemoteDrives, AFolderThatIsNotThereIsReported) {
    mkdir(QStringLiteral("C"));
    // Drive C is there and only the folder is missing. That is an error with no fallback, and the
    // message names the folder without the file name.
    QString definition = QStringLiteral("C:\\Puuttuu\\maksut.xml"), root, folder;
    EXPECT_FALSE(TarkistaKansio(definition, root, folder));
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[1], QStringLiteral("Kansiomääritys ") + root_ +
                                QStringLiteral("C/Puuttuu/ on virheellinen, kansiota ei löydy "
                                               "tai oman koneen levyasemiin ei saatu "
                                               "yhteyttä.\r\n\r\nVoit viitata oman tietokoneen "
                                               "C-levyasemaan nimellä ") +
                                root_ + QStringLiteral("C/"));
    // The converted text stays in the argument even though the answer is false, so a caller that
    // continues after a refusal no longer holds what the user typed.
    EXPECT_EQ(definition, root_ + QStringLiteral("C/Puuttuu/maksut.xml"));
}

TEST_F(RemoteDrives, AFileDefinitionKeepsItsNameAndGivesItsFolder) {
    mkdir(QStringLiteral("C/Palkat"));
    // No closing separator, so maksut.xml is the file part: it stays in the definition, no "*" is
    // added, and the folder output stops before it. The file itself need not exist.
    QString definition = QStringLiteral("C:\\Palkat\\maksut.xml"), root, folder;
    EXPECT_TRUE(TarkistaKansio(definition, root, folder));
    EXPECT_EQ(definition, root_ + QStringLiteral("C/Palkat/maksut.xml"));
    EXPECT_EQ(root, root_ + QStringLiteral("C/"));
    EXPECT_EQ(folder, root_ + QStringLiteral("C/Palkat/"));
}

// The text test alone let "<root>/C/../.." through: it begins with the root.
TEST_F(RemoteDrives, AFolderReachedThroughDotDotOrALinkIsNotTheUsers) {
    mkdir(QStringLiteral("C"));
    QDir().mkpath(temp_.path() + QStringLiteral("server"));
    // The link lies on drive C by name, but its target is a folder beside the root and not below
    // it.
    ASSERT_TRUE(QFile::link(temp_.path() + QStringLiteral("server"),
                            root_ + QStringLiteral("C/linkki")));
    // In the first path one ".." leads from C to the root and the second leads above it. The other
    // path looks ordinary and leaves the drive only when the link is followed.
    for (const QString& definition :
         {root_ + QStringLiteral("C/../../"), root_ + QStringLiteral("C/linkki/")}) {
        prompts_.clear();
        QString text = definition, root, folder;
        EXPECT_FALSE(TarkistaKansio(text, root, folder)) << definition.toStdString();
        // Asks only that the message is among those shown, since others may come with it.
        EXPECT_TRUE(prompts().contains(ownOnly())) << definition.toStdString();
    }
}

// ---- output names ------------------------------------------------------------

TEST_F(RemoteDrives, UnderRemoteDesktopOnlyTheOwnComputerCountsWhateverTheType) {
    mkdir(QStringLiteral("C"));
    // The .mdb type is refused outside remote mode, but here the place alone decides.
    EXPECT_TRUE(TarkistaTulostustiedosto(root_ + QStringLiteral("C/x.mdb")));
    // Neither the lower-case drive nor folders that do not exist yet make the path foreign, so a
    // new output folder can be named.
    EXPECT_TRUE(TarkistaTulostustiedosto(root_ + QStringLiteral("c/uusi/kansio/x.pdf")));
    EXPECT_TRUE(prompts_.shown().empty());

    // Unlike the folder check, this one does not convert a typed drive path. It refuses it and
    // tells the user what the drive is called in remote use.
    EXPECT_FALSE(TarkistaTulostustiedosto(QStringLiteral("C:\\x.pdf")));
    EXPECT_EQ(prompts_.last().prompt,
              QStringLiteral("Voit valita etäkonetta käytettäessä vain oman koneen "
                             "kansion.\r\n\r\nOman koneen kansion nimi C:\\ on etäyhteyttä "
                             "käytettäessä ") +
                  root_ + QStringLiteral("C/"));
    EXPECT_EQ(prompts_.last().style, 64);
    EXPECT_EQ(prompts_.last().title, kx::platform::ui::applicationTitle());
}

TEST_F(RemoteDrives, TheEnglishEditionExplainsInEnglish) {
    // The edition changes only the wording; the path is refused as before.
    kx::core::setEdition(QStringLiteral("UK"));
    EXPECT_FALSE(TarkistaTulostustiedosto(QStringLiteral("/tmp/x.pdf")));
    EXPECT_EQ(prompts_.last().prompt,
              u"You can select only a folder in your own computer.\r\n\r\nSelect a folder or "
              u"file from a row with a text like 'C .. <name of your own computer>'");
}

TEST_F(RemoteDrives, WithoutAClientDriveRootNothingIsTheUsers) {
    // An empty root is the beginning of any text, and "/C/x.pdf" even looks like drive C below it.
    // A comparison of beginnings alone would accept both paths, so the empty root has to mean that
    // no path qualifies.
    kx::core::EtaAsemaPolku.clear();
    EXPECT_FALSE(TarkistaTulostustiedosto(QStringLiteral("/x.pdf")));
    EXPECT_FALSE(ownComputerPath(QStringLiteral("/C/x.pdf")).has_value());
}

// ---- the program's form of a path on the own computer ------------------------

TEST_F(RemoteDrives, PathsOnTheOwnDrivesComeBackInTheProgramsForm) {
    // These folders exist so that spelling can be taken from the disk; drive E of the last case is
    // deliberately not made.
    mkdir(QStringLiteral("C/Palkat/2024"));
    mkdir(QStringLiteral("D"));
    struct Case {
        QString path;
        QString form;
    };
    // Dots are resolved, existing parts take the disk's spelling and a drive alone gets its slash:
    // "c/palkat/2024/" gives "C/Palkat/2024/" and "C" gives "C/". Parts that do not exist, such as
    // uusi.pdf, and the "*" are kept as given.
    const Case cases[] = {
        {root_ + QStringLiteral("C/Palkat/x.csv"), root_ + QStringLiteral("C/Palkat/x.csv")},
        {root_ + QStringLiteral("C/Palkat/2024/../x.csv"),
         root_ + QStringLiteral("C/Palkat/x.csv")},
        {root_ + QStringLiteral("c/palkat/2024/"), root_ + QStringLiteral("C/Palkat/2024/")},
        {root_ + QStringLiteral("C/"), root_ + QStringLiteral("C/")},
        {root_ + QStringLiteral("C"), root_ + QStringLiteral("C/")},
        {root_ + QStringLiteral("C/./Palkat/uusi.pdf"), root_ + QStringLiteral("C/Palkat/uusi.pdf")},
        {root_ + QStringLiteral("C/Palkat/*"), root_ + QStringLiteral("C/Palkat/*")},
        // from one own drive to another is still the user's
        {root_ + QStringLiteral("C/../D/x.txt"), root_ + QStringLiteral("D/x.txt")},
        // a drive not shared now: judged by its name alone
        {root_ + QStringLiteral("E/x.txt"), root_ + QStringLiteral("E/x.txt")},
    };
    for (const Case& c : cases) {
        const std::optional<QString> form = ownComputerPath(c.path);
        // Must stop the test on failure, because reading an empty optional in the next line is
        // undefined.
        ASSERT_TRUE(form.has_value()) << c.path.toStdString();
        EXPECT_EQ(*form, c.form) << c.path.toStdString();
    }
}

TEST_F(RemoteDrives, PathsLeadingOffTheOwnDrivesAreRefused) {
    mkdir(QStringLiteral("C/Palkat"));
    // Lies outside the root, so a link to it leads off the user's drives.
    const QString server = temp_.path() + QStringLiteral("server/");
    QDir().mkpath(server);
    ASSERT_TRUE(QFile::link(server, root_ + QStringLiteral("C/linkki")));
    ASSERT_TRUE(QFile::link(temp_.path() + QStringLiteral("ei/ole"),
                            root_ + QStringLiteral("C/katkennut")));
    // The link's text begins with the root, yet it climbs from Palkat to C, to the root and then
    // above it. Only following the target shows where it ends.
    ASSERT_TRUE(QFile::link(root_ + QStringLiteral("C/Palkat/../../.."),
                            root_ + QStringLiteral("C/ylos")));
    // Being below the root is not enough; the path must end up on a drive with one letter.
    // "C/../x.txt" lands directly in the root, "AB" has two letters, "A" is not an accepted drive,
    // and the root alone names no drive.
    for (const QString& path : {
             // This begins with the root and a valid drive, and only resolving the two steps up
             // shows that it leaves both.
             root_ + QStringLiteral("C/../../etc/passwd"),
             root_ + QStringLiteral("C/../x.txt"),
             root_ + QStringLiteral("C/puuttuu/../../x.txt"),
             root_ + QStringLiteral("C/linkki/x.txt"),
             root_ + QStringLiteral("C/linkki"),
             root_ + QStringLiteral("C/katkennut"),
             root_ + QStringLiteral("C/ylos/x.txt"),
             root_ + QStringLiteral("x.txt"),
             root_ + QStringLiteral("AB/x.txt"),
             root_ + QStringLiteral("A/x.txt"),
             root_,
             QStringLiteral("/etc/passwd"),
             QStringLiteral("C:\\x.txt"),
         }) {
        EXPECT_FALSE(ownComputerPath(path).has_value()) << path.toStdString();
    }
}

TEST_F(RemoteDrives, ARootReachedThroughALinkKeepsTheProgramsSpelling) {
    // The folders really lie under "mounted", while the program knows them only by the name of the
    // link, "asemat".
    const QString real = temp_.path() + QStringLiteral("mounted/");
    QDir().mkpath(real + QStringLiteral("C/Palkat"));
    const QString linked = temp_.path() + QStringLiteral("asemat");
    ASSERT_TRUE(QFile::link(temp_.path() + QStringLiteral("mounted"), linked));
    // Replaces the fixture's root for this test; the closing slash is needed because drive letters
    // are appended directly to it.
    kx::core::EtaAsemaPolku = linked + u'/';
    // Following links yields a path under "mounted", which must be turned back to begin with the
    // configured root. Otherwise the result would no longer match that root when compared as text.
    EXPECT_EQ(ownComputerPath(linked + QStringLiteral("/C/Palkat/../Palkat/x.csv")).value_or(""),
              linked + QStringLiteral("/C/Palkat/x.csv"));
}

TEST_F(RemoteDrives, TheFolderTestTakesFoldersOnlyAndIgnoresCaseOnTheOwnDrives) {
    mkdir(QStringLiteral("C/Palkat"));
    // A file that does exist, so the refusal below is about its kind and not about a missing name.
    touch(QStringLiteral("C/Palkat/lista.txt"));
    EXPECT_TRUE(KansioLoytyy(root_ + QStringLiteral("C/Palkat")));
    EXPECT_TRUE(KansioLoytyy(root_ + QStringLiteral("C/Palkat/")));
    EXPECT_TRUE(KansioLoytyy(root_ + QStringLiteral("c/PALKAT/")));
    // The function tests existence only, not whose folder it is, so a folder outside the own
    // drives passes.
    EXPECT_TRUE(KansioLoytyy(QStringLiteral("/")));
    EXPECT_FALSE(KansioLoytyy(root_ + QStringLiteral("C/Palkat/lista.txt")));
    EXPECT_FALSE(KansioLoytyy(root_ + QStringLiteral("C/Puuttuu/")));
    EXPECT_FALSE(KansioLoytyy(QString()));
    // elsewhere letter case counts, as it does on this computer
    QDir().mkpath(temp_.path() + QStringLiteral("Muu"));
    // This pair needs a file system that tells upper from lower case. Ignoring case is reserved
    // for paths below the drive root.
    EXPECT_TRUE(KansioLoytyy(temp_.path() + QStringLiteral("Muu/")));
    EXPECT_FALSE(KansioLoytyy(temp_.path() + QStringLiteral("muu/")));
}
