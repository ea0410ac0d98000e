#include "bookkeeping/vat/month_vat.h"

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/journal/voucher_save.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/db/catalogue.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <QSet>
#include <map>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::vat {

using platform::Money;
using platform::Rounding;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace style = platform::ui::style;

namespace {

using AccountOf = QString VatAccounts::*;

// One settlement bucket: its return code, the description before the
// lookup (and the code it is looked up by) and its VAT account.
struct BucketDef {
    const char16_t* code;
    const char16_t* description;
    AccountOf account;  // nullptr: none, bucket 1's is taken
};

enum class Rule { Gross, ReverseCharge, Nothing };

// What an account code feeds: its bucket (1-based), rule and account-row
// code; withRate false for a description without the VAT percent.
struct CodeDef {
    const char16_t* accountCode;
    int bucket;
    Rule rule;
    const char16_t* rowCode;
    bool withRate = true;
};

struct VariantDef {
    std::vector<BucketDef> buckets;
    std::vector<CodeDef> codes;
    QStringList excludedRowCodes;  // never sales or purchases
    QStringList movedRowCodes;     // VAT already moved off an account
    QStringList postedCodes;       // VAT already posted, by return code
    QStringList settledCodes;      // their vouchers stay out of the gross sums
    const char16_t* rowType;
    bool lookup;           // descriptions from Vientiselitteet
    bool rateOnVatRow;     // the VAT-account row takes the last rate text
    int deductibleBucket;  // takes the reverse-charge totals off; 0 none
    std::vector<int> reverseBuckets;
};

const VariantDef& def(Variant v) {
    static const VariantDef from2010{
        {{u"301", u"Suoritettava alv", &VatAccounts::MyyntiAlvTili},
         {u"302", u"Suoritettava alv", &VatAccounts::MyyntiAlvTili2},
         {u"303", u"Suoritettava alv", &VatAccounts::MyyntiAlvTili3},
         {u"305", u"Alv EU-tavaraostoista", &VatAccounts::EuMyyntiAlvTili},
         {u"306", u"Alv EU-palveluostoista", nullptr},
         {u"307", u"Vähennettävä alv", &VatAccounts::OstoAlvTili},
         {u"3072", u"Vähennettävä alv", &VatAccounts::OstoAlvTili2},
         {u"3073", u"Vähennettävä alv", &VatAccounts::OstoAlvTili3},
         {u"318", u"Alv rak.palv. ostoista", &VatAccounts::RakennusAlvTili},
         {u"331", u"Suoritettava alv, marg.vero", &VatAccounts::MarginaaliAlvTili},
         {u"332", u"Suoritettava alv, marg.vero", &VatAccounts::MarginaaliAlvTili2},
         {u"333", u"Suoritettava alv, marg.vero", &VatAccounts::MarginaaliAlvTili3},
         {u"304", u"Alv tavaraostoista EU:n ulkopuolelta", nullptr}},
        {{u"MYYNTI", 1, Rule::Gross, u"391"},
         {u"MYYNTI2", 2, Rule::Gross, u"391"},
         {u"MYYNTI3", 3, Rule::Gross, u"391"},
         {u"OSTOT", 6, Rule::Gross, u"392"},
         {u"OSTOT2", 7, Rule::Gross, u"392"},
         {u"OSTOT3", 8, Rule::Gross, u"392"},
         {u"MYYNTIM", 10, Rule::Gross, u"391"},
         {u"MYYNTI2M", 11, Rule::Gross, u"392"},
         {u"MYYNTI3M", 12, Rule::Gross, u"393"},
         {u"OSTOTM", 10, Rule::Gross, u"391"},
         {u"OSTOT2M", 11, Rule::Gross, u"392"},
         {u"OSTOT3M", 12, Rule::Gross, u"393"},
         {u"313", 4, Rule::ReverseCharge, u""},
         {u"314", 5, Rule::ReverseCharge, u""},
         {u"310", 13, Rule::ReverseCharge, u""},
         {u"320", 9, Rule::ReverseCharge, u""},
         {u"311", 0, Rule::Nothing, u""},
         {u"312", 0, Rule::Nothing, u""}},
        {u"399"_s, u"391"_s, u"392"_s, u"393"_s},
        {u"391"_s, u"392"_s},
        {u"301"_s, u"302"_s, u"303"_s, u"304"_s, u"305"_s, u"306"_s, u"307"_s, u"3072"_s, u"3073"_s,
         u"318"_s, u"331"_s, u"332"_s, u"333"_s},
        {u"301"_s, u"302"_s, u"303"_s, u"307"_s, u"3072"_s, u"3073"_s, u"304"_s, u"305"_s, u"306"_s,
         u"331"_s, u"332"_s, u"333"_s},
        u"8",
        true,
        false,
        6,
        {4, 5, 9, 13}};
    static const VariantDef before2010{
        {{u"201", u"Maksettava alv", &VatAccounts::MyyntiAlvTili},
         {u"202", u"Maksettava alv", &VatAccounts::MyyntiAlvTili2},
         {u"203", u"Maksettava alv", &VatAccounts::MyyntiAlvTili3},
         {u"205", u"Maksettava alv EU-ostoista", &VatAccounts::EuMyyntiAlvTili},
         {u"206", u"Vähennettävä alv", &VatAccounts::OstoAlvTili},
         {u"206", u"Vähennettävä alv", &VatAccounts::OstoAlvTili2},
         {u"206", u"Vähennettävä alv", &VatAccounts::OstoAlvTili3}},
        {{u"MYYNTI", 1, Rule::Gross, u"291"},
         {u"MYYNTI2", 2, Rule::Gross, u"291"},
         {u"MYYNTI3", 3, Rule::Gross, u"291"},
         {u"211", 4, Rule::Gross, u"291", false},
         {u"OSTOT", 5, Rule::Gross, u"292"},
         {u"OSTOT2", 6, Rule::Gross, u"292"},
         {u"OSTOT3", 7, Rule::Gross, u"292"}},
        {u"299"_s, u"291"_s, u"292"_s, u"293"_s},
        {u"291"_s, u"292"_s},
        {u"201"_s, u"202"_s, u"203"_s, u"205"_s, u"206"_s, u"207"_s, u"208"_s},
        {u"201"_s, u"202"_s, u"203"_s, u"205"_s, u"206"_s, u"207"_s, u"208"_s},
        u"8",
        true,
        false,
        0,
        {}};
    static const VariantDef english{
        {{u"VO1", u"Output VAT Standard rate", &VatAccounts::MyyntiAlvTili},
         {u"VO2", u"Output VAT Reduced rate", &VatAccounts::MyyntiAlvTili2},
         {u"VO3", u"Output VAT Reduced rate 2", &VatAccounts::MyyntiAlvTili3},
         {u"VOE", u"Output VAT on EU purchases", &VatAccounts::EuMyyntiAlvTili},
         {u"VI1", u"Input VAT Standard rate", &VatAccounts::OstoAlvTili},
         {u"VI2", u"Input VAT Reduced rate", &VatAccounts::OstoAlvTili2},
         {u"VI3", u"Input VAT Reduced rate 2", &VatAccounts::OstoAlvTili3}},
        {{u"S1", 1, Rule::Gross, u"V91"},
         {u"S2", 2, Rule::Gross, u"V91"},
         {u"S3", 3, Rule::Gross, u"V91"},
         // An EU acquisition is taxed by the buyer (reverse charge): the tax
         // on the net purchase to VOE and the same sum deducted as input VAT,
         // the purchase left whole. Taken as a gross sale it turned the
         // supplier's VAT-free invoice into a deduction of tax never paid.
         {u"PEU", 4, Rule::ReverseCharge, u""},
         {u"P1", 5, Rule::Gross, u"V92"},
         {u"P2", 6, Rule::Gross, u"V92"},
         {u"P3", 7, Rule::Gross, u"V92"}},
        {u"V91"_s, u"V92"_s, u"V93"_s, u"V99"_s},
        {u"V91"_s, u"V92"_s},
        {u"VO1"_s, u"VO2"_s, u"VO3"_s, u"VOE"_s, u"VI1"_s, u"VI2"_s, u"VI3"_s},
        {u"VO1"_s, u"VO2"_s, u"VO3"_s, u"VOE"_s, u"VI1"_s, u"VI2"_s, u"VI3"_s},
        u"VAT",
        false,
        true,
        5,
        {4}};
    switch (v) {
        case Variant::From2010:
            return from2010;
        case Variant::Before2010:
            return before2010;
        case Variant::English:
            return english;
    }
    return from2010;
}

const CodeDef* codeDef(const VariantDef& d, const QString& accountCode) {
    for (const CodeDef& c : d.codes)
        if (accountCode == QStringView(c.accountCode)) return &c;
    return nullptr;
}

bool isMarginCode(const QString& code) {
    return code.endsWith(u'M') && (code.startsWith(u"MYYNTI"_s) || code.startsWith(u"OSTOT"_s));
}

// The five keys of a group, Null read as empty.
using GroupKey = std::tuple<QString, QString, QString, QString, double>;
GroupKey keyOf(const VatGroup& g) {
    return {g.account, g.costCentre, g.project, g.accountCode, g.rate};
}

// "24", "25,5": the percent with no trailing zeros and the locale's separator.
QString generalNumber(double value, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
}

QString amountText(Money m, const QLocale& locale) { return m.format(locale, 2); }

}  // namespace

