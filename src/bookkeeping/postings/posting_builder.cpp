#include "bookkeeping/postings/posting_builder.h"

#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

using platform::Money;
using platform::db::RecordsetType;

namespace {

const QString kAccountMissing = u"Tilinumero puuttuu tai tiliä ei löydy."_s;
const QString kCounterMissing = u"Vastatili puuttuu tai tiliä ei löydy."_s;
constexpr qsizetype kMaxMessages = 5;

// One posting's rows and messages as they are built.
class Builder {
  public:
    explicit Builder(const PostingRequest& r) : r_(r), locale_(core::userLocale()) {}

    QString nameOf(const QString& account) const {
        return account.isEmpty() || !r_.accountName ? QString() : r_.accountName(account);
    }

    // An account row: zero or more goes to Kredit, a negative amount to Debet.
    void accountRow(const QString& account, const QString& costCentre, Money amount) {
        VoucherRow& row = newRow(account, kAccountMissing);
        row[VcCostCentre] = costCentre;
        place(row, amount, amount.isNegative());
    }
    // A counter row: a positive amount goes to Debet, anything else to Kredit.
    void counterRow(const QString& account, Money amount) {
        VoucherRow& row = newRow(account, kCounterMissing);
        place(row, amount, amount > Money());
    }
    // The VAT of an account row on the rate's VAT account and code.
    void vatRow(int year, Money rate, Money vat, bool purchases) {
        const VatBand band = vatBandOf(year, rate, purchases, r_.vat);
        VoucherRow row = dated();
        row[VcAccount] = band.account;
        row[VcDescription] = nameOf(band.account);
        row[VcCode] = band.code;
        // Without an account the voucher save would drop the row and its VAT.
        if (row[VcDescription].isEmpty())
            note(u"Alv-tili puuttuu tai tiliä ei löydy (alv %1 %)."_s.arg(
                rate.format(locale_, 2).remove(QRegularExpression(u"[,.]?0+$"_s))));
        place(row, vat, vat.isNegative());
        out_.rows << row;
    }
    PostingProposal take() { return std::move(out_); }
    PostingProposal& out() { return out_; }

  private:
    VoucherRow dated() const {
        VoucherRow row;
        row[VcDate] = r_.voucherDate;
        row[VcType] = r_.material->voucherType;
        return row;
    }
    VoucherRow& newRow(const QString& account, const QString& missing) {
        VoucherRow row = dated();
        row[VcAccount] = account;
        if (account.isEmpty()) note(missing);
        row[VcDescription] = nameOf(account);
        if (row[VcDescription].isEmpty()) note(missing);
        out_.rows << row;
        return out_.rows.last();
    }
    void place(VoucherRow& row, Money amount, bool debit) {
        if (debit)
            row[VcDebit] = (amount.isNegative() ? -amount : amount).format(locale_, 2);
        else
            row[VcCredit] = (amount.isNegative() ? -amount : amount).format(locale_, 2);
    }
    void note(const QString& message) {
        if (out_.messages.size() < kMaxMessages && !out_.messages.contains(message))
            out_.messages << message;
    }

