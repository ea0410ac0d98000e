#include "core/tags.h"

#include <gtest/gtest.h>

namespace core = kx::core;

TEST(TagReaders, ElementWithItsTagsAndTheLoopOverRepeatedOnes) {
    const QString text = "<Ntry><Amt>12.50</Amt></Ntry><NTRY><Amt>3</Amt></NTRY>";
    int start = 0;
    EXPECT_EQ(core::HaeTagienValista(start, text, "<Ntry>", "</Ntry>"),
              "<Ntry><Amt>12.50</Amt></Ntry>");
    EXPECT_EQ(start, 23);  // where the closing tag begins
    // Tags are found without regard to case; the removal is case-sensitive.
    EXPECT_EQ(core::HaeTagienValista(start, text, "<Ntry>", "</Ntry>", true),
              "<NTRY><Amt>3</Amt></NTRY>");
    EXPECT_EQ(start, 48);
    EXPECT_EQ(core::HaeTagienValista(start, text, "<Ntry>", "</Ntry>"), "");
    EXPECT_EQ(start, 0);
    start = 0;
    EXPECT_EQ(core::HaeTagienValista(start, text, "<Ntry>", "</Ntry>", true), "<Amt>12.50</Amt>");
}

TEST(TagReaders, MissingTagsGiveTheEmptyTextAndPositionZero) {
    int start = 0;
    EXPECT_EQ(core::HaeTaginSisalto(start, "<a>1</a>", "<b>", "</b>"), "");
    EXPECT_EQ(start, 0);
    start = 1;
    EXPECT_EQ(core::HaeTaginSisalto(start, "<a>1", "<a>", "</a>"), "");
    EXPECT_EQ(start, 0);
    start = 99;  // beyond the text
    EXPECT_EQ(core::HaeTaginSisalto(start, "<a>1</a>", "<a>", "</a>"), "");
    EXPECT_EQ(start, 0);
}

TEST(TagReaders, ContentWithoutTags) {
    int start = 0;
    EXPECT_EQ(core::HaeTaginSisalto(start, "x<Nm>Oy Esimerkki Ab</Nm>y", "<Nm>", "</Nm>"),
              "Oy Esimerkki Ab");
    EXPECT_EQ(start, 21);
    start = 0;
    EXPECT_EQ(core::HaeTaginSisalto(start, "Matti <matti@example.fi>", "<", ">"),
              "matti@example.fi");
}

TEST(TagReaders, ValueMayRunToTheEndAndLosesItsQuotes) {
    int start = 0;
    EXPECT_EQ(core::HaeTaginArvo(start, "<recipient_count>\"12\"</recipient_count>",
                                 "<recipient_count>", "</recipient_count>"),
              "12");
    EXPECT_EQ(start, 22);
    const QString cut = "status=\"ok\" <message>\"Sent\" to 3";
    start = 0;
    EXPECT_EQ(core::HaeTaginArvo(start, cut, "<message>", "</message>"), "Sent to 3");
    EXPECT_EQ(start, cut.size());
    start = 0;
    EXPECT_EQ(core::HaeTaginArvo(start, cut, "<error>", "</error>"), "");
    EXPECT_EQ(start, 0);
}

TEST(TagReaders, XmlValueBehindAttributes) {
    const QString xml = "<Amt Ccy=\"EUR\">150.00</Amt><Amt Ccy=\"SEK\">20</Amt>";
    int start = 0;
    EXPECT_EQ(core::HaeXmlArvo(start, xml, "<Amt", "</Amt>"), "150.00");
    EXPECT_EQ(core::HaeXmlArvo(start, xml, "<Amt", "</Amt>"), "20");
    EXPECT_EQ(core::HaeXmlArvo(start, xml, "<Amt", "</Amt>"), "");
    EXPECT_EQ(start, 0);
    start = 0;
    // Without a ">" inside, the element text comes back whole.
    EXPECT_EQ(core::HaeXmlArvo(start, "<Amt</Amt>", "<Amt", "</Amt>"), "<Amt</Amt>");
}

TEST(TagReaders, XmlPathValue) {
    const QString xml =
        "<Document><BkToCstmrDbtCdtNtfctn><GrpHdr><MsgId>M1</MsgId></GrpHdr>"
        "<Ntfctn><Id>N-7</Id><Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct></Ntfctn>"
        "</BkToCstmrDbtCdtNtfctn></Document>";
    EXPECT_EQ(core::HaeXmlPolunArvo(xml, {"Document", "BkToCstmrDbtCdtNtfctn", "GrpHdr", "MsgId"}),
              "M1");
    EXPECT_EQ(core::HaeXmlPolunArvo(xml, {"Ntfctn", "Id"}), "N-7");
    EXPECT_EQ(core::HaeXmlPolunArvo(xml, {"Ntfctn", "Acct", "Id", "IBAN"}), "FI2112345600000785");
    EXPECT_EQ(core::HaeXmlPolunArvo(xml, {"Ntfctn", "Missing", "Id"}), "");
    EXPECT_EQ(core::HaeXmlPolunArvo("<a x=\"1\"><b>v</b></a>", {"a"}), "<b>v</b>");
    EXPECT_EQ(core::HaeXmlPolunArvo(xml, {}), "");
}
