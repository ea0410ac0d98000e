#pragma once

// The income earner of one report: the person's ids, name, employment,
// professions, Keva registration, pension insurance and insurance
// exceptions, with the questions and stops that guard them.

#include "filings/earnings_report/delivery_payer.h"
#include "filings/earnings_report/xml_lines.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kx::filings {

// The earner's and the pay's values of one row of the pays query.
struct EarnerRow {
    QString name;            // surname first
    QString sotu;
    QString elmPerinta;      // the pay's pension system as stored
    QString ammattikoodi, ammattikoodi2;
    QString kevaRekPeruste;  // code in its first two characters
    QString paattSyy;        // "3=..." or "12 ..."
    QDate tyosuhteenAlku, tyosuhteenPaatt;
    QString suorituslaji;    // payment type, code first
    QString vakPoikkeus;     // stored exception codes
    QString veromuoto;
    platform::Money sotuMaksuPros;
    platform::Money verollinen;
    QString tyoaikamuoto;    // "1": small-scale entrepreneur income
    QDate ajaltaPv1, ajaltaPv2;  // the earning period
};

enum class ReportingMethod { Totals = 1, IncomeTypes = 2 };

// The TyEL earners of the delivery's pays without an occupation code, each
// named once in the pays' order; a work-compensation payee needs none.
QStringList earnersWithoutOccupation(const std::vector<EarnerRow>& rows);

// One question naming every earner without an occupation code, so that the
// user sees the whole list at once and answers once. True to go on (also
// when nobody lacks one); a No writes the stop's lines through log.
bool confirmMissingOccupations(const QStringList& names,
                               const std::function<void(const QString&)>& log);

// Writes the IncomeEarner element of the pay. False when the build stops;
// a stop after the user's No to a check of the data writes the stop's lines
// through log first (the identity-code question's No writes none). A Yes
// to a faulty identity code accepts this pay's code and exception codes
// only: every pay is asked about its own.
bool writeIncomeEarner(const EarnerRow& row, const CompanyValues& company, QDate paymentDate,
                       ReportingMethod method, XmlLines& out,
                       const std::function<void(const QString&)>& log);

// The four insurance flags of a pay.
struct InsuranceFlags {
    bool pension = false, health = false, unemployment = false, accident = false;
};
InsuranceFlags insuranceFlags(const EarnerRow& row, const CompanyValues& company, QDate paymentDate,
                              int age);
// "1" for all four, else "2" health, "3" pension, "4" accident, "5"
// unemployment, separated by blanks.
QString expectedExceptionCodes(const InsuranceFlags& flags);

}  // namespace kx::filings
