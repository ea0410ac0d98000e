// The payroll upgrades on a payroll company: the pay-period dates, the pay
// types' income types once per database after the question, and the
// income-type lists and look-ups.

#include "payroll/upgrades.h"
#include "payroll/window/payroll_openers.h"
#include "core/context.h"
#include "core/database.h"
#include "dispatch/openers.h"
#include "payroll/income_types.h"
#include "payroll_fixture.h"
#include "platform/ui/prompt.h"

using namespace kx::payroll;
using kx::platform::Value;
namespace ui = kx::platform::ui;
namespace db = kx::platform::db;

namespace {

class Upgrades : public kx::test::PayrollCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        run("DELETE FROM Palkkalajit");
    }
    void type(const char* nro, const char* name, const char* status, const char* method,
              const char* tulolaji = "") {
        db.execute(
            "INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa, "
            "Tulolaji) VALUES (?, ?, ?, ?, ?)",
            {Value(nro), Value(name), Value(status), Value(method), Value(tulolaji)});
    }
    QString tulolaji(const char* nro) {
        db::Recordset rs =
            db.openRecordset("SELECT Tulolaji FROM Palkkalajit WHERE PalkkalajiNro = ?",
                             db::RecordsetType::Snapshot, {Value(nro)});
        return rs.value(0).toText();
    }
    QString name(const char* nro) {
        db::Recordset rs =
            db.openRecordset("SELECT Palkkalaji FROM Palkkalajit WHERE PalkkalajiNro = ?",
                             db::RecordsetType::Snapshot, {Value(nro)});
        return rs.value(0).toText();
    }
    std::int64_t mark() {
        return db.openRecordset("SELECT paivitys FROM Yhtio", db::RecordsetType::Snapshot)
            .value(0)
            .toInt();
    }
    ui::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(Upgrades, PayPeriodsComeFromTheEarningPeriodsWhereEmpty) {
    run("INSERT INTO Palkat (PalkkaId, Maksupv, Ajalta_pv1, Ajalta_pv2) VALUES (1, #3/31/2025#, "
        "#3/1/2025#, #3/31/2025#)");
    run("INSERT INTO Palkat (PalkkaId, Maksupv, Ajalta_pv1, Ajalta_pv2, Kausi_pv1, Kausi_pv2) "
        "VALUES (2, #4/30/2025#, #4/1/2025#, #4/30/2025#, #4/2/2025#, #4/29/2025#)");
    run("INSERT INTO Maksutiedot (Maksupv, Ajalta_pv1, Ajalta_pv2) VALUES (#5/31/2025#, "
        "#5/1/2025#, #5/31/2025#)");
    PaivitaPalkkakaudet(db);
    db::Recordset p = db.openRecordset("SELECT Kausi_pv1, Kausi_pv2 FROM Palkat ORDER BY PalkkaId",
                                       db::RecordsetType::Snapshot);
    EXPECT_EQ(p.value(0).toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(p.value(1).toDate(), QDate(2025, 3, 31));
    p.moveNext();
    EXPECT_EQ(p.value(0).toDate(), QDate(2025, 4, 2));
    EXPECT_EQ(p.value(1).toDate(), QDate(2025, 4, 29));
    db::Recordset m = db.openRecordset("SELECT Kausi_pv1, Kausi_pv2 FROM Maksutiedot",
                                       db::RecordsetType::Snapshot);
    EXPECT_EQ(m.value(0).toDate(), QDate(2025, 5, 1));
    EXPECT_EQ(m.value(1).toDate(), QDate(2025, 5, 31));
}

TEST_F(Upgrades, PayTypesGetTheirIncomeTypesOnce) {
    type("1", "Ylityö 50 %", "RAHAPALKKA", "PROSLISÄ");
    type("2", "Tuntipalkka ylityö", "RAHAPALKKA", "TUNTIPALKKA");
    type("3", "Matkakorvaus", "MATKAKORVAUS", "KIINTEÄ");
    type("4", "Perus", "RAHAPALKKA", "TUNTIPALKKA");
    type("5", "Kiinteä erä", "RAHAPALKKA", "KIINTEÄ");
    type("6", "Työkalukorvaus", "MUU VEROTON KORVAUS", "KIINTEÄ");
    type("7", "Oma tulolaji", "RAHAPALKKA", "KUUKAUSIPALKKA", "216 Muu maksettu lisä");
    type("8", "Km", "KILOMETRIKORVAUS", "KIINTEÄ", "311");
    type("9", "Puhelinetu", "PUHELINETU", "KIINTEÄ");
    prompts.answer(ui::answer::Ok);
    EXPECT_TRUE(PaivitaTulolajit(db));
    const struct {
        const char* nro;
        const char* tulolaji;
    } expected[] = {{"1", "235 Ylityökorvaus"},
                    {"2", "201 Aikapalkka"},
                    {"3", "311 Kilometrikorvaus (verovapaa)"},
                    {"4", "201 Aikapalkka"},
                    {"5", ""},
                    {"6", "353 Veronalainen kustannusten korvaus"},
                    {"7", "216 Muu maksettu lisä"},
                    {"8", "311"},
                    {"9", "330 Puhelinetu"}};
    for (const auto& e : expected)
        EXPECT_EQ(tulolaji(e.nro), QString::fromUtf8(e.tulolaji)) << e.nro;
    EXPECT_EQ(name("6"), QString::fromUtf8("Työvälinekorvaus"));
    EXPECT_EQ(mark(), 1);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].title, QString::fromUtf8("Tulolajien tallennus palkkalajeille"));
    // Type 3 was given by the travel rule before the question; five by the tables.
    EXPECT_TRUE(prompts.shown()[1].prompt.startsWith(
        QString::fromUtf8("Ohjelma merkitsi tulolajikoodin 5 palkkalajille.")))
        << prompts.shown()[1].prompt.toStdString();

    // Done once: a later run asks nothing, and the bare travel code is
    // rewritten on every run.
    prompts.clear();
    run("UPDATE Palkkalajit SET Tulolaji = '311' WHERE PalkkalajiNro = '3'");
    EXPECT_TRUE(PaivitaTulolajit(db));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(tulolaji("3"), QString::fromUtf8("311 Kilometrikorvaus (verovapaa)"));
    EXPECT_EQ(tulolaji("8"), "311");
}

