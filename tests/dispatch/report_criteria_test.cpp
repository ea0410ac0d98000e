// The criteria dialog turns its rows into clauses: the report formula, the
// Jet text and bound SQL, and the bound SQL selects the same rows on both
// database engines.

#include "dispatch/report_criteria.h"
#include "platform/db_test_support.h"
#include "report_road_fixture.h"

#include <QComboBox>
#include <QLabel>

using namespace kx;
using dispatch::CriteriaRow;
using dispatch::RowKind;
using platform::Value;

namespace {

struct Case {
    const char* name;
    RowKind kind;
    const char* field;
    const char* from;
    const char* to;
    bool leaveFrom;  // the from box was left, so an empty to box got its value
    const char* formula;
    const char* jet;
    const char* sql;
    QList<Value> parameters;
    const char* message = "";  // what the user was told
};

const Case kCases[] = {
    {"date range", RowKind::Date, "Laskut.Paivays", "1.1.2024", "31.12.2024", false,
     "{Laskut.Paivays} >= Date(2024,1,1) And {Laskut.Paivays} <= Date(2024,12,31)",
     "Laskut.Paivays >= #01/01/2024# And Laskut.Paivays <= #12/31/2024#",
     "[Laskut].[Paivays] >= ? AND [Laskut].[Paivays] < ?",
     {Value(QDate(2024, 1, 1)), Value(QDate(2025, 1, 1))}},
    {"from date alone", RowKind::Date, "Laskut.Paivays", "5.1.2024", "", true,
     "{Laskut.Paivays} = Date(2024,1,5)", "Laskut.Paivays = #01/05/2024#",
     "([Laskut].[Paivays] >= ? AND [Laskut].[Paivays] < ?)",
     {Value(QDate(2024, 1, 5)), Value(QDate(2024, 1, 6))}},
    {"to date alone", RowKind::Date, "Laskut.Paivays", "", "31.12.2024", false,
     "{Laskut.Paivays} <= Date(2024,12,31)", "Laskut.Paivays <= #12/31/2024#",
     "[Laskut].[Paivays] < ?", {Value(QDate(2025, 1, 1))}},
    {"equal numbers", RowKind::Number, "Laskut.Laskunro", "5", "5", false,
     "{Laskut.Laskunro} = 5", "Laskut.Laskunro = 5", "[Laskut].[Laskunro] = ?",
     {Value(platform::Money::fromUnits(5))}},
    {"ranged numbers", RowKind::Number, "Laskut.Laskunro", "5", "9", false,
     "{Laskut.Laskunro} >= 5 And {Laskut.Laskunro} <= 9",
     "Laskut.Laskunro >= 5 And Laskut.Laskunro <= 9",
     "[Laskut].[Laskunro] >= ? AND [Laskut].[Laskunro] <= ?",
     {Value(platform::Money::fromUnits(5)), Value(platform::Money::fromUnits(9))}},
    {"the exact text 0", RowKind::Number, "Laskut.Laskunro", "0", "0", false,
     "{Laskut.Laskunro} = 0", "Laskut.Laskunro = 0", "[Laskut].[Laskunro] = ?",
     {Value(platform::Money())}},
    {"00 reads as nothing", RowKind::Number, "Laskut.Laskunro", "00", "00", false, "", "", "",
     {}},
    {"abc reads as nothing", RowKind::Number, "Laskut.Laskunro", "abc", "", true, "", "", "", {}},
    {"a fraction keeps its point", RowKind::Number, "Laskut.Laskunro", "2.5", "", true,
     "{Laskut.Laskunro} = 2.5", "Laskut.Laskunro = 2.5", "[Laskut].[Laskunro] = ?",
     {Value(*platform::Money::parse(u"2.5"))}},
    {"a quote in a text", RowKind::Text, "Asiakk.Nimi", "O'Brien", "", true,
     "{Asiakk.Nimi} = 'O''Brien'", "Asiakk.Nimi = 'O''Brien'", "[Asiakk].[Nimi] = ?",
     {Value(QStringLiteral("O'Brien"))}},
    {"a single-value row", RowKind::Text, "Nimi", "x", "", true, "", "", "", {}},
    {"an invalid date", RowKind::Date, "Laskut.Paivays", "32.13.2024", "", false, "", "", "",
     {}, "Päiväys 32.13.2024 virheellinen."},
};

class CriteriaTable : public test::ReportRoadTest {};

TEST_F(CriteriaTable, RowValuesGiveFormulaJetTextAndBoundSql) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        dispatch::RptRajaus dialog;
        dialog.setRow(0, QStringLiteral("Rivi"), c.kind, QString::fromUtf8(c.field));
        dialog.Text1[0]->setText(QString::fromUtf8(c.from));
        dialog.Text2[0]->setText(QString::fromUtf8(c.to));
        if (c.leaveFrom) dialog.Text1_LostFocus(0);
        ASSERT_TRUE(dialog.cmdOk_Click());
        const dispatch::CriteriaClauses& all = dialog.results().all;
        EXPECT_EQ(all.formula(), QString::fromUtf8(c.formula));
        EXPECT_EQ(all.jetText(), QString::fromUtf8(c.jet));
        EXPECT_EQ(all.boundSql().jetSql, QString::fromUtf8(c.sql));
        EXPECT_EQ(all.boundSql().parameters, c.parameters);
        EXPECT_EQ(dialog.results().textRows.formula(), all.formula());
        QStringList told;
        for (const auto& shown : prompts().shown()) told << shown.prompt;
        EXPECT_EQ(told.join(u'|'), QString::fromUtf8(c.message));
    }
}

