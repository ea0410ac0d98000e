// The Finvoice writer on the test company: the batch file, its messages
// against the shipped schema, the golden batch, and the run's results.

#include "finvoice_fixture.h"

#include "core/context.h"
#include "invoicing/finvoice_check.h"
#include "invoicing/finvoice_encoding.h"
#include "invoicing/finvoice_split.h"
#include "invoicing/finvoice_writer.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
namespace answer = kx::platform::ui::answer;

namespace {

const QDateTime kClock(QDate(2024, 3, 21), QTime(9, 30, 15));

FinvoiceRequest quietRequest() {
    FinvoiceRequest request;
    request.showDialogs = false;
    request.now = kClock;
    return request;
}

QString batchText(const QString& path) {
    return singleByteText(kx::test::readFileBytes(path));
}

}  // namespace

class FinvoiceWriter : public kx::test::FinvoiceCompany {};

TEST_F(FinvoiceWriter, WritesTheDaysBatchOfTheEInvoicingCustomersInNumberOrder) {
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    EXPECT_EQ(result.filePath, folder.file(u"finvoice20240321.xml"_s));
    EXPECT_EQ(result.writtenFile, result.filePath);
    // 1006 has no date, 1007 a zero total, 1008 a paper-invoice customer.
    EXPECT_EQ(result.writtenNumbers(), (QList<qint64>{1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(result.batchTotal.toText(2), u"311.25"_s);
    EXPECT_TRUE(result.result);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Virhe!  Laskun päiväys puuttuu, lasku nro 1006"_s);
}

TEST_F(FinvoiceWriter, EveryMessageTheSplitterTakesOutIsValidAgainstTheShippedSchema) {
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    const QStringList messages = finvoiceMessages(batchText(result.filePath));
    ASSERT_EQ(messages.size(), 5);
    for (const QString& message : messages) {
        const QByteArray document = singleByteBytes(finvoiceDocumentHeader() + message);
        EXPECT_EQ(schemaProblems(document), QString()) << message.toStdString();
    }
}
