#include "payroll/files/recurring_payments.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::files {
namespace {

constexpr int kRecordLength = 80;

// Payment record "1".
constexpr RecordField kCode{1, 1, u' '};
constexpr RecordField kDate{2, 6, u'0'};
constexpr RecordField kGap{8, 2, u' '};
constexpr RecordField kAccount{10, 14, u' '};
constexpr RecordField kBusinessId{24, 9, u' '};
constexpr RecordField kService{33, 2, u' '};
constexpr RecordField kAmount{35, 11, u'0'};
constexpr RecordField kName{46, 19, u' '};
constexpr RecordField kIdentity{65, 11, u' '};
constexpr RecordField kTail{76, 5, u' '};
// Closing record "4".
constexpr RecordField kPayerName{8, 16, u' '};
constexpr RecordField kTotal{35, 11, u'0'};
constexpr RecordField kCurrency{46, 1, u' '};
constexpr RecordField kBlank{47, 18, u' '};
constexpr RecordField kCount{65, 6, u'0'};
constexpr RecordField kAssigner{71, 10, u' '};

}  // namespace

SalaryPaymentFile buildRecurringPayments(const std::vector<RecurringPay>& pays, QDate payDate,
                                         const RecurringPayer& payer, AccountCheck checkAccount) {
    SalaryPaymentFile out;
    const QString date = payDate.toString(u"yyMMdd"_s);
    for (const auto& pay : pays) {
        const std::int64_t cents = amountInCents(pay.amount);
        if (cents <= 0) continue;
        const QString checked = checkAccount(pay.account);
        if (checked.isEmpty()) {
            out.message =
                u"Saajan tili ("_s + pay.name + u") "_s + pay.account + u" puuttuu.\n\nKeskeytys"_s;
            return out;
        }
        const QString account = accountField(checked);
        if (account.isEmpty()) {
            out.message = u"Saajan tili ("_s + pay.name + u" "_s + pay.account +
                          u") virheellinen.\n\nKeskeytys"_s;
            return out;
        }
        ++out.count;
        out.totalCents += cents;
        out.text += assembleRecord({{kCode, u"1"_s},
                                    {kDate, date},
                                    {kGap, {}},
                                    {kAccount, account},
                                    {kBusinessId, payer.businessId},
                                    {kService, u"10"_s},
                                    {kAmount, QString::number(cents)},
                                    {kName, pay.name.left(19)},
                                    {kIdentity, pay.identityCode},
                                    {kTail, {}}},
                                   kRecordLength) +
                    u"\r\n"_s;
    }
    const QString currency = payer.currency.startsWith(u'E', Qt::CaseInsensitive) ? u"1"_s : u"0"_s;
    out.text += assembleRecord({{kCode, u"4"_s},
                                {kDate, date},
                                {kPayerName, payer.name},
                                {kBusinessId, payer.businessId},
                                {kService, u"10"_s},
                                {kTotal, QString::number(out.totalCents)},
                                {kCurrency, currency},
                                {kBlank, {}},
                                {kCount, QString::number(out.count)},
                                {kAssigner, payer.assignerInfo}},
                               kRecordLength);
    out.ok = true;
    return out;
}

}  // namespace kx::payroll::files
