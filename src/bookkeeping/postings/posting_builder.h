#pragma once

// The voucher proposed from a sister program's database for a date range:
// the sister database's engine sums the invoice rows by account, VAT
// percentage and cost centre (or the payments by bank account), and the
// counter rows go to the receivables or payables accounts. Amounts are
// posted gross, or, with the VAT variant, net with a VAT row of its own on
// the VAT account of the rate. Nothing is written anywhere: the rows are
// what the preview shows and the voucher window takes.

#include "bookkeeping/journal/journal.h"
#include "bookkeeping/journal/vat_accounts.h"
#include "bookkeeping/postings/posting_materials.h"
#include "platform/report/report.h"

#include <QStringList>
#include <functional>

namespace kx::bookkeeping {

struct PostingRequest {
    const PostingMaterial* material = nullptr;
    platform::report::SqlCondition range;  // bound condition on the material's date field
    QString voucherDate;                   // the range's end as the dialog shows it
    QString receivablesAccount;            // sales and sales payments
    bool withVat = false;                  // sales and purchases only
    VatAccounts vat;
    // The account's name in the voucher window's chart; empty when missing.
    std::function<QString(const QString&)> accountName;
};

struct PostingProposal {
    bool noRows = false;  // the rows query gave nothing: "Kirjattavia tietoja ei löydy."
    QList<VoucherRow> rows;
    QStringList messages;  // at most five, each once
};

// The receivables account of the invoicing company's record; empty when
// there is no row or no account.
QString receivablesAccountOf(platform::db::Database& sister);

// The builders, one per material; each throws platform::Error when the
// sister database refuses a query (a missing table or field).
PostingProposal buildSalesPosting(platform::db::Database& sister, const PostingRequest& r);
PostingProposal buildPurchasePosting(platform::db::Database& sister, const PostingRequest& r);
PostingProposal buildSalesPaymentPosting(platform::db::Database& sister, const PostingRequest& r);
PostingProposal buildPurchasePaymentPosting(platform::db::Database& sister,
                                            const PostingRequest& r);
// The builder of the request's material; nothing for payroll.
PostingProposal buildPosting(platform::db::Database& sister, const PostingRequest& r);

// The VAT code and account of a rate in a voucher year; both empty when
// the rate falls in no band of that era.
struct VatBand {
    QString code;
    QString account;
};
VatBand vatBandOf(int year, platform::Money rate, bool purchases, const VatAccounts& vat);

}  // namespace kx::bookkeeping
