// The SEPA credit-transfer file of the shipped demo company: paying every
// open purchase invoice gives a pain.001 file that the schema accepts, with
// every text in the banks' basic character set.

#include "purchase_fixture.h"
#include "purchases/payments.h"

#include <QRegularExpression>

namespace {

using kx::platform::Money;
using namespace kx::purchases;

class SepaDemo : public kx::test::PurchaseCompany {};

TEST_F(SepaDemo, PayingEveryOpenInvoiceGivesAValidFileOfBasicCharacters) {
    open();
    SepaRunInput in;
    in.fileName = folder.file("sepa.xml");
    in.paymentDate = QDate::currentDate().addDays(1).toString("dd.MM.yyyy");
    in.payerAccount = "FI2112345600000785";
    in.payerBic = "NDEAFIHH";
    in.payerBusinessId = "0737546-2";
    in.bookkeepingAccount = "1910";
    in.discountAccount = "8750";
    in.voucher = "90";
    for (kx::platform::db::Recordset rs = db.openRecordset(
             "SELECT NRO, MAKSAMATTA FROM OSTOLASK WHERE MAKSAMATTA > 0 ORDER BY NRO",
             kx::platform::db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        const Money open = rs.value(1).toMoney();
        in.rows.push_back({rs.value(0).toInt(), true, open, Money()});
        in.selectedTotal += open;
    }
    ASSERT_FALSE(in.rows.empty());
    prompts.answer(kx::platform::ui::answer::Yes);
    prompts.answer(kx::platform::ui::answer::Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written) << r.questions.join("\n").toStdString();
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());
    // Names, addresses and messages: no letter outside the basic set.
    static const QRegularExpression text("<(Nm|AdrLine|Ustrd)>([^<]*)</");
    static const QRegularExpression basic("^[A-Za-z0-9/?:().,'+ -]*$");
    for (auto it = text.globalMatch(r.fileText); it.hasNext();) {
        const QString value = it.next().captured(2);
        EXPECT_TRUE(basic.match(value).hasMatch()) << value.toStdString();
    }
}

}  // namespace