TEST_F(Upgrades, DecliningChangesNothingButTheTravelRuleAndAsksAgain) {
    type("1", "Ylityö 50 %", "RAHAPALKKA", "PROSLISÄ");
    type("3", "Matkakorvaus", "MATKAKORVAUS", "KIINTEÄ");
    prompts.answer(ui::answer::Cancel);
    EXPECT_FALSE(PaivitaTulolajit(db));
    EXPECT_EQ(tulolaji("1"), "");
    EXPECT_EQ(tulolaji("3"), QString::fromUtf8("311 Kilometrikorvaus (verovapaa)"));
    EXPECT_EQ(mark(), 0);
    prompts.answer(ui::answer::Ok);
    EXPECT_TRUE(PaivitaTulolajit(db));
    EXPECT_EQ(tulolaji("1"), QString::fromUtf8("235 Ylityökorvaus"));
    EXPECT_EQ(prompts.shown().size(), 3u);
}

TEST(IncomeTypes, ListsAndLookUps) {
    const QStringList& list = tulolajiLuettelo();
    ASSERT_EQ(list.size(), 110);
    EXPECT_EQ(list.count(QString()), 3);
    EXPECT_EQ(list[1], QString::fromUtf8("201 Aikapalkka"));
    EXPECT_EQ(list.last(), QString::fromUtf8("420 Polkupyöräedusta peritty korvaus"));
    EXPECT_TRUE(list.contains(QString::fromUtf8("227 Urakkapalkka ")));
    EXPECT_TRUE(list.contains(QString::fromUtf8("317 Muu  luontoisetu")));
    const struct {
        const char* code;
        const char* found;
    } cases[] = {{"201", "201 Aikapalkka"},
                 {"417", "417 Ulosmittaus"},
                 {"999", "999 Määrittelemätön tulolajikoodi"},
                 {"aika", "201 Aikapalkka"},
                 {"30", "230 Varallaolokorvaus"}};
    for (const auto& c : cases)
        EXPECT_EQ(haeTulolaji(QString::fromUtf8(c.code)), QString::fromUtf8(c.found)) << c.code;

    EXPECT_EQ(HaeTulolajiTeksti("317"), QString::fromUtf8("317 Muu  luontoisetu"));
    EXPECT_EQ(HaeTulolajiTeksti("311"), QString::fromUtf8("311 Kilometrikorvaus (verovapaa)"));
    EXPECT_EQ(HaeTulolajiTeksti("999"), "999");

    // Codes whose names are easily mixed up with neighbouring ones.
    const struct {
        const char* code;
        const char* entry;
    } named[] = {{"204", "204 Etuusajalta maksettu täydennyspalkka"},
                 {"224", "224 Työaikapankin rahakorvaus"},
                 {"302", "302 Asuntolainan korkoetu"},
                 {"313", "313 Käyttökorvaus ansiotuloa"},
                 {"402", "402 Ennakonpidätys"},
                 {"404", "404 Lähdevero"},
                 {"407", "407 Muista luontoiseduista peritty korvaus"},
                 {"413", "413 Työntekijän työeläkevakuutusmaksu"},
                 {"418", "418 Vapaaehtoisen yksilöllisen eläkevakuutuksen maksu"}};
    for (const auto& n : named)
        EXPECT_EQ(haeTulolaji(QString::fromUtf8(n.code)), QString::fromUtf8(n.entry)) << n.code;

    // The code list names every income type as the list does; a name with a
    // comma reaches the code list only up to the comma.
    const std::vector<IncomeTypeCode>& codes = tulolajiKoodisto();
    ASSERT_EQ(codes.size(), 107u);
    for (const IncomeTypeCode& c : codes) {
        const QString entry = haeTulolaji(c.code);
        EXPECT_TRUE(entry.startsWith(c.code + u' ' + c.selite)) << c.code.toStdString();
        EXPECT_TRUE(entry.size() == c.code.size() + 1 + c.selite.size() ||
                    entry.at(c.code.size() + 1 + c.selite.size()) == u',')
            << c.code.toStdString();
    }

    const QStringList& box = tulolajiKoodit();
    ASSERT_EQ(box.size(), 18);
    EXPECT_TRUE(box[0].isEmpty());
    EXPECT_TRUE(box[9].isEmpty());
    EXPECT_EQ(box[1], QString::fromUtf8("208 Irtisanomisajan korvaus"));
    EXPECT_EQ(box[6].at(10), QChar(0xA0));
    EXPECT_EQ(box[17], QString::fromUtf8("336 Työkorvaus"));
}

