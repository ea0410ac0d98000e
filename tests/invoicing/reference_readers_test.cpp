// The KTL, TITO and semicolon-separated readers of the reference-payment
// window, and the recognition of a payment file's format: exact grid texts
// under Finnish settings, the same amounts under English ones.

#include "common/test_support.h"
#include "invoicing/bankfiles/csv_reader.h"
#include "invoicing/bankfiles/ktl.h"
#include "invoicing/bankfiles/reference_rows.h"
#include "invoicing/bankfiles/tito.h"
#include "platform/windows1252.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace kx::test {
namespace {

using namespace kx::invoicing::bankfiles;
using platform::Money;

const QLocale kFi(QLocale::Finnish, QLocale::Finland);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);

QString field(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

// A KTL payment record of 90 characters.
QString ktl(const QString& kind, const QString& booking, const QString& amount, const QString& ref,
            const QString& name = QStringLiteral("[ij{l{ Oy"),
            const QString& correction = QStringLiteral("0"),
            const QString& feedback = QStringLiteral(" 0")) {
    return kind + field(QStringLiteral("12345600000785"), 14) + booking + QStringLiteral("231230") +
           field(QStringLiteral("ARK0000000000001"), 16) + ref.rightJustified(20, u'0') +
           field(name, 14) + amount.rightJustified(10, u'0') + correction + feedback;
}

QStringList texts(const Viitemaksu& row) { return QStringList(row.solut.begin(), row.solut.end()); }

QByteArray bytes(const QStringList& lines, const QString& end = QStringLiteral("\r\n")) {
    return platform::encodeWindows1252(lines.join(end) + end);
}

TEST(KtlReader, RecordsBecomeRowsInFileOrder) {
    const QStringList lines = {
        QStringLiteral("0231231123456") + QString(77, u' '),
        ktl("3", "231231", "12550", "12345"),
        ktl("5", "240101", "10000", "12345678901234567890",
            QStringLiteral("M") + QChar(0x201E) + "kinen"),
        QStringLiteral("4 some other record"),
        // Totals: 2 payments of 225,50 in all, no corrections.
        QStringLiteral("9"
                       "000002"
                       "00000022550"
                       "000000"
                       "00000000000") +
            QString(55, u' '),
    };
    const LukuTulos read = lueKtlTiedosto(bytes(lines), "/x/ktl.txt", kFi);
    ASSERT_TRUE(read.ongelmat.empty());
    ASSERT_EQ(read.rivit.size(), 2u);
    EXPECT_EQ(texts(read.rivit[0]),
              (QStringList{"3", "12345600000785", "31.12.23", "30.12.23", "ARK0000000000001",
                           "12345", QString::fromUtf8("Äijälä Oy   "), "125,5", "0", " 0", ""}));
    EXPECT_EQ(texts(read.rivit[1]),
              (QStringList{"5", "12345600000785", "01.01.24", "30.12.23", "ARK0000000000001",
                           "12345678901234567890", QString::fromUtf8("Mäkinen     "), "100", "0",
                           " 0", ""}));
    EXPECT_EQ(read.rivit[0].maara, Money::fromCents(12550));

    const LukuTulos english = lueKtlTiedosto(bytes(lines), "/x/ktl.txt", kEn);
    ASSERT_EQ(english.rivit.size(), 2u);
    EXPECT_EQ(english.rivit[0].solu(sarake::Maksu), "125.5");
    EXPECT_EQ(english.rivit[0].maara, read.rivit[0].maara);
    EXPECT_EQ(english.rivit[1].maara, Money::fromUnits(100));
}

// A record cut before its amount, or with letters where dates or cents
// stand, used to give a row of ".." and 0 that the booking then tried to
// book; now each is a problem that names the file, the line and the field.
TEST(KtlReader, BrokenRecordsAreProblemsNotRows) {
    struct Case {
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {ktl("3", "231231", "12550", "12345").left(60),
         "maksutietue, jossa summa merkeissä 78-87 (rivillä 60 merkkiä)"},
        {ktl("3", "23AB31", "12550", "12345"), "merkeissä 16-21 päiväys VVKKPP numeroina"},
        {ktl("3", "231231", "12X50", "12345"), "merkeissä 78-87 summa sentteinä numeroina"},
        {ktl("3", "231231", "          ", "12345"), "merkeissä 78-87 summa sentteinä numeroina"},
    };
    for (const Case& c : cases) {
        const QStringList lines = {QStringLiteral("0 header"), ktl("3", "231231", "100", "10016"),
                                   c.line};
        const LukuTulos read = lueKtlTiedosto(bytes(lines, "\n"), "/x/ktl.txt", kFi);
        EXPECT_EQ(read.rivit.size(), 1u) << c.line.toStdString();
        ASSERT_EQ(read.ongelmat.size(), 1u) << c.line.toStdString();
        EXPECT_EQ(read.ongelmat[0].tiedosto, "/x/ktl.txt");
        EXPECT_EQ(read.ongelmat[0].rivi, 3);
        EXPECT_EQ(read.ongelmat[0].raakaRivi, c.line);
        EXPECT_EQ(read.ongelmat[0].odotettiin, c.expected);
        EXPECT_EQ(read.ongelmat[0].teksti(),
                  QStringLiteral("Tiedosto /x/ktl.txt, rivi 3: odotettiin ") + c.expected + "\n" +
                      c.line);
    }
}

TEST(KtlReader, ReferenceFieldsReadAsDigits) {
    const struct {
        QString field;
        QString expected;
    } cases[] = {
        {"00000000000000012345", "12345"}, {"12345678901234567890", "12345678901234567890"},
        {"00000000000000000000", "0"},     {"                    ", "0"},
        {"   123 45  X9       ", "12345"},
    };
    for (const auto& c : cases) {
        QString line = ktl("3", "231231", "100", "1");
        line.replace(43, 20, c.field);
        const LukuTulos read = lueKtlTiedosto(bytes({line}), "k", kFi);
        ASSERT_EQ(read.rivit.size(), 1u);
        EXPECT_EQ(read.rivit[0].solu(sarake::Viite), c.expected) << c.field.toStdString();
    }
}

// A T10 record: the given length field, transaction code, amount (sign and
// 18 digits), name and reference; line as long as the length field.
QString t10(int length, QChar code, const QString& amount, const QString& ref,
            const QString& name = QStringLiteral("[ij{l{ Oy")) {
    QString line = QStringLiteral("T10") + QString::number(length).rightJustified(3, u'0') +
                   QStringLiteral("000001") + field(QStringLiteral("231231ARCH00000001"), 18) +
                   QStringLiteral("231231") + QStringLiteral("231230") + QStringLiteral("231229") +
                   code;
    line = field(line, 87) + amount + QStringLiteral("  ") + field(name, 35);
    line = field(line, 159) + ref.rightJustified(20, u'0');
    return field(line, length);
}

TEST(TitoReader, TakesLongEnoughRecordsOfCodesOneAndBelow) {
    const QString t00 =
        QStringLiteral("T00322100") + QStringLiteral("12345600000785") + QString(100, u' ');
    const QStringList lines = {
        t00,
        t10(188, u'1', "+000000000000012550", "12345"),
        t10(188, u'0', "-000000000000012550", "12345678901234567890"),
        t10(188, u' ', "+000000000000000100", "00000000000000000000"),
        t10(188, u'2', "+000000000000000100", "10016"),
        t10(187, u'1', "+000000000000000100", "10016"),
        t10(188, u'1', "+000000000000000100", "10016").left(187),
        QStringLiteral("T40 balance"),
    };
    int count = 0;
    const LukuTulos read = lueTitoTiedosto(bytes(lines, "\n"), "t", kFi, &count);
    EXPECT_EQ(count, 6);
    ASSERT_TRUE(read.ongelmat.empty());
    ASSERT_EQ(read.rivit.size(), 3u);
    EXPECT_EQ(texts(read.rivit[0]),
              (QStringList{"000001", "12345600000785", "31.12.23", "29.12.23", "231231ARCH00000001",
                           "12345", QString::fromUtf8("Äijälä Oy").leftJustified(35), "125,5", "",
                           "", ""}));
    // The payment date is positions 43-48; the value date is kept apart.
    EXPECT_EQ(read.rivit[0].arvopv, "30.12.23");
    EXPECT_EQ(read.rivit[1].solu(sarake::Maksu), "-125,5");
    EXPECT_EQ(read.rivit[1].solu(sarake::Viite), "12345678901234567890");
    EXPECT_EQ(read.rivit[2].solu(sarake::Viite), "0");
    EXPECT_EQ(read.rivit[2].solu(sarake::Maksu), "1");

    const LukuTulos english = lueTitoTiedosto(bytes(lines, "\n"), "t", kEn);
    ASSERT_EQ(english.rivit.size(), 3u);
    EXPECT_EQ(english.rivit[1].solu(sarake::Maksu), "-125.5");
    EXPECT_EQ(english.rivit[1].maara, -Money::fromCents(12550));
}

TEST(TitoReader, AmountThatIsNoNumberIsAProblem) {
    const QStringList lines = {t10(188, u'1', "+0000000000000X2550", "12345")};
    const LukuTulos read = lueTitoTiedosto(bytes(lines), "/a/tito.txt", kFi);
    EXPECT_TRUE(read.rivit.empty());
    ASSERT_EQ(read.ongelmat.size(), 1u);
    EXPECT_EQ(read.ongelmat[0].rivi, 1);
    EXPECT_EQ(read.ongelmat[0].odotettiin, "merkeissä 88-106 summa sentteinä numeroina");
}

TEST(CsvReader, TakesIncomingReferenceTransfersOnly) {
    const QStringList lines = {
        "Kirjauspäivä;Arvopäivä;Määrä;Laji;Selitys;Saaja/Maksaja;Tili;Viite;Viesti;Arkistotunnus",
        "\"31.12.2023\";\"30.12.2023\";\"125,50\";\"710\";\"VIITESIIRTO\";\"[ij{l{ "
        "\"\"Oy\"\"\";\"FI\";\"0000 10016\";\"\";\"ARK1\"",
        "31.12.2023;30.12.2023;1.5;710;VIITESIIRTO;Maksaja;FI;RF18 5390 0754 7034;;ARK2",
        "31.12.2023;30.12.2023;125,50;710;VIITESIIRTO;Maksaja;FI;10016;",
        "31.12.2023;30.12.2023;125,50;710;VIITESIIRTO;Maksaja;FI;10016",
        "31.12.2023;30.12.2023;-5,00;710;VIITESIIRTO;Maksaja;FI;10016;;A",
        "31.12.2023;30.12.2023;5,00;710;viitesiirto;Maksaja;FI;10016;;A",
        "31.12.2023;30.12.2023;5,00;710; VIITESIIRTO;Maksaja;FI;10016;;A",
        "31.12.2023;30.12.2023;5,00;710;VIITESIIRTO;Maksaja;FI;10017;;A",
        "31.13.2023;30.12.2023;5,00;710;VIITESIIRTO;Maksaja;FI;10016;;A",
        "",
    };
    for (const QString end : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        const LukuTulos read =
            lueCsvTiedosto(bytes(lines, end), "/b/tapahtumat.csv", "FI2112345600000785", kFi);
        EXPECT_TRUE(read.ongelmat.empty());
        ASSERT_EQ(read.rivit.size(), 3u);
        EXPECT_EQ(texts(read.rivit[0]),
                  (QStringList{"3", "FI2112345600000785", "31.12.2023", "30.12.2023", "ARK1",
                               "10016", QString::fromUtf8("Äijälä Oy"), "125,50", "", "", ""}));
        EXPECT_EQ(read.rivit[1].solu(sarake::Viite), "RF18539007547034");
        EXPECT_EQ(read.rivit[1].solu(sarake::Maksu), "1,50");
        EXPECT_EQ(read.rivit[1].maara, Money::fromCents(150));
        EXPECT_EQ(read.rivit[2].solu(sarake::ArkTunnus), "");

        const LukuTulos english =
            lueCsvTiedosto(bytes(lines, end), "/b/tapahtumat.csv", "FI2112345600000785", kEn);
        ASSERT_EQ(english.rivit.size(), 3u);
        EXPECT_EQ(english.rivit[0].solu(sarake::Maksu), "125.50");
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(english.rivit[i].maara, read.rivit[i].maara);
    }
}

TEST(CsvReader, AmountsReadTheSameInEverySetting) {
    const QStringList lines = {"2023-12-31;2023-12-30;125,50;710;VIITESIIRTO;Maksaja;FI;10016;;A",
                               "2023-12-31;2023-12-30;125.50;710;VIITESIIRTO;Maksaja;FI;10016;;B"};
    for (const QLocale& locale : {kFi, kEn}) {
        const LukuTulos read = lueCsvTiedosto(bytes(lines), "c.csv", "X", locale);
        ASSERT_EQ(read.rivit.size(), 2u);
        for (const Viitemaksu& row : read.rivit) EXPECT_EQ(row.maara, Money::fromCents(12550));
        EXPECT_EQ(read.rivit[0].solu(sarake::Maksu), locale == kFi ? "125,50" : "125.50");
    }
}

TEST(FormatRecognition, Table) {
    const QByteArray bom("\xEF\xBB\xBF");
    const struct {
        QByteArray bytes;
        QString path;
        Tiedostomuoto expected;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<Document/>\r\n", "a.xml", Tiedostomuoto::Xml},
        {"<?XML version=\"1.0\"?>\r\n<Document/>\r\n", "a.txt", Tiedostomuoto::Xml},
        {bom + "<?xml version=\"1.0\"?><Document/>", "a.xml", Tiedostomuoto::Xml},
        {"T00322\r\nT10188\r\n", "a.txt", Tiedostomuoto::Tito},
        {"T00322\nT10188\n", "a.txt", Tiedostomuoto::Tito},
        {"0header\r3payment\r9totals\r", "a.txt", Tiedostomuoto::Ktl},
        {"0header\n3payment\n", "a.txt", Tiedostomuoto::Ktl},
        {"0header\r\n9totals\r\n", "a.txt", Tiedostomuoto::MuuOp},
        {"x;y\r\nz;w\r\nT00\r\nT10\r\n", "a.CSV", Tiedostomuoto::MuuOp},
        {"x;y\r\nz;w\r\nT00\r\nT10\r\n", "a.txt", Tiedostomuoto::Tito},
        {"x;y\r\n   \r\n", "a.txt", Tiedostomuoto::MuuOp},
        {"only one line", "a.txt", Tiedostomuoto::Ei},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TunnistaMuoto(c.bytes, c.path), c.expected) << c.bytes.toStdString();
}

TEST(ReferenceTexts, GroupingAndDates) {
    const struct {
        QString in;
        QString out;
    } refs[] = {
        {"12345", "12345"},
        {"1234567", "12 34567"},
        {"123456789012345", "12345 67890 12345"},
        {"12345678901234567890", "12345 67890 12345 67890"},
        {"RF18539007547034", "RF18 5390 0754 7034"},
        {"rf18539007", "rf185 39007"},
    };
    for (const auto& r : refs) {
        QString v = r.in;
        MuotoileViite(v);
        EXPECT_EQ(v, r.out);
    }
    EXPECT_EQ(MuotoilePvm("991231"), "31.12.99");
    EXPECT_EQ(MuotoilePvm(""), "..");
    EXPECT_EQ(PoistaEtunollat("000"), "");
    EXPECT_EQ(PoistaEtunollat("0RF0"), "RF0");
    EXPECT_EQ(tekstinRivit("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace kx::test