MonthJournal readMonthJournal(platform::db::Database& db, const JournalNames& n, Variant variant,
                              int year, int month) {
    const VariantDef& d = def(variant);
    const QDate first(year, month, 1);
    const QList<platform::Value> range{first, first.addMonths(1)};
    MonthJournal out;

    // Every row of the month: the posted VAT by code and the settled vouchers.
    // A VAT account's code typed on a sale or purchase line is no posted
    // VAT: the line is taxed by its account's code, as one with no code is.
    // Counted as posted, it asked "already posted" and kept the line's own
    // VAT out of the month.
    QSet<qint64> settled;
    std::map<qint64, QMap<QString, Money>> postedByVoucher;
    {
        Recordset rs = db.openRecordset(
            u"SELECT j.%1, j.%2, j.%3, t.%4 FROM %5 AS j LEFT JOIN %6 AS t ON j.%7 = t.%8 "
            "WHERE j.%9 >= ? AND j.%9 < ?"_s
                .arg(sqlName(n.voucher), sqlName(n.code), sqlName(n.amount), sqlName(n.accountCode),
                     sqlName(n.journal), sqlName(n.chart), sqlName(n.jAccount), sqlName(n.account))
                .arg(sqlName(n.date)),
            RecordsetType::Snapshot, range);
        for (; !rs.eof(); rs.moveNext()) {
            if (codeDef(d, rs.text(3))) continue;
            const QString code = rs.text(1);
            const qint64 voucher = rs.value(0).toInt();
            if (d.postedCodes.contains(code)) {
                out.posted[code] += rs.money(2);
                postedByVoucher[voucher][code] += rs.money(2);
            }
            if (d.settledCodes.contains(code)) settled.insert(voucher);
        }
    }
    QSet<qint64> withSales;  // vouchers holding a sale or purchase row

    // The month's rows on VAT-bearing accounts, grouped in memory.
    std::map<GroupKey, Money> gross, moved;
    Recordset rs = db.openRecordset(
        u"SELECT j.%1, j.%2, j.%3, j.%4, j.%5, t.%6, t.%7, j.%8 FROM %9 AS j, %10 AS t "
        "WHERE j.%1 = t.%11 AND t.%7 > 0 AND j.%12 >= ? AND j.%12 < ?"_s
            .arg(sqlName(n.jAccount), sqlName(n.costCentre), sqlName(n.project), sqlName(n.code),
                 sqlName(n.voucher), sqlName(n.accountCode), sqlName(n.vatRate), sqlName(n.amount),
                 sqlName(n.journal))
            .arg(sqlName(n.chart), sqlName(n.account), sqlName(n.date)),
        RecordsetType::Snapshot, range);
    for (; !rs.eof(); rs.moveNext()) {
        VatGroup g{rs.text(0), rs.text(1), rs.text(2), rs.text(5), rs.value(6).toDouble(), {}};
        if (!codeDef(d, g.accountCode)) continue;
        const QString rowCode = rs.text(3);
        const Money amount = rs.money(7);
        if (d.movedRowCodes.contains(rowCode)) moved[keyOf(g)] += amount;
        if (d.excludedRowCodes.contains(rowCode)) continue;
        const qint64 voucher = rs.value(4).toInt();
        withSales.insert(voucher);
        if (settled.contains(voucher)) continue;
        gross[keyOf(g)] += amount;
    }
    for (const auto& [voucher, codes] : postedByVoucher) {
        if (withSales.contains(voucher)) continue;
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            out.settledPosted[it.key()] += it.value();
    }
    auto toList = [](const std::map<GroupKey, Money>& m) {
        QList<VatGroup> list;
        for (const auto& [k, amount] : m)
            list.push_back({std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k),
                            std::get<4>(k), amount});
        return list;
    };
    out.gross = toList(gross);
    out.moved = toList(moved);

    if (d.lookup && platform::db::hasTable(db, u"Vientiselitteet"_s)) {
        for (Recordset v = db.openRecordset(u"SELECT Koodi, Selite FROM Vientiselitteet"_s,
                                            RecordsetType::Snapshot);
             !v.eof(); v.moveNext())
            if (!out.descriptions.contains(v.text(0))) out.descriptions[v.text(0)] = v.text(1);
    }
    return out;
}

