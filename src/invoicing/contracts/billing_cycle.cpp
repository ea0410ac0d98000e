#include "invoicing/contracts/billing_cycle.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace kx::invoicing {

namespace {

// The years after the start year in which a row of an n-year cycle is due:
// every n-th, as far as the list has ever reached.
QString yearList(int step, int last) {
    QStringList years;
    for (int y = 0; y <= last; y += step) years << QString::number(y);
    return years.join(u',');
}

}  // namespace

QString TeeKkJaksoRajaus(long kkjakso, long laskutusvv, long laskutuskk, const QString& field) {
    const QString m = QString::number(laskutuskk);
    const QString y = QString::number(laskutusvv);
    QString text;
    switch (kkjakso) {
        case 3:
            if (laskutuskk < 1 || laskutuskk > 12) return {};
            switch (laskutuskk % 3) {
                case 1:
                    text = u"MONTH(*Alkupvm*) IN (1,4,7,10)"_s;
                    break;
                case 2:
                    text = u"MONTH(*Alkupvm*) IN (2,5,8,11)"_s;
                    break;
                default:
                    text = u"MONTH(*Alkupvm*) IN (3,6,9,12)"_s;
                    break;
            }
            text += u" AND Right(Tuotekoodi,2) = '-3'"_s;
            break;
        case 12:
            text = u"MONTH(*Alkupvm*) = "_s + m + u' ';
            break;
        case -12:
            text = u"MONTH(*Alkupvm*) = "_s + m + u" AND Right(Tuotekoodi,3) = '-12'"_s;
            break;
        case 24:
        case 36:
        case 48: {
            const int step = int(kkjakso / 12);
            const int last = step == 2 ? 50 : step == 3 ? 51 : 52;
            text = u"MONTH(*Alkupvm*) = "_s + m + u" AND ( "_s + y +
                   u" - YEAR(*Alkupvm*) ) IN ("_s + yearList(step, last) + u')';
            break;
        }
        default:
            return {};
    }
    return text.replace(u"*Alkupvm*"_s, field);
}

long SeuraavaLaskuNro(platform::db::Database& db) {
    platform::db::Recordset rs =
        db.openRecordset(u"SELECT Max(Laskunro) + 1 AS Seuraava FROM Laskut"_s,
                         platform::db::RecordsetType::Snapshot);
    const platform::Value next = rs.eof() ? platform::Value() : rs.value(0);
    if (next.isNull() || next.toInt() == 1) return 1001;
    return long(next.toInt());
}

}  // namespace kx::invoicing
