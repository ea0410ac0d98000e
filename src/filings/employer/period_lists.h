#pragma once

// The period lists of the periodic-return windows and their defaults: the
// employer's pair counts back one month (three for a quarter), the VAT pair
// two months, each with the years around its reference date.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kx::filings::employer {

QStringList kuukaudet();        // "Tammikuu" ... "Joulukuu"
QStringList vuosineljannekset(); // "Tammi-Maaliskuu" ... "Loka-Joulukuu"
// The period list of a length (0 month, 1 quarter, 2 calendar year: one
// empty item).
QStringList kausiluettelo(int pituus);

struct KausiPari {
    int kausi = -1;  // the selected index; -1 none (calendar year)
    QStringList vuodet;
    QString vuosi;
};
struct KausiOletukset {
    KausiPari tyonantaja;
    KausiPari alv;
};
KausiOletukset kausiOletukset(int pituus, const QDate& today);

}  // namespace kx::filings::employer
