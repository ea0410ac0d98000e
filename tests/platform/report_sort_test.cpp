// The order of a report's rows for sort keys and group keys of every kind
// of value: texts in the collation (texts it holds equal keep the order they
// were read in and share a group), date-times, amounts, Booleans, real
// numbers, Nulls first (last when descending), keys of mixed kinds, and a
// key whose values cannot be compared.

#include "db_test_support.h"
#include "report_test_support.h"

using namespace kx::platform;
using namespace kx::platform::report;

namespace {

QStringList fixture() {
    return {
        QStringLiteral("CREATE TABLE [Rivit] ([Nro] LONG, [Nimi] TEXT(20), [Pvm] DATETIME, "
                       "[Summa] CURRENCY, [Ok] YESNO, [Luku] DOUBLE)"),
        QStringLiteral("INSERT INTO [Rivit] VALUES (1, 'b', #2024-03-01 10:00:00#, 5, True, 1.5)"),
        QStringLiteral("INSERT INTO [Rivit] VALUES (2, 'A', #2024-01-05#, -2.5, False, -1)"),
        QStringLiteral("INSERT INTO [Rivit] VALUES (3, 'a', NULL, 5, True, 1.5)"),
        QStringLiteral(
            "INSERT INTO [Rivit] VALUES (4, NULL, #2024-03-01 09:00:00#, NULL, False, 2)"),
        QString::fromUtf8(
            "INSERT INTO [Rivit] VALUES (5, 'Ä', #2024-01-05 00:00:01#, 0.0001, True, NULL)"),
    };
}

QString definition(const QString& sort) {
    return QStringLiteral("kxreport 1\n[data]\nfrom = Rivit\nsort = ") + sort +
           QStringLiteral("\n[detail]\nfield x=0 : {Rivit.Nro}\n");
}

class ReportSort : public kx::test::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        db_ = open(makeDatabase(QStringLiteral("lajittelu.mdb"), fixture()));
    }
    QStringList order(const QString& text) {
        Report report = kx::test::openDefinition(folder_, QStringLiteral("LAJIT.RPT"), text);
        return kx::test::bandTexts(*run(report, kx::test::contextFor(db_)));
    }
    kx::test::TempFolder folder_;
    db::Database db_;
};

TEST_P(ReportSort, EveryKindOfKeyOrdersAsTheLanguageCompares) {
    const struct {
        const char* sort;
        const char* rows;
    } cases[] = {
        // "A" and "a" are one text to the collation: read order between them.
        {"+{Rivit.Nimi}", "4 2 3 1 5"},
        {"-{Rivit.Nimi}", "5 1 2 3 4"},
        {"+{Rivit.Pvm}", "3 2 5 4 1"},
        {"-{Rivit.Summa}, +{Rivit.Nro}", "1 3 5 2 4"},
        {"+{Rivit.Summa}, -{Rivit.Nro}", "4 2 5 3 1"},
        {"+{Rivit.Ok}", "1 3 5 2 4"},
        {"+{Rivit.Luku}", "5 2 1 3 4"},
        {"-{Rivit.Luku}, +{Rivit.Nimi}", "4 3 1 2 5"},
        // A date and a date-time compare by their calendar day.
        {"+If {Rivit.Nro} > 3 Then Date(2024, 1, 5) Else {Rivit.Pvm}", "3 2 4 5 1"},
        {"+If {Rivit.Nro} > 3 Then 1 Else {Rivit.Summa}", "2 4 5 1 3"},
        // A Null joined to a text is the text.
        {"+Upper({Rivit.Nimi}) & 'x'", "2 3 1 4 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        EXPECT_EQ(order(definition(QString::fromUtf8(c.sort))).join(u' '),
                  QString::fromLatin1(c.rows));
    }
}

TEST_P(ReportSort, TextsTheCollationHoldsEqualShareAGroup) {
    const QString text = QStringLiteral(
        "kxreport 1\n[data]\nfrom = Rivit\nsort = +{Rivit.Nro}\n[group 1]\nby = {Rivit.Nimi}\n"
        "[detail]\nfield x=0 : {Rivit.Nro}\n[group-footer 1]\n"
        "field x=0 : 'ryhmä ' & Count({Rivit.Nro})\n");
    EXPECT_EQ(order(text).join(u' '),
              QString::fromUtf8("4 ryhmä 1 2 3 ryhmä 2 1 ryhmä 1 5 ryhmä 1"));
}

TEST_P(ReportSort, AKeyOfTextsAndNumbersIsAFormulaError) {
    try {
        order(definition(QStringLiteral("+If {Rivit.Nro} > 3 Then 'x' Else {Rivit.Nro}")));
        FAIL() << "no error";
    } catch (const kx::platform::Error& e) {
        EXPECT_EQ(e.number(), reporterr::FormulaError);
    }
}

KX_BACKENDS(ReportSort);

}  // namespace
