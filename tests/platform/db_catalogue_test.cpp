#include "db_test_support.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace kx::platform;
using namespace kx::platform::db;
using kx::test::errorOf;

namespace {

struct TypeRow {
    const char* jet;  // as a schema script writes the column type
    FieldType type;
    int size;
    bool autoIncrement;
};

// Every Jet DDL spelling of the column-type contract, with the DAO code and
// Size the catalogue must give back.
const TypeRow kTypes[] = {
    {"BIT", FieldType::Boolean, 1, false},
    {"YESNO", FieldType::Boolean, 1, false},
    {"BOOLEAN", FieldType::Boolean, 1, false},
    {"LOGICAL", FieldType::Boolean, 1, false},
    {"LOGICAL1", FieldType::Boolean, 1, false},
    {"BYTE", FieldType::Byte, 1, false},
    {"TINYINT", FieldType::Byte, 1, false},
    {"INTEGER1", FieldType::Byte, 1, false},
    {"SHORT", FieldType::Integer, 2, false},
    {"SMALLINT", FieldType::Integer, 2, false},
    {"INTEGER2", FieldType::Integer, 2, false},
    {"LONG", FieldType::Long, 4, false},
    {"INT", FieldType::Long, 4, false},
    {"INTEGER", FieldType::Long, 4, false},
    {"INTEGER4", FieldType::Long, 4, false},
    {"COUNTER", FieldType::Long, 4, true},
    {"AUTOINCREMENT", FieldType::Long, 4, true},
    {"COUNTER(1, 1)", FieldType::Long, 4, true},
    {"AUTOINCREMENT(100, 5)", FieldType::Long, 4, true},
    {"CURRENCY", FieldType::Currency, 8, false},
    {"MONEY", FieldType::Currency, 8, false},
    {"SINGLE", FieldType::Single, 4, false},
    {"REAL", FieldType::Single, 4, false},
    {"FLOAT4", FieldType::Single, 4, false},
    {"IEEESINGLE", FieldType::Single, 4, false},
    {"DOUBLE", FieldType::Double, 8, false},
    {"FLOAT", FieldType::Double, 8, false},
    {"FLOAT8", FieldType::Double, 8, false},
    {"IEEEDOUBLE", FieldType::Double, 8, false},
    {"NUMBER", FieldType::Double, 8, false},
    {"NUMERIC", FieldType::Double, 8, false},
    {"DATETIME", FieldType::Date, 8, false},
    {"DATE", FieldType::Date, 8, false},
    {"TIME", FieldType::Date, 8, false},
    {"TIMESTAMP", FieldType::Date, 8, false},
    {"TEXT(50)", FieldType::Text, 50, false},
    {"VARCHAR(20)", FieldType::Text, 20, false},
    {"CHAR(3)", FieldType::Text, 3, false},
    {"CHARACTER(10)", FieldType::Text, 10, false},
    {"STRING(100)", FieldType::Text, 100, false},
    {"ALPHANUMERIC(7)", FieldType::Text, 7, false},
    {"TEXT", FieldType::Text, 255, false},
    {"VARCHAR", FieldType::Text, 255, false},
    {"MEMO", FieldType::Memo, 0, false},
    {"LONGTEXT", FieldType::Memo, 0, false},
    {"LONGCHAR", FieldType::Memo, 0, false},
    {"NOTE", FieldType::Memo, 0, false},
    {"HYPERLINK", FieldType::Memo, 0, false},
    {"LONGBINARY", FieldType::LongBinary, 0, false},
    {"OLEOBJECT", FieldType::LongBinary, 0, false},
    {"BINARY", FieldType::LongBinary, 0, false},
    {"VARBINARY", FieldType::LongBinary, 0, false},
    {"IMAGE", FieldType::LongBinary, 0, false},
    {"GENERAL", FieldType::LongBinary, 0, false},
};

class DbCatalogue : public kx::test::BackendTest {};

}  // namespace

KX_BACKENDS(DbCatalogue);

TEST_P(DbCatalogue, EveryJetTypeReadsBackWithItsDaoCodeAndSize) {
    Database db = open(dbs.makeEmpty("tyypit.mdb"));
    int i = 0;
    for (const TypeRow& row : kTypes) {
        const QString table = QStringLiteral("T%1").arg(i++);
        db.execute(
            QStringLiteral("CREATE TABLE [%1] ([Kenttä] %2, [Muu] LONG)").arg(table, row.jet));
        const TableDef def = tableDef(db, table);
        ASSERT_EQ(def.fields.size(), 2) << row.jet;
        const FieldDef& f = def.fields.front();
        EXPECT_EQ(f.name, "Kenttä");
        EXPECT_EQ(f.type, row.type) << row.jet;
        EXPECT_EQ(f.size, row.size) << row.jet;
        EXPECT_EQ(f.autoIncrement, row.autoIncrement) << row.jet;
        EXPECT_FALSE(def.fields.back().autoIncrement);
        // A recordset's field says the same.
        Recordset rs = db.openRecordset(table);
        EXPECT_EQ(rs.field("kenttä").type(), row.type) << row.jet;
        EXPECT_EQ(rs.field("KENTTÄ").size(), row.size) << row.jet;
        EXPECT_EQ(rs.field(0).autoIncrement(), row.autoIncrement) << row.jet;
    }
}