Settlement settle(Variant variant, const MonthJournal& month, const VatAccounts& accounts,
                  bool marginPaired, const QLocale& locale) {
    const VariantDef& d = def(variant);
    struct Bucket {
        QString code, description, account, rateText;
        Money total, posted;
    };
    std::vector<Bucket> buckets;
    for (const BucketDef& b : d.buckets) {
        Bucket k{QString::fromUtf16(b.code),
                 QString::fromUtf16(b.description),
                 b.account ? accounts.*(b.account) : QString(),
                 {},
                 {},
                 {}};
        const QString looked = month.descriptions.value(k.code);
        if (d.lookup && !looked.isEmpty()) k.description = looked;
        k.rateText = k.description;
        // Only an earlier settlement's tax is taken off the reverse-charge
        // totals: a voucher typed with its VAT rows stays out of those totals
        // already, so its rows taken off again left the other purchases'
        // tax unposted.
        k.posted = month.settledPosted.value(k.code);
        buckets.push_back(k);
    }
    std::map<GroupKey, Money> moved;
    for (const VatGroup& g : month.moved) moved[keyOf(g)] += g.amount;

    Settlement out;
    bool marginChecked = false;
    for (const VatGroup& g : month.gross) {
        const CodeDef* c = codeDef(d, g.accountCode);
        if (!c || c->rule == Rule::Nothing) continue;
        const auto found = moved.find(keyOf(g));
        const Money already = found == moved.end() ? Money() : found->second;
        // The VAT the group's gross sum holds, rounded once to cents (a net
        // cut to four decimals first gave a cent too much now and then); the
        // amount already moved is a settlement's own cents.
        const Money rate = Money::fromReal(g.rate);
        const Money vat = ((-g.amount).vatInGross(rate, 2, Rounding::HalfEven) - already)
                              .rounded(2, Rounding::HalfEven);
        if (vat == Money()) continue;
        Bucket& b = buckets[static_cast<size_t>(c->bucket - 1)];
        if (c->rule == Rule::ReverseCharge) {
            Money r = g.amount.multipliedBy(Money::fromReal(g.rate * 0.01), Rounding::HalfEven);
            r = (r + b.posted).rounded(2, Rounding::HalfEven);
            b.posted = Money();
            b.total += r;
            continue;
        }
        b.total += vat;
        if (isMarginCode(g.accountCode) && !marginChecked) {
            marginChecked = true;
            out.marginWarning = !marginPaired;
        }
        VoucherRow row;
        row[VcType] = QString::fromUtf16(d.rowType);
        row[VcAccount] = g.account;
        row[VcDescription] = c->withRate || d.rateOnVatRow
                                 ? b.description + u' ' + generalNumber(g.rate, locale) + u'%'
                                 : b.description;
        b.rateText = row[VcDescription];
        row[VcCostCentre] = g.costCentre;
        row[VcProject] = g.project;
        row[VcCode] = QString::fromUtf16(c->rowCode);
        if (vat > Money())
            row[VcDebit] = amountText(vat, locale);
        else
            row[VcCredit] = amountText(-vat, locale);
        out.rows << row;
    }
    if (d.deductibleBucket > 0) {
        Bucket& deductible = buckets[static_cast<size_t>(d.deductibleBucket - 1)];
        for (int i : d.reverseBuckets)
            deductible.total -= buckets[static_cast<size_t>(i - 1)].total;
    }
    for (const Bucket& b : buckets) {
        if (b.total == Money()) continue;
        VoucherRow row;
        row[VcType] = QString::fromUtf16(d.rowType);
        row[VcAccount] = b.account.isEmpty() ? buckets.front().account : b.account;
        row[VcDescription] = d.rateOnVatRow ? b.rateText : b.description;
        row[VcCode] = b.code;
        if (b.total < Money())
            row[VcDebit] = amountText(-b.total, locale);
        else
            row[VcCredit] = amountText(b.total, locale);
        out.rows << row;
        ++out.vatAccountRows;
    }
    return out;
}

