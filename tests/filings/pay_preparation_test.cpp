// The filing window's preparation of the pays and its look-ups: the words of
// a code text, the car's age group, the non-Null codes, the contribution
// reductions of received daily allowances and the pay of a recovery.

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "filings/pay_preparation.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include "filings/payroll_template.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;
namespace db = kx::platform::db;

TEST(FilingWords, SplitAtTheFirstBlank) {
    const struct {
        const char *text, *first, *second;
    } cases[] = {{"01 Palkka", "01", "Palkka"}, {"TYEL", "TYEL", ""}, {" 02 x", " 02 x", "02 x"},
                 {"", "", ""},                 {"a b c", "a", "b c"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Sana1(QString::fromLatin1(c.text)), QString::fromLatin1(c.first)) << c.text;
        EXPECT_EQ(Sana2(QString::fromLatin1(c.text)), QString::fromLatin1(c.second)) << c.text;
    }
}

TEST(CarAgeGroup, FollowsTheYearsBetween) {
    const struct {
        const char *payment, *car, *code;
    } cases[] = {{"2019", "2017", "1"}, {"2019", "2019", "1"}, {"2019", "2016", "2"},
                 {"2019", "2014", "2"}, {"2019", "2013", "3"}, {"2022", "1979", "3"},
                 {"2019", "2020", ""},  {"2019", "", "3"},     {"", "2019", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(AutonIkaryhmaKoodi(QString::fromLatin1(c.payment), QString::fromLatin1(c.car)),
                  QString::fromLatin1(c.code))
            << c.payment << " " << c.car;
}

class PayPreparation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        path = folder.file("Palkat001" + db::databaseExtension());
        database = emptyPayrollCompany(path);
        database.execute(
            "INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus) VALUES "
            "(1, '1', 'Kuukausipalkka', 'RAHAPALKKA'), (2, '2', 'Kela-päiväraha', 'SAATU "
            "PÄIVÄRAHA')");
        database.execute(
            "INSERT INTO Palkansaajat (HenkiloId, Nimi, Sivutoimi) VALUES (1, 'Aalto Aino', NULL), "
            "(2, 'Berg Bertta', 'K')");
    }
    void TearDown() override {
        database = db::Database();
        core::setUserLocale(std::nullopt);
    }
    void pay(int id, int henkilo, const char* date, const char* veromuoto, const char* percent) {
        database.execute(QStringLiteral("INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, "
                                        "Veromuoto, SotuMaksuPros, Kausi_pv1, Kausi_pv2, "
                                        "Ajalta_pv1, Ajalta_pv2) VALUES (%1, %2, #%3#, %4, %5, "
                                        "#3/1/2024#, #3/31/2024#, #2/1/2024#, NULL)")
                             .arg(id)
                             .arg(henkilo)
                             .arg(QString::fromLatin1(date), QString::fromUtf8(veromuoto),
                                  QString::fromLatin1(percent)));
    }
    void line(int pay, int type, const char* mk) {
        database.execute(QStringLiteral("INSERT INTO Erittely (PalkkaId, PalkkalajiId, Mk) VALUES "
                                        "(%1, %2, %3)")
                             .arg(pay)
                             .arg(type)
                             .arg(QString::fromLatin1(mk)));
    }
    QString value(const QString& sql) {
        const platform::Value v =
            database.openRecordset(sql, db::RecordsetType::Snapshot).value(0);
        return v.isNull() ? u"Null"_s : v.toText();
    }

    TempFolder folder;
    QString path;
    db::Database database;
    platform::ui::ScriptedPrompts prompts;
};

