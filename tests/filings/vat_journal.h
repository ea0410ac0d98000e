#pragma once

// The journal the VAT return tests sum: a bookkeeping company with its VAT
// codes on postings and accounts, months of 2024 each making one case.

#include "filings/vat/vat_return.h"

#include <QString>
#include <QStringList>

namespace kx::test {

using namespace Qt::StringLiterals;

// Accounts: 2939 VAT payable, 2940 VAT deductible, 3360 EU sales of goods
// (311), 3380 zero-rated sales (309); 9999 is missing from the chart.
inline const QStringList kJournal = {
    u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [YTunnus], [Yhteyshenkilo], [Puhelin]) "
    "VALUES ('O''Brien & Pojat Oy', '7654321-0', 'Maija O''Brien', '0401234567')"_s,
    u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], Tilikoodi) VALUES ('2939', 'Alv velka', Null), "
    "('2940', 'Alv saatava', Null), ('3360', 'EU-myynti', '311'), ('3380', 'Nollamyynti', '309')"_s,
    u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], [Tyvikoodi], [Vienti mk]) VALUES "
    // May: 301 250,00, 307 120,00, 308 130,00, 311 500,00
    "(1, #05/10/2024#, '2939', '301', -240.00), (2, #05/12/2024#, '2940', '307', 100.00), "
    "(3, #05/20/2024#, '2940', '3072', 20.00), (4, #05/15/2024#, '3360', Null, -500.00), "
    "(5, #05/16/2024#, '3360', '301', -10.00), (6, #05/05/2024#, '2939', '391', -5.00), "
    "(7, #05/06/2024#, '9999', '301', -777.00), "
    // the months around May
    "(8, #04/30/2024#, '2939', '301', -999.00), (9, #06/01/2024#, '2939', '301', -888.00), "
    // the third quarter: 301 1024,00, 307 1059,50, 308 -35,50, 309 300,00
    "(10, #07/01/2024#, '2939', '301', -1000.00), (11, #09/30/2024 23:15:00#, '2939', '301', "
    "-24.00), "
    "(12, #08/15/2024#, '2940', '307', 1059.50), (13, #08/01/2024#, '3380', Null, -300.00), "
    "(14, #10/01/2024#, '2939', '301', -50.00), "
    // March: a negative margin-scheme tax under 332
    "(15, #03/10/2024#, '2939', '332', 50.00), (16, #03/10/2024#, '2939', '301', -100.00), "
    // February: the payable tax is zero
    "(17, #02/10/2024#, '2939', '301', -60.00), (18, #02/11/2024#, '2940', '307', 60.00)"_s,
};

// The header lines of the journal's returns, built at 12.6.2024 9.05.07.
inline QString vatHeader(const char* length, const char* period, bool activity = true) {
    return u"000:VSRALVKV\r\n198:12062024090507\r\n014:1234567-8_KP\r\n048:KALVENTO KIRJANPITO\r\n"_s +
           (activity ? u"049:12090507\r\n"_s : QString()) + u"010:7654321-0\r\n050:"_s +
           QString::fromLatin1(length) + u"\r\n052:"_s + QString::fromLatin1(period) +
           u"\r\n053:2024\r\n"_s;
}

// A return of 2024 of the journal's company, built at the same moment.
inline filings::vat::VatReturnRequest journalRequest(filings::vat::PeriodLength length,
                                                     int period) {
    filings::vat::VatReturnRequest r;
    r.length = length;
    r.period = period;
    r.year = u"2024"_s;
    r.businessId = u"7654321-0"_s;
    r.clock = QDateTime(QDate(2024, 6, 12), QTime(9, 5, 7));
    r.producerId = u"1234567-8"_s;
    return r;
}

}  // namespace kx::test