    const PostingRequest& r_;
    QLocale locale_;
    PostingProposal out_;
};

Money moneyOf(const platform::db::Recordset& rs, const QString& field) {
    const platform::Value v = rs.value(field);
    return v.isNull() ? Money() : v.toMoney();
}

QString textOf(const platform::db::Recordset& rs, const QString& field) {
    const platform::Value v = rs.value(field);
    return v.isNull() ? QString() : v.toText();  // a LONG account is read as its digits
}

platform::db::Recordset query(platform::db::Database& sister, const QString& head,
                              const QString& tail, const PostingRequest& r) {
    return sister.openRecordset(head + r.range.jetSql + u" "_s + tail, RecordsetType::Snapshot,
                                r.range.parameters);
}

int voucherYear(const PostingRequest& r) { return core::parseDateText(r.voucherDate).year(); }

// Sales and purchases share their shape: grouped invoice rows, then the
// counter totals.
PostingProposal invoicePosting(platform::db::Database& sister, const PostingRequest& r,
                               bool purchases) {
    Builder b(r);
    const QString rowsHead =
        purchases
            ? u"SELECT OSTOLASK.OSTOV_TILI AS VASTATILI, ORIVIT.ALV_PROS AS ALV_PROS, "
              "ORIVIT.TILI AS TILI, ORIVIT.KP AS KP, -1*SUM(ORIVIT.KIRJAUS_MK) AS VEROTON, "
              "-1*SUM(ORIVIT.ALV) AS ALV, -1*SUM(ORIVIT.YHTEENSA) AS YHT FROM ORIVIT, OSTOLASK "
              "WHERE ORIVIT.LASKU_NRO = OSTOLASK.NRO AND "_s
            : u"SELECT AJORIVIT.ALV_PROS AS ALV_PROS, AJORIVIT.TILI AS TILI, AJORIVIT.[AUTO] AS KP, "
              "SUM(AJORIVIT.AL_VEROTON) AS VEROTON, SUM(AJORIVIT.ALV_MK) AS ALV, "
              "SUM(AJORIVIT.YHT_MK) AS YHT FROM AJORIVIT, LASKUT "
              "WHERE AJORIVIT.LASKU_NRO = LASKUT.LASKUNRO AND "_s;
    const QString having =
        purchases ? u"HAVING SUM(ORIVIT.KIRJAUS_MK)<>0 OR SUM(ORIVIT.ALV)<>0 OR "
                    "SUM(ORIVIT.YHTEENSA)<>0"_s
                  : u"HAVING SUM(AJORIVIT.AL_VEROTON)<>0 OR SUM(AJORIVIT.ALV_MK)<>0 OR "
                    "SUM(AJORIVIT.YHT_MK)<>0"_s;
    const QString rowsTail =
        (purchases ? u"GROUP BY OSTOLASK.OSTOV_TILI, ORIVIT.ALV_PROS, ORIVIT.TILI, ORIVIT.KP "_s
                   : u"GROUP BY AJORIVIT.ALV_PROS, AJORIVIT.TILI, AJORIVIT.[AUTO] "_s) +
        having;
    {
        platform::db::Recordset rs = query(sister, rowsHead, rowsTail, r);
        if (rs.eof()) {
            b.out().noRows = true;
            return b.take();
        }
        const int year = r.withVat ? voucherYear(r) : 0;
        for (; !rs.eof(); rs.moveNext()) {
            b.accountRow(textOf(rs, u"TILI"_s), textOf(rs, u"KP"_s),
                         moneyOf(rs, r.withVat ? u"VEROTON"_s : u"YHT"_s));
            const Money vat = moneyOf(rs, u"ALV"_s);
            if (r.withVat && !vat.isZero())
                b.vatRow(year, moneyOf(rs, u"ALV_PROS"_s), vat, purchases);
        }
    }
    if (purchases) {
        platform::db::Recordset rs = query(
            sister,
            u"SELECT OSTOLASK.OSTOV_TILI AS VASTATILI, -1*SUM(ORIVIT.KIRJAUS_MK) AS VEROTON, "
            "-1*SUM(ORIVIT.ALV) AS ALV, -1*SUM(ORIVIT.YHTEENSA) AS YHT FROM ORIVIT, OSTOLASK "
            "WHERE ORIVIT.LASKU_NRO = OSTOLASK.NRO AND "_s,
            u"GROUP BY OSTOLASK.OSTOV_TILI "_s + having, r);
        for (; !rs.eof(); rs.moveNext())
            b.counterRow(textOf(rs, u"VASTATILI"_s), moneyOf(rs, u"YHT"_s));
    } else {
        platform::db::Recordset rs = query(
            sister,
            u"SELECT SUM(AJORIVIT.AL_VEROTON) AS VEROTON, SUM(AJORIVIT.ALV_MK) AS ALV, "
            "SUM(AJORIVIT.YHT_MK) AS YHT FROM AJORIVIT, LASKUT "
            "WHERE AJORIVIT.LASKU_NRO = LASKUT.LASKUNRO AND "_s,
            having, r);
        if (!rs.eof()) b.counterRow(r.receivablesAccount, moneyOf(rs, u"YHT"_s));
    }
    return b.take();
}

}  // namespace

QString receivablesAccountOf(platform::db::Database& sister) {
    platform::db::Recordset rs =
        sister.openRecordset(u"SELECT Myyntisaatavatili FROM YHTIO"_s, RecordsetType::Snapshot);
    return rs.eof() ? QString() : textOf(rs, u"Myyntisaatavatili"_s);
}

PostingProposal buildSalesPosting(platform::db::Database& sister, const PostingRequest& r) {
    return invoicePosting(sister, r, false);
}

PostingProposal buildPurchasePosting(platform::db::Database& sister, const PostingRequest& r) {
    return invoicePosting(sister, r, true);
}

