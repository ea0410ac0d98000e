// The schema check the e-invoice and the earnings report windows share: each
// outcome, and a fault's line and element for the caller's own words.

#include "common/test_support.h"
#include "platform/xml/schema_check.h"

#include <gtest/gtest.h>
#include <libxml/xmlerror.h>

namespace {

using kx::platform::SchemaCheck;

const char kSchema[] =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
    "<xs:element name=\"Invoice\"><xs:complexType><xs:sequence>"
    "<xs:element name=\"Number\" type=\"xs:positiveInteger\"/>"
    "<xs:element name=\"Subject\"><xs:simpleType><xs:restriction base=\"xs:string\">"
    "<xs:maxLength value=\"5\"/></xs:restriction></xs:simpleType></xs:element>"
    "</xs:sequence></xs:complexType></xs:element></xs:schema>";

TEST(SchemaCheck, EachOutcomeWithTheFaultsLineAndElement) {
    kx::test::TempFolder folder;
    const QString schema = folder.file(QStringLiteral("invoice.xsd"));
    kx::test::writeFileBytes(schema, kSchema);
    const struct {
        const char* document;
        SchemaCheck::Outcome outcome;
        int faults;
        int line;
        const char* element;
        int code;
    } cases[] = {
        {"<Invoice><Number>7</Number><Subject>rent</Subject></Invoice>",
         SchemaCheck::Outcome::Valid, 0, 0, "", 0},
        {"<Invoice>\n<Number>7</Number>\n<Subject>monthly rent</Subject></Invoice>",
         SchemaCheck::Outcome::Invalid, 1, 3, "Subject", XML_SCHEMAV_CVC_MAXLENGTH_VALID},
        {"<Invoice><Subject>rent</Subject></Invoice>", SchemaCheck::Outcome::Invalid, 1, 1,
         "Subject", XML_SCHEMAV_ELEMENT_CONTENT},
        {"<Invoice><Number>7</Number>", SchemaCheck::Outcome::NotWellFormed, 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const SchemaCheck check = kx::platform::checkAgainstSchema(c.document, schema);
        EXPECT_EQ(check.outcome, c.outcome);
        ASSERT_EQ(check.faults.size(), c.faults);
        if (c.faults == 0) continue;
        EXPECT_EQ(check.faults[0].line, c.line);
        EXPECT_EQ(check.faults[0].element, QString::fromLatin1(c.element));
        EXPECT_EQ(check.faults[0].code, c.code);
        EXPECT_FALSE(check.faults[0].message.isEmpty());
    }
    // A schema that is not there, or is no schema, is told as unread.
    EXPECT_EQ(kx::platform::checkAgainstSchema("<Invoice/>", folder.file(QStringLiteral("none.xsd")))
                  .outcome,
              SchemaCheck::Outcome::SchemaUnread);
    const QString broken = folder.file(QStringLiteral("broken.xsd"));
    kx::test::writeFileBytes(broken, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
    const SchemaCheck unread = kx::platform::checkAgainstSchema("<Invoice/>", broken);
    EXPECT_EQ(unread.outcome, SchemaCheck::Outcome::SchemaUnread);
    EXPECT_FALSE(unread.faults.isEmpty());
}

}  // namespace
