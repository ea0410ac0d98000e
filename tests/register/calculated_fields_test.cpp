#include "register/fields/calculated_fields.h"

#include "core/locale_settings.h"
#include "core/viite.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

using kx::reg::CalcField;
using kx::reg::CalcFields;
using kx::reg::CalculationContext;
using kx::reg::CalculationTable;

// A table line as the definition reader leaves it: no dependents, the
// target's field number, "=", the tokens.
QStringList line(int target, const QStringList& tokens) {
    return QStringList{QString(), QString::number(target), QStringLiteral("=")} + tokens;
}

class Calculation : public ::testing::Test {
  protected:
    void SetUp() override { kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland)); }
    void TearDown() override { kx::core::setUserLocale(std::nullopt); }

    CalculationContext context_{
        [](const QString& number) {
            QString n = number;
            return kx::core::MuodostaViite(n, kx::core::ReferenceSettings{});
        },
        [this] { return rf_; }};
    bool rf_ = false;
};

TEST_F(Calculation, OneLineByItsTargetsTypeCode) {
    struct Case {
        const char* name;
        QStringList tokens;
        const char* targetTag;
        const char* targetColumn;
        const char* result;
    };
    const Case cases[] = {
        {"quoted text", {"'Hello'"}, "N2", "", "Hello"},
        {"text after a field", {"[1]", "'Hel''lo'"}, "K", "", "Hello"},
        {"negative operand", {"[1]", "-", "[2]"}, "N0", "", "15"},
        {"comma operand", {"[3]", "*", "2"}, "N2", "", "25,00"},
        {"empty operand", {"[3]", "*", "[4]", "*", "[3]", "+", "1"}, "N0", "", "1"},
        {"small amount", {"0.001"}, "N2", "", ""},
        {"negative amount", {"-1.5"}, "N2", "", "-1,50"},
        // A product's gross price rounded its half up (17,03) where its
        // invoice row rounds it to the even cent: both give 17,02.
        {"half to even", {"15", "+", "13.5", "*", "15", "*", "0.01"}, "N2", "", "17,02"},
        {"half to even, up", {"2.035"}, "N2", "", "2,04"},
        {"negative half", {"-2.025"}, "N2", "", "-2,02"},
        {"six decimals", {"1/3"}, "N6", "", "0,333300"},
        {"other code", {"2.5"}, "M", "", "2,50"},
        {"whole number", {"[3]", "*", "2"}, "N0", "", "25"},
        {"zero", {"[1]", "-", "10"}, "N0", "", ""},
        {"failure", {"1/0"}, "N2", "", ""},
        {"code, one token", {"[3]"}, "K", "", "12.5"},
        {"code, more tokens", {"[3]", "+", "1"}, "K", "", "14"},
        {"date", {"[5]", "+", "14"}, "P", "Toimpv", "15.3.2024"},
        {"due date with a decimal point", {"[5]", "+", "14.0"}, "P", "Erapv", "14.3.2024"},
        {"empty invoice date", {"[6]", "+", "14"}, "P", "Erapv", ""},
        {"no date", {"[4]", "+", "14"}, "P1", "", ""},
        {"failing date", {"1/0"}, "P2", "", ""},
        {"day zero", {"0"}, "P", "", "1.1.1900"},
        {"month", {"[5]"}, "KV", "", "3/2024"},
        {"reference", {"[7]"}, "VT", "", "1232"},
    };
    for (const Case& c : cases) {
        CalcFields fields{
            {1, CalcField{"10", "N0", "", false}},   {2, CalcField{"-5", "N0", "", false}},
            {3, CalcField{"12,5", "N2", "", false}}, {4, CalcField{"abc", "K", "", false}},
            {5, CalcField{"1.3.2024", "P", "Laskupvm", false}},
            {6, CalcField{"", "P", "", false}},      {7, CalcField{"123", "N0", "", false}},
            {9, CalcField{"old", QString::fromLatin1(c.targetTag),
                          QString::fromLatin1(c.targetColumn), false}},
        };
        kx::reg::EvaluateExpr2(1, CalculationTable{line(9, c.tokens)}, fields, context_);
        EXPECT_EQ(fields[9].text, QString::fromUtf8(c.result)) << c.name;
        EXPECT_TRUE(fields[9].changed) << c.name;
    }
}

TEST_F(Calculation, ReferencesBecomeRfWhenTheCompanyUsesThem) {
    rf_ = true;
    CalcFields fields{{1, CalcField{"123", "N0", "", true}}, {2, CalcField{"", "VT", "", false}}};
    kx::reg::EvaluateExpr2(1, CalculationTable{line(2, {"[1]"})}, fields, context_);
    QString national = QStringLiteral("1232");
    EXPECT_EQ(fields[2].text, kx::core::MuodostaRFViite(national));
    EXPECT_TRUE(fields[2].text.startsWith("RF"));
}

