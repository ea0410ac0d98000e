// The formula language, case by case: text to value, or to the error with
// its line and column.

#include "db_test_support.h"
#include "platform/report/formula_syntax.h"
#include "report_test_support.h"

using namespace kx::platform;
using namespace kx::platform::report;
using kx::test::TempFolder;

namespace {

// Each formula is carried from its text to a typed and printed value, or to an error with its
// place. The fixture holds a database where two tables join to a single row, and value() puts a
// formula into a definition, opens it, runs it and returns the one cell. The syntax tests stop at
// parseFormula() and need no database. The last tests cover values set by a caller: the helper
// functions write a literal, setText() accepts or refuses it, and the next run() uses it.
class ReportFormula : public ::testing::Test {
  protected:
    void SetUp() override {
        // The cases rely on this row: A, B and C are 1, 2 and 3, Koodi is R, Puuttuu is Null, and
        // Stamp is 31 December 2024 at 10:00. The second table has the same ID, so the join gives
        // exactly one row.
        path_ = kx::test::makeDatabase(
            folder_, QStringLiteral("kaavat.mdb"),
            {QStringLiteral(
                 "CREATE TABLE [T] ([ID] LONG, [A] LONG, [B] LONG, [C] LONG, [Stamp] DATETIME, "
                 "[Koodi] TEXT(5), [Nimi] TEXT(20), [Puuttuu] TEXT(5))"),
             QString::fromUtf8("CREATE TABLE [Päiväkirja] ([ID] LONG, [Vienti mk] CURRENCY)"),
             QStringLiteral("INSERT INTO [T] VALUES (1, 1, 2, 3, #12/31/2024 10:00:00#, 'R', "
                            "'O''Brien', Null)"),
             QString::fromUtf8("INSERT INTO [Päiväkirja] VALUES (1, 12.5)")});
        db_ = db::Database::open(path_);
    }

    // The value of the formula F over the one row, as the detail prints it.
    TabularCell value(const QString& formula) {
        Report r =
            kx::test::openDefinition(folder_, QStringLiteral("KAAVA.RPT"), definition(formula));
        auto doc = run(r, kx::test::contextFor(db_));
        // EXPECT and not ASSERT: an ASSERT returns without a value and does not compile in a
        // function that returns a cell.
        EXPECT_EQ(doc->rows().size(), 1u);
        return doc->rows().at(0).cells.at(0);
    }

    // The null-text makes a Null visible as "(tyhjä)", so that it cannot be confused with an empty
    // text. The formula Nimi shares its name with the column {T.Nimi}, and the @ tells them apart.
    static QString definition(const QString& formula) {
        return QString::fromUtf8(
                   "kxreport 1\n[report]\nnull-text = (tyhjä)\n[data]\nfrom = T\n"
                   "join = Päiväkirja on {Päiväkirja.ID} = {T.ID}\n[formulas]\nNimi = 'Matti'\nF = "
                   "%1\n"
                   "[detail]\nfield x=0 w=10 : {@F}\n")
            .arg(formula);
    }

