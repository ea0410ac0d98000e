#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <QFileInfo>

using namespace kx::platform;
using namespace kx::platform::db;
using kx::test::errorOf;
using kx::test::TempFolder;

namespace {

QByteArray accessHeader(const char* signature) {
    QByteArray b(4096, '\0');
    b[1] = '\x01';
    b.replace(4, 15, signature);
    return b;
}

QByteArray damagedSqlite() {
    QByteArray b("SQLite format 3", 16);
    b += QByteArray(4096 - 16, '\x5a');
    return b;
}

struct BadInput {
    const char* what;
    std::function<QString(const TempFolder&)> make;  // gives the path to open
    int number;
    const char* finnish;  // a piece of the Finnish text
    const char* english;
};

const BadInput kBadInputs[] = {
    {"missing file", [](const TempFolder& f) { return f.file("001.mdb"); }, 3024, "ei löydy",
     "Could not find"},
    {"a folder",
     [](const TempFolder& f) {
         QDir(f.path()).mkdir("kansio.mdb");
         return f.file("kansio.mdb");
     },
     3044, "ei ole kelvollinen polku", "not a valid path"},
    {"empty file",
     [](const TempFolder& f) {
         kx::test::writeFileBytes(f.file("tyhja.mdb"), {});
         return f.file("tyhja.mdb");
     },
     3343, "ei ole KX4700-tietokanta", "not a KX4700 database"},
    {"text file",
     [](const TempFolder& f) {
         kx::test::writeFileBytes(f.file("teksti.mdb"), "Nimi;Summa\r\n");
         return f.file("teksti.mdb");
     },
     3343, "ei ole KX4700-tietokanta", "not a KX4700 database"},
    {"Jet database",
     [](const TempFolder& f) {
         kx::test::writeFileBytes(f.file("vanha.mdb"), accessHeader("Standard Jet DB"));
         return f.file("vanha.mdb");
     },
     3343, "on Microsoft Access -tietokanta, ei KX4700-tietokanta",
     "is a Microsoft Access database, not a KX4700 database"},
    {"ACE database",
     [](const TempFolder& f) {
         kx::test::writeFileBytes(f.file("uusi.accdb"), accessHeader("Standard ACE DB"));
         return f.file("uusi.accdb");
     },
     3343, "on Microsoft Access -tietokanta", "is a Microsoft Access database"},
    {"damaged database",
     [](const TempFolder& f) {
         kx::test::writeFileBytes(f.file("rikki.mdb"), damagedSqlite());
         return f.file("rikki.mdb");
     },
     3343, "rikki.mdb", "rikki.mdb"},
};

}  // namespace

TEST(DbOpenErrors, BadInputGivesAClearMessageAndChangesNothing) {
    for (const BadInput& c : kBadInputs) {
        for (const TextLanguage language : {TextLanguage::Finnish, TextLanguage::English}) {
            kx::test::TextLanguageScope scope(language);
            TempFolder folder;
            const QString path = c.make(folder);
            const auto before = kx::test::folderBytes(folder.path());
            for (const OpenOptions options :
                 {OpenOptions{}, OpenOptions{true, false}, OpenOptions{false, true}}) {
                QString text;
                EXPECT_EQ(errorOf([&] { (void)Database::open(path, options); }, &text), c.number)
                    << c.what;
                EXPECT_TRUE(text.contains(path)) << c.what << ": " << text.toStdString();
                const char* piece = language == TextLanguage::English ? c.english : c.finnish;
                EXPECT_TRUE(text.contains(QString::fromUtf8(piece)))
                    << c.what << ": " << text.toStdString();
            }
            EXPECT_EQ(kx::test::folderBytes(folder.path()), before)
                << c.what << ": something changed on disk";
            EXPECT_EQ(liveConnectionCount(), 0) << c.what;
        }
    }
}

TEST(DbOpenErrors, OpeningNeverCreatesAFile) {
    TempFolder folder;
    const QString missing = folder.file("001.mdb");
    EXPECT_EQ(errorOf([&] { (void)Database::open(missing); }), 3024);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(errorOf([&] { (void)Database::open(QString()); }), 3044);
    // A name the engine would read as a URI asking for a new file.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    EXPECT_EQ(errorOf([&] { (void)Database::open("file:uusi.mdb?mode=rwc"); }), 3024);
    QDir::setCurrent(saved);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(DbOpenErrors, FileLockedByAnotherProgram) {
    TempFolder folder;
    const QString path =
        kx::test::makeDatabase(folder, "001.mdb", {"CREATE TABLE [Yhtio] ([Nimi] TEXT(50))"});
    const QByteArray bytes = kx::test::readFileBytes(path);
    {
        kx::test::LockingProgram holder(path, /*exclusive=*/true);
        ASSERT_TRUE(holder.locked());
        QString text;
        EXPECT_EQ(errorOf([&] { (void)Database::open(path); }, &text), 3356);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_EQ(liveConnectionCount(), 0);
    }
    {
        // Another program in the middle of reading: the file can be shared but
        // not had exclusively.
        kx::test::LockingProgram reader(path, /*exclusive=*/false);
        ASSERT_TRUE(reader.locked());
        QString text;
        EXPECT_EQ(errorOf([&] { (void)Database::open(path, {.exclusive = true}); }, &text), 3045);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        Database shared = Database::open(path);
        EXPECT_EQ(shared.openRecordset("Yhtio").recordCount(), 0);
        // Writing must wait for the reader, and gives up with the locked error.
        EXPECT_EQ(errorOf([&] { shared.execute("INSERT INTO [Yhtio] VALUES ('Oy')"); }, &text),
                  3260);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        Recordset rs = shared.openRecordset("Yhtio");
        rs.addNew();
        rs.setValue("Nimi", Value("Oy"));
        EXPECT_EQ(errorOf([&] { rs.update(); }), 3260);
        EXPECT_EQ(rs.editMode(), EditMode::Adding);  // may be tried again
    }
    EXPECT_EQ(kx::test::readFileBytes(path), bytes);
    EXPECT_EQ(errorOf([&] { (void)Database::open(path, {.exclusive = true}); }), 0);
}
