#include "bookkeeping/journal/voucher_check.h"

#include "bookkeeping/chart/chart_names.h"
#include "core/context.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Rounding;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

bool inChart(Database& db, const JournalNames& n, const QString& account) {
    Recordset rs = db.openRecordset(
        u"SELECT %1 FROM %2 WHERE %1 = ?"_s.arg(sqlName(n.account), sqlName(n.chart)),
        RecordsetType::Snapshot, {account});
    return !rs.eof();
}

QString shortDate(const QDate& d) {
    return d.isValid() ? core::userLocale().toString(d, core::GetShortDateFormat()) : QString();
}

}  // namespace

VoucherSums LaskeSummat(const QList<VoucherRow>& rows) {
    VoucherSums s;
    for (const VoucherRow& r : rows) {
        s.debit += core::TekstiRahaksi(r[VcDebit]);
        s.credit += core::TekstiRahaksi(r[VcCredit]);
    }
    s.difference = s.debit - s.credit;
    return s;
}

UnsavedRows unsavedRows(Database& db, const JournalNames& n, const QList<VoucherRow>& rows) {
    UnsavedRows u;
    for (int i = 0; i < rows.size(); ++i) {
        const VoucherRow& r = rows.at(i);
        const QString account = r[VcAccount].trimmed();
        const Money posted = rowAmount(r);
        if (account.isEmpty() || posted.isZero()) continue;
        const int id = r[VcId].trimmed().toInt();
        if (id > 0 && inChart(db, n, account)) continue;
        u.rows << i + 1;
        u.amount += posted;
        if (id > 0) u.held += storedRowAmount(db, n, id).value_or(Money());
    }
    return u;
}

QString unsavedRowsNote(const QList<int>& rows, Money amount, bool english) {
    if (rows.isEmpty()) return {};
    QStringList numbers;
    for (int r : rows) numbers << QString::number(r);
    const QString sum = amount.format(core::userLocale(), 2, true);
    if (english)
        return (rows.size() == 1 ? u"Not saved: line "_s : u"Not saved: lines "_s) +
               numbers.join(u", "_s) + u", "_s + sum;
    return (rows.size() == 1 ? u"Tallentamatta rivi "_s : u"Tallentamatta rivit "_s) +
           numbers.join(u", "_s) + u": "_s + sum;
}

int tellUnbalanced(Database& db, const JournalNames& n, const QList<VoucherRow>& rows) {
    const auto cents = [](Money m) { return m.rounded(2, Rounding::HalfAwayFromZero); };
    // A voucher none of whose rows is in the journal yet is saved whole
    // (a template, a voucher typed before its first save): its rows are
    // not refused ones, and the unbalance is the voucher's.
    const bool postedByRows = std::any_of(rows.begin(), rows.end(), [](const VoucherRow& r) {
        return r[VcId].trimmed().toInt() > 0;
    });
    const UnsavedRows u = postedByRows ? unsavedRows(db, n, rows) : UnsavedRows{};
    const QString fi = unsavedRowsNote(u.rows, u.amount, false);
    const QString en = unsavedRowsNote(u.rows, u.amount, true);
    if (fi.isEmpty())
        showJournalMessage(n, u"Tositeessa on kirjausero. Tarkista viennit"_s,
                           u"The entry is unbalanced. Please check line items."_s);
    else if (cents(LaskeSummat(rows).difference - u.amount + u.held).isZero())
        showJournalMessage(n, fi + u". Tarkista viennit"_s, en + u". Please check line items."_s);
    else
        showJournalMessage(n, u"Tositeessa on kirjausero. Tarkista viennit\n\n"_s + fi + u'.',
                           u"The entry is unbalanced. Please check line items.\n\n"_s + en + u'.');
    return u.rows.isEmpty() ? 0 : u.rows.first();
}

