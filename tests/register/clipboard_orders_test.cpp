// The clipboard orders read into order records: the order e-mail, the
// receipt, the order note, the tracker confirmation and both payment
// notifications, each to its exact record.

#include "common/test_support.h"
#include "core/locale_settings.h"
#include "register/orders/clipboard_orders.h"
#include "register/orders/order_store.h"

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace kx::reg::orders;
using platform::Money;

// Every value of the record on its own line, so a failure names the value.
QString describe(const Tilaustiedot& t) {
    QStringList out;
    for (qsizetype i = 0; i < t.sarakkeet.size(); ++i) out << t.sarakkeet[i] + "=" + t.arvot.value(i);
    out << "paivays=" + t.paivays << "erapv=" + t.erapv << "toimitus=" + t.toimitus
        << "tilausnumero=" + t.tilausnumero << "maksuehto=" + t.maksuehto
        << "maksutapa=" + t.maksutapa << "laskutyyppi=" + t.laskutyyppi << "myyja=" + t.myyja
        << "alv=" + QString::number(t.alvKanta) << "kortti=" + t.korttityyppi << "viite=" + t.viite;
    for (const Tilausrivi& r : t.rivit) {
        QString row = "rivi=" + r.tuotekoodi + "|" + r.nimike + "|" + r.maara.toText() + "|" +
                      r.yksHinta.toText() + "|" + r.veroton.toText();
        if (r.alvProsentti) row += "|" + r.alvProsentti->toText();
        if (r.alv) row += "|" + r.alv->toText();
        if (r.verollinen) row += "|" + r.verollinen->toText();
        out << row;
    }
    return out.join("\n");
}

Tilausrivi row(const char* code, const char* name, const char* quantity, const char* price,
               const char* net) {
    return {QString::fromUtf8(code), QString::fromUtf8(name), *Money::parse(QString(quantity)),
            *Money::parse(QString(price)), *Money::parse(QString(net)), {}, {}, {}};
}

// A Finnish record from index 1 on: name, second name, street, postal code,
// post office, e-mail, contact, contact information, phone.
Tilaustiedot finnish(const QStringList& customer) {
    Tilaustiedot t = emptyOrder(finnishCustomerColumns());
    for (qsizetype i = 0; i < customer.size(); ++i) t.arvot[i + 1] = customer[i];
    return t;
}

class ClipboardOrders : public ::testing::Test {
  protected:
    void SetUp() override { core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland)); }
    void TearDown() override { core::setUserLocale(std::nullopt); }
    const QDate today{2025, 3, 10};
    ClipboardSources sources() const {
        ClipboardSources s;
        s.products = {{"QLK", "Laskutus ja kirjanpito", Money::fromUnits(100)},
                      {"QL", "Laskutus", std::nullopt}};
        s.packages = trackerPackages();
        s.sellers.persons = {{"Ville Vexmo", "VEXMO - VILLE"}};
        s.sellers.defaultSeller = "KUMPPANI OY";
        return s;
    }
};

