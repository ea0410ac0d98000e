// The bulk payment of sales invoices: the list, the LM02 file byte for byte
// against golden files, and what a refusal, Cancel or a wrong check sum
// leaves (no booking, no file).

#include "banking/payment_boxes.h"
#include "invoicing/payments/payments_bulk.h"
#include "ledger_fixture.h"

#include "platform/windows1252.h"

#include <QDir>

namespace kx::test {
namespace {

using invoicing::MaksettavaRivi;
using invoicing::MaksuaineistoLoppu;
using invoicing::MaksuaineistoSyote;
using invoicing::MaksuaineistoTulos;
using platform::Money;
using platform::Value;
using platform::ui::answer::Cancel;
using platform::ui::answer::No;
using platform::ui::answer::Ok;
using platform::ui::answer::Yes;

Money eur(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

const QDateTime kNow(QDate(2026, 12, 17), QTime(9, 30, 5));

class BulkPayment : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        customer(1, "Asiakas Oy", "FI21 1234 5600 0007 85");
        customer(2, "Tilitön Tmi", "");
        invoice(1001, 1, "100.00", "1232");
        invoice(1002, 1, "-20.00", "12344");
        invoice(1003, 1, "50.00", "");
        invoice(1004, 2, "30.00", "1232");
    }
    void customer(int n, const char* name, const char* account) {
        ledger.run("INSERT INTO Asiakk (Asiakasnum, Nimi, Suoraveloitustili) VALUES (?, ?, ?)",
                   {Value(n), Value(QString::fromUtf8(name)), Value(QString::fromUtf8(account))});
    }
    void invoice(int n, int customerNumber, const char* total, const char* reference) {
        ledger.run("INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Yht_mk, Maksut_mk, "
                   "Maksamatta, Pankkiviite) VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
                   {Value(n), Value(customerNumber), Value(QDate(2026, 12, 1)),
                    Value(QDate(2026, 12, 1).addDays(n - 1000)), Value(eur(total)), Value(eur(total)),
                    Value(QString::fromLatin1(reference))});
    }
    MaksuaineistoSyote input(const char* name = "myynti.lm2") {
        MaksuaineistoSyote in;
        in.omaTili = "FI21 1234 5600 0007 85";
        in.liiketunnus = "007375462";
        in.maksupv = "18.12.2026";
        in.tiedostonimi = QString::fromLatin1(name);
        in.kirjanpitotili = "1910";
        in.tosite = "12";
        in.nyt = kNow;
        return in;
    }
    static void pay(MaksuaineistoSyote& in, std::int64_t n, const char* amount, const char* type = "",
                    const char* message = "", const char* number = "") {
        in.rivit.push_back({n, true, eur(amount), QString::fromLatin1(type), QString::fromUtf8(message),
                            QString::fromLatin1(number)});
    }
    void expectGolden(const MaksuaineistoTulos& r, const char* golden) {
        ASSERT_EQ(r.loppu, MaksuaineistoLoppu::Kirjattu);
        const QByteArray bytes = readFileBytes(r.polku);
        const QString fixture = fixturePath(QStringLiteral("invoicing/") + golden);
        if (qEnvironmentVariableIsSet("KX_WRITE_GOLDEN")) writeFileBytes(fixture, bytes);
        EXPECT_EQ(bytes, readFileBytes(fixture)) << golden;
        EXPECT_EQ(bytes, r.tiedosto);
        for (const QByteArray& line : bytes.split('\n')) {
            if (line.isEmpty()) continue;
            EXPECT_EQ(line.size(), 301) << line.constData();
            EXPECT_TRUE(line.endsWith('\r'));
        }
    }
    QStringList records(const MaksuaineistoTulos& r) {
        return platform::decodeWindows1252(r.tiedosto).split("\r\n");
    }
    QStringList files() { return QDir(folder()).entryList(QDir::Files); }
    QString folder() { return ledger.folder.path(); }
    QString bookings() {
        return ledger.column("SELECT Lasku_nro & '/' & Maksut_mk & '/' & Pankki & '/' & Selite & '/' "
                             "& Ark_tunnus FROM Maksut ORDER BY ID")
            .join(";");
    }
    QStringList unpaid() {
        return ledger.column("SELECT Maksut_mk & '/' & Maksamatta FROM Laskut ORDER BY Laskunro");
    }
    QStringList nothingPaid() { return {"0/100", "0/-20", "0/50", "0/30"}; }

