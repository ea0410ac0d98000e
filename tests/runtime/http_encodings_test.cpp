#include "runtime/http_encodings.h"
#include "core/locale_settings.h"
#include "platform/error.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTimeZone>

using namespace kx::runtime;

namespace {

QString latin(const char* text) { return QString::fromLatin1(text); }

// ---- BuildQuery ------------------------------------------------------------

TEST(BuildQuery, JoinsKeptPairsAndLeavesOutEmptyNames) {
    struct Case {
        QStringList names;
        QList<FormValue> values;
        const char* body;
    };
    const Case cases[] = {
        {{"a", "", "c"}, {"1", "2", "3"}, "a=1&c=3"},
        {{"", "b"}, {"1", "2"}, "b=2"},
        {{"a", ""}, {"1", "2"}, "a=1"},
        {{"", ""}, {"1", "2"}, ""},
        {{}, {}, ""},
        {{"a", "b"}, {"", "2"}, "a=&b=2"},
        {{"a"}, {"1", "extra"}, "a=1"},
        {{"client_version", "test"}, {"4.70.12", "0"}, "client_version=4.70.12&test=0"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildQuery(c.names, c.values), latin(c.body)) << c.body;
}

TEST(BuildQuery, ShorterValuesThanNamesIsAnError) {
    try {
        BuildQuery({"a", "b"}, {"1"});
        FAIL();
    } catch (const kx::platform::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

// Fault mended: the body builder wrote values as they stood, so a "&", "=",
// "+" or "%" in a user name or a text payload split or changed the fields the
// server read. Every plain name and value is now form-encoded exactly once,
// and a value already encoded with UrlEncodeAnsi is not encoded again.
TEST(BuildQuery, EncodesEveryPlainValueOnceAndPreEncodedOnesNever) {
    const QString body =
        BuildQuery({"username", "password", "records", "xml", "name"},
                   {QStringLiteral("matti&jobname=x"), UrlEncodeAnsi(QStringLiteral("p&ss %ä+")),
                    QStringLiteral("<a b=\"1\">50%+</a>"), QStringLiteral("PD94-bWw_IA"),
                    QStringLiteral("Pääkkö")});
    EXPECT_EQ(body, latin("username=matti%26jobname%3Dx"
                          "&password=p%26ss%20%25%E4%2B"
                          "&records=%3Ca%20b%3D%221%22%3E50%25%2B%3C%2Fa%3E"
                          "&xml=PD94-bWw_IA"
                          "&name=P%C3%A4%C3%A4kk%C3%B6"));
}

TEST(BuildQuery, UrlSafeBase64PayloadPassesUnchanged) {
    QString payload =
        Base64Encode(QStringLiteral("<?xml version=\"1.0\"?><Finvoice>ÄÖ? ?>></Finvoice>"));
    payload.replace(u'+', u'-').replace(u'/', u'_');
    EXPECT_EQ(BuildQuery({"xml"}, {payload}), QStringLiteral("xml=") + payload);
}

TEST(FormEncode, KeepsUnreservedCharactersOnly) {
    EXPECT_EQ(formEncode(QStringLiteral("Az09-._~")), latin("Az09-._~"));
    EXPECT_EQ(formEncode(QStringLiteral(" &=+%/?#\t\r\n")),
              latin("%20%26%3D%2B%25%2F%3F%23%09%0D%0A"));
    EXPECT_EQ(formEncode(QStringLiteral("€")), latin("%E2%82%AC"));
    EXPECT_EQ(formEncode(QString()), QString());
}

// ---- URL encoding ------------------------------------------------------------

TEST(UrlEncodeAnsi, EncodesSingleByteCodes) {
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("a b-ä"), "a%20b%2D%E4"},
        {QStringLiteral("\t"), "%09"},
        {QString(), ""},
        {QStringLiteral("AZaz09"), "AZaz09"},
        {QStringLiteral("-_.~"), "%2D%5F%2E%7E"},
        {QStringLiteral("%&="), "%25%26%3D"},
        {QStringLiteral("€"), "%80"},   // the code page's byte
        {QStringLiteral("日"), "%3F"},  // not in the code page: "?"
        {QString(QChar(1)), "%01"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(UrlEncodeAnsi(text).text(), latin(encoded)) << encoded;
}

TEST(UrlDecode, ReadsPlusAndPercentCodes) {
    const std::pair<const char*, QString> cases[] = {
        {"a+b", QStringLiteral("a b")},
        {"%41%62", QStringLiteral("Ab")},
        {"%E4%80", QStringLiteral("ä€")},
        {"a%20b%2D%E4", QStringLiteral("a b-ä")},
        {"%4g1", QString(QChar(4)) + u'1'},       // one hexadecimal digit, two characters skipped
        {"%zzx", QString(QChar(0)) + u'x'},       // no digit gives 0
        {"x%4", QStringLiteral("x") + QChar(4)},  // near the end: what is left
        {"x%", QStringLiteral("x") + QChar(0)},
        {"plain", QStringLiteral("plain")},
        {"", QString()},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(UrlDecode(latin(text)), decoded) << text;
}

TEST(UrlDecode, UndoesUrlEncodeAnsi) {
    const QString text = QStringLiteral("Åke & Märta: 100 %, \"ok\"?");
    EXPECT_EQ(UrlDecode(UrlEncodeAnsi(text).text()), text);
}

// ---- Base64 ------------------------------------------------------------------

TEST(Base64Encode, FillsWithBlanksAndNeverWritesPadding) {
    EXPECT_EQ(Base64Encode(QStringLiteral("abcd")), latin("YWJjZCAg"));
    EXPECT_EQ(Base64Encode(QStringLiteral("abc")), latin("YWJj"));
    EXPECT_EQ(Base64Encode(QString()), QString());
    EXPECT_EQ(Base64Encode(QStringLiteral("ab")), latin("YWIg"));
    EXPECT_EQ(Base64Encode(QStringLiteral("ä")), latin("5CAg"));
    for (int n = 0; n < 12; ++n) {
        const QString encoded = Base64Encode(QString(n, u'x'));
        EXPECT_FALSE(encoded.contains(u'='));
        EXPECT_EQ(encoded.size(), 4 * ((n + 2) / 3));
    }
}

TEST(Base64Decode, ReadsGroupsAndPadding) {
    const std::pair<const char*, QString> cases[] = {
        {"QQ==", QStringLiteral("A")},
        {"QUI=", QStringLiteral("AB")},
        {"QUJD", QStringLiteral("ABC")},
        {"QUJDRA==", QStringLiteral("ABCD")},
        {"Pz8\\/", QStringLiteral("???")},  // JSON's escaped slash
        {"Pz8/", QStringLiteral("???")},
        {"YS9i", QStringLiteral("a/b")},
        {"", QString()},
        {"w6Q=", QString::fromLatin1("\xC3\xA4")},  // UTF-8 comes out as its bytes
        {"YWJjZCAg", QStringLiteral("abcd  ")},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(Base64Decode(latin(text)), decoded) << text;
}

TEST(Base64Decode, ForeignCharacterGivesEmptyText) {
    for (const char* text : {"QUJD\nREVG", "QUJD\r\n", "QUJD REVG", "QU*D", "QUJD\\", "QUJ\xE4"})
        EXPECT_EQ(Base64Decode(latin(text)), QString()) << text;
    EXPECT_FALSE(Base64DecodeBytes(QStringLiteral("QU JD")).has_value());
}

// Fault mended: a last group cut short by the end of the text was filled with
// zero values and always gave three bytes, so unpadded Base64 from a peer
// came back with NUL characters appended. Such a group now gives the bytes
// its characters carry; a lone last character (a cut text) gives "".
TEST(Base64Decode, ShortLastGroupGivesOnlyItsBytes) {
    EXPECT_EQ(Base64Decode(QStringLiteral("QQ")), QStringLiteral("A"));
    EXPECT_EQ(Base64Decode(QStringLiteral("QUI")), QStringLiteral("AB"));
    EXPECT_EQ(Base64Decode(QStringLiteral("QUJDQQ")), QStringLiteral("ABCA"));
    EXPECT_EQ(Base64Decode(QStringLiteral("QUJDQ")), QString());
}

TEST(Base64, BytesRoundTripWithTheBlanksTheEncoderAdds) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::optional<QByteArray> back = Base64DecodeBytes(Base64EncodeBytes(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all + "  ");
    // Every byte survives the single-byte text form too.
    const QString text = Base64Decode(Base64EncodeBytes(all));
    ASSERT_EQ(text.size(), 258);
    EXPECT_EQ(Base64Encode(text.left(256)), Base64EncodeBytes(all));
}

TEST(Base64, MegabytePayloadsRoundTrip) {
    QByteArray payload(3 * 1024 * 1024 + 1, Qt::Uninitialized);
    for (qsizetype i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * 131) % 251);
    const QString encoded = Base64EncodeBytes(payload);
    EXPECT_EQ(encoded.size(), 4 * ((payload.size() + 2) / 3));
    const std::optional<QByteArray> decoded = Base64DecodeBytes(encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->left(payload.size()), payload);
    EXPECT_EQ(decoded->mid(payload.size()), QByteArray("  "));
}

// ---- dates -------------------------------------------------------------------

TEST(UtcTimestamp, WritesUtcWithTwoDigitFields) {
    EXPECT_EQ(UtcTimestamp(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), QTimeZone::utc())),
              latin("2024-03-05T07:08:09Z"));
    const QDateTime helsinki(QDate(2024, 1, 1), QTime(1, 30, 0), QTimeZone("Europe/Helsinki"));
    EXPECT_EQ(UtcTimestamp(helsinki), latin("2023-12-31T23:30:00Z"));
    const QString now = UtcTimestamp();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(now)
                    .hasMatch())
        << now.toStdString();
    const QDateTime read = QDateTime::fromString(now, Qt::ISODate);
    EXPECT_LE(std::abs(read.secsTo(QDateTime::currentDateTimeUtc())), 5);
}

TEST(IsoPvm, WritesRegionalDatesAsIso) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(IsoPvm(QStringLiteral("31.12.2023")), latin("2023-12-31"));
    EXPECT_EQ(IsoPvm(QStringLiteral("1.2.2024")), latin("2024-02-01"));
    EXPECT_EQ(IsoPvm(QStringLiteral("ei päivä")), QString());
    EXPECT_EQ(IsoPvm(QStringLiteral("31.2.2023")), QString());
    EXPECT_EQ(IsoPvm(QString()), QString());
    kx::core::setUserLocale(std::nullopt);
}

}  // namespace