TEST_P(DbCatalogue, IndexesWithTheirFieldsAndKinds) {
    const QString path = makeDatabase(
        "a.mdb",
        {"CREATE TABLE [Tilit] ([Tilinumero] TEXT(10) NOT NULL, [Kausi] LONG NOT NULL, [Nimi] "
         "TEXT(50), "
         "[Saldo] CURRENCY, CONSTRAINT [PrimaryKey] PRIMARY KEY ([Tilinumero], [Kausi]))",
         "CREATE UNIQUE INDEX [NimiKausi] ON [Tilit] ([Nimi], [Kausi])",
         "CREATE INDEX [SaldoJarjestys] ON [Tilit] ([Saldo])",
         "CREATE TABLE [Laskut] ([ID] COUNTER PRIMARY KEY, [Nro] LONG)"});
    Database db = open(path);
    const TableDef tilit = tableDef(db, "tilit");
    EXPECT_EQ(tilit.name, stored("Tilit"));
    ASSERT_EQ(tilit.indexes.size(), 3);
    const IndexDef* pk = tilit.primaryIndex();
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk, &tilit.indexes.front());
    EXPECT_EQ(pk->fields, (QStringList{"Tilinumero", "Kausi"}));
    EXPECT_TRUE(pk->unique);
    bool sawUnique = false, sawPlain = false;
    for (const IndexDef& ix : tilit.indexes) {
        if (ix.fields == QStringList{"Nimi", "Kausi"}) {
            sawUnique = true;
            EXPECT_TRUE(ix.unique);
            EXPECT_FALSE(ix.primary);
        }
        if (ix.fields == QStringList{"Saldo"}) {
            sawPlain = true;
            EXPECT_FALSE(ix.unique);
        }
    }
    EXPECT_TRUE(sawUnique);
    EXPECT_TRUE(sawPlain);
    EXPECT_TRUE(tilit.field("TILINUMERO")->required);
    EXPECT_FALSE(tilit.field("nimi")->required);

    const TableDef laskut = tableDef(db, "LASKUT");
    ASSERT_NE(laskut.primaryIndex(), nullptr);
    EXPECT_EQ(laskut.primaryIndex()->fields, QStringList{"ID"});
    EXPECT_TRUE(laskut.field("id")->autoIncrement);
}

TEST_P(DbCatalogue, TablesAndFieldsAreFoundWithoutRegardToCase) {
    const QString path =
        makeDatabase("a.mdb", {"CREATE TABLE [Päiväkirja] ([Määrä] CURRENCY, [Selite] TEXT(80))",
                               "CREATE TABLE [Yhtio] ([Nimi] TEXT(100))"});
    Database db = open(path);
    EXPECT_EQ(tableNames(db), (QStringList{stored("Päiväkirja"), stored("Yhtio")}));
    EXPECT_TRUE(hasTable(db, "PÄIVÄKIRJA"));
    EXPECT_TRUE(hasTable(db, "yhtio"));
    EXPECT_FALSE(hasTable(db, "Paivakirja"));
    const auto f = fieldDef(db, "päiväkirja", "MÄÄRÄ");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->name, "Määrä");
    EXPECT_EQ(f->type, FieldType::Currency);
    EXPECT_FALSE(fieldDef(db, "Päiväkirja", "Puuttuva").has_value());
    EXPECT_FALSE(fieldDef(db, "Puuttuva", "Määrä").has_value());
    EXPECT_EQ(errorOf([&] { (void)tableDef(db, "Puuttuva"); }), 3265);
}

