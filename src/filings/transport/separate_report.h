#pragma once

// The employer's separate report of one payment month (delivery data type
// "101"): the month's totals from the pays, the report's delivery id, the
// rule that something must be reported, and the message itself.

#include "filings/transport/control_messages.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace kx::filings {

// The month is one when its number is 1 to 12 and the year at least 2000.
bool validReportMonth(const QString& monthText, const QString& yearText);

// The boxes of the separate-report tab as the month's pays fill them.
struct SeparateReportBoxes {
    QString palkatYht;        // total taxable pay, "#0.00"
    QString svMaksu;          // the contribution, "#0.00"; empty without pays
    QString svMaksuVahennys;  // the reductions, "#0.00"; empty when 0
    bool eiPalkkoja = false;  // no taxable pay in the month
};

// One pay's health-insurance contribution: (taxable pay - deductions before
// withholding) x percentage / 100, rounded to cents with a half cent going
// up (the register's way), exact in decimals.
platform::Money payContribution(platform::Money taxable, platform::Money deductions,
                                platform::Money percent);

// The totals of the pays of the month (bound date range); an invalid month
// gives "0,00" pay and empty boxes.
SeparateReportBoxes haeKkYhteensa(platform::db::Database& db, const QString& monthText,
                                  const QString& yearText);

// "#0.00" in the user's decimal form; an amount of zero gives "" when
// emptyForZero.
QString amountBoxText(platform::Money amount, bool emptyForZero);

// The delivery id the next report follows: the listed report with the
// highest running number, else year "-" month "-101".
QString separateReportBaseId(const QStringList& listedIds, const QString& yearText,
                             const QString& monthText);

// What the tab holds when the report is built.
struct SeparateReportInput {
    QString monthText, yearText;
    QString palkatYht, svMaksu, svMaksuVahennys;
    bool eiPalkkoja = false;
};

// Whether there is anything to report; false after the message.
bool separateReportHasContent(const SeparateReportInput& input);

// The contact person (30 characters at most) and telephone (13) of Yhtio.
struct CompanyContact {
    QString name, telephone;
};
CompanyContact readCompanyContact(platform::db::Database& db);

// The PayerSummaryReportRequestToIR; empty after the payer check's messages
// or the message that the company's contact person or telephone is missing.
// A zero contribution with pay is reported as 0.00, so input.svMaksu may be
// set. Empty elements are left out, so what is shown is what is sent; "&"
// and "<" are written as references.
QString Muodosta_Erillisilmoitus(const MessageContext& context, const CompanyContact& contact,
                                 const QString& deliveryId, const QString& dataType,
                                 const QString& actionCode, SeparateReportInput& input);

}  // namespace kx::filings
