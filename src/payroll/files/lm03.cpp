#include "payroll/files/lm03.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::files {
namespace {

constexpr int kRecordLength = 300;

// Fields every record begins with.
constexpr RecordField kFormat{1, 4, u' '};
constexpr RecordField kCode{5, 1, u' '};
constexpr RecordField kZero{6, 1, u' '};
constexpr RecordField kPayerAccount{7, 14, u' '};
// Batch record "0".
constexpr RecordField kBatchBusinessId{21, 9, u' '};
constexpr RecordField kBatchCreated{30, 6, u' '};
constexpr RecordField kBatchTime{36, 4, u' '};
constexpr RecordField kBankGroup{40, 2, u' '};
constexpr RecordField kBatchPayDate{42, 6, u' '};
constexpr RecordField kPayerName{48, 35, u' '};
constexpr RecordField kBatchId{83, 35, u' '};
constexpr RecordField kBatchGap{118, 17, u' '};
constexpr RecordField kCurrency{135, 1, u' '};
constexpr RecordField kBatchTail{136, 165, u' '};
// Payment record "1".
constexpr RecordField kEarner{21, 30, u' '};
constexpr RecordField kPayGap{51, 40, u' '};
constexpr RecordField kPayeeAccount{91, 14, u' '};
constexpr RecordField kPayGap2{105, 3, u' '};
constexpr RecordField kMessageKind{108, 1, u' '};
constexpr RecordField kMessage{109, 70, u' '};
constexpr RecordField kPayGap3{179, 2, u' '};
constexpr RecordField kPayDate{181, 6, u' '};
constexpr RecordField kAmount{187, 12, u'0'};
constexpr RecordField kPayTail{199, 102, u' '};
// Total record "9".
constexpr RecordField kTotalBusinessId{21, 9, u' '};
constexpr RecordField kTotalCreated{30, 6, u' '};
constexpr RecordField kCount{36, 6, u'0'};
constexpr RecordField kTotal{42, 13, u'0'};
constexpr RecordField kZeros{55, 25, u'0'};
constexpr RecordField kTotalBatchId{80, 35, u' '};
constexpr RecordField kTotalTail{115, 186, u' '};

QString keskeytys(const QString& text) { return text + u"\n\nKeskeytys"_s; }

}  // namespace

SalaryPaymentFile buildLm03(const std::vector<Lm03Pay>& pays, QDate payDate,
                            const QDateTime& created, const Lm03Payer& payer,
                            AccountCheck checkAccount) {
    SalaryPaymentFile out;
    const QString payerAccount = accountField(checkAccount(payer.account));
    if (payerAccount.isEmpty()) {
        out.message = keskeytys(u"Laskuttajan tili "_s + payer.account + u" virheellinen."_s);
        return out;
    }
    if (payer.businessId.size() != 9) {
        out.message = keskeytys(u"Y-tunnus tunnus on virheellinen."_s);
        return out;
    }
    const QString date = payDate.toString(u"yyMMdd"_s);
    const QString createdDate = created.date().toString(u"yyMMdd"_s);
    const QString currency = payer.currency.startsWith(u'E', Qt::CaseInsensitive) ? u"1"_s : u"0"_s;
    out.text = assembleRecord({{kFormat, u"LM03"_s},
                               {kCode, u"0"_s},
                               {kZero, u"0"_s},
                               {kPayerAccount, payerAccount},
                               {kBatchBusinessId, payer.businessId},
                               {kBatchCreated, createdDate},
                               {kBatchTime, created.time().toString(u"HHmm"_s)},
                               {kBankGroup, payerAccount.left(1)},
                               {kBatchPayDate, date},
                               {kPayerName, payer.name},
                               {kBatchId, payer.batchId},
                               {kBatchGap, {}},
                               {kCurrency, currency},
                               {kBatchTail, {}}},
                              kRecordLength) +
               u"\r\n"_s;
    for (const auto& pay : pays) {
        const std::int64_t cents = amountInCents(pay.amount);
        if (cents <= 0) continue;
        const QString name = pay.name.toUpper();
        const QString checked = checkAccount(pay.account);
        if (checked.isEmpty()) {
            out.message =
                keskeytys(u"Saajan tili ("_s + name + u" "_s + pay.account + u") puuttuu."_s);
            return out;
        }
        const QString account = accountField(checked);
        if (account.isEmpty()) {
            out.message =
                keskeytys(u"Saajan tili ("_s + name + u" "_s + pay.account + u") virheellinen."_s);
            return out;
        }
        ++out.count;
        out.totalCents += cents;
        out.text += assembleRecord({{kFormat, u"LM03"_s},
                                    {kCode, u"1"_s},
                                    {kZero, u"0"_s},
                                    {kPayerAccount, payerAccount},
                                    {kEarner, name},
                                    {kPayGap, {}},
                                    {kPayeeAccount, account},
                                    {kPayGap2, {}},
                                    {kMessageKind, u"5"_s},
                                    {kMessage, payer.message},
                                    {kPayGap3, {}},
                                    {kPayDate, date},
                                    {kAmount, QString::number(cents)},
                                    {kPayTail, {}}},
                                   kRecordLength) +
                    u"\r\n"_s;
    }
    out.text += assembleRecord({{kFormat, u"LM03"_s},
                                {kCode, u"9"_s},
                                {kZero, u"0"_s},
                                {kPayerAccount, payerAccount},
                                {kTotalBusinessId, payer.businessId},
                                {kTotalCreated, createdDate},
                                {kCount, QString::number(out.count)},
                                {kTotal, QString::number(out.totalCents)},
                                {kZeros, {}},
                                {kTotalBatchId, payer.batchId},
                                {kTotalTail, {}}},
                               kRecordLength) +
                u"\r\n"_s;
    out.ok = true;
    return out;
}

}  // namespace kx::payroll::files
