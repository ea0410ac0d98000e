// The run command's demo: a working folder named for any program kind gets
// that kind's demo company under the name start-up looks for, and a folder
// that holds a company already keeps it untouched.

#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// The tool runs as a separate process, started from the test program's own directory, so the tests
// judge it by its exit code, its two streams and the files it leaves.
ToolRun demoFolder(const QString& folder) {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + u"/kx_demo_folder"_s,
            {folder, kx::test::dataPath(QString())});
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a ToolRun. The wait also answers false when the tool could not be
    // started.
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError())};
}

QString firstText(const QString& file, const QString& sql) {
    auto db = kx::platform::db::Database::open(file);
    kx::platform::db::Recordset rs = db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
    // A query without rows gives an empty text, which then fails the comparison with the company's
    // name; no row is read past the end.
    return rs.eof() ? QString() : rs.text(0);
}

struct Case {
    const char* folder;
    const char* edition;
    // Compared as a whole with a listing sorted by name, so the names must stand in that order and
    // an extra file fails the test. companySql runs on the first of them.
    QStringList files;        // what the folder then holds
    const char* companySql;   // the company's name, read from the first file
    const char* company;
};

}  // namespace

TEST(DemoFolder, EveryKindsFolderGetsItsOwnDemoCompanyUnderTheStarterName) {
    const Case cases[] = {
        {"KIRJA_demo", "FI", {u"KP012024.MDB"_s, u"KP012025.MDB"_s, u"MALLI001.MDB"_s},
         "SELECT [Yhtiön nimi] FROM Määrittelyt", "Demo Oy"},
        {"BOOKK_demo", "UK", {u"BK012026.MDB"_s, u"TEMPLATE001.MDB"_s},
         "SELECT CompanyName FROM Company", "Demo Ltd"},
        {"MYYNTI_demo", "FI", {u"Laskut001.mdb"_s}, nullptr, nullptr},
        {"Invoicing_demo", "UK", {u"Invoice001.mdb"_s}, nullptr, nullptr},
        {"PALKAT", "FI", {u"Palkat001.mdb"_s}, nullptr, nullptr},
        {"ostot_2027", "FI", {u"Ostot001.mdb"_s}, nullptr, nullptr},
        {"JÄSENET", "FI", {u"Jasenrekisteri001.mdb"_s}, nullptr, nullptr},
        {"SOPIMUKSET", "FI", {u"Sopimuslaskut001.mdb"_s}, nullptr, nullptr},
        {"VUOKRAT", "FI", {u"Vuokrat001.mdb"_s}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        kx::test::TempFolder parent;
        // Just a path inside a fresh parent: the test does not create the folder, so the tool has
        // to.
        const QString folder = parent.file(QString::fromUtf8(c.folder));
        const ToolRun run = demoFolder(folder);
        // A failure here ends the whole test, so the kinds after it are not tried.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromLatin1(c.edition));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), c.files);
        if (c.companySql)
            EXPECT_EQ(firstText(folder + u'/' + c.files.first(), QString::fromUtf8(c.companySql)),
                      QString::fromUtf8(c.company));
        // Every copy opens as a company database of the program.
        for (const QString& f : c.files)
            EXPECT_TRUE(kx::platform::db::Database::open(folder + u'/' + f).isOpen())
                << f.toStdString();
    }
}

TEST(DemoFolder, AFolderWithACompanyKeepsItAndOneNamingNoKindIsRefused) {
    kx::test::TempFolder parent;
    const QString folder = parent.file(u"MYYNTI_oma"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // These bytes are no database; finding them unchanged shows that the tool neither replaced nor
    // rewrote the file, while it still exits with 0.
    kx::test::writeFileBytes(folder + u"/Laskut001.mdb"_s, "own company");
    const ToolRun kept = demoFolder(folder);
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(kx::test::readFileBytes(folder + u"/Laskut001.mdb"_s), QByteArray("own company"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"Laskut001.mdb"_s});

    // "demo" holds no kind's name: the tool answers 2, explains itself on the error stream and
    // leaves no folder behind.
    const ToolRun refused = demoFolder(parent.file(u"demo"_s));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(u"names no program"_s)) << refused.err.toStdString();
    EXPECT_FALSE(QDir(parent.file(u"demo"_s)).exists());
}