    Ledger ledger;
};

TEST_F(BulkPayment, ThePaymentOf100IsWrittenAndBooked) {
    MaksuaineistoSyote in = input();
    pay(in, 1001, "100.00");
    ledger.prompts.answer(Ok);
    const auto r = invoicing::MuodostaMaksuaineisto(ledger.db, in);
    expectGolden(r, "lm02_payment.lm2");
    const QStringList rec = records(r);
    EXPECT_EQ(rec.value(1).mid(186, 12), "000000010000");
    EXPECT_EQ(rec.value(1).mid(90, 14), "12345600000785");
    EXPECT_EQ(rec.value(2).mid(35, 6), "000001");
    EXPECT_EQ(rec.value(2).mid(41, 13), "0000000010000");
    EXPECT_EQ(rec.value(0).mid(134, 1), "1");
    EXPECT_EQ(bookings(), "1001/100/1910/12345600000785/12");
    EXPECT_EQ(unpaid().value(0), "100/0");
    EXPECT_TRUE(ledger.prompts.last().prompt.startsWith("Maksutiedosto:  " + folder() + "/myynti.lm2\r\n"
                                                        "Maksut  1 kpl.  Yhteensä 100,00\r\n"));
}

TEST_F(BulkPayment, ACreditIsACreditRecord) {
    MaksuaineistoSyote in = input();
    pay(in, 1001, "100.00");
    pay(in, 1002, "-20.00");
    ledger.prompts.answer(Ok);
    const auto r = invoicing::MuodostaMaksuaineisto(ledger.db, in);
    expectGolden(r, "lm02_credit.lm2");
    EXPECT_EQ(records(r).value(2).mid(5, 1), "2");
    EXPECT_EQ(records(r).value(2).mid(186, 12), "000000002000");
    EXPECT_EQ(records(r).value(3).mid(54, 6), "000001");
    EXPECT_EQ(bookings(), "1001/100/1910/12345600000785/12;1002/-20/1910/12345600000785/12");
}

TEST_F(BulkPayment, TypesSevenTwoAndFive) {
    MaksuaineistoSyote in = input();
    pay(in, 1001, "10.00", "7", "Vuokra joulukuu 2026, asunto B 12 ja autopaikka 7.");
    pay(in, 1003, "20.00", "2", "", "4711");
    pay(in, 1001, "5.00", "5", "Viesti");
    ledger.prompts.answer(Ok);
    const auto r = invoicing::MuodostaMaksuaineisto(ledger.db, in);
    expectGolden(r, "lm02_messages.lm2");
    const QStringList rec = records(r);
    EXPECT_EQ(rec.value(1).mid(107, 1), "7");
    EXPECT_TRUE(rec.value(2).startsWith("LM0219"));
    EXPECT_EQ(rec.value(2).mid(104, 35), "a autopaikka 7." + QString(20, u' '));
    EXPECT_EQ(rec.value(3).mid(107, 32), "2      4711           1003261201");
    EXPECT_EQ(rec.value(4).mid(107, 11), "51232Viesti");
    EXPECT_EQ(rec.value(5).mid(73, 6), "000001");
}

TEST_F(BulkPayment, AShortBusinessIdShiftsNothing) {
    MaksuaineistoSyote in = input();
    in.liiketunnus = "7375462";
    in.omaTili = "123456-785";
    pay(in, 1001, "100.00");
    ledger.prompts.answer(Yes);
    ledger.prompts.answer(Ok);
    const auto r = invoicing::MuodostaMaksuaineisto(ledger.db, in);
    expectGolden(r, "lm02_short_id.lm2");
    const QStringList rec = records(r);
    EXPECT_EQ(rec.value(0).mid(134, 1), "1");
    EXPECT_EQ(rec.value(0).mid(20, 9), "7375462  ");
    EXPECT_EQ(rec.value(0).mid(29, 6), "261217");
    EXPECT_EQ(rec.value(2).mid(29, 6), "261217");
    EXPECT_TRUE(ledger.prompts.shown()[0].prompt.startsWith("Liiketunnus virheellinen."));
}

struct Refusal {
    const char* name;
    std::vector<int> answers;
    const char* secondAmount;
    const char* lastMessage;
};

TEST_F(BulkPayment, ARefusalCancelOrAWrongCheckSumLeavesNoBookingAndNoFile) {
    const std::vector<Refusal> cases = {
        {"the second invoice's question refused", {No}, "30.00",
         "Saajan tilinumero  on virheellinen.\n\n Jatketaanko?"},
        {"Cancel at the end", {Yes, Cancel}, "30.00", nullptr},
        {"a wrong check sum", {}, "30.005",
         "Maksuaineiston tarkistussumma virheellinen. Maksujen kirjaus peruuntuu. Tarkista laskut."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ledger.prompts.clear();
        MaksuaineistoSyote in = input();
        pay(in, 1001, "100.00");
        if (std::string(c.name) == "a wrong check sum")
            pay(in, 1003, c.secondAmount);
        else
            pay(in, 1004, c.secondAmount);
        for (int a : c.answers) ledger.prompts.answer(a);
        const auto r = invoicing::MuodostaMaksuaineisto(ledger.db, in);
        EXPECT_EQ(r.loppu, MaksuaineistoLoppu::Lopetettu);
        EXPECT_TRUE(files().filter("lm2").isEmpty()) << files().join(",").toStdString();
        EXPECT_EQ(bookings(), "");
        EXPECT_EQ(unpaid(), nothingPaid());
        if (c.lastMessage) {
            EXPECT_EQ(ledger.prompts.last().prompt, QString::fromUtf8(c.lastMessage));
        }
    }
}

TEST_F(BulkPayment, DailyNamesRunFromOneToNine) {
    MaksuaineistoSyote in = input("");
    pay(in, 1001, "1.00");
    ledger.prompts.answer(Ok);
    EXPECT_EQ(QFileInfo(invoicing::MuodostaMaksuaineisto(ledger.db, in).polku).fileName(), "261217.1");
    ledger.prompts.answer(Ok);
    EXPECT_EQ(QFileInfo(invoicing::MuodostaMaksuaineisto(ledger.db, in).polku).fileName(), "261217.2");
    for (int i = 3; i <= 9; ++i) writeFileBytes(folder() + "/261217." + QString::number(i), "x");
    ledger.prompts.clear();
    const auto r = invoicing::MuodostaMaksuaineisto(ledger.db, in);
    EXPECT_EQ(r.loppu, MaksuaineistoLoppu::Lopetettu);
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_TRUE(ledger.prompts.last().prompt.startsWith("Tiedoston luontivirhe."));
    EXPECT_EQ(ledger.one("SELECT COUNT(*) FROM Maksut"), "2");
}

TEST_F(BulkPayment, TheListAndTheVoucher) {
    EXPECT_EQ(invoicing::SeuraavaMaksutosite(ledger.db), 1);
    ledger.run("INSERT INTO Laskut (Laskunro, As_nro, Yht_mk, Maksamatta) VALUES (1005, 1, 10, 0)");
    ledger.run("INSERT INTO Laskut (Laskunro, As_nro, Yht_mk, Maksamatta) VALUES (1006, 9, 10, 10)");
    const auto list = invoicing::HaeMaksamattomat(ledger.db);
    std::vector<std::int64_t> numbers;
    for (const auto& i : list) numbers.push_back(i.laskunro);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1001, 1002, 1003, 1004}));
    EXPECT_EQ(list[1].maksamatta, eur("-20"));
    ledger.run("INSERT INTO Maksut (Lasku_nro, Ark_tunnus) VALUES (1001, 41)");
    EXPECT_EQ(invoicing::SeuraavaMaksutosite(ledger.db), 42);
    const QDate today(2026, 6, 1);
    EXPECT_TRUE(banking::paymentDateAccepted("1.1.2021", today));
    EXPECT_FALSE(banking::paymentDateAccepted("31.12.2020", today));
    EXPECT_TRUE(banking::paymentDateAccepted("31.12.2027", today));
    EXPECT_FALSE(banking::paymentDateAccepted("1.1.2028", today));
    EXPECT_FALSE(banking::paymentDateAccepted("huomenna", today));
}

