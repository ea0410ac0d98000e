// Selections on both engines: what the database answers and what is
// evaluated in memory select the same records, every literal is bound, and
// a quote in a value cannot change the statement.

#include "db_test_support.h"
#include "platform/db/catalogue.h"
#include "platform/db/recordset.h"
#include "report_test_support.h"

#include <QRegularExpression>
#include <algorithm>

using namespace kx::platform;
using namespace kx::platform::report;

namespace {

QStringList fixture() {
    return {
        QStringLiteral("CREATE TABLE [Laskut] ([Laskunro] LONG, [As_nro] LONG, [Paivays] DATETIME, "
                       "[Summa] CURRENCY, [Tila] TEXT(20))"),
        QStringLiteral(
            "CREATE TABLE [Asiakk] ([Asiakasnum] LONG, [Nimi] TEXT(40), [Laskutustapa] TEXT(20))"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (1, 1, #01/01/2024#, 100, 'avoin')"),
        QStringLiteral(
            "INSERT INTO [Laskut] VALUES (2, 2, #12/31/2024 10:00:00#, 50.5, 'maksettu')"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (3, 3, #01/01/2025#, 10, Null)"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (4, 1, #06/15/2024 23:59:59#, 0.1, 'Avoin')"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (5, 4, Null, 20, 'avoin')"),
        QString::fromUtf8("INSERT INTO [Asiakk] VALUES (1, 'Äijälä Oy', 'SUORAVELOITUS')"),
        QStringLiteral("INSERT INTO [Asiakk] VALUES (2, 'O''Brien Ltd', 'EMAIL')"),
        QString::fromUtf8("INSERT INTO [Asiakk] VALUES (3, 'åström', Null)"),
        QString::fromUtf8("INSERT INTO [Asiakk] VALUES (4, 'Öljy-Ökkö', 'suoraveloitus')"),
    };
}

const char* const kDefinition =
    "kxreport 1\n"
    "[data]\n"
    "from = Laskut\n"
    "join = Asiakk on {Asiakk.Asiakasnum} = {Laskut.As_nro}\n"
    "sort = +{Laskut.Laskunro}\n"
    "[detail]\n"
    "field x=0 w=10 : {Laskut.Laskunro}\n";

struct Case {
    const char* formula;
    std::vector<int> keys;
    bool sql;  // whether toSqlCondition answers
};

const Case kCases[] = {
    {"{Laskut.Paivays} >= Date(2024,1,1) And {Laskut.Paivays} <= Date(2024,12,31) And "
     "{Asiakk.Laskutustapa} = 'SUORAVELOITUS'",
     {1, 4},
     true},
    {"{Laskut.Paivays} = Date(2024,12,31)", {2}, true},
    {"{Laskut.Paivays} <> Date(2024,12,31)", {1, 3, 4}, true},
    {"{Laskut.Paivays} > Date(2024,12,31)", {3}, true},
    {"{Laskut.Paivays} < Date(2024,12,31)", {1, 4}, true},
    {"Date(2024,6,15) >= {Laskut.Paivays}", {1, 4}, true},
    {"({Laskut.Paivays} <= Date(2024,6,15)) or ({Laskut.Laskunro} = 5)", {1, 4, 5}, true},
    {"{Laskut.Paivays} in [Date(2024,12,31), Date(2025,1,1)]", {2, 3}, true},
    {"{Laskut.Paivays} >= DateAdd('d', -1, Date(2025,1,1))", {2, 3}, true},
    {"{Asiakk.Nimi} = 'o''brien ltd'", {2}, true},
    {"{Asiakk.Nimi} = 'ÅSTRÖM'", {3}, true},
    {"{Asiakk.Nimi} > 'Z'", {1, 3, 4, 5}, true},
    {"IsNull({Laskut.Tila})", {3}, true},
    {"not IsNull({Laskut.Tila}) and {Laskut.Tila} = 'AVOIN'", {1, 4, 5}, true},
    {"not ({Laskut.Tila} = 'avoin')", {2}, true},
    {"{Laskut.Summa} >= 50.5", {1, 2}, true},
    {"{Laskut.Summa} = 0.1", {4}, true},
    {"{Laskut.Laskunro} not in (1, 2)", {3, 4, 5}, true},
    {"{Laskut.Summa} > 20 or IsNull({Laskut.Paivays})", {1, 2, 5}, true},
    {"{Laskut.Tila} = {Asiakk.Laskutustapa}", {}, true},
    {"{Asiakk.Nimi} = 'x''; DROP TABLE Laskut; --'", {}, true},
    // Parts the database cannot answer are evaluated in memory.
    {"Len({Asiakk.Nimi}) > 8 and {Laskut.Summa} < 100", {2, 4, 5}, false},
    {"Lines({Asiakk.Nimi}, 'x') = 'åström\nx'", {3}, false},
    {"Left({Asiakk.Laskutustapa}, 4) in ['SUOR','EMAI'] and {Laskut.Laskunro} > 1",
     {2, 4, 5},
     true},
    {"Left({Asiakk.Laskutustapa}, 2) = 'su'", {1, 4, 5}, true},
    {"", {1, 2, 3, 4, 5}, true},
};

class ReportSelection : public kx::test::BackendTest {};

std::vector<int> keysOf(const Document& doc) {
    std::vector<int> keys;
    for (const TabularRow& r : doc.rows()) keys.push_back(int(r.cells.at(0).value.toInt()));
    return keys;
}

TEST_P(ReportSelection, PushedDownOrInMemoryTheSameRecords) {
    db::Database db = open(makeDatabase(QStringLiteral("valinta.mdb"), fixture()));
    kx::test::TempFolder folder;
    Report report = kx::test::openDefinition(folder, QStringLiteral("LLUETT.RPT"),
                                             QString::fromUtf8(kDefinition));
    for (const Case& c : kCases) {
        const QString formula = QString::fromUtf8(c.formula);
        SCOPED_TRACE(c.formula);
        report.setSelection(formula);
        for (bool pushDown : {true, false}) {
            RunContext context = kx::test::contextFor(db);
            context.pushDown = pushDown;
            kx::test::StatementLog log;
            EXPECT_EQ(keysOf(*run(report, context)), c.keys)
                << (pushDown ? "pushed down" : "in memory");
            ASSERT_FALSE(log.statements().isEmpty());
            for (const QString& m : log.statements()) {
                // The statement holds no literal: every value is a parameter.
                const qsizetype start = m.indexOf(QStringLiteral("query: ")) + 7;
                const QString sql = m.mid(start, m.lastIndexOf(QStringLiteral(" with ")) - start);
                EXPECT_FALSE(sql.contains(u'\'') || sql.contains(u'#') ||
                             sql.contains(QRegularExpression("\\d")))
                    << sql.toStdString();
                if (pushDown && c.sql && !formula.isEmpty())
                    EXPECT_TRUE(sql.contains(QStringLiteral(" WHERE "))) << sql.toStdString();
            }
        }
        const auto condition =
            toSqlCondition(formula, {QStringLiteral("Laskut"), QStringLiteral("Asiakk")},
                           kx::test::contextFor(db));
        ASSERT_EQ(condition.has_value(), c.sql);
        if (!condition || formula.isEmpty()) continue;
        db::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [Laskut].[Laskunro] FROM [Laskut] INNER JOIN [Asiakk] ON "
                           "[Asiakk].[Asiakasnum] = [Laskut].[As_nro] WHERE ") +
                condition->jetSql + QStringLiteral(" ORDER BY [Laskut].[Laskunro]"),
            db::RecordsetType::Snapshot, condition->parameters);
        std::vector<int> keys;
        for (; !rs.eof(); rs.moveNext()) keys.push_back(int(rs.value(0).toInt()));
        EXPECT_EQ(keys, c.keys) << condition->jetSql.toStdString();
    }
    EXPECT_TRUE(db::hasTable(db, QStringLiteral("Laskut")));
    EXPECT_EQ(db.openRecordset(QStringLiteral("Laskut"), db::RecordsetType::Snapshot).recordCount(),
              5);
}

// A reminder run with nothing overdue wrote one empty letter: a definition
// of one letter per record says "if-empty = nothing", and a run that selects
// no record (by the database or in memory) then has nothing to print, while
// a list keeps its pages and a selection that finds records prints them.
TEST_P(ReportSelection, ALetterOfNoRecordHasNothingToPrint) {
    db::Database db = open(makeDatabase(QStringLiteral("kirje.mdb"), fixture()));
    kx::test::TempFolder folder;
    QString letter = QString::fromUtf8(kDefinition);
    letter.replace(QStringLiteral("kxreport 1\n"),
                   QStringLiteral("kxreport 1\n[report]\nif-empty = nothing\n"));
    Report letters = kx::test::openDefinition(folder, QStringLiteral("MUISTUTUS.RPT"), letter);
    Report list = kx::test::openDefinition(folder, QStringLiteral("LLUETT.RPT"),
                                           QString::fromUtf8(kDefinition));
    for (bool pushDown : {true, false}) {
        SCOPED_TRACE(pushDown ? "pushed down" : "in memory");
        RunContext context = kx::test::contextFor(db);
        context.pushDown = pushDown;
        letters.setSelection(QStringLiteral("{Laskut.Summa} > 1000"));
        list.setSelection(QStringLiteral("{Laskut.Summa} > 1000"));
        EXPECT_TRUE(run(letters, context)->nothingToPrint());
        const auto emptyList = run(list, context);
        EXPECT_FALSE(emptyList->nothingToPrint());
        EXPECT_EQ(emptyList->pageCount(), 1);
        letters.setSelection(QStringLiteral("{Laskut.Summa} > 60"));
        const auto one = run(letters, context);
        EXPECT_FALSE(one->nothingToPrint());
        EXPECT_EQ(keysOf(*one), std::vector<int>{1});
    }
    EXPECT_THROW(kx::test::openDefinition(
                     folder, QStringLiteral("VAARA.RPT"),
                     QString(letter).replace(QStringLiteral("nothing"), QStringLiteral("never"))),
                 Error);
}

TEST_P(ReportSelection, TheDesignsExampleBecomesBoundSql) {
    db::Database db = open(makeDatabase(QStringLiteral("valinta.mdb"), fixture()));
    const auto c = toSqlCondition(QString::fromUtf8(kCases[0].formula),
                                  {QStringLiteral("Laskut"), QStringLiteral("Asiakk")},
                                  kx::test::contextFor(db));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->jetSql, QStringLiteral("[Laskut].[Paivays] >= ? AND [Laskut].[Paivays] < ? AND "
                                        "[Asiakk].[Laskutustapa] = ?"));
    EXPECT_EQ(c->parameters, (QList<Value>{Value(QDate(2024, 1, 1)), Value(QDate(2025, 1, 1)),
                                           Value(QStringLiteral("SUORAVELOITUS"))}));
    EXPECT_EQ(kx::test::errorOf([&] {
                  toSqlCondition(QStringLiteral("{Laskut.Puuttuu} = 1"), {QStringLiteral("Laskut")},
                                 kx::test::contextFor(db));
              }),
              reporterr::FormulaError);
    EXPECT_EQ(kx::test::errorOf([&] {
                  toSqlCondition(QStringLiteral("{Laskut.Laskunro} = "), {QStringLiteral("Laskut")},
                                 kx::test::contextFor(db));
              }),
              reporterr::FormulaError);
}

KX_BACKENDS(ReportSelection);

}  // namespace