TEST_F(ClipboardOrders, EachKindOfTextGivesItsRecord) {
    struct Case {
        const char* name;
        QString text;
        bool twin;
        Tilaustiedot expected;
    };
    const QString email =
        "Olemme vastaanottaneet seuraavan tilauksen:\r\n"
        "Yritys: Testi Oy\r\n"
        "Suku- ja etunimi: Matti Meikäläinen\r\n"
        "00100 HELSINKI\r\n"
        "Postinumero: 00200\r\n"
        "Postitoimipaikka: ESPOO\r\n"
        "00300 VANTAA\r\n"
        "Katuosoite: Katu 1\r\n"
        "Sähköposti: a:b@x.fi\r\n"
        "Puhelin: 040 1\r\n"
        "Puhelin: 050 2\r\n"
        "Päivämäärä: 2024-05-03 12:34:56\r\n"
        "Maksutapa: Verkkomaksu - BlueCommerce\r\n"
        "Tilausnumero: 777\r\n"
        "Myyjä: MYYJÄ X\r\n"
        "Laskutyyppi: TOIMITUS\r\n"
        "Tuotenumero\tTuote\tMäärä\tHinta\tYhteensä\r\n"
        "ET-03\tKirjanpito\t2\t10,00\t20,00\r\n"
        "FT-03-X\tLisä\t1 kpl\t5,50\t5,50\r\n"
        "Huom: kello 12\tx\ty\tz\tw\r\n"
        "Vajaa\trivi\t1\r\n"
        "Yhteensä veroton\t25,50\r\n"
        "P9\tJälkeen\t1\t1,00\t1,00\r\n";
    Tilaustiedot mail = finnish({"Testi Oy", "", "Katu 1", "00100:00200", "HELSINKI:ESPOO",
                                 "a:b@x.fi", "Matti Meikäläinen", "", "040 1:050 2"});
    mail.paivays = "03.05.2024";
    mail.erapv = "3.5.2024";
    mail.toimitus = "VERKKOKAUPPA";
    mail.tilausnumero = "777";
    mail.maksutapa = "VERKKOKAUPPA";
    mail.myyja = "MYYJÄ X";
    mail.laskutyyppi = "TOIMITUS";
    mail.alvKanta = 0.24;
    mail.rivit = {row("KX-3", "Kirjanpito", "2", "10", "20"), row("KX-3-X", "Lisä", "1", "5.5", "5.5")};

    // The twin keeps the codes and the payment method, reads no seller or
    // invoice type and always names its own seller.
    Tilaustiedot twinMail = mail;
    twinMail.maksutapa = "Verkkomaksu - BlueCommerce";
    twinMail.myyja = "KALVENTO - ST";
    twinMail.laskutyyppi.clear();
    twinMail.rivit[0].tuotekoodi = "ET-03";
    twinMail.rivit[1].tuotekoodi = "FT-03-X";

    const QString receipt =
        "Maksukuitti\nYritys: Kuitti Oy\nPäivämäärä: 01.09.2024\n"
        "Koodi\tNimi\tMäärä\tVerokanta\tHinta\nET-03\tOhjelma\t2\t24 %\t9,90\n"
        "Yhteensä veroton\t19,80\n";
    Tilaustiedot paid = finnish({"Kuitti Oy"});
    paid.paivays = "01.09.2024";
    paid.erapv = "1.9.2024";
    paid.toimitus = "VERKKOKAUPPA";
    paid.alvKanta = 0.255;  // the rate of 1 September 2024 itself
    paid.rivit = {row("ET-03", "Ohjelma", "2", "9.9", "19.8")};

    const QString note =
        "Q laskutus\rOy Esimerkki Ab\rKatu 5 A\r00100 HELSINKI\rEtunimi Sukunimi\r@firma\r"
        "040-123 4567\rmatti@esimerkki.fi\r";
    Tilaustiedot noted = finnish({"Oy Esimerkki Ab", "", "Katu 5 A", "00100", "HELSINKI",
                                  "matti@esimerkki.fi", "Etunimi Sukunimi", "", "040-123 4567"});
    noted.paivays = "10.3.2025";
    noted.erapv = "24.3.2025";
    noted.maksuehto = "14 vrk netto";
    noted.maksutapa = "LASKU";
    noted.alvKanta = 0.255;
    noted.rivit = {row("QLK", "Laskutus ja kirjanpito", "1", "100", "100")};

    const QString tracker =
        "Hei,\r\n\r\nVahvistan tilauksenne seuraavasti:\r\n"
        "3 kpl GPS-paikannin 69,00€ + alv / kpl ja ajoneuvopaikannus 3kk ja kuukausimaksu\r\n"
        "2 kpl GPS-paikannin tarjous 39,00€ + alv / kpl ja ajoneuvopaikannus 3kk\r\n"
        "Asennustapa:\r\nAsiakas asentaa itse\r\n"
        "Toimitusosoite:\r\nKuljetus Oy\r\nTehdastie 8\r\n33100 TAMPERE\r\nKalle Kuski\r\n"
        "kalle@kuljetus.fi\r\n0401112223\r\n\r\nTerveisin,\r\n\r\nTuntematon Myyjä";
    Tilaustiedot tracked = finnish({"Kuljetus Oy", "", "Tehdastie 8", "33100", "TAMPERE",
                                    "kalle@kuljetus.fi", "Kalle Kuski", "", "0401112223"});
    tracked.paivays = "10.3.2025";
    tracked.erapv = "24.3.2025";
    tracked.maksuehto = "14 vrk netto";
    tracked.maksutapa = "LASKU";
    tracked.laskutyyppi = "TOIMITUS";
    tracked.myyja = "KUMPPANI OY";
    tracked.alvKanta = 0.255;
    tracked.rivit = {
        row("VXO0200-3", "GPS-paikannin 69€+alv/kpl ja ajoneuvopaikannus 3kk 14,90€+alv/kk", "3",
            "113.7", "341.1"),
        row("LM", "Asennustapa Asiakas asentaa itse", "0", "0", "0")};

    const Case cases[] = {
        {"order e-mail", email, false, mail},
        {"order e-mail in the twin", email, true, twinMail},
        {"receipt", receipt, false, paid},
        {"order note", note, false, noted},
        {"tracker confirmation", tracker, false, tracked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(readClipboardOrder(c.text, c.twin, today, sources(), {})),
                  describe(c.expected));
    }
}

