// A bank file and its bookings: what settling does with what a run left,
// decided by the run's record in the database alone.

#include "core/booked_file.h"
#include "common/test_support.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <gtest/gtest.h>
#include <QDir>

namespace db = kx::platform::db;
using kx::core::BookedFile;
using kx::core::settleBookedFiles;

namespace {

class BookedFiles : public ::testing::Test {
  protected:
    void SetUp() override { database = db::Database::create(folder.file("yhtio.mdb")); }
    QStringList files() const {
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("yhtio.mdb");
        names.removeAll("yhtio.mdb-journal");
        return names;
    }
    qint64 records() {
        db::Recordset rs =
            database.openRecordset("SELECT COUNT(*) FROM BookedFiles", db::RecordsetType::Snapshot);
        return rs.value(0).toInt();
    }
    kx::test::TempFolder folder;
    db::Database database;
};

}  // namespace

TEST_F(BookedFiles, TheRecordDecidesWhetherAFileIsPlacedOrRemoved) {
    // A database made before the table existed gets it at the first settling.
    EXPECT_FALSE(db::hasTable(database, kx::core::kBookedFilesTable));
    EXPECT_TRUE(settleBookedFiles(database, {folder.path()}).placed.isEmpty());
    EXPECT_TRUE(db::hasTable(database, kx::core::kBookedFilesTable));

    const QString booked = folder.file("maksut.xml");
    const QString unbooked = folder.file("toinen.xml");
    {
        // Two runs cut short: one after its commit, one before.
        auto first = std::make_unique<BookedFile>(booked, "<kirjattu/>");
        auto second = std::make_unique<BookedFile>(unbooked, "<kirjaamaton/>");
        db::Transaction tx;
        first->record(database);
        tx.commit();
        // Both temporary files are held by their live runs: settling leaves them.
        const kx::core::SettledFiles held = settleBookedFiles(database, {folder.path()});
        EXPECT_TRUE(held.placed.isEmpty());
        EXPECT_TRUE(held.removed.isEmpty());
        EXPECT_EQ(files().size(), 2);
        // The runs end without a word, as a kill ends them: their locks go,
        // their files stay behind.
        const QString keepFirst = first->temporaryPath() + ".keep";
        const QString keepSecond = second->temporaryPath() + ".keep";
        QFile::copy(first->temporaryPath(), keepFirst);
        QFile::copy(second->temporaryPath(), keepSecond);
        first.reset();
        second.reset();
        QFile::rename(keepFirst, keepFirst.chopped(5));
        QFile::rename(keepSecond, keepSecond.chopped(5));
    }
    EXPECT_EQ(records(), 1);
    const kx::core::SettledFiles settled = settleBookedFiles(database, {folder.path()});
    EXPECT_EQ(settled.placed, QStringList{booked});
    EXPECT_EQ(settled.removed.size(), 1);
    EXPECT_EQ(files(), QStringList{"maksut.xml"});
    EXPECT_EQ(kx::test::readFileBytes(booked), "<kirjattu/>");
    EXPECT_EQ(records(), 0);
}

TEST_F(BookedFiles, APlacedRunLeavesOnlyItsFile) {
    const QString target = folder.file("sepa.xml");
    kx::test::writeFileBytes(target, "vanha");
    settleBookedFiles(database, {});  // the table
    BookedFile file(target, "uusi");
    EXPECT_EQ(kx::test::readFileBytes(target), "vanha");  // nothing shows before the commit
    {
        db::Transaction tx;
        // Settling never runs inside a transaction: it would place this
        // run's file before its commit.
        EXPECT_TRUE(settleBookedFiles(database, {folder.path()}).placed.isEmpty());
        file.record(database);
        tx.commit();
    }
    file.place(database);
    EXPECT_EQ(kx::test::readFileBytes(target), "uusi");
    EXPECT_EQ(files(), QStringList{"sepa.xml"});
    EXPECT_EQ(records(), 0);
}
