// The pays of a batch as the first tab lists them, the pay-period lists,
// and what sending, invalidation and the status request do for the
// batch's delivery ids and states.

#include "core/locale_settings.h"
#include "filings/transport/batch_pays.h"
#include "platform/db/database_file.h"
#include "platform/ui/prompt.h"

#include "filings/payroll_template.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;

class BatchPays : public ::testing::Test {
  protected:
    void SetUp() override {
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        database = emptyPayrollCompany(folder.file("Palkat001" + platform::db::databaseExtension()));
        database.execute(
            u"INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, Ammattikoodi) VALUES "
            "(1, 'Aalto Aino', '131052-308T', '2421'), (2, 'Berg Bo', '010101-123N', '')"_s);
        database.execute(
            u"INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Kuukausi, Brutto, ElmPerinta, "
            "Ajalta_pv1, Ajalta_pv2, Kausi_pv1, Kausi_pv2, TRviite, TRtila, TRPtila) VALUES "
            "(11, 1, #3/15/2024#, 1, 2500.5, 'TYEL-1', #3/1/2024#, #3/31/2024#, #3/1/2024#, "
            "#3/31/2024#, '20240315_1_1', '3', ''), "
            "(12, 2, #3/15/2024#, 1, 100, NULL, #3/16/2024#, #3/31/2024#, #3/16/2024#, "
            "#3/30/2024#, '20240315_1_1', '3', 'TRVA0010'), "
            "(13, 2, #3/15/2024#, 1, 100, NULL, NULL, NULL, #3/1/2024#, #3/30/2024#, NULL, NULL, NULL), "
            "(14, 1, #3/15/2024#, 2, 10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(15, 1, #1/15/2020#, 1, 10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
    }
    void TearDown() override { core::setUserLocale(std::nullopt); }
    TempFolder folder;
    platform::db::Database database;
};

TEST_F(BatchPays, ListsOfDatesBatchesPeriodsAndTheGrid) {
    EXPECT_EQ(payDatesFrom(database, 0), (QList<QDate>{QDate(2024, 3, 15), QDate(2020, 1, 15)}));
    EXPECT_EQ(payDatesFrom(database, 2021), QList<QDate>{QDate(2024, 3, 15)});
    EXPECT_TRUE(payDatesFrom(database, 2025).isEmpty());
    EXPECT_EQ(batchesOf(database, QDate(2024, 3, 15)), (QStringList{u"1"_s, u"2"_s}));

    // Starts 1.3. twice and 16.3. once; ends 31.3. once and 30.3. twice.
    const auto lists = haeMaksukaudenPvt(database, u"15.3.2024"_s, u"1"_s);
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->start.entries[lists->start.selected], u"1.3.2024"_s);
    EXPECT_EQ(lists->end.entries[lists->end.selected], u"30.3.2024"_s);
    EXPECT_FALSE(haeMaksukaudenPvt(database, u"15.13.2024"_s, u"1"_s));

    const QList<BatchPay> pays = haePalkkaeranPalkat(database, QDate(2024, 3, 15), u"1"_s);
    ASSERT_EQ(pays.size(), 3);
    EXPECT_EQ(pays[0].columns(),
              (QStringList{u"20240315_1_1"_s, u"3 Voimassa"_s, QString(), u"11"_s, u"131052-308T"_s,
                           u"Aalto Aino"_s, u"01.03.2024"_s, u"31.03.2024"_s, u"2500,50"_s,
                           u"2421"_s, u"TYEL"_s, QString()}));
    EXPECT_EQ(pays[1].trPtila, u"TRVA0010"_s);
    EXPECT_EQ(pays[2].state, QString());
    EXPECT_EQ(pays[2].alkupv, QString());
    // Without a batch every pay of the date.
    EXPECT_EQ(haePalkkaeranPalkat(database, QDate(2024, 3, 15), {}).size(), 4);
}

BatchPay pay(const char* id, const char* state) {
    BatchPay p;
    p.trViite = QString::fromLatin1(id);
    p.state = QString::fromUtf8(state);
    return p;
}

TEST(BatchStates, DeliveryIdsAndStatesDecideEachCommand) {
    const struct {
        const char* what;
        QList<BatchPay> pays;
        SendRule::Kind send;
        std::optional<bool> invalidate;  // the button after loading
        std::optional<QString> single;   // the id invalidation and status use
    } cases[] = {
        {"never sent", {pay("", ""), pay("", "")}, SendRule::Go, false, u""_s},
        {"sent, no state", {pay("20240315_1_1", "0 Tuntematon")}, SendRule::Go, std::nullopt,
         u"20240315_1_1"_s},
        {"in processing", {pay("20240315_1_1", "2 Käsittelyssä")}, SendRule::Refuse, false,
         u"20240315_1_1"_s},
        {"valid", {pay("20240315_1_1", "3 Voimassa"), pay("20240315_1_1", "3 Voimassa")},
         SendRule::Refuse, true, u"20240315_1_1"_s},
        {"rejected on receipt", {pay("20240315_1_1", "4 Hylätty vastaanotossa")}, SendRule::Ask,
         std::nullopt, u"20240315_1_1"_s},
        {"rejected in processing", {pay("20240315_1_1", "5 Hylätty käsittelyssä")}, SendRule::Ask,
         false, u"20240315_1_1"_s},
        {"invalidated", {pay("20240315_1_2", "6 Mitätöity")}, SendRule::Ask, false,
         u"20240315_1_2"_s},
        {"a later pay adopts the id", {pay("", ""), pay("20240315_1_1", "3 Voimassa")},
         SendRule::Go, true, u"20240315_1_1"_s},
        {"two ids", {pay("20240315_1_1", "3 Voimassa"), pay("20240315_1_2", "3 Voimassa")},
         SendRule::Refuse, true, std::nullopt},
        {"no id after an id", {pay("20240315_1_1", "3 Voimassa"), pay("", "")}, SendRule::Refuse,
         false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ui::ScriptedPrompts prompts;
        EXPECT_EQ(sendRuleFor(stateCode(c.pays.first().state)).kind, c.send);
        EXPECT_EQ(invalidationAllowed(c.pays), c.invalidate);
        EXPECT_EQ(batchSingleDeliveryId(c.pays), c.single);
        if (!c.single) {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.last().prompt, mixedDeliveryIdsMessage());
        } else {
            EXPECT_TRUE(prompts.shown().empty());
        }
    }
    EXPECT_TRUE(sendRuleFor(u"6"_s).message.startsWith(u"Edelinen saman maksuerän ilmoitus on mitätöity."_s));
    EXPECT_TRUE(sendRuleFor(u"2"_s).message.startsWith(u"Ilmoitus on käsittelyssä."_s));
}

}  // namespace
}  // namespace kx::test
