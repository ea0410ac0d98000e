// The readers of the order and customer import windows: which lines become
// grid rows, how the separator is chosen, and how lines end.

#include "core/locale_settings.h"
#include "invoicing/imports/import_text.h"

#include <gtest/gtest.h>

using namespace kx::invoicing::imports;

namespace {

// An order line of 13 fields; sep between them.
QString orderLine(const QString& sep, const QString& date, const QString& name,
                  const QString& extra = QString()) {
    QStringList f{date,
                  name,
                  QStringLiteral("Katu 1"),
                  QStringLiteral("00100"),
                  QStringLiteral("Helsinki"),
                  QStringLiteral("a@b.fi"),
                  QStringLiteral("Aino"),
                  QStringLiteral("0401"),
                  QStringLiteral("T1"),
                  QStringLiteral("Tuote"),
                  QStringLiteral("kpl"),
                  QStringLiteral("10,00"),
                  QStringLiteral("2")};
    if (!extra.isNull()) f << extra;
    return f.join(sep);
}

QStringList firstFields(const ReadRows& r, int upTo) {
    QStringList out;
    for (const QStringList& row : r.rows) out << row.mid(0, upTo).join(u'|');
    return out;
}

struct OrderCase {
    const char* what;
    QString text;
    QStringList names;  // column 2 of every row, in order
    int skipped;
};

class OrderReader : public ::testing::TestWithParam<OrderCase> {
  protected:
    void SetUp() override { kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland)); }
    void TearDown() override { kx::core::setUserLocale(std::nullopt); }
};

