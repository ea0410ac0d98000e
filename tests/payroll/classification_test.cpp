// Pay rows into the pay sums by the tax status of their pay type.

#include "payroll/classification.h"
#include "payroll_fixture.h"

using namespace kx::payroll;
using kx::test::eur;

namespace {

PayTypes types() {
    return {{"1", {"Palkka", "RAHAPALKKA", "KUUKAUSIPALKKA"}},
            {"2", {"Lomaraha", "RAHAPALKKA", "LOMARAHA"}},
            {"3", {"Puhelinetu", "PUHELINETU", "VEROTON LUONTOISETU"}},
            {"4", {"Kela", "SAATU PÄIVÄRAHA", ""}},
            {"5", {"Tyhjä", "", ""}},
            {"6", {"Pienet", "rahapalkka", ""}},
            {"7", {"Asunto", "ASUNTOETU", "KIINTEÄ"}},
            {"8", {"Muu", "MUU VEROTON", ""}}};
}

}  // namespace

TEST(PayRows, EachTaxStatusReachesItsSum) {
    struct Case {
        const char* name;
        std::vector<PayRow> rows;
        std::vector<std::pair<int, const char*>> sums;  // the sums that are not zero
        int messages;
    } cases[] = {
        {"money pay", {{"1", "201", "1 500,00"}, {"1", "201", "250,50"}}, {{0, "1750.50"}}, 0},
        {"negative", {{"1", "201", "1000,00"}, {"1", "201", "-100,00"}}, {{0, "900"}}, 0},
        {"hidden row", {{"1", "201", "100,00", true}}, {}, 0},
        {"tax-free benefit", {{"3", "363", "20,00"}}, {{20, "20"}}, 0},
        {"taxable benefit", {{"3", "301", "20,00"}}, {{1, "20"}}, 0},
        {"other method", {{"7", "341", "20,00"}}, {{1, "20"}}, 0},
        {"no sum", {{"8", "341", "30,00"}}, {}, 0},
        {"Kela with no percentage", {{"4", "", "500,00"}}, {{16, "500"}}, 1},
        {"no tax status", {{"5", "", "10,00"}}, {{0, "10"}}, 1},
        {"unknown number", {{"99", "", ""}}, {}, 1},
        {"small letters", {{"6", "", "10,00"}}, {{0, "10"}}, 1},
        {"holiday bonus", {{"2", "", "400,00"}}, {{0, "400"}, {17, "400"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PayMessage> messages;
        const Classified out = classifyRows(c.rows, types(), Money(), messages);
        PaySums expected{};
        for (const auto& [i, v] : c.sums) expected[i] = eur(v);
        EXPECT_EQ(out.sums, expected);
        EXPECT_EQ(int(messages.size()), c.messages);
    }
}

TEST(PayRows, TheMessagesSayWhatIsWrong) {
    std::vector<PayMessage> messages;
    classifyRows({{"4", "", "500,00"}, {"99", "", "1,00"}}, types(), Money(), messages);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.startsWith(
        "Tarkista, että palkassa, johon on merkitty saatua Kela-päivärahaa"));
    EXPECT_TRUE(messages[0].text.contains("\r\n\r\nSv-maksun vähennys"));
    EXPECT_TRUE(messages[0].title.isEmpty());
    EXPECT_TRUE(messages[1].text.startsWith("Palkkalaji = '99' \n\nPalkkalajin verollisuutta"));
    EXPECT_EQ(messages[1].title, "Palkkojen laskenta");
}
