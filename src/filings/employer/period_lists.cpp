#include "filings/employer/period_lists.h"

using namespace Qt::StringLiterals;

namespace kx::filings::employer {

namespace {

QDate monthsBack(const QDate& today, int months) {
    return QDate(today.year(), today.month(), 1).addMonths(-months);
}

QStringList years(int from, int to) {
    QStringList list;
    for (int y = from; y <= to; ++y) list << QString::number(y);
    return list;
}

}  // namespace

QStringList kuukaudet() {
    return {u"Tammikuu"_s, u"Helmikuu"_s, u"Maaliskuu"_s, u"Huhtikuu"_s,
            u"Toukokuu"_s, u"Kesäkuu"_s,  u"Heinäkuu"_s,  u"Elokuu"_s,
            u"Syyskuu"_s,  u"Lokakuu"_s,  u"Marraskuu"_s, u"Joulukuu"_s};
}

QStringList vuosineljannekset() {
    return {u"Tammi-Maaliskuu"_s, u"Huhti-Kesäkuu"_s, u"Heinä-Syyskuu"_s, u"Loka-Joulukuu"_s};
}

QStringList kausiluettelo(int pituus) {
    if (pituus == 0) return kuukaudet();
    if (pituus == 1) return vuosineljannekset();
    return {QString()};
}

KausiOletukset kausiOletukset(int pituus, const QDate& today) {
    KausiOletukset d;
    if (pituus == 0) {
        const QDate vat = monthsBack(today, 2);
        const int y = vat.year();
        d.alv = {vat.month() - 1, vat.month() <= 10 ? years(y - 2, y) : years(y - 1, y + 1),
                 QString::number(y)};
        const QDate own = monthsBack(today, 1);
        const int o = own.year();
        d.tyonantaja = {own.month() - 1, own.month() == 12 ? years(o - 1, o + 1) : years(o - 2, o),
                        QString::number(o)};
    } else if (pituus == 1) {
        const QDate ref = monthsBack(today, 3);
        const int y = ref.year();
        const KausiPari pair{(ref.month() - 1) / 3, years(y - 1, y), QString::number(y)};
        d.alv = pair;
        d.tyonantaja = pair;
    } else {
        const QDate ref = monthsBack(today, 1);
        const int y = ref.year();
        const KausiPari pair{-1, years(y - 1, y), QString::number(y)};
        d.alv = pair;
        d.tyonantaja = pair;
    }
    return d;
}

}  // namespace kx::filings::employer