namespace {

// The variant's message texts and title.
struct Texts {
    QString title, badDate, notEmpty, confirm, already, nothing, noAccount;
};

int ask(const Texts& t, bool english, const QString& text, int buttons) {
    return english ? core::TranslMsgBox(text, buttons, t.title)
                   : platform::ui::MsgBox(text, buttons, t.title);
}

}  // namespace

MonthVatRun KirjaaKuukaudenAlv(platform::db::Database& db, const JournalNames& n,
                               const QString& tulosTili, const VatAccounts& accounts,
                               bool marginPaired, const MonthVatInput& in) {
    MonthVatRun run;
    run.dateText = in.dateText;
    run.voucherType = in.voucherType;
    const bool english = n.english;
    const Texts t =
        english
            ? Texts{u"Calculate and post VAT"_s,
                    u"Entry date error."_s,
                    u"Please select new entry."_s,
                    u"VAT calculation. Month "_s,
                    u"VAT is already calculated and posted. This action checks VAT and adds new "
                    u"VAT "
                    "entries if necessary.\n\nContinue?"_s,
                    u"Taxable sales and/or purchases not found or VAT is already posted."_s,
                    u"The chart has no account for output VAT at the standard rate (code VO1)."_s}
            : Texts{
                  u"Arvonlisäveron kirjaus"_s,
                  u"Tositepäivä virheellinen."_s,
                  u"Siirry ensin uuden tositteen kirjaukseen."_s,
                  u"Arvonlisäveron kirjaus. Kuukausi "_s,
                  u"Arvonlisäveroa on jo kirjattu. Tämä ohjelma tekee tarvittaessa arvonlisäveron "
                  "lisäkirjauksen.\n\nJatketaanko?"_s,
                  u"Verollisia myyntejä ja/tai ostoja ei löydy tai arvonlisävero on jo kirjattu."_s,
                  u"Tilikartassa ei ole suoritettavan arvonlisäveron tiliä (tilikoodi 201 tai "
                  u"301). "
                  "Arvonlisäveroa ei kirjattu."_s};
    const QDate date = core::parseDateText(in.dateText.trimmed());
    if (!date.isValid()) {
        ask(t, english, t.badDate, style::Information);
        return run;
    }
    const Variant variant = english               ? Variant::English
                            : date.year() >= 2010 ? Variant::From2010
                                                  : Variant::Before2010;
    if (in.gridHasRows) {
        ask(t, english, t.notEmpty, style::Information);
        return run;
    }
    const QString monthText = u"%1/%2"_s.arg(date.month()).arg(date.year());
    if (ask(t, english, t.confirm + monthText, style::OkCancel | style::Information) !=
        platform::ui::answer::Ok)
        return run;
    // The month's last day; the English edition writes it as the user
    // writes dates ("31/12/2026"), as its other date boxes show them.
    run.dateText =
        english ? core::userLocale().toString(QDate(date.year(), date.month(), date.daysInMonth()),
                                              core::GetShortDateFormat())
                : core::KuunViimeinenPaiva(in.dateText.trimmed());
    // Every VAT-account row may fall back on the general rate's account.
    if (accounts.MyyntiAlvTili.isEmpty()) {
        ask(t, english, t.noAccount, style::Information);
        return run;
    }

    const MonthJournal month = readMonthJournal(db, n, variant, date.year(), date.month());
    for (auto it = month.posted.cbegin(); it != month.posted.cend(); ++it) {
        if (it.value() == Money()) continue;
        if (ask(t, english, t.already, style::YesNo | style::Question) != platform::ui::answer::Yes)
            return run;
        break;
    }
    const Settlement s = settle(variant, month, accounts, marginPaired, core::userLocale());
    if (s.marginWarning)
        ask(t, english,
            u"Tarkista marginaaliverotilit. Tilikartassa on oltava jokaista verokantaa varten "
            "yksi myynti ja yksi ostotili."_s,
            style::Information);
    if (s.vatAccountRows == 0) {
        run.outcome = MonthVatRun::NothingToPost;
        ask(t, english, t.confirm + monthText + u"\n\n"_s + t.nothing, style::Information);
        return run;
    }
    run.rows = s.rows;
    VoucherSaveInput save;
    save.header = {run.dateText, in.voucherNumber};
    // The English rows show the type "VAT"; they are stored so, or the
    // journal by transaction type could not find them.
    save.voucherType = english ? QString::fromUtf16(def(variant).rowType) : in.voucherType;
    save.changed = true;
    const VoucherSave saved = KirjaaTosite(db, n, tulosTili, save, run.rows);
    run.outcome = saved.written ? MonthVatRun::Saved : MonthVatRun::SaveFailed;
    if (english && saved.written) run.voucherType = u"VAT"_s;
    return run;
}

}  // namespace kx::bookkeeping::vat