TEST_F(ClipboardOrders, TheVatRateIsTheOneOfTheOrderDate) {
    const struct {
        const char* dateLine;
        double rate;
    } cases[] = {
        {"Päivämäärä: 31.08.2024", 0.24},
        {"Päivämäärä: 2024-09-01 00:00:01", 0.255},
        {"Päivämäärä: 31.12.2012", 0.23},
        {"", 0.255},  // no date line: today's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateLine);
        const QString text = QString("Olemme vastaanottaneet seuraavan tilauksen:\n") + c.dateLine;
        EXPECT_EQ(readOrderText(text, {}, {}, false, today, {}).alvKanta, c.rate);
        EXPECT_EQ(readOrderText(text, {}, {}, true, today, {}).alvKanta, c.rate);
    }
}

TEST_F(ClipboardOrders, TheRewrittenTextsKeepTheirLines) {
    const QString tracker = GetVexmo_Order(
        "Vahvistan tilauksenne seuraavasti:\r\n"
        "1 kpl GPS-paikannin 69,00€ + alv / kpl ja ajoneuvopaikannus kytkimet 3kk tarjous\r\n"
        "Terveisin,\r\n\r\nVille Vexmo",
        trackerPackages(), sources().sellers, today);
    const QStringList lines = tracker.split("\r\n");
    ASSERT_EQ(lines.size(), 23);  // an empty first line, 0 to 20, the totals line
    EXPECT_EQ(lines[0], "");
    // Search text 8 holds text 7: the later row wins.
    EXPECT_EQ(lines[16], "VXO0200-3\tGPS-paikannin 69,00€ ja paikannus + kytkimet tarjous 3kk "
                         "14,90€/kk\t1\t113,70\t113,70");
    EXPECT_EQ(lines[21], "Myyjä: VEXMO - VILLE");
    EXPECT_EQ(lines[22], "\tYhteensä veroton");
    // Without a package, a confirmation still gives an empty row of zeros.
    const QStringList empty =
        GetVexmo_Order("Vahvistan tilauksenne seuraavasti:", trackerPackages(), {}, today).split("\r\n");
    EXPECT_EQ(empty[16], "\t\t0\t0,00\t0,00");
    EXPECT_EQ(empty[21], "");

    const QStringList note = GetInvoice("E laskutus\nYritys", sources().products, today, true).split("\r\n");
    ASSERT_EQ(note.size(), 21);
    EXPECT_EQ(note[15], "");  // the twin takes no product line beginning with E
    EXPECT_EQ(note[2], "Yritys: Yritys");
    EXPECT_TRUE(note[20].endsWith("\tYhteensä veroton"));
    const QStringList nullPrice = GetInvoice("Q L", sources().products, today, false).split("\r\n");
    EXPECT_EQ(nullPrice[16], "QL\tLaskutus\t1\t0,00\t0,00");
}