    TempFolder folder_;
    QString path_;
    db::Database db_;
};

// An entry with two values expects a printed text and leaves error at 0. One with four expects
// that error number and a column.
struct Case {
    const char* formula;
    const char* text;  // as printed; empty when an error is expected
    int error = 0;     // the error number
    int column = 0;    // and the column it names (line 1)
};

TEST_F(ReportFormula, TableOfCases) {
    // Null follows three-valued logic: "Null and False" is False whatever the Null stands for,
    // while "Null and True" stays Null. A Null condition takes the else branch. Division by zero
    // gives Null, but an impossible date is an error even inside IsNull. Halves round to the even
    // digit: 2.345 gives 2,34 and 2.355 gives 2,36. Columns name the offending part: 11 in "{T.A}
    // = 1 = 2" is the second equals sign, as comparisons do not chain, and 18 is the inner of two
    // nested sums.
    const Case cases[] = {
        // not binds tighter than and, and tighter than or
        {"not {T.A} = 1 and {T.B} = 2 or {T.C} = 3", "True"},
        {"not {T.A} = 1 and {T.B} = 2 or {T.C} = 4", "False"},
        {"Null and False", "False"},
        {"Null or True", "True"},
        {"Null = Null", "(tyhjä)"},
        {"Null and True", "(tyhjä)"},
        {"'O''Brien'", "O'Brien"},
        {"{T.Nimi} = 'o''brien'", "True"},
        // a stored time of day does not keep the entry off its day
        {"{T.Stamp} = Date(2024,12,31)", "True"},
        {"{T.Stamp} <= Date(2024,12,31)", "True"},
        {"{T.Stamp} > Date(2024,12,31)", "False"},
        {"{PÄIVÄKIRJA.VIENTI MK}", "12,50"},
        {"{T.Koodi} in ['V','R']", "True"},
        {"{T.Koodi} in ('V','R')", "True"},
        {"{T.Koodi} not in ('V','R')", "False"},
        {"{T.Puuttuu} in ('V','R')", "(tyhjä)"},
        {"{@nimi}", "", reporterr::UnknownFormula, 1},
        {"{@Nimi} & '!'", "Matti!"},
        {"", "(tyhjä)"},
        {"1/0", "(tyhjä)"},
        {"0.1 + 0.2 = 0.3", "True"},
        {"0.1 * 3", "0,30"},
        {"2.5 * 2.5", "6,25"},
        {"Round(2.345, 2)", "2,34"},
        {"Round(2.355, 2)", "2,36"},
        {"IsNull(Date(2024,2,30))", "", reporterr::FormulaError, 8},
        {"Date(2024,2,29)", "29.2.2024"},
        {"DateAdd('m', 1, Date(2024,1,31))", "29.2.2024"},
        {"DateDiff('d', Date(2024,1,1), {T.Stamp})", "365"},
        {"LastDayOfMonth(Date(2023,2,10))", "28.2.2023"},
        {"if {T.Puuttuu} = 'x' then 'kyllä' else 'ei'", "ei"},
        {"Lines({T.Nimi}, {T.Puuttuu}, 'Oulu')", "O'Brien\nOulu"},
        {"SpaceGroups('FI2112345600000785', 4)", "FI21 1234 5600 0007 85"},
        {"SpaceGroups('1232', 5, True)", "1232"},
        {"SpaceGroups('123456789012', 5, True)", "12 34567 89012"},
        {"Mid('Laskutus', 3, 4) & Upper(Left('abc', 2))", "skutAB"},
        {"Chr(128) & Chr(228)", "€ä"},
        {"ToText(1234.5, '#,##0.00')", "1\u00a0234,50"},
        {"{T.A} + 'x'", "", reporterr::FormulaError, 9},
        {"{T.Nimi} > 5", "", reporterr::FormulaError, 1},
        {"{T.A} = 1 = 2", "", reporterr::FormulaError, 11},
        {"{T.Tuntematon}", "", reporterr::FormulaError, 1},
        {"Sum({T.A}) + Sum(Sum({T.A}))", "", reporterr::FormulaError, 18},
        {"'auki", "", reporterr::FormulaError, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const QString formula = QString::fromUtf8(c.formula);
        if (c.error == 0) {
            EXPECT_EQ(value(formula).text, QString::fromUtf8(c.text));
            continue;
        }
        QString text;
        EXPECT_EQ(kx::test::errorOf([&] { value(formula); }, &text), c.error);
        // No language is selected in this test, so the place is accepted in English or in Finnish.
        EXPECT_TRUE(text.contains(QStringLiteral("line 1, column %1:").arg(c.column)) ||
                    text.contains(QStringLiteral("rivi 1, sarake %1:").arg(c.column)))
            << text.toStdString();
    }
}

TEST_F(ReportFormula, ValuesKeepTheirTypes) {
    // The printed text would not tell a Money from another number, so the typed value is compared:
    // 12.50 * 2 is 2500 cents.
    EXPECT_EQ(value(QStringLiteral("{PÄIVÄKIRJA.VIENTI MK} * 2")).value,
              Value(Money::fromCents(2500)));
    EXPECT_EQ(value(QStringLiteral("{T.A} + 41")).value, Value(std::int64_t(42)));
    // A bare field keeps its time of day, although comparing it with a date leaves the time out.
    EXPECT_EQ(value(QStringLiteral("{T.Stamp}")).value,
              Value(QDateTime(QDate(2024, 12, 31), QTime(10, 0))));
    EXPECT_EQ(value(QStringLiteral("Date(2024,1,5)")).value, Value(QDate(2024, 1, 5)));
    EXPECT_TRUE(value(QString()).value.isNull());
}

TEST(ReportFormulaSyntax, NotAndOrGroupAsWritten) {
    // describe() puts parentheses around each operation, which makes the grouping visible: not
    // takes the first comparison alone, then comes and, then or.
    EXPECT_EQ(describe(parseFormula(QStringLiteral("not {T.A} = 1 and {T.B} = 2 or {T.C} = 3"))),
              QStringLiteral("(((not ({T.A} = 1)) and ({T.B} = 2)) or ({T.C} = 3))"));
    // The product is taken first, and the two subtractions group from the left.
    EXPECT_EQ(describe(parseFormula(QStringLiteral("{T.A} - 1 - 2 * 3 & 'x'"))),
              QStringLiteral("((({T.A} - 1) - (2 * 3)) & 'x')"));
    // Keywords and functions ignore case; fields keep their inner blanks.
    EXPECT_EQ(describe(parseFormula(
                  QString::fromUtf8("{Päiväkirja . Vienti mk} AND DATE(2024,1,1) Or TRUE"))),
              QString::fromUtf8("(({Päiväkirja.Vienti mk} and date(2024, 1, 1)) or True)"));
    // A blank formula has no tree at all, so a caller must expect a null pointer. In a report such
    // a formula gives Null.
    EXPECT_EQ(parseFormula(QStringLiteral("  ")), nullptr);
}

TEST(ReportFormulaSyntax, EveryNodeKnowsItsLineAndColumn) {
    const NodePtr n = parseFormula(QStringLiteral("1 +\n  Left({T.A}, 2)"));
    ASSERT_EQ(n->args.size(), 2u);
    EXPECT_EQ(n->args[1]->line, 2);
    // Columns start again at 1 on each line: two blanks put Left at column 3, and "Left(" puts its
    // first argument at 8.
    EXPECT_EQ(n->args[1]->column, 3);
    EXPECT_EQ(n->args[1]->args[0]->column, 8);
}

TEST_F(ReportFormula, ACallersValueIsOneConstantExpression) {
    Report r = kx::test::openDefinition(folder_, QStringLiteral("KAAVA.RPT"),
                                        definition(QStringLiteral("{@Nimi}")));
    // A reference into the report, so it is valid as long as r is, and a text set through it is
    // used by the next run without opening the report again.
    Formula& nimi = r.formulas().at(0);
    ASSERT_EQ(nimi.name(), QStringLiteral("{@Nimi}"));
    // A quote in a company name cannot bring in a condition of its own.
    nimi.setText(formulaText(QStringLiteral("Oy O'Brien Ab' or 'x' = 'x")));
    EXPECT_EQ(run(r, kx::test::contextFor(db_))->rows()[0].cells[0].text,
              QStringLiteral("Oy O'Brien Ab' or 'x' = 'x"));
    // One constant is accepted and nothing else: no field, sum, reference to another formula or
    // operator, and no date that does not exist.
    for (const char* bad :
         {"{T.A}", "Sum({T.A})", "'a' & {T.Nimi}", "{@F}", "1 or 1", "Date(2024,2,30)"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(kx::test::errorOf([&] { nimi.setText(QString::fromUtf8(bad)); }),
                  reporterr::FormulaError);
    }
    EXPECT_EQ(
        nimi.text(),
        formulaText(QStringLiteral("Oy O'Brien Ab' or 'x' = 'x")));  // unchanged by the refusals
    // An empty value is Null: a database without vouchers gives "ViimeinenKk=".
    nimi.setText(QString());
    EXPECT_EQ(run(r, kx::test::contextFor(db_))->rows()[0].cells[0].text,
              QString::fromUtf8("(tyhjä)"));
    // A Date call with constant arguments counts as a constant, and the result is a real date, not
    // a text.
    nimi.setText(QStringLiteral("DATE(2024,2,29)"));
    EXPECT_EQ(run(r, kx::test::contextFor(db_))->rows()[0].cells[0].value,
              Value(QDate(2024, 2, 29)));
    // A negative number is accepted as well, although the operators tried above are refused.
    nimi.setText(formulaNumber(Money::parse(QStringLiteral("-12.5")).value()));
    EXPECT_EQ(run(r, kx::test::contextFor(db_))->rows()[0].cells[0].value,
              Value(Money::fromCents(-1250)));
}

TEST(ReportFormulaValues, HelpersWriteSoundLiterals) {
    // The helper adds the outer quotes and doubles those inside, so the text reads back as one
    // literal.
    EXPECT_EQ(formulaText(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(formulaDate(QDate(2024, 1, 5)), QStringLiteral("Date(2024,1,5)"));
    // "." whatever the regional decimal separator is.
    EXPECT_EQ(formulaNumber(Money::fromCents(1250)), QStringLiteral("12.5"));
    EXPECT_EQ(formulaNumber(Money::fromUnits(9999)), QStringLiteral("9999"));
    // Money holds ten-thousandths, so the raw value -5 is -0.0005. Trailing zeros are dropped, as
    // in 12.5 above, and a whole number has no point.
    EXPECT_EQ(formulaNumber(Money::fromRaw(-5)), QStringLiteral("-0.0005"));
    EXPECT_EQ(formulaNumber(Money()), QStringLiteral("0"));
}

}  // namespace