VoucherCheck TarkistaTosite(Database& db, const JournalNames& n, const VoucherHeader& header,
                            const QList<VoucherRow>& rows) {
    VoucherCheck c;
    if (rows.isEmpty()) return c;
    c.sums = LaskeSummat(rows);
    c.ok = false;
    // As the difference box shows it: two decimals.
    const auto cents = [](Money m) { return m.rounded(2, Rounding::HalfAwayFromZero); };
    if (!cents(c.sums.difference).isZero()) {
        c.failedRow = tellUnbalanced(db, n, rows);
        return c;
    }
    const QDate voucherDate = core::parseDateText(header.date.trimmed());
    if (!voucherDate.isValid()) {
        showJournalMessage(n, u"Tarkista tositteen päiväys."_s, u"Please check entry date."_s);
        return c;
    }
    bool numeric = false;
    const Money number = core::TekstiRahaksi(header.number, &numeric);
    if (!numeric || number < Money::fromUnits(1)) {
        showJournalMessage(n, u"Tarkista tositenumero."_s, u"Please check entry number."_s);
        return c;
    }
    c.tositeNro = static_cast<int>(number.rounded(0, Rounding::HalfEven).raw() / Money::kScale);
    for (int i = 0; i < rows.size(); ++i) {
        const VoucherRow& r = rows.at(i);
        const QString dateText = r[VcDate].trimmed();
        if (!dateText.isEmpty()) {
            // The row must fall in the voucher's month of the same year.
            const QDate d = core::parseDateText(dateText);
            if (!d.isValid() || d.month() != voucherDate.month() ||
                d.year() != voucherDate.year()) {
                showJournalMessage(n, u"Tarkista viennin päiväys "_s + r[VcDate] + u'.',
                                   u"Please check entry date "_s + r[VcDate] + u'.');
                c.failedRow = i + 1;
                return c;
            }
        }
        const QString account = r[VcAccount];
        if (!account.isEmpty() && !inChart(db, n, account)) {
            showJournalMessage(n,
                               u"Tiliä "_s + account + u" ei löydy!  Vientiä ei voi tallentaa."_s,
                               u"Account "_s + account + u" not found! Cannot save entry."_s);
            c.failedRow = i + 1;
            return c;
        }
    }
    c.ok = true;
    return c;
}

QString monthKey(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::number(date.year() * 100 + date.month());
}

AccountingPeriod readAccountingPeriod(Database& db, const JournalNames& n) {
    AccountingPeriod p;
    Recordset rs =
        db.openRecordset(u"SELECT * FROM %1"_s.arg(sqlName(n.company)), RecordsetType::Snapshot);
    if (!rs.eof()) {
        p.first = rs.value(n.periodStart).toDate();
        p.last = rs.value(n.periodEnd).toDate();
    }
    p.alku = shortDate(p.first);
    p.loppu = shortDate(p.last);
    const QString dates = p.alku + u" - "_s + p.loppu;
    const bool missing = !p.first.isValid() || !p.last.isValid();
    if (missing || p.first >= p.last) {
        if (n.english)
            core::TranslMsgBox(
                missing ? u"Check the beginning and ending dates of accounting period."_s
                        : u"Check the beginning and ending dates of accounting period: "_s + dates,
                style::Information, n.title);
        else
            platform::ui::MsgBox(u"Tarkista tilivuoden alku- ja päättymispäivät: "_s + dates,
                                 style::Information, u"Tositteen kirjaus"_s);
    }
    p.alkuKuukausi = monthKey(p.first);
    p.loppuKuukausi = monthKey(p.last);
    return p;
}

bool TarkistaTositePvm(const QString& dateText, const QString& alkuKuukausi,
                       const QString& loppuKuukausi) {
    const QDate d = core::parseDateText(dateText.trimmed());
    if (d.isValid()) {
        const int key = d.year() * 100 + d.month();
        if (key >= alkuKuukausi.toInt() && key <= loppuKuukausi.toInt()) return true;
    }
    if (core::englishEdition()) {
        // The period's months as the user writes dates: its first and its
        // last day ("between: 202701-202712" read as nothing a user types).
        const QDate first(alkuKuukausi.toInt() / 100, alkuKuukausi.toInt() % 100, 1);
        const QDate lastMonth(loppuKuukausi.toInt() / 100, loppuKuukausi.toInt() % 100, 1);
        const QDate last = lastMonth.isValid() ? lastMonth.addMonths(1).addDays(-1) : QDate();
        core::TranslMsgBox(u"Entry date is incorrect. The accounting period runs from "_s +
                               shortDate(first) + u" to "_s + shortDate(last) + u"."_s,
                           style::Information);
    } else
        platform::ui::MsgBox(
            u"Tositteen päiväys tai tilivuoden rajaus virheellinen.\r\n\r\n"_s
            u"Tositteen päiväys: "_s +
                dateText + u"\r\nTilivuosi rajattu ajalle: "_s + alkuKuukausi + u'-' +
                loppuKuukausi,
            style::Information);
    return false;
}

}  // namespace kx::bookkeeping