TEST_F(ClipboardOrders, BothNotificationFormsGiveTheirRecord) {
    const QString cardText =
        "Dear merchant,\nSomething: A NEW TRANSACTION has been placed via your secure form\n"
        "Customer Name : John Smith\nCustomer Email: john@example.com\n"
        "cardholder addr1: 1 High Street\ncardholder postcode: AB1 2CD\n"
        "cardholder city: London\ncardholder telephone number: 0123\ndelivery state: UK\n"
        "Transaction Amount: 129.00\nTransaction Date: 15.3.2025\ncard type: visa\n"
        "Transaction Reference Number: REF:123\n";
    const std::optional<Tilaustiedot> card = readPaymentNotification(cardText, {});
    ASSERT_TRUE(card);
    Tilaustiedot cardExpected = emptyOrder(englishCustomerColumns());
    cardExpected.arvot = {"", "John Smith", "", "1 High Street", "AB1 2CD", "London",
                          "john@example.com", "", "", "0123", "UK"};
    cardExpected.paivays = "15.3.2025";
    cardExpected.erapv = "15.3.2025";
    cardExpected.toimitus = "HSBC";
    cardExpected.tilausnumero = "REF";
    cardExpected.viite = "REF";
    cardExpected.korttityyppi = "visa";
    cardExpected.maksutapa = "VISA";
    cardExpected.myyja = "VESMORA - ST";
    cardExpected.alvKanta = 0.24;
    Tilausrivi r{"IP", "Invoicing Software KX-LINE", Money::fromUnits(1), Money::fromUnits(129),
                 Money::fromCents(10403), Money::fromUnits(24), Money::fromCents(2497),
                 Money::fromUnits(129)};
    cardExpected.rivit = {r};
    EXPECT_EQ(describe(*card), describe(cardExpected));

    // The PayPal form, its lines ending at a lone CR: the buyer is the name,
    // the customer name the contact; an amount of 129 is no product.
    const std::optional<Tilaustiedot> paypal = readPaymentNotification(
        "PayPal payment\rBuyer: Firm Ltd\rCustomerName: Jane Doe\r00100 HELSINKI\r"
        "TransactionAmount: 129\r",
        {});
    ASSERT_TRUE(paypal);
    Tilaustiedot paypalExpected = emptyOrder(englishCustomerColumns());
    paypalExpected.arvot = {"", "Firm Ltd", "", "", "00100", "HELSINKI", "", "Jane Doe", "", "", ""};
    paypalExpected.toimitus = "PAYPAL";
    paypalExpected.myyja = "VESMORA - ST";
    paypalExpected.alvKanta = 0.24;
    r.tuotekoodi.clear();
    r.nimike.clear();
    paypalExpected.rivit = {r};
    EXPECT_EQ(describe(*paypal), describe(paypalExpected));

    EXPECT_FALSE(readPaymentNotification(" PayPal\nBuyer: X", {}));
    EXPECT_FALSE(readPaymentNotification("", {}));
}

TEST(SellerTables, TheInstallationsSellersComeFromTheShopSettings) {
    TempFolder folder;
    const QString path = folder.file("Verkkokauppa.txt");
    EXPECT_TRUE(readSellerTable(path).persons.isEmpty());  // no file: an empty table
    writeFileBytes(path, "Myyjat=Ville Vexmo|VEXMO - VILLE; Anna Aho|VEXMO - ANNA\r\n"
                         "OletusMyyja=KUMPPANI OY\r\n");
    const SellerTable t = readSellerTable(path);
    ASSERT_EQ(t.persons.size(), 2);
    EXPECT_EQ(t.persons[1], (std::pair<QString, QString>("Anna Aho", "VEXMO - ANNA")));
    EXPECT_EQ(t.defaultSeller, "KUMPPANI OY");
}

TEST(RecurringBilling, PeriodsAndStartDates) {
    const struct {
        const char* code;
        int months;
        const char* text;
    } periods[] = {
        {"VXO0200-3", 3, "3 KK LASKUTUSJAKSO"}, {"ABC03", 3, "3 KK LASKUTUSJAKSO"},
        {"VXO0200-12", 12, "12 KK LASKUTUSJAKSO"}, {"X-24", 24, "24 KK LASKUTUSJAKSO"},
        {"X-36", 0, ""}, {"", 0, ""},
    };
    for (const auto& p : periods) {
        SCOPED_TRACE(p.code);
        EXPECT_EQ(recurringPeriod(p.code).months, p.months);
        EXPECT_EQ(recurringPeriod(p.code).text, p.text);
    }
    const struct {
        QDate date;
        int months;
        QDate start;
    } starts[] = {
        {{2024, 11, 15}, 3, {2025, 3, 1}}, {{2024, 11, 5}, 3, {2025, 2, 1}},
        {{2025, 4, 9}, 12, {2026, 4, 1}},  {{2025, 4, 10}, 12, {2026, 5, 1}},
        {{2025, 12, 31}, 24, {2028, 1, 1}},
    };
    for (const auto& s : starts) EXPECT_EQ(recurringStart(s.date, s.months), s.start) << s.date.toString().toStdString();
}

}  // namespace
}  // namespace kx::test
