// The delivery menu of an invoice row: which actions a row allows and what
// each writes.

#include "register/rows/delivery_marks.h"
#include "core/locale_settings.h"

#include <gtest/gtest.h>

using namespace kx;

namespace {

// The tests count columns from one, so 4 means TOIMITUSPAIVA at index 3. Cell lists and offsets
// follow this order, so a new name belongs at the end.
const QStringList fields = {"RIVI", "TUOTEKOODI", "MAARA", "TOIMITUSPAIVA", "TOIMITETTU",
                            "JTOIMITUSPAIVA", "JTOIMITETTU", "TOIM_LASKUNRO", "JTOIM_LASKUNRO"};

// Texts such as 9.3.2025 and 4,00 depend on the user locale, which outlives a test, so it is set
// to Finnish before each one and cleared after.
struct DeliveryTest : ::testing::Test {
    void SetUp() override { core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland)); }
    void TearDown() override { core::setUserLocale(std::nullopt); }
};

// Keeps the state of the four actions only. Entry 2 is the separator and is skipped.
std::vector<bool> enabled(const reg::DeliveryRow& r) {
    std::vector<bool> e;
    for (const auto& item : reg::deliveryMenuItems(r, "5003")) e.push_back(item.enabled);
    // Cuts off the information lines, and pads a shorter menu with false so that the indexes below
    // stay in range.
    e.resize(5);
    return {e[0], e[1], e[3], e[4]};
}

TEST_F(DeliveryTest, TheDeliveryColumnsFindTheirDateColumn) {
    EXPECT_EQ(reg::deliveryDateColumn(fields, 4), 4);
    EXPECT_EQ(reg::deliveryDateColumn(fields, 5), 4);
    EXPECT_EQ(reg::deliveryDateColumn(fields, 6), 4);
    EXPECT_EQ(reg::deliveryDateColumn(fields, 7), 4);
    EXPECT_FALSE(reg::deliveryDateColumn(fields, 3));
    // The date column is there, but without its companion columns it does not count as a delivery
    // column.
    EXPECT_FALSE(reg::deliveryDateColumn({"TOIMITUSPAIVA"}, 1));
}

TEST_F(DeliveryTest, WhatARowAllowsAndWhatItsChoicesWrite) {
    // Deliveries come off in reverse order: once a back order of 3 follows the 6, only the back
    // order can be removed.
    struct Case {
        reg::DeliveryRow row;
        std::vector<bool> enabled;  // save, save back order, remove, remove back order
    } cases[] = {
        {{"10", "", "", "", ""}, {true, false, false, false}},
        {{"10", "1.3.2025", "6", "", ""}, {false, true, true, false}},
        {{"10", "1.3.2025", "10", "", ""}, {false, false, true, false}},
        // More delivered than ordered: no back order of -2 is offered.
        {{"10", "1.3.2025", "12", "", ""}, {false, false, true, false}},
        {{"10", "1.3.2025", "6", "2.3.2025", "3"}, {false, true, false, true}},
        // An invoiced delivery cannot be removed.
        {{"10", "1.3.2025", "6", "", "", "5009", ""}, {false, true, false, false}},
        {{"10", "1.3.2025", "6", "2.3.2025", "3", "", "5010"}, {false, true, false, false}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(enabled(k.row), k.enabled) << k.row.ordered.toStdString() << " " << k.row.delivered.toStdString();

    const QDate today(2025, 3, 9);
    const reg::DeliveryRow sixOfTen{"10", "1.3.2025", "6", "", ""};
    // Offset 2 from date column 4 is column 6, JTOIMITUSPAIVA. The amount offered is what is still
    // owed, 10 - 6 = 4.
    const auto back = reg::deliveryChoice(1, sixOfTen, today);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].offset, 2);
    EXPECT_EQ(back[0].text, "9.3.2025");
    EXPECT_EQ(back[1].text, "4,00");
    const auto first = reg::deliveryChoice(0, {"10", "", "", "", ""}, today);
    EXPECT_EQ(first[1].text, "10,00");
    // Removing is a write too: it puts an empty text over the date.
    EXPECT_EQ(reg::deliveryChoice(3, sixOfTen, today)[0].text, "");
    EXPECT_TRUE(reg::deliveryChoice(-1, sixOfTen, today).empty());
    EXPECT_TRUE(reg::deliveryChoice(6, sixOfTen, today).empty());
}

TEST_F(DeliveryTest, TheInformationLinesNameTheOrderAndTheDeliveries) {
    const QStringList cells = {"1", "P1", "10", "1.3.2025", "6", "2.3.2025", "4", "5009", ""};
    const reg::DeliveryRow r = reg::deliveryRowOf(fields, cells, 4);
    const auto items = reg::deliveryMenuItems(r, "5003");
    // Stops the test here if lines are missing, since the checks below index up to 8.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[6].caption, "5003 tilaus  10");
    EXPECT_EQ(items[7].caption, "1.3.2025 toimitus  6 Laskunro 5009");
    EXPECT_EQ(items[8].caption, "2.3.2025 jälkitoimitus  4");
    EXPECT_EQ(items[2].caption, "-");
}

}  // namespace
