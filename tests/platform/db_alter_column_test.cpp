// A column's type changed on a file database, and exponents with signs.
// ALTER COLUMN on an indexed column failed on SQLite: the column could not
// be dropped while an index held it. The index now goes first and is made
// again, from its own text, over the changed column; all in one step.

#include "db_test_support.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace kx::platform;
using kx::test::TempFolder;

namespace {

QString rows(db::Database& d, const QString& sql) {
    QStringList out;
    for (db::Recordset rs = d.openRecordset(sql, db::RecordsetType::Snapshot); !rs.eof();
         rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.value(i).toText();
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

}  // namespace

TEST(DbAlterColumn, AnIndexedColumnChangesTypeAndKeepsItsIndexes) {
    TempFolder folder;
    const QString path = kx::test::makeDatabase(
        folder, QStringLiteral("muutos.mdb"),
        {QStringLiteral("CREATE TABLE Asiakk (Nro LONG, Nimi TEXT(20), Tila TEXT(10))"),
         QStringLiteral("CREATE INDEX Nimi ON Asiakk (Nimi)"),
         QStringLiteral("CREATE UNIQUE INDEX NimiTila ON Asiakk (Tila, Nimi)"),
         QStringLiteral("CREATE INDEX Nro ON Asiakk (Nro)"),
         QStringLiteral("INSERT INTO Asiakk VALUES (1, 'Alfa', 'A')"),
         QStringLiteral("INSERT INTO Asiakk VALUES (2, 'Beta', 'A')")});
    db::Database d = db::Database::open(path);
    d.execute(QStringLiteral("ALTER TABLE Asiakk ALTER COLUMN Nimi TEXT(100)"));

    const std::optional<db::FieldDef> nimi = db::fieldDef(d, QStringLiteral("Asiakk"), "Nimi");
    ASSERT_TRUE(nimi);
    EXPECT_EQ(nimi->size, 100);
    EXPECT_EQ(rows(d, QStringLiteral("SELECT Nro, Nimi, Tila FROM Asiakk ORDER BY Nro")),
              QStringLiteral("1|Alfa|A\n2|Beta|A"));
    QStringList indexes;
    for (const db::IndexDef& i : db::tableDef(d, QStringLiteral("Asiakk")).indexes)
        indexes << i.name + u':' + i.fields.join(u',') +
                       (i.unique ? QStringLiteral("!") : QString());
    indexes.sort();
    EXPECT_EQ(indexes, (QStringList{"Nimi:Nimi", "NimiTila:Tila,Nimi!", "Nro:Nro"}));
    // The unique index still holds over the changed column.
    EXPECT_NE(kx::test::errorOf(
                  [&] { d.execute(QStringLiteral("INSERT INTO Asiakk (Nro, Nimi, Tila) VALUES (3, 'Alfa', 'A')")); }),
              0);
    // A column no index holds changes as before.
    d.execute(QStringLiteral("ALTER TABLE Asiakk ALTER COLUMN Tila TEXT(40)"));
    EXPECT_EQ(db::fieldDef(d, QStringLiteral("Asiakk"), "Tila")->size, 40);
}

TEST(DbAlterColumn, AFailedChangeLeavesTheTableAsItWas) {
    TempFolder folder;
    const QString path = kx::test::makeDatabase(
        folder, QStringLiteral("muutos.mdb"),
        {QStringLiteral("CREATE TABLE T (A TEXT(10))"), QStringLiteral("CREATE INDEX A ON T (A)"),
         QStringLiteral("INSERT INTO T VALUES ('x')")});
    db::Database d = db::Database::open(path);
    // Values of the column that the new type refuses (NOT NULL over a Null).
    d.execute(QStringLiteral("INSERT INTO T VALUES (Null)"));
    EXPECT_NE(kx::test::errorOf([&] {
                  d.execute(QStringLiteral("ALTER TABLE T ALTER COLUMN A TEXT(10) NOT NULL"));
              }),
              0);
    EXPECT_EQ(db::fieldDef(d, QStringLiteral("T"), "A")->size, 10);
    EXPECT_EQ(db::tableDef(d, QStringLiteral("T")).indexes.size(), 1);
    EXPECT_EQ(rows(d, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("2"));
}

// Jet reads any run of signs after "^" as part of the exponent: x ^ --3 is
// x cubed. The translator refused the second sign.
TEST(JetPower, SignsAfterThePowerOperatorAreTheExponents) {
    TempFolder folder;
    const QString path = kx::test::makeDatabase(folder, QStringLiteral("p.mdb"), {});
    db::Database d = db::Database::open(path);
    EXPECT_EQ(rows(d, QStringLiteral("SELECT 2 ^ --3, 2 ^ -+-3, 2 ^ -3, 2 ^ +-1")),
              QStringLiteral("8|8|0.125|0.5"));
}
