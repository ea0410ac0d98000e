// Reading a purchase invoice's bank barcode: the decoder that both register
// windows use, the payment term of a new biller, and the biller look-up.

#include "kind_company.h"

#include "core/barcode.h"
#include "register/actions/bank_barcode.h"

namespace kx::test {
namespace {

using platform::Money;
using reg::decodeBankBarcode;

struct Decoded {
    const char* code;
    const char* account;
    const char* amount;
    const char* reference;
    const char* due;  // ISO, "" for none
};

// The banks' guide examples; the modal twin used to read versions 4 and 5
// with the version 2 positions, so one decoder serves both windows.
const Decoded kGuide[] = {
    {"479440520200360820048831500000000868516259619897100612", "FI7944052020036082", "4883.15",
     "868516259619897", "2010-06-12"},
    {"458101710000001220004829900000000559582243294671120131", "FI5810171000000122", "482.99",
     "559582243294671", "2012-01-31"},
    {"416800014000502670009358500000078777679656628687000000", "FI1680001400050267", "935.85",
     "78777679656628687", ""},
    {"473313130010000580000000000000000000000000868624130809", "FI7331313001000058", "0.00",
     "868624", "2013-08-09"},
    {"483330100011007751500002000092125374252539897737160525", "FI8333010001100775", "150000.20",
     "92125374252539897737", "2016-05-25"},
    {"579440520200360820048831509000000868516259619897100612", "FI7944052020036082", "4883.15",
     "RF09868516259619897", "2010-06-12"},
    {"502500046400013020006938061000000000698756720839110724", "FI0250004640001302", "693.80",
     "RF61698756720839", "2011-07-24"},
    {"516800014000502670009358560000078777679656628687000000", "FI1680001400050267", "935.85",
     "RF6078777679656628687", ""},
    // The two-digit year is read by the usual window: 99 is 1999.
    {"592393900010033910000000295000000000000001357914991224", "FI9239390001003391", "0.02",
     "RF951357914", "1999-12-24"},
};

TEST(BankBarcode, GuideExamplesDecode) {
    for (const Decoded& d : kGuide) {
        SCOPED_TRACE(d.code);
        const reg::BarcodeReading r = decodeBankBarcode(QString::fromLatin1(d.code));
        ASSERT_TRUE(r.barcode) << r.error.toStdString();
        EXPECT_EQ(r.barcode->account, QString::fromLatin1(d.account));
        EXPECT_EQ(r.barcode->amount, *Money::parse(QString::fromLatin1(d.amount)));
        EXPECT_EQ(r.barcode->reference, QString::fromLatin1(d.reference));
        EXPECT_EQ(r.barcode->dueDate.isValid() ? r.barcode->dueDate.toString(Qt::ISODate) : QString(),
                  QString::fromLatin1(d.due));
    }
}

TEST(BankBarcode, OurOwnBarcodesReadBack) {
    struct Built {
        const char* version;
        const char* account;
        const char* reference;
        const char* expectAccount;
        const char* expectReference;
    };
    const Built built[] = {
        {"4", "7944052020036082", "86851 62596 19897", "FI7944052020036082", "868516259619897"},
        {"5", "7944052020036082", nullptr, "FI7944052020036082", "RF09868516259619897"},
        {"2", "44052020036082", "86851 62596 19897", "44052020036082", "868516259619897"},
    };
    for (const Built& b : built) {
        SCOPED_TRACE(b.version);
        const QString reference = b.reference ? QString::fromLatin1(b.reference)
                                              : core::barcodeRfField(QStringLiteral("RF09 8685 1625 9619 897"));
        QString digits;
        core::MuodostaViivakoodi(QString::fromLatin1(b.account), Money::fromCents(123456), reference,
                                 QDate(2027, 2, 28), digits, QString::fromLatin1(b.version));
        const reg::BarcodeReading r = decodeBankBarcode(core::barcodeDigitString(digits));
        ASSERT_TRUE(r.barcode) << r.error.toStdString();
        EXPECT_EQ(r.barcode->account, QString::fromLatin1(b.expectAccount));
        EXPECT_EQ(r.barcode->amount, Money::fromCents(123456));
        EXPECT_EQ(r.barcode->reference, QString::fromLatin1(b.expectReference));
        EXPECT_EQ(r.barcode->dueDate, QDate(2027, 2, 28));
    }
}

TEST(BankBarcode, FailedChecksNameWhatFailed) {
    const QString good = QStringLiteral("479440520200360820048831500000000868516259619897100612");
    struct Refused {
        QString code;
        const char* error;
    };
    const Refused refused[] = {
        {QString(good).replace(1, 2, QStringLiteral("78")),
         "Viivakoodin tilinumero FI7844052020036082 on virheellinen."},
        {good.left(53), "Viivakoodin pituus 53 merkkiä on virheellinen."},
        {good + u'0', "Viivakoodin pituus 55 merkkiä on virheellinen."},
        {QString(), "Viivakoodissa saa olla vain numeroita."},
        {QString(good).replace(20, 1, QStringLiteral("x")), "Viivakoodissa saa olla vain numeroita."},
        {QString(good).replace(47, 1, QStringLiteral("8")),
         "Viivakoodin viitenumero 868516259619898 on virheellinen."},
        {QString(good).replace(0, 1, QStringLiteral("5")).replace(25, 2, QStringLiteral("10")),
         "Viivakoodin viitenumero RF10868516259619897 on virheellinen."},
        {QString(good).replace(48, 6, QStringLiteral("100230")),
         "Viivakoodin eräpäivä 100230 on virheellinen."},
        {QString(good).replace(48, 6, QStringLiteral("101300")),
         "Viivakoodin eräpäivä 101300 on virheellinen."},
        // The older layout carries a domestic account with its own check digit.
        {QStringLiteral("244052020036083004883150000086851625961989710061200000"),
         "Viivakoodin tilinumero 44052020036083 on virheellinen."},
        {QStringLiteral("244052020036082004883150000086851625961989710061"),
         "Viivakoodin pituus 48 merkkiä on virheellinen."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.code.toStdString());
        const reg::BarcodeReading reading = decodeBankBarcode(r.code);
        EXPECT_FALSE(reading.barcode);
        EXPECT_EQ(reading.error, QString::fromUtf8(r.error));
    }
}

TEST(BankBarcode, PaymentTermAnswers) {
    const std::pair<std::optional<QString>, int> cases[] = {
        {QString(), 14}, {std::nullopt, 14},          {QStringLiteral("-5"), 14},
        {QStringLiteral("abc"), 0}, {QStringLiteral("7.5"), 8}, {QStringLiteral("6.5"), 6},
        {QStringLiteral("30 pv"), 30}, {QStringLiteral(" 21 "), 21},
    };
    for (const auto& [answer, days] : cases) {
        SCOPED_TRACE(answer.value_or(QStringLiteral("<cancel>")).toStdString());
        EXPECT_EQ(reg::paymentTermAnswer(answer), days);
    }
}

TEST(BankBarcode, InvoiceDateIsTheDueDateLessTheTerm) {
    EXPECT_EQ(reg::invoiceDateFromDue(QDate(2026, 1, 10), 14), QDate(2025, 12, 27));
    EXPECT_EQ(reg::invoiceDateFromDue(QDate(2026, 1, 10), 0), QDate(2026, 1, 10));
    EXPECT_FALSE(reg::invoiceDateFromDue(QDate(), 14).isValid());
}

class BarcodeBiller : public KindCompany {
  protected:
    void SetUp() override { open(QStringLiteral("OSTOT")); }
    const QString code = QStringLiteral("479440520200360820048831500000000868516259619897100612");
};

// An account stored as typed in its groups ("FI79 4405 2020 0360 82") is
// the barcode's account: it used to be passed by, and a new biller asked for.
TEST_F(BarcodeBiller, AnAccountStoredWithBlanksIsTheBarcodesAccount) {
    run("INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI, MAKSUEHTO) VALUES (8, 'Sähkö Oy', "
        "'fi79 4405 2020 0360 82', 21)");
    const std::optional<reg::BarcodeEntry> e = reg::readBankBarcode(db, code);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->biller.hakunro, 8);
    EXPECT_FALSE(e->newBiller);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BarcodeBiller, KnownAccountGivesItsBiller) {
    run("INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI, MAKSUEHTO) VALUES (7, 'Sähkö Oy', "
        "'FI7944052020036082', 21)");
    run("INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI) VALUES (8, 'Toinen', 'FI79 4405 2020 0360 82')");
    const std::optional<reg::BarcodeEntry> e = reg::readBankBarcode(db, code);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->biller.hakunro, 7);
    EXPECT_EQ(e->biller.nimi, QStringLiteral("Sähkö Oy"));
    EXPECT_FALSE(e->newBiller);
    EXPECT_EQ(e->invoiceDate, QDate(2010, 5, 22));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BarcodeBiller, UnknownAccountAddsABillerAfterTheUserSawIt) {
    // Another biller's account, typed in its groups; the barcode's account,
    // blanks aside, is no other biller's (it would be found, as below).
    run("INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI) VALUES (41, 'Toinen', 'FI21 1234 5600 "
        "0007 85')");
    prompts.type(QStringLiteral("Vesi Oy"));
    prompts.type(QStringLiteral("7.5"));
    const std::optional<reg::BarcodeEntry> e = reg::readBankBarcode(db, code);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->newBiller);
    EXPECT_EQ(e->biller.hakunro, 42);
    EXPECT_EQ(e->biller.maksuehto, 8);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.shown()[0].prompt.contains(QStringLiteral("FI7944052020036082")));
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("Lisätään uusi laskuttajatieto"));
    EXPECT_EQ(prompts.shown()[1].prompt, QStringLiteral("Maksuehto päivinä"));
    EXPECT_EQ(column("SELECT NIMI & '|' & PANKKITILI & '|' & MAKSUEHTO FROM OASIAKK WHERE HAKUNRO = 42"),
              QStringList{QStringLiteral("Vesi Oy|FI7944052020036082|8")});
}

TEST_F(BarcodeBiller, EmptyTableGivesNumberOneAndCancelAddsNothing) {
    prompts.type(std::nullopt);
    EXPECT_FALSE(reg::readBankBarcode(db, code));
    EXPECT_EQ(column("SELECT COUNT(*) FROM OASIAKK"), QStringList{QStringLiteral("0")});

    prompts.type(QStringLiteral("Eka"));
    prompts.type(std::nullopt);
    const std::optional<reg::BarcodeEntry> e = reg::readBankBarcode(db, code);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->biller.hakunro, 1);
    EXPECT_EQ(e->biller.maksuehto, 14);
}

TEST_F(BarcodeBiller, RefusedCodeFillsNothingAndAddsNothing) {
    const std::optional<reg::BarcodeEntry> e = reg::readBankBarcode(db, code.left(53));
    EXPECT_FALSE(e);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, QStringLiteral("Viivakoodin pituus 53 merkkiä on virheellinen."));
    EXPECT_EQ(column("SELECT COUNT(*) FROM OASIAKK"), QStringList{QStringLiteral("0")});
}

}  // namespace
}  // namespace kx::test