TEST_F(PayPreparation, CodesBecomeEmptyTextOutsideSourceTax) {
    pay(1, 1, "3/28/2024", "'KIINTEÄ TULORAJA'", "1.53");
    pay(2, 2, "3/28/2024", "'LÄHDEVERO EI SOTUA'", "1.53");
    pay(3, 2, "3/28/2024", "NULL", "1.53");
    pay(4, 1, "3/29/2024", "'KIINTEÄ TULORAJA'", "1.53");
    database.execute("UPDATE Palkat SET Suorituslaji = '01 Palkka' WHERE PalkkaId = 4");

    PaivitaSuorituslajit(database, u"x"_s, u"2024-03-28"_s);
    EXPECT_EQ(value("SELECT Sivutoimi FROM Palkansaajat WHERE HenkiloId = 1"), u"Null"_s);

    PaivitaSuorituslajit(database, u"2024-03-28"_s, u"28.3.2024"_s);
    EXPECT_EQ(value("SELECT Sivutoimi FROM Palkansaajat WHERE HenkiloId = 1"), u"E"_s);
    EXPECT_EQ(value("SELECT Sivutoimi FROM Palkansaajat WHERE HenkiloId = 2"), u"K"_s);
    const struct {
        int id;
        const char *system, *type;
    } expected[] = {{1, "", ""}, {2, "Null", "Null"}, {3, "Null", "Null"}, {4, "Null", "01 Palkka"}};
    for (const auto& e : expected) {
        EXPECT_EQ(value(QStringLiteral("SELECT ElmPerinta FROM Palkat WHERE PalkkaId = %1").arg(e.id)),
                  QString::fromLatin1(e.system))
            << e.id;
        EXPECT_EQ(
            value(QStringLiteral("SELECT Suorituslaji FROM Palkat WHERE PalkkaId = %1").arg(e.id)),
            QString::fromUtf8(e.type))
            << e.id;
    }
}

TEST_F(PayPreparation, EveryDailyAllowanceLineReducesTheContribution) {
    pay(1, 1, "3/28/2024", "NULL", "1.53");
    line(1, 1, "3000");
    line(1, 2, "60");
    line(1, 2, "40");
    pay(2, 2, "3/28/2024", "NULL", "1.53");  // no allowance
    database.execute("UPDATE Palkat SET VahSvmaksusta = 9.99 WHERE PalkkaId = 2");
    pay(3, 2, "3/28/2024", "NULL", "NULL");  // no percentage: nothing
    line(3, 2, "100");
    pay(4, 1, "3/29/2024", "NULL", "1.53");  // another day
    line(4, 2, "100");
    pay(5, 1, "3/28/2024", "NULL", "1.25");  // half a cent rounds to even
    line(5, 2, "10");

    PaivitaSvMaksuvahennys(database, u"2024-03-28"_s, u"2024-03-28"_s);
    const struct {
        int id;
        const char* reduction;
    } expected[] = {{1, "1.53"}, {2, "0"}, {3, "Null"}, {4, "Null"}, {5, "0.12"}};
    for (const auto& e : expected)
        EXPECT_EQ(
            value(QStringLiteral("SELECT VahSvmaksusta FROM Palkat WHERE PalkkaId = %1").arg(e.id)),
            QString::fromLatin1(e.reduction))
            << e.id;
}

TEST_F(PayPreparation, FindsTheOnePayARecoveryReclaims) {
    pay(1, 1, "12/15/2015", "NULL", "1");
    pay(2, 2, "12/15/2015", "NULL", "1");
    pay(3, 2, "12/15/2015", "NULL", "1");
    RecoveredPay found;
    ASSERT_TRUE(haeTakaisinperinta(database, u"Aalto Aino"_s, 1, u"2015-12-15"_s, found));
    EXPECT_EQ(found.periodStart, u"2024-03-01"_s);
    EXPECT_EQ(found.periodEnd, u"2024-03-31"_s);
    EXPECT_EQ(found.forStart, u"2024-02-01"_s);
    EXPECT_EQ(found.forEnd, QString());
    EXPECT_TRUE(prompts.shown().empty());

    const QString stop = u"\r\n\r\nKeskeytys!"_s;
    const struct {
        int henkilo;
        QString date, message;
    } stops[] = {
        {1, u""_s,
         u"Palkansaaja Aalto Aino. Takaisinperintä. Perusteetteoman edun maksupäivä puuttuu tai "
         "on virheellinen."_s + stop},
        {1, u"2015-12-16"_s,
         u"Palkansaaja Aalto Aino. Alkuperäinen maksupäivä 2015-12-16. Takaisinperintään "
         "liittyvää palkkaa ei löytynyt"_s + stop},
        {2, u"2015-12-15"_s,
         u"Palkansaaja Aalto Aino. Alkuperäinen maksupäivä 2015-12-15. Löytyi enemmän kuin yksi "
         "palkka."_s + stop},
    };
    for (const auto& s : stops) {
        prompts.clear();
        EXPECT_FALSE(haeTakaisinperinta(database, u"Aalto Aino"_s, s.henkilo, s.date, found));
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, s.message);
    }
}

}  // namespace
}  // namespace kx::test