// The dispatcher reaches the upgrades and the pay slip window by the names
// its commands and the structure update use.
namespace {

class PayrollOpeners : public kx::test::PayrollCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        kx::core::TietokantaTyyppi = 0;
        kx::core::TietokantaPolku = path;
        kx::payroll::registerPayrollOpeners();
    }
    void TearDown() override {
        for (const char* name : {"Palkkaformi", "PaivitaPalkkakaudet", "PaivitaTulolajit"})
            kx::dispatch::unregisterOpener(QString::fromLatin1(name));
        kx::core::resetContext();
        PayrollCompany::TearDown();
    }
    kx::dispatch::OpenResult runRoutine(const char* name) {
        const kx::dispatch::Opener* opener = kx::dispatch::findOpener(QString::fromLatin1(name));
        EXPECT_NE(opener, nullptr) << name;
        if (!opener) return {};
        kx::dispatch::OpenRequest request;
        request.target = QString::fromLatin1(name);
        request.show = kx::dispatch::ShowKind::Run;
        return opener->open(request);
    }
    ui::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(PayrollOpeners, TheUpgradesRunOnTheCurrentCompany) {
    run("INSERT INTO Palkat (Maksupv, Ajalta_pv1, Ajalta_pv2) VALUES (#3/31/2025#, #3/1/2025#, "
        "#3/31/2025#)");
    runRoutine("PaivitaPalkkakaudet");
    EXPECT_EQ(db.openRecordset("SELECT Kausi_pv1 FROM Palkat", db::RecordsetType::Snapshot)
                  .value(0)
                  .toDate(),
              QDate(2025, 3, 1));

    prompts.answer(ui::answer::Ok);
    EXPECT_TRUE(runRoutine("PaivitaTulolajit").accepted);
    EXPECT_EQ(db.openRecordset("SELECT Tulolaji FROM Palkkalajit WHERE PalkkalajiNro = '1'",
                               db::RecordsetType::Snapshot)
                  .value(0)
                  .toText(),
              "201 Aikapalkka");
    EXPECT_NE(kx::dispatch::findOpener("Palkkaformi"), nullptr);
}