TEST_F(BulkPayment, AccountSettingsArePerCompanyAndAccount) {
    core::TietokantaPolku = ledger.path;
    invoicing::TallennaMaksutili({"FI21 1234 5600 0007 85", "myynti.lm2", "007375462", "1910"});
    invoicing::TallennaMaksutili({"FI56 4006 1000 0012 34", "toinen.lm2", "", "1920"});
    invoicing::TallennaMaksutili({"FI21 1234 5600 0007 85", "uusi.lm2", "007375462", "1911"});
    const auto accounts = invoicing::LueMaksutilit();
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].tiedostonimi, "uusi.lm2");
    EXPECT_EQ(accounts[0].kirjanpitotili, "1911");
    EXPECT_EQ(accounts[1].tili, "FI56 4006 1000 0012 34");
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The list and the voucher number open on the server database too.
TEST(BulkPaymentServer, TheListOpensOnTheServerDatabase) {
    Ledger ledger;
    QString skip;
    if (!ledger.open(Backend::MariaDB, "LASKU", &skip)) GTEST_SKIP() << skip.toStdString();
    ledger.run("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'Asiakas Oy')");
    ledger.run("INSERT INTO Laskut (Laskunro, As_nro, Erapv, Yht_mk, Maksamatta) VALUES (1001, 1, ?, 10, 10)",
               {platform::Value(QDate(2026, 12, 1))});
    ledger.run("INSERT INTO Laskut (Laskunro, As_nro, Erapv, Yht_mk, Maksamatta) VALUES (1002, 1, ?, 10, 0)",
               {platform::Value(QDate(2026, 12, 1))});
    EXPECT_EQ(invoicing::SeuraavaMaksutosite(ledger.db), 1);
    const auto list = invoicing::HaeMaksamattomat(ledger.db);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nimi, "Asiakas Oy");
}

}  // namespace
}  // namespace kx::test