const QString T = QStringLiteral("\t");
const QString S = QStringLiteral(";");
const QString C = QStringLiteral(",");

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderReader,
    ::testing::Values(
        // The first line holds a TAB and a ";": TAB serves, and the ";" stays
        // in its field.
        OrderCase{"tab_over_semicolon",
                  orderLine(T, "15.3.2026", "Alfa;Oy") + "\r\n" + orderLine(T, "", "Beta Oy"),
                  {"Alfa;Oy", "Beta Oy"},
                  0},
        OrderCase{
            "semicolon_over_comma",
            orderLine(S, "15.3.2026", "Alfa, Oy") + "\r\n" + orderLine(S, "16.3.2026", "Beta"),
            {"Alfa, Oy", "Beta"},
            0},
        // Neither in the first line: ",", and a later ";" line has one field.
        // (A price with a decimal comma cannot stand in a comma-separated line.)
        OrderCase{"comma_when_neither",
                  orderLine(C, "15.3.2026", "Alfa").replace("10,00", "10") + "\r\n" +
                      orderLine(S, "15.3.2026", "Beta"),
                  {"Alfa"},
                  1},
        // 12 and 14 fields are no order rows.
        OrderCase{"twelve_and_fourteen_fields",
                  orderLine(S, "15.3.2026", "Alfa").section(S, 0, 11) + "\r\n" +
                      orderLine(S, "15.3.2026", "Beta") + "\r\n" +
                      orderLine(S, "15.3.2026", "Gamma", "x"),
                  {"Beta"},
                  2},
        // A heading's first field is no date; an empty first field is taken.
        OrderCase{"heading_skipped_empty_date_taken",
                  QStringLiteral("Tilauspv;Nimi;Katuosoite;Postinumero;Postitoimipaikka;"
                                 "Sähköposti;Yhteyshenkilö;Puhelin;Tuotekoodi;Selite;Yksikkö;"
                                 "A-hinta;Määrä\r\n") +
                      orderLine(S, "", "Alfa"),
                  {"Alfa"},
                  1},
        OrderCase{"line_ends_crlf_lf_and_lone_cr",
                  orderLine(S, "1.3.2026", "A") + "\r\n" + orderLine(S, "2.3.2026", "B") + "\n" +
                      orderLine(S, "3.3.2026", "C") + "\r" + orderLine(S, "4.3.2026", "D"),
                  {"A", "B", "C", "D"},
                  0},
        // A line end at the end gives no row; a blank line between is passed over.
        OrderCase{
            "trailing_line_end_and_blank_line",
            orderLine(S, "1.3.2026", "A") + "\r\n\r\n" + orderLine(S, "2.3.2026", "B") + "\r\n",
            {"A", "B"},
            1},
        // No quoting: a separator inside a field makes a line of 14 fields.
        OrderCase{"separator_inside_a_field",
                  orderLine(S, "1.3.2026", "A") + "\r\n" + orderLine(S, "2.3.2026", "\"B;C\""),
                  {"A"},
                  1},
        OrderCase{"empty_text", QString(), {}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_P(OrderReader, GivesExactlyTheOrderRows) {
    const OrderCase& c = GetParam();
    const ReadRows r = readOrderRows(c.text);
    QStringList names;
    for (const QStringList& row : r.rows) {
        ASSERT_EQ(row.size(), kOrderColumns);
        EXPECT_TRUE(row[13].isEmpty() && row[14].isEmpty());
        names << row[1];
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(r.skipped, c.skipped);
}

TEST(OrderReaderFields, TakesTheThirteenFieldsUnchanged) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    const ReadRows r = readOrderRows(QStringLiteral(
        "15.3.2026; Alfa Oy ;Katu 1;00100;Helsinki;a@b.fi;Aino;0401;T1;;kpl; 10,00;\r\n"));
    kx::core::setUserLocale(std::nullopt);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(firstFields(r, 15).first(),
              QStringLiteral("15.3.2026| Alfa Oy |Katu 1|00100|Helsinki|a@b.fi|Aino|0401|T1||kpl| "
                             "10,00|||"));
}

struct CustomerCase {
    const char* what;
    QString text;
    QStringList rows;  // columns 1 to 3 of every row
    int skipped;
};

class CustomerReader : public ::testing::TestWithParam<CustomerCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomerReader,
    ::testing::Values(CustomerCase{"tab_over_semicolon",
                                   "Alfa Oy\tKatu;1\t00100\r\nBeta\tTie 2",
                                   {"Alfa Oy|Katu;1|00100", "Beta|Tie 2|"},
                                   0},
                      CustomerCase{
                          "semicolon", "Alfa Oy;Katu 1;00100", {"Alfa Oy|Katu 1|00100"}, 0},
                      // Without a separator a whole line is the name.
                      CustomerCase{"no_separator_whole_line",
                                   "Alfa Oy,Katu 1,00100\r\nBeta;Tie",
                                   {"Alfa Oy,Katu 1,00100||", "Beta;Tie||"},
                                   0},
                      // A Linux text (LF) and an old Mac text (CR) are a customer a line too.
                      CustomerCase{"line_ends_crlf_lf_and_lone_cr",
                                   "A;1\r\nB;2\nC;3\rD;4",
                                   {"A|1|", "B|2|", "C|3|", "D|4|"},
                                   0},
                      CustomerCase{"trailing_line_end", "A;1\r\n", {"A|1|"}, 0},
                      CustomerCase{"empty_line_no_row", "A;1\r\n\r\nB;2", {"A|1|", "B|2|"}, 1},
                      // A heading line used to be stored as a customer called
                      // "Nimi"; it gives no row, by its name or number heading.
                      CustomerCase{"heading_gives_no_row",
                                   "Nimi;Katuosoite;Postinumero\r\nA;1;2",
                                   {"A|1|2"},
                                   1},
                      CustomerCase{"number_heading_gives_no_row",
                                   "Asiakas;Osoite;Postinro;Kunta;;;;As.nro\r\nA;1;2",
                                   {"A|1|2"},
                                   1},
                      CustomerCase{"a_customer_named_like_a_street_is_a_row",
                                   "Katuosoite Oy;Nimitie 1;00100",
                                   {"Katuosoite Oy|Nimitie 1|00100"},
                                   0},
                      CustomerCase{"empty_text", "", {}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_P(CustomerReader, GivesARowPerLine) {
    const CustomerCase& c = GetParam();
    const ReadRows r = readCustomerRows(c.text);
    for (const QStringList& row : r.rows) ASSERT_EQ(row.size(), kCustomerColumns);
    EXPECT_EQ(firstFields(r, 3), c.rows);
    EXPECT_EQ(r.skipped, c.skipped);
}

TEST(CustomerReaderFields, DropsFieldsAfterTheTwelfth) {
    const ReadRows r = readCustomerRows(QStringLiteral("1;2;3;4;5;6;7;8;9;10;11;12;13;14"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].join(u'|'), QStringLiteral("1|2|3|4|5|6|7|8|9|10|11|12"));
}

TEST(ImportBytes, AreWindows1252OrUtf8WithItsMark) {
    EXPECT_EQ(decodeImportBytes(QByteArray("K\xe4yr\xe4")), QStringLiteral("Käyrä"));
    EXPECT_EQ(decodeImportBytes(QByteArray("\xef\xbb\xbfK\xc3\xa4yr\xc3\xa4")),
              QStringLiteral("Käyrä"));
}

// A UTF-8 customer file without the byte-order mark used to be read as
// Windows-1252 ("JYVÃ„SKYLÃ„"); bytes that are UTF-8 throughout are UTF-8.
TEST(ImportBytes, UndeclaredUtf8IsUtf8) {
    EXPECT_EQ(decodeImportBytes(QByteArray("JYV\xc3\x84SKYL\xc3\x84")),
              QStringLiteral("JYVÄSKYLÄ"));
    // A Windows-1252 text whose letters happen to pair like UTF-8 is rare;
    // one that does not stays Windows-1252, every byte kept.
    EXPECT_EQ(decodeImportBytes(QByteArray("\xc4\xe4ni;M\xe4ntt\xe4")),
              QStringLiteral("Ääni;Mänttä"));
}

}  // namespace