TEST_F(Calculation, UntouchedTargetsAndUnchangedResults) {
    CalcFields fields{{1, CalcField{"10", "N0", "", true}},
                      {2, CalcField{"kept", "VK", "", false}},
                      {3, CalcField{"20", "N0", "", false}}};
    const CalculationTable table{line(2, {"[1]", "*", "3"}), line(3, {"[1]", "*", "2"})};
    EXPECT_EQ(kx::reg::EvaluateExpr(1, table, fields, context_), (QVector<int>{1, 2}));
    EXPECT_EQ(fields[2].text, "kept");
    EXPECT_FALSE(fields[2].changed);
    // The result equals the text already shown: the field is not marked.
    EXPECT_EQ(fields[3].text, "20");
    EXPECT_FALSE(fields[3].changed);
}

TEST_F(Calculation, AnUnchangedFieldEvaluatesNothing) {
    CalcFields fields{{1, CalcField{"10", "N0", "", false}}, {2, CalcField{"", "N0", "", false}}};
    EXPECT_TRUE(kx::reg::EvaluateExpr(1, CalculationTable{line(2, {"[1]"})}, fields).isEmpty());
    EXPECT_EQ(fields[2].text, "");
}

TEST_F(Calculation, DependentsFollowToEveryLevelInDependencyOrderOnce) {
    // Written in the opposite order of their dependencies: total from net
    // and VAT, VAT from net, net from the quantity.
    CalcFields fields{{1, CalcField{"3", "N0", "", true}},
                      {10, CalcField{"", "N2", "", false}},
                      {11, CalcField{"", "N2", "", false}},
                      {12, CalcField{"", "N2", "", false}},
                      {13, CalcField{"", "N2", "", false}}};
    const CalculationTable table{
        line(12, {"[10]", "+", "[11]"}),  // total
        line(11, {"[10]", "*", "0.24"}),  // VAT
        line(10, {"[1]", "*", "10"}),     // net
        line(13, {"[12]", "*", "2"}),     // a third level
    };
    EXPECT_EQ(kx::reg::EvaluateExpr(1, table, fields), (QVector<int>{3, 2, 1, 4}));
    EXPECT_EQ(fields[10].text, "30,00");
    EXPECT_EQ(fields[11].text, "7,20");
    EXPECT_EQ(fields[12].text, "37,20");
    EXPECT_EQ(fields[13].text, "74,40");
}

TEST_F(Calculation, ACycleEvaluatesEachLineOnce) {
    CalcFields fields{{1, CalcField{"1", "N0", "", true}},
                      {2, CalcField{"", "N0", "", false}},
                      {3, CalcField{"", "N0", "", false}}};
    const CalculationTable table{line(2, {"[1]", "+", "[3]"}), line(3, {"[2]", "+", "1"})};
    EXPECT_EQ(kx::reg::EvaluateExpr(1, table, fields), (QVector<int>{1, 2}));
    EXPECT_EQ(fields[2].text, "1");
    EXPECT_EQ(fields[3].text, "2");
}

TEST_F(Calculation, ALineWithoutATargetFieldIsSkipped) {
    CalcFields fields{{0, CalcField{"first", "K", "", false}}, {1, CalcField{"5", "N0", "", true}}};
    CalculationTable table{line(0, {"[1]"})};
    table[0][1] = QStringLiteral("Misspelt");
    EXPECT_EQ(kx::reg::EvaluateExpr(1, table, fields), (QVector<int>{1}));
    EXPECT_EQ(fields[0].text, "first");
}

}  // namespace

// A field reference by a number beyond int ("[2e22]") used to be read as a
// double and cast to int, which is undefined and named some field at random;
// such a line is refused now and its target keeps its text.
TEST_F(Calculation, AReferenceByANumberOutOfRangeRefusesTheLine) {
    for (const char* reference : {"[2e22]", "[99999999999]", "[-1]", "[1.5]", "[]", "[x]"}) {
        CalcFields fields{{1, CalcField{"10", "N0", "", true}},
                          {9, CalcField{"old", "N0", "", false}}};
        kx::reg::EvaluateExpr2(
            1, CalculationTable{line(9, {QString::fromLatin1(reference), "+", "1"})}, fields,
            context_);
        EXPECT_EQ(fields[9].text, "old") << reference;
        EXPECT_FALSE(fields[9].changed) << reference;
    }
    // A reference of the range still counts, blanks inside the brackets too.
    CalcFields fields{{1, CalcField{"10", "N0", "", true}}, {9, CalcField{"", "N0", "", false}}};
    kx::reg::EvaluateExpr2(1, CalculationTable{line(9, {"[ 1 ]", "+", "1"})}, fields, context_);
    EXPECT_EQ(fields[9].text, "11");
}
