// The delivery ids of a pay batch and of a month's separate reports, and the
// check that a batch's pays still carry one id.

#include "filings/transport/delivery_ids.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;

TEST(DeliveryIds, NextIdFollowsTheWindowAndThePreviousVersion) {
    const QDate dec21(2020, 12, 21);
    const struct {
        const char* previous;
        const char* type;
        QDate date;
        const char* batch;
        const char* next;
    } cases[] = {
        {"", "100", dec21, "1", "20201221_1_1"},
        {"20201221_1_2", "100", dec21, "1", "20201221_1_3"},
        {"20201221_1_2", "100", QDate(2021, 1, 5), "2", "20210105_2_3"},  // date and batch: the window's
        {"20201221_2", "100", dec21, "1", "20201221_1_1"},                 // not three parts
        {"a_b_c_d", "100", dec21, "1", "20201221_1_1"},
        {"20201221_1_x", "100", dec21, "1", "20201221_1_1"},
        {"20201221_1_2", "100", QDate(), "1", ""},                          // no pay date
        {"", "101", {}, "", "2024-03-101"},
        {"2024-03-101", "101", {}, "", "2024-03-101-1"},
        {"2024-03-101-4", "101", {}, "", "2024-03-101-5"},
        {"x", "109", dec21, "1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(luoUusiDeliveryId(QString::fromLatin1(c.previous), QString::fromLatin1(c.type),
                                    c.date, QString::fromLatin1(c.batch), 2024, 3),
                  QString::fromLatin1(c.next))
            << c.previous << " " << c.type;
}

TEST(DeliveryIds, RunningNumberOfASeparateReport) {
    EXPECT_EQ(deliveryIdEiNro(u"2024-03-101"_s), 0);
    EXPECT_EQ(deliveryIdEiNro(u"2024-03-101-4"_s), 4);
    EXPECT_EQ(deliveryIdEiNro(u"2024-03-101-12"_s), 12);
    EXPECT_EQ(deliveryIdEiNro(u"20240115_1_1"_s), 0);
    EXPECT_EQ(poimiId(u"20240115_1_1_457"_s), u"457"_s);
    EXPECT_EQ(poimiId(u"457"_s), QString());
}

TEST(DeliveryIds, BatchCarriesOneIdOrSaysWhyNot) {
    const QDate jan15(2024, 1, 15);
    const struct {
        QStringList ids;
        const char* batch;
        const char* id;
        const char* messageStart;  // empty: no error
    } cases[] = {
        {{}, "1", "", ""},
        {{"", ""}, "1", "", ""},
        {{"", "20240115_1_1", "20240115_1_1"}, "1", "20240115_1_1", ""},
        {{"20240115_12_1"}, "1", "20240115_12_1", ""},  // only the base's length is compared
        {{"20240115_1_1", ""}, "1", "", "Palkkaerässä on kahden tai useamman"},
        {{"20240115_1_1", "20240115_1_2"}, "1", "", "Palkkaerässä on kahden tai useamman"},
        {{"20240116_1_1"}, "1", "", "Palkkaerän aineistoviitteessä on virhe. Viiteen alku '20240116_1'"},
    };
    for (const auto& c : cases) {
        const BatchDeliveryId found = muodostaDeliveryId(jan15, QString::fromLatin1(c.batch), c.ids);
        EXPECT_EQ(found.id, QString::fromLatin1(c.id)) << c.ids.join(u',').toStdString();
        EXPECT_EQ(found.error, *c.messageStart != 0) << c.ids.join(u',').toStdString();
        const QString start = QString::fromUtf8(c.messageStart);
        EXPECT_EQ(found.message.left(start.size()), start);
    }
    const BatchDeliveryId wrong = muodostaDeliveryId(jan15, u"1"_s, {u"20240116_1_1"_s});
    EXPECT_TRUE(wrong.message.contains(u"'20201221_1_2'"_s));
    EXPECT_TRUE(wrong.message.endsWith(
        u"\r\n\r\nTarkista palkkaerän ilmoitukset tarvittaessa kirjautumalla tulorekisteriin."_s));
}

}  // namespace
}  // namespace kx::test
