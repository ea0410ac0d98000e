// The register of company schemas on the test server: the next name of
// each family, a company found again in any letter case, names stored as
// they are, and what is refused before anything is written.

#include "admin/server/schema_names.h"
#include "common/odbc_test_helper.h"
#include "platform/db/database.h"
#include "platform/db/pass_through.h"

#include <gtest/gtest.h>

using namespace kx;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
using Outcome = admin::server::SchemaRegistration::Outcome;

namespace {

struct Row {
    int id;
    QString schema, company;
};

struct Case {
    const char* what;
    QList<Row> before;
    QString kind, company;
    Outcome outcome;
    QString schema;
    int id;  // of the new row; 0 when none is written
};

QStringList rowsOf(db::Database& server) {
    QStringList rows;
    for (const auto& row :
         db::passThrough(server, u"SELECT ID, SCHEMANAME, COMPANYNAME FROM SCHEMANAMES ORDER BY ID"_s)) {
        QStringList cells;
        for (const auto& v : row) cells << v.value_or(u"<Null>"_s);
        rows << cells.join(u'|');
    }
    return rows;
}

bool schemaExists(db::Database& server, const QString& schema) {
    return !db::passThrough(server,
                            u"SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"_s,
                            {platform::Value(schema)})
                .empty();
}

TEST(SchemaNames, Registrations) {
    if (!test::testServerConnectionText()) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    test::ScratchDatabase scratch(QStringList{});
    db::Database server = db::Database::openServer(*test::testServerConnectionText(scratch.name()));
    const QDate today(2026, 5, 4);
    const Case cases[] = {
        {"first invoicing company", {}, u"LASKU"_s, u"Alku Oy"_s, Outcome::Created, u"AP0001"_s, 1},
        {"first bookkeeping company", {}, u"KIRJA"_s, u"Kirja Oy"_s, Outcome::Created,
         u"BK00012026"_s, 1},
        {"largest number plus one, any order",
         {{1, u"AP0007"_s, u"Seitsemän Oy"_s}, {2, u"AP0001"_s, u"Yksi Oy"_s}},
         u"PALKA"_s, u"Palkka Oy"_s, Outcome::Created, u"AP0008"_s, 3},
        {"the M form sets three digits",
         {{1, u"BK00032025"_s, u"Kolme Oy"_s}, {2, u"BKM0052025"_s, u"Viisi Oy"_s}},
         u"KIRJA"_s, u"Kuusi Oy"_s, Outcome::Created, u"BKM0062026"_s, 3},
        {"a name differing in case is registered",
         {{1, u"AP0003"_s, u"Yritys Oy"_s}}, u"OSTOT"_s, u"YRITYS OY"_s, Outcome::Registered,
         u"AP0003"_s, 0},
        {"quote and backslash stored intact", {}, u"LASKU"_s, u"O'Neil \\ Oy"_s, Outcome::Created,
         u"AP0001"_s, 1},
        {"ID is the largest plus one",
         {{1, u"AP0001"_s, u"A"_s}, {2, u"AP0002"_s, u"B"_s}, {9, u"AP0003"_s, u"C"_s}},
         u"LASKU"_s, u"D"_s, Outcome::Created, u"AP0004"_s, 10},
        {"a bookkeeping company registered already is refused",
         {{1, u"BK00012025"_s, u"Kirja Oy"_s}}, u"KIRJA"_s, u"kirja oy"_s, Outcome::Refused,
         u"BK00012025"_s, 0},
        {"a kind outside the families is refused", {}, u"VUOKR"_s, u"Vuokra Oy"_s,
         Outcome::Refused, QString(), 0},
        {"a name over ten characters is refused",
         {{1, u"BK99992025"_s, u"Iso Oy"_s}}, u"KIRJA"_s, u"Uusi Oy"_s, Outcome::Refused,
         QString(), 0},
    };
    QStringList created;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::passThrough(server, u"DROP TABLE IF EXISTS SCHEMANAMES"_s);
        admin::server::ensureSchemaNamesTable(server);
        admin::server::ensureSchemaNamesTable(server);  // present: left as it is
        QStringList expected;
        for (const Row& r : c.before) {
            db::passThrough(server, u"INSERT INTO SCHEMANAMES VALUES (?, ?, ?)"_s,
                            {platform::Value(std::int64_t(r.id)), platform::Value(r.schema),
                             platform::Value(r.company)});
            expected << QString::number(r.id) + u'|' + r.schema + u'|' + r.company;
        }
        if (c.id) {
            expected << QString::number(c.id) + u'|' + c.schema + u'|' + c.company;
            db::passThrough(server, u"DROP SCHEMA IF EXISTS `"_s + c.schema + u'`');
        }
        const auto r = admin::server::registerCompanySchema(server, c.kind, c.company, today);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.schema, c.schema);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.message.isEmpty(), c.outcome != Outcome::Refused);
        EXPECT_EQ(rowsOf(server), expected);
        if (c.id) {
            EXPECT_TRUE(schemaExists(server, c.schema));
            created << c.schema;
        }
    }
    EXPECT_EQ(admin::server::registerCompanySchema(server, u"KIRJA"_s, u"Iso Oy"_s, today).message,
              u"Yhtiönimi Iso Oy on jo olemassa."_s);
    for (const QString& schema : created)
        db::passThrough(server, u"DROP SCHEMA IF EXISTS `"_s + schema + u'`');
}

}  // namespace