TEST_P(DbCatalogue, DefinitionsCreateTablesFieldsAndIndexes) {
    Database db = open(dbs.makeEmpty("a.mdb"));
    TableDef def;
    def.name = "Laskun rivit";
    def.fields = {{"ID", FieldType::Long, 0, false, true, {}},
                  {"Tuote", FieldType::Text, 40, true, false, {}},
                  {"Määrä", FieldType::Double, 0, false, false, Value(1)},
                  {"Hinta", FieldType::Currency, 0, false, false, {}},
                  {"Pvm", FieldType::Date, 0, false, false, {}},
                  {"Selite", FieldType::Text, 0, false, false, Value("ei 'mitään'")},
                  {"Hyvitys", FieldType::Boolean, 0, false, false, Value(false)}};
    def.indexes = {{"PrimaryKey", {"ID"}, true, true},
                   {"TuoteAvain", {"Tuote", "Pvm"}, true, false}};
    createTable(db, def);

    const TableDef back = tableDef(db, "laskun rivit");
    ASSERT_EQ(back.fields.size(), def.fields.size());
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(back.fields[i].name, def.fields[i].name);
        EXPECT_EQ(back.fields[i].type, def.fields[i].type) << def.fields[i].name.toStdString();
        EXPECT_EQ(back.fields[i].autoIncrement, def.fields[i].autoIncrement);
        EXPECT_EQ(back.fields[i].required, def.fields[i].required);
    }
    EXPECT_EQ(back.field("Tuote")->size, 40);
    EXPECT_EQ(back.field("Selite")->size, 255);
    EXPECT_EQ(back.primaryIndex()->fields, QStringList{"ID"});

    // Defaults apply to fields an insert leaves out.
    db.execute("INSERT INTO [Laskun rivit] ([Tuote]) VALUES ('Kahvi')");
    Recordset rs = db.openRecordset("Laskun rivit", RecordsetType::Snapshot);
    EXPECT_EQ(rs.value("Määrä").toDouble(), 1.0);
    EXPECT_EQ(rs.value("Selite").toText(), "ei 'mitään'");
    EXPECT_EQ(rs.value("Hyvitys"), Value(false));
    EXPECT_EQ(rs.value("ID").toInt(), 1);

    addField(db, "LASKUN RIVIT", {"Alv", FieldType::Currency, 0, false, false, {}});
    EXPECT_EQ(fieldDef(db, "Laskun rivit", "alv")->type, FieldType::Currency);
    createIndex(db, "Laskun rivit", {"AlvJarjestys", {"Alv"}, false, false});
    EXPECT_EQ(tableDef(db, "Laskun rivit").indexes.size(), 3);

    EXPECT_EQ(errorOf([&] { createTable(db, def); }), 3010);
    EXPECT_EQ(errorOf([&] {
                  addField(db, "Laskun rivit", {"ALV", FieldType::Long, 0, false, false, {}});
              }),
              3191);
    EXPECT_EQ(errorOf([&] {
                  addField(db, "Laskun rivit", {"Nro", FieldType::Long, 0, false, true, {}});
              }),
              3001);
    EXPECT_EQ(errorOf([&] {
                  createIndex(db, "Laskun rivit", {"AlvJarjestys", {"Hinta"}, false, false});
              }),
              3284);
    EXPECT_EQ(errorOf([&] {
                  createIndex(db, "Laskun rivit", {"X", {"Puuttuva"}, false, false});
              }),
              3265);
    EXPECT_EQ(errorOf([&] {
                  addField(db, "Puuttuva", {"A", FieldType::Long, 0, false, false, {}});
              }),
              3265);
}

TEST_P(DbCatalogue, NamesAreCheckedBeforeAnythingIsWritten) {
    Database db = open(dbs.makeEmpty("a.mdb"));
    const QString bad[] = {"",      "a.b",       "huuto!",         "[x]", "ero]", "`x`",
                           " alku", "sar\tkain", QString(65, u'x')};
    for (const QString& name : bad) {
        TableDef asTable{name, {{"A", FieldType::Long, 0, false, false, {}}}, {}};
        TableDef asField{"Taulu", {{name, FieldType::Long, 0, false, false, {}}}, {}};
        EXPECT_EQ(errorOf([&] { createTable(db, asTable); }), 3125) << name.toStdString();
        EXPECT_EQ(errorOf([&] { createTable(db, asField); }), 3125) << name.toStdString();
    }
    TableDef twice{
        "Taulu",
        {{"A", FieldType::Long, 0, false, false, {}}, {"a", FieldType::Text, 5, false, false, {}}},
        {}};
    EXPECT_EQ(errorOf([&] { createTable(db, twice); }), 3191);
    TableDef longText{"Taulu", {{"A", FieldType::Text, 256, false, false, {}}}, {}};
    EXPECT_EQ(errorOf([&] { createTable(db, longText); }), 3001);
    EXPECT_TRUE(tableNames(db).isEmpty());
    // Blanks and Finnish letters inside a name are allowed.
    TableDef fine{"Laskun tila ÅÄÖ", {{"Tila (koodi)", FieldType::Text, 5, false, false, {}}}, {}};
    createTable(db, fine);
    EXPECT_TRUE(hasTable(db, "laskun tila åäö"));
}

TEST(DbCatalogue, JetDdlOfADefinition) {
    TableDef def{
        "Koodit",
        {{"KoodiNimi", FieldType::Text, 50, true, false, {}},
         {"KoodiTeksti", FieldType::Memo, 0, false, false, {}}},
        {{"PrimaryKey", {"KoodiNimi"}, true, true}, {"Teksti", {"KoodiTeksti"}, false, false}}};
    EXPECT_EQ(
        jetDdlFor(def),
        (QStringList{"CREATE TABLE [Koodit] ([KoodiNimi] TEXT(50) NOT NULL, [KoodiTeksti] MEMO, "
                     "CONSTRAINT [PrimaryKey] PRIMARY KEY ([KoodiNimi]))",
                     "CREATE INDEX [Teksti] ON [Koodit] ([KoodiTeksti])"}));
}