TEST_F(CriteriaTable, ANumberShowsTheRegionalSeparatorAndWritesAPoint) {
    dispatch::RptRajaus dialog;
    dialog.setRow(0, QStringLiteral("Summa"), RowKind::Number, QStringLiteral("Laskut.Yht_mk"));
    dialog.Text1[0]->setText(QStringLiteral("12.50 euroa"));
    dialog.Text1_LostFocus(0);
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("12,5"));
    ASSERT_TRUE(dialog.cmdOk_Click());
    EXPECT_EQ(dialog.results().all.formula(), QStringLiteral("{Laskut.Yht_mk} = 12.5"));
}

TEST_F(CriteriaTable, ACodeListRowIsInAllRowsOnly) {
    dispatch::ReportCommand command;
    CriteriaRow date;
    date.caption = QStringLiteral("Päiväys");
    date.kind = RowKind::Date;
    date.field = QStringLiteral("Laskut.Paivays");
    CriteriaRow list;
    list.caption = QStringLiteral("Laskutustapa");
    list.kind = RowKind::Text;
    list.field = QStringLiteral("Asiakk.Laskutustapa");
    list.codeList = true;
    list.range = false;
    command.rows = {date, list};
    command.codeListRows = {1};
    command.comboValues = {{QString(), QStringLiteral("SUORAVELOITUS"), QStringLiteral("E-LASKU")}};
    command.viimeinenRivi = 1;
    dispatch::RptRajaus dialog;
    dialog.setUpRows(command);
    EXPECT_TRUE(dialog.Text1[1]->isHidden());
    EXPECT_FALSE(dialog.Combo1[0]->isHidden());
    EXPECT_EQ(dialog.Combo1[0]->y(), dialog.Text1[1]->y());
    dialog.Text1[0]->setText(QStringLiteral("1.1.2024"));
    dialog.Text2[0]->setText(QStringLiteral("31.12.2024"));
    dialog.Combo1[0]->setCurrentIndex(1);
    ASSERT_TRUE(dialog.cmdOk_Click());
    EXPECT_EQ(dialog.results().all.formula(),
              QStringLiteral("{Laskut.Paivays} >= Date(2024,1,1) And {Laskut.Paivays} <= "
                             "Date(2024,12,31) And {Asiakk.Laskutustapa} = 'SUORAVELOITUS'"));
    EXPECT_EQ(dialog.results().all.jetText(),
              QStringLiteral("Laskut.Paivays >= #01/01/2024# And Laskut.Paivays <= #12/31/2024# "
                             "And Asiakk.Laskutustapa = 'SUORAVELOITUS'"));
    EXPECT_EQ(dialog.results().textRows.formula(),
              QStringLiteral("{Laskut.Paivays} >= Date(2024,1,1) And {Laskut.Paivays} <= "
                             "Date(2024,12,31)"));
    EXPECT_EQ(dialog.results().all.boundSql().parameters.last(),
              Value(QStringLiteral("SUORAVELOITUS")));
}

