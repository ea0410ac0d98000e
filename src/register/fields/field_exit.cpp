// Derivations of leaving a header field.

#include "register/fields/field_exit.h"

#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::Money;
using platform::Value;

namespace {

// No row and a Null column both give the empty text, which the caller reads as "no term here".
QString termOf(db::Recordset& rs) {
    if (rs.eof() || rs.value(0).isNull()) return QString();
    return rs.value(0).toText();
}

}  // namespace

// The first term found wins: the one passed in, then the customer's, then the company's. A
// customer number that is empty or not a whole number goes straight to the company's.
QString HaeLaskunMaksuehto(db::Database& database, const QString& term, const QString& customerNumber) {
    if (!term.isEmpty()) return term;
    bool ok = false;
    const qint64 number = customerNumber.trimmed().toLongLong(&ok);
    // The rent kind keeps tenants, not sales customers: a company without the
    // customer table still gives its own term, whatever the number looks like.
    if (ok && db::hasTable(database, u"Asiakk"_s)) {
        try {
            db::Recordset rs = database.openRecordset(u"SELECT Maksuehto FROM Asiakk WHERE ASIAKASNUM = ?"_s,
                                                      db::RecordsetType::Snapshot, {Value(std::int64_t(number))});
            const QString customer = termOf(rs);
            if (!customer.isEmpty()) return customer;
        } catch (const platform::Error&) {
            // A failed customer query ends the search with no term; only a missing row or an empty
            // term falls through to the company's.
            return QString();
        }
    }
    try {
        db::Recordset rs = database.openRecordset(u"SELECT Maksuehto FROM Yhtio"_s, db::RecordsetType::Snapshot);
        return termOf(rs);
    } catch (const platform::Error&) {
        return QString();
    }
}

// Reads the leading number, skipping spaces: "14 pv" gives 14, "30.6.2024" stops at the second
// point and gives 31. A text that starts otherwise, a minus sign included, gives 0.
int paymentTermDays(const QString& term) {
    QString number;
    bool point = false;
    for (QChar c : term) {
        if (c == u' ') continue;
        if (c.isDigit() && c.unicode() < 128) number += c;
        else if (c == u'.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double days = number.toDouble(&ok);
    // The limit keeps the cast below within int.
    if (!ok || days > 1e6) return 0;
    return static_cast<int>(std::nearbyint(days));  // the default rounding: halves to even
}

QDate dueDateFor(const QDate& invoiceDate, const QString& term) {
    return invoiceDate.addDays(paymentTermDays(term));
}

// Rounds halves to even: 5/2 gives 2, 7/2 gives 4, -7/2 gives -4. The caller must rule out a zero
// den.
Money centsOfQuotient(WideInt num, WideInt den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    WideInt q = num / den;
    const WideInt r = num % den;
    const WideInt twice = 2 * (r < 0 ? -r : r);
    // The sign comes from num because q may be 0: -2/3 has q 0 and must become -1.
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    return Money::fromCents(static_cast<std::int64_t>(q));
}

NetAndVat netAndVat(Money total, Money vatPercent) {
    // net = total / (1 + percent / 100); total and percent both count
    // ten-thousandths, the quotient cents.
    const WideInt den = (WideInt(1000000) + vatPercent.raw()) * (Money::kScale / 100);
    // Reached at -100 percent: the whole total counts as net.
    if (den == 0) return {total, Money()};
    // For a total of 124.00 at 24 percent, 1240000 * 1000000 / 124000000 is 10000 cents, a net of
    // 100.00.
    const Money net = centsOfQuotient(WideInt(total.raw()) * 1000000, den);
    // The tax is the remainder, not rounded on its own, so both parts add up to the total.
    return {net, total - net};
}

}  // namespace kx::reg