PostingProposal buildSalesPaymentPosting(platform::db::Database& sister, const PostingRequest& r) {
    Builder b(r);
    platform::db::Recordset rs =
        query(sister, u"SELECT MAKSUT.PANKKI AS TILI, -1*SUM(MAKSUT.MAKSUT_MK) AS YHT FROM MAKSUT WHERE "_s,
              u"GROUP BY MAKSUT.PANKKI HAVING SUM(MAKSUT.MAKSUT_MK)<>0"_s, r);
    if (rs.eof()) {
        b.out().noRows = true;
        return b.take();
    }
    Money total;
    for (; !rs.eof(); rs.moveNext()) {
        const Money amount = moneyOf(rs, u"YHT"_s);
        b.accountRow(textOf(rs, u"TILI"_s), QString(), amount);
        total += amount;
    }
    b.counterRow(r.receivablesAccount, total);
    return b.take();
}

PostingProposal buildPurchasePaymentPosting(platform::db::Database& sister,
                                            const PostingRequest& r) {
    Builder b(r);
    {
        platform::db::Recordset rs = query(
            sister, u"SELECT OMAKSUT.PANKKI AS TILI, SUM(OMAKSUT.MAKSUT_MK) AS YHT FROM OMAKSUT WHERE "_s,
            u"GROUP BY OMAKSUT.PANKKI HAVING SUM(OMAKSUT.MAKSUT_MK)<>0"_s, r);
        if (rs.eof()) {
            b.out().noRows = true;
            return b.take();
        }
        for (; !rs.eof(); rs.moveNext())
            b.accountRow(textOf(rs, u"TILI"_s), QString(), moneyOf(rs, u"YHT"_s));
    }
    // A payment of an invoice missing from OSTOLASK has no counter row: the
    // difference shows in the preview.
    platform::db::Recordset rs =
        query(sister,
              u"SELECT OSTOLASK.OSTOV_TILI AS VASTATILI, SUM(OMAKSUT.MAKSUT_MK) AS YHT "
              "FROM OMAKSUT, OSTOLASK WHERE OMAKSUT.LASKU_NRO=OSTOLASK.NRO AND "_s,
              u"GROUP BY OSTOLASK.OSTOV_TILI HAVING SUM(OMAKSUT.MAKSUT_MK)<>0"_s, r);
    for (; !rs.eof(); rs.moveNext())
        b.counterRow(textOf(rs, u"VASTATILI"_s), moneyOf(rs, u"YHT"_s));
    return b.take();
}

PostingProposal buildPosting(platform::db::Database& sister, const PostingRequest& r) {
    switch (r.material->kind) {
        case MaterialKind::Sales: return buildSalesPosting(sister, r);
        case MaterialKind::Purchases: return buildPurchasePosting(sister, r);
        case MaterialKind::SalesPayments: return buildSalesPaymentPosting(sister, r);
        case MaterialKind::PurchasePayments: return buildPurchasePaymentPosting(sister, r);
        case MaterialKind::Payroll: break;
    }
    return {};
}

VatBand vatBandOf(int year, Money rate, bool purchases, const VatAccounts& vat) {
    const auto in = [&](int from, int to) {
        return rate >= Money::fromUnits(from) && rate <= Money::fromUnits(to);
    };
    const auto is = [&](int exactly) { return rate == Money::fromUnits(exactly); };
    int band = -1;  // 0 general, 1 first reduced, 2 second reduced
    if (year >= 2010) band = in(22, 29) ? 0 : in(12, 21) ? 1 : in(8, 11) ? 2 : -1;
    else band = is(22) ? 0 : (is(12) || is(17)) ? 1 : is(8) ? 2 : -1;
    if (band < 0) return {};
    const QString sales[] = {vat.MyyntiAlvTili, vat.MyyntiAlvTili2, vat.MyyntiAlvTili3};
    const QString bought[] = {vat.OstoAlvTili, vat.OstoAlvTili2, vat.OstoAlvTili3};
    const QString salesCodes2010[] = {u"301"_s, u"302"_s, u"303"_s};
    const QString salesCodesBefore[] = {u"201"_s, u"202"_s, u"203"_s};
    VatBand out;
    out.account = purchases ? bought[band] : sales[band];
    if (purchases) out.code = year >= 2010 ? u"307"_s : u"206"_s;
    else out.code = year >= 2010 ? salesCodes2010[band] : salesCodesBefore[band];
    return out;
}

}  // namespace kx::bookkeeping