TEST_F(CriteriaTable, ADateBoxThatHoldsNoDateKeepsTheDialogOpen) {
    dispatch::RptRajaus dialog;
    dialog.setRow(0, QStringLiteral("Päiväys"), RowKind::Date, QStringLiteral("Laskut.Paivays"));
    dialog.Text1[0]->setText(QStringLiteral("1.1.2024"));
    EXPECT_TRUE(dialog.KentatOk());
    dialog.Text1[0]->setText(QStringLiteral("ei päivä"));
    EXPECT_FALSE(dialog.KentatOk());
    EXPECT_EQ(prompts().last().prompt, QStringLiteral("Anna päivämäärä muodossa pp.kk.vvvv"));
}

// The bound SQL on both engines: the same rows, a 10:00 entry on the last
// day included.
class CriteriaOnEngines : public test::BackendTest {
  protected:
    void SetUp() override {
        test::BackendTest::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    }
    void TearDown() override { core::setUserLocale(std::nullopt); }
    platform::ui::ScriptedPrompts prompts;
};

TEST_P(CriteriaOnEngines, BoundSqlSelectsTheSameRows) {
    const QString target = makeDatabase(
        QStringLiteral("c.mdb"),
        {QStringLiteral("CREATE TABLE Laskut (Laskunro LONG, Paivays DATETIME, Nimi TEXT(40))"),
         QStringLiteral("INSERT INTO Laskut VALUES (1, #12/31/2023#, 'Aalto')"),
         QStringLiteral("INSERT INTO Laskut VALUES (2, #01/05/2024#, 'O''Brien')"),
         QStringLiteral("INSERT INTO Laskut VALUES (3, #12/31/2024 10:00:00#, 'o''brien')"),
         QStringLiteral("INSERT INTO Laskut VALUES (9, #01/01/2025#, 'Öberg')")});
    platform::db::Database db = open(target);
    const auto rows = [](RowKind kind, const char* field, const char* from, const char* to) {
        CriteriaRow r;
        r.kind = kind;
        r.field = QString::fromUtf8(field);
        r.from.text = QString::fromUtf8(from);
        r.to.text = QString::fromUtf8(to);
        const QLocale fi(QLocale::Finnish, QLocale::Finland);
        dispatch::normaliseBox(kind, r.from, fi);
        dispatch::normaliseBox(kind, r.to, fi);
        return QList<CriteriaRow>{r};
    };
    const struct {
        QList<CriteriaRow> rows;
        QList<int> numbers;
    } cases[] = {
        {rows(RowKind::Date, "Laskut.Paivays", "1.1.2024", "31.12.2024"), {2, 3}},
        {rows(RowKind::Date, "Laskut.Paivays", "31.12.2024", "31.12.2024"), {3}},
        {rows(RowKind::Date, "Laskut.Paivays", "", "31.12.2024"), {1, 2, 3}},
        {rows(RowKind::Number, "Laskut.Laskunro", "2", "9"), {2, 3, 9}},
        {rows(RowKind::Text, "Laskut.Nimi", "O'Brien", "O'Brien"), {2, 3}},
    };
    for (const auto& c : cases) {
        const auto sql = dispatch::buildCriteria(c.rows).all.boundSql();
        platform::db::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT Laskunro FROM Laskut WHERE ") + sql.jetSql +
                QStringLiteral(" ORDER BY Laskunro"),
            platform::db::RecordsetType::Snapshot, sql.parameters);
        QList<int> got;
        for (; !rs.eof(); rs.moveNext()) got << int(rs.value(0).toInt());
        EXPECT_EQ(got, c.numbers) << sql.jetSql.toStdString();
    }
}

KX_BACKENDS(CriteriaOnEngines);

}  // namespace
