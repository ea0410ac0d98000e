#pragma once

// The employer's periodic return (record VSRTASKV) of a month, a quarter or
// a calendar year, summed from the pays: wages under withholding and the
// tax withheld, wages under source tax and that tax, wages under the
// employer's health-insurance contribution and the contribution payable.

#include "filings/efiling/record_text.h"
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::filings::employer {

// The period as the window's lists give it: length 0 month, 1 quarter, 2
// year; the month (0-11) or quarter (0-3) index; the year as typed.
struct Verokausi {
    int pituus = 0;
    int kausi = 0;
    QString vuosi;
};

// The first and last day of the period; nullopt when the year is not a
// number from 2008 to 2099 or the index is out of its list.
std::optional<std::pair<QDate, QDate>> verokaudenPaivat(const Verokausi& kausi);

// The contribution of a group: percent times (taxable less deductions) / 100
// plus 0.000001, rounded half to even to cents (so an exact half cent goes
// up).
platform::Money sairausvakuutusmaksu(double percent, platform::Money taxable,
                                     platform::Money deductions);

// The company's business ID from Yhtio.LYTunnus (the check's message shown
// when it is malformed); eight digits without "-" get it before the last.
QString maksajanYtunnus(platform::db::Database& db);
QString normalisoiYtunnus(const QString& id);

// The software producer's code of field 014: the producer's business ID
// and "_PA"; empty without a producer.
QString ohjelmistonKoodi();

// The 18 values of the VSRTASKV rows, in table order (MuodostaKausiveroilmoitus):
// the period's contribution reductions updated first, then the pays summed.
// nullopt after a message when the period is not one or has no pays.
std::optional<QStringList> MuodostaKausiveroilmoitus(platform::db::Database& db,
                                                     const Verokausi& kausi, const QString& title,
                                                     const QDateTime& now);

// Writes the values into the grid: row i of a non-empty value gets it when
// its code is not empty, and is emptied when it is.
void kirjoitaArvot(efiling::RecordGrid& grid, const QStringList& values);

}  // namespace kx::filings::employer
