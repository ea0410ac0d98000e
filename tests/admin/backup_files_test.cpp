/*
 * Checks the rules behind the backup list without any prompt: which target folders are refused,
 * which files a listing takes and the order its rows are shown in. The folder rules work on path
 * texts alone, so their cases need nothing on disk. The listing is tried on real files in a
 * temporary folder, whose modification times are set by hand because the year filter depends on
 * them. Sorting is tried on rows built in memory, where the second argument of sortDatabaseFiles
 * picks the column.
 */
#include "admin/backup/backup_files.h"
#include "admin_fixture.h"

#include <QDateTime>
#include <QFile>
#include <filesystem>

using namespace kx::admin::backup;
using kx::test::TempFolder;

namespace {

class BackupFiles : public kx::test::AdminTest {};

// An ASSERT that fails here leaves only this helper: the failure is recorded, but the calling test
// goes on with the file's time unchanged.
void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    // ReadWrite does not truncate, so the database keeps its content; QFile needs the file open
    // before setFileTime can work.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

TEST_F(BackupFiles, FolderTestsAndButtonStates) {
    // The final "/" matters: the same path with it counts as the own folder, without it as a
    // folder above.
    const QString w = QStringLiteral("/home/yritys/kirjanpito/");
    struct Case {
        const char* target;
        int rows;
        FolderRefusal refusal;
        ButtonStates states;
    };
    const ButtonStates none{};
    // The flags go by position, so reordering the fields of ButtonStates would change what these
    // cases mean.
    const ButtonStates copyOnly{true, true, false, false, false};
    const ButtonStates all{true, true, true, true, true};
    const Case cases[] = {
        // The working folder itself, in any letter case.
        {"/home/yritys/kirjanpito/", 1, FolderRefusal::OwnFolder, none},
        {"/HOME/Yritys/Kirjanpito/", 1, FolderRefusal::OwnFolder, none},
        // Without its final "/", a folder above it, a piece of its path.
        {"/home/yritys/kirjanpito", 1, FolderRefusal::AboveFolder, none},
        {"/home/yritys", 1, FolderRefusal::AboveFolder, none},
        {"/home/yrit", 1, FolderRefusal::AboveFolder, none},
        {"", 0, FolderRefusal::AboveFolder, none},
        // A folder that does not exist lists nothing: only the copies.
        {"/media/tikku/puuttuu/", 0, FolderRefusal::None, copyOnly},
        {"/home/yritys/kirjanpito/Backup", 2, FolderRefusal::None, all},
    };
    for (const Case& c : cases) {
        const QString target = QString::fromUtf8(c.target);
        // Both functions get the same target, since a refusal must also switch off the buttons:
        // "/home/yritys" has one row to act on, yet no button is enabled.
        EXPECT_EQ(targetRefusal(target, w), c.refusal) << c.target;
        EXPECT_EQ(backupButtonStates(target, w, c.rows), c.states) << c.target;
    }
}

TEST_F(BackupFiles, TheListingTakesThePrefixOfTheKindAndTheYear) {
    TempFolder folder;
    makeDatabase(folder.file(QStringLiteral("KP2023.mdb")),
                 QStringLiteral("CREATE TABLE [Määrittelyt] ([Yhtiön nimi] TEXT(100));\n"
                                "INSERT INTO [Määrittelyt] VALUES ('Kirja Oy');\n"));
    // The prefix and the extension differ in letter case from the other files, and the listing
    // must still take this one.
    makeDatabase(folder.file(QStringLiteral("kp2024.MDB")),
                 QStringLiteral("CREATE TABLE [Määrittelyt] ([Yhtiön nimi] TEXT(100));\n"
                                "INSERT INTO [Määrittelyt] VALUES ('Aamu Oy');\n"));
    // Each kind keeps the company name in its own table, so the listing needs the kind as well as
    // the prefix.
    makeDatabase(folder.file(QStringLiteral("LASKU001.mdb")),
                 QStringLiteral("CREATE TABLE Yhtio (Nimi TEXT(100));\n"
                                "INSERT INTO Yhtio VALUES ('Myynti Oy');\n"));
    // A file with the prefix that is no database is listed without a name.
    kx::test::writeFileBytes(folder.file(QStringLiteral("KPrikki.mdb")), "not a database");
    // The times are set after the files are written, as writing would move them again. The first
    // two lie 90 minutes apart, on either side of the new year.
    setModified(folder.file(QStringLiteral("KP2023.mdb")),
                QDateTime(QDate(2023, 12, 31), QTime(23, 0)));
    setModified(folder.file(QStringLiteral("kp2024.MDB")),
                QDateTime(QDate(2024, 1, 1), QTime(0, 30)));
    setModified(folder.file(QStringLiteral("KPrikki.mdb")),
                QDateTime(QDate(2024, 6, 1), QTime(8, 0)));

    struct Case {
        const char* kind;
        int year;
        QStringList files;  // in the order shown: by company
        QStringList companies;
    };
    // Rows come by company, so the file without a name stands before "Aamu Oy", and the file names
    // alone would give another order.
    const Case cases[] = {
        {"KIRJA", 0, {"KPrikki.mdb", "kp2024.MDB", "KP2023.mdb"}, {"", "Aamu Oy", "Kirja Oy"}},
        // 31.12. of the year before is not listed, 1.1. of the year is.
        {"KIRJA", 2024, {"KPrikki.mdb", "kp2024.MDB"}, {"", "Aamu Oy"}},
        {"LASKU", 0, {"LASKU001.mdb"}, {"Myynti Oy"}},
        {"PALKA", 0, {}, {}},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        const std::vector<DatabaseFile> rows =
            listDatabaseFiles(folder.path(), tiedostoEtuliite(kind), c.year, kind);
        QStringList files, companies;
        for (const DatabaseFile& r : rows) {
            files << r.fileName;
            companies << r.company;
        }
        EXPECT_EQ(files, c.files) << c.kind << " " << c.year;
        EXPECT_EQ(companies, c.companies) << c.kind << " " << c.year;
    }
    // A folder that is not there gives an empty list, not an error.
    EXPECT_TRUE(listDatabaseFiles(folder.file(QStringLiteral("puuttuu")), QStringLiteral("KP"), 0,
                                  QStringLiteral("KIRJA"))
                    .empty());
    EXPECT_EQ(tiedostoEtuliite(QStringLiteral("BOOKK")), QStringLiteral("BK"));
    // Text that is no number means 0, which lists all years; blanks before a year are ignored.
    EXPECT_EQ(yearFilter(QStringLiteral("Näytä kaikki")), 0);
    EXPECT_EQ(yearFilter(QStringLiteral("  2023")), 2023);
    EXPECT_EQ(yearFilter(QString()), 0);
}

// The grid compared the texts it showed, so "9.1.2024" came after
// "10.12.2024" and a size of 900 after one of 1 200; the rows now go by value.
TEST_F(BackupFiles, DateAndSizeSortByValue) {
    // An invalid QTime beside a valid date becomes midnight, so only the dates decide.
    std::vector<DatabaseFile> rows = {
        {QStringLiteral("B"), QStringLiteral("b.mdb"), QDateTime(QDate(2024, 1, 9), QTime()), 900},
        {QStringLiteral("A"), QStringLiteral("a.mdb"), QDateTime(QDate(2024, 12, 10), QTime()),
         1200},
        {QStringLiteral("C"), QStringLiteral("c.mdb"), QDateTime(QDate(2023, 5, 2), QTime()),
         15000},
    };
    sortDatabaseFiles(rows, 3);
    EXPECT_EQ(rows[0].company, QStringLiteral("C"));
    EXPECT_EQ(rows[1].company, QStringLiteral("B"));
    EXPECT_EQ(rows[2].company, QStringLiteral("A"));
    // The rows now stand as C, B, A with sizes 15000, 900, 1200, so this sort has to move C from
    // first to last.
    sortDatabaseFiles(rows, 4);
    EXPECT_EQ(rows[0].size, 900);
    EXPECT_EQ(rows[1].size, 1200);
    EXPECT_EQ(rows[2].size, 15000);
    sortDatabaseFiles(rows, 1);
    EXPECT_EQ(rows[0].company, QStringLiteral("A"));
}
