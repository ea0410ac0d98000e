#include "runtime/json_text.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

using kx::runtime::HaeJsonKentta;
using kx::runtime::JaaJsonTaulukko;

TEST(HaeJsonKentta, ReadsOneKeyAsCleanedText) {
    const QString json = QStringLiteral(
        "{\"status\":\"ok\",\"padded\":\"  \\r\\n value \\n \",\"sum\":12.50,\"flag\":true,"
        "\"Case\":\"upper\"}");
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("status")), u"ok");
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("padded")), u"value");
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("sum")), u"12.50");
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("flag")), u"true");
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("Case")), u"upper");
}

TEST(HaeJsonKentta, GivesTheEmptyTextOnAnyFailure) {
    const QString json =
        QStringLiteral("{\"obj\":{\"a\":1},\"arr\":[1,2],\"nothing\":null,\"s\":\"x\"}");
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("missing")), QString());
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("case")), QString());  // keys keep their case
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("obj")), QString());
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("arr")), QString());
    EXPECT_EQ(HaeJsonKentta(json, QStringLiteral("nothing")), QString());
    EXPECT_EQ(HaeJsonKentta(QStringLiteral("[\"s\"]"), QStringLiteral("s")), QString());
    EXPECT_EQ(HaeJsonKentta(QStringLiteral("not json"), QStringLiteral("s")), QString());
    EXPECT_EQ(HaeJsonKentta(QString(), QStringLiteral("s")), QString());
}

// A cut-off answer used to give the keys read before the cut as if the
// answer had been whole; a truncated or malformed answer now gives nothing.
TEST(HaeJsonKentta, ATruncatedAnswerGivesNothing) {
    EXPECT_EQ(
        HaeJsonKentta(QStringLiteral("{\"status\":\"ok\",\"id\":\"12"), QStringLiteral("status")),
        QString());
}

// A repeated key used to throw the whole answer away; the later value is the
// one the relay means.
TEST(HaeJsonKentta, ARepeatedKeyGivesItsLastValue) {
    EXPECT_EQ(HaeJsonKentta(QStringLiteral("{\"status\":\"ok\",\"status\":\"failed\"}"),
                            QStringLiteral("status")),
              QStringLiteral("failed"));
}

TEST(JaaJsonTaulukko, CutsAFlatArrayIntoTheMemberListsOfItsObjects) {
    QStringList parts;
    JaaJsonTaulukko(
        QStringLiteral("{\"invoices\":[{\"id\":1,\"sum\":\"10.00\"},{\"id\":2,\"sum\":\"5.50\"}]}"),
        parts);
    EXPECT_EQ(parts, (QStringList{"\"id\":1,\"sum\":\"10.00\"", "\"id\":2,\"sum\":\"5.50\""}));

    JaaJsonTaulukko(QStringLiteral("[{\"id\":7}]"), parts);
    EXPECT_EQ(parts, QStringList{"\"id\":7"});
}

TEST(JaaJsonTaulukko, LeavesTheArrayAsItWasWhenNothingRemains) {
    QStringList parts{"kept"};
    JaaJsonTaulukko(QStringLiteral("{\"invoices\":[]}"), parts);
    EXPECT_EQ(parts, QStringList{"kept"});
    JaaJsonTaulukko(QStringLiteral("{\"no\":\"array\"}"), parts);
    EXPECT_EQ(parts, QStringList{"kept"});
    JaaJsonTaulukko(QStringLiteral("[{}]"), parts);
    EXPECT_EQ(parts, QStringList{"kept"});
}

TEST(JaaJsonTaulukko, TheFirstClosingBracketEndsTheArray) {
    // Nested arrays are not supported: the cut ends at the first "]".
    QStringList parts;
    JaaJsonTaulukko(QStringLiteral("[{\"a\":[1,2]},{\"b\":3}]"), parts);
    EXPECT_EQ(parts, QStringList{"\"a\":1,2"});
}
