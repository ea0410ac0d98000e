#pragma once

// The withholding percentages of the tax administration's REST interface,
// asked through the relay one employee at a time: the request body and form,
// the kinds of answer and what each does, the effective-date rules, and the
// run over the tax-card table.

#include "payroll/inputs/taxcard_table.h"
#include "runtime/send_log.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::payroll::inputs {

// The income types of the window's list; the first two characters are the
// type number.
QStringList incomeTypeChoices();
// "0000" and the type number of a list entry ("24 Palkka" gives "000024").
QString incomeTypeCode(const QString& choice);

// The last accepted effective date: today's year, month + 1 and day, a day
// beyond the end of that month running on into the following one
// (31 January 2025 gives 3 March 2025).
QDate lastEffectiveDate(const QDate& today);
// The message for an effective date, or empty when it may be asked for.
QString effectiveDateProblem(const QString& dateText, const QDate& today);

// Option 1 ("Haetaan, jos vanhentunut"): the stored start day (column 6,
// "dd.mm.yyyy") is of an earlier year than the effective date, or of the same
// year in January. An empty or unreadable start day counts as out of date.
bool outOfDate(const QString& storedStart, const QDate& effective);

struct WithholdingQuery {
    QString user;
    QString password;
    QString payerId;
    QString recipientId;  // the personal identity code
    QDate paymentDate;
    QString incomeType;  // "000024"
    bool test = false;
};

// The JSON body: PaymentDate, PayerId, PaymentRecipientId, IncomeTypes, in
// this order, every value escaped.
QString withholdingRequestJson(const WithholdingQuery& q);
// The form posted to the relay, in the order it reads the fields.
QString withholdingRequestBody(const WithholdingQuery& q);

enum class WithholdingAnswer {
    Percentages,
    NoPercentage,
    ErrorObject,
    Html,
    UnexpectedError,
    Other
};
WithholdingAnswer withholdingAnswerKind(const QString& answer);

// The new values of a percentages answer as the table shows them: columns
// 8 to 10 with two decimals (the two percentages multiplied by 100), column
// 11 "dd.mm.yyyy".
struct WithholdingValues {
    QString perus, lisa, tuloraja, alkPv;
    bool complete() const;
};
WithholdingValues withholdingValues(const QString& answer);

// haeVeroAPIProsentit: one request and what its answer says. The result is
// the answer when it carries percentages, "6" to go on with the next
// employee, any other text ("7", "0" or empty) to stop the run.
QString haeVeroAPIProsentit(const WithholdingQuery& q, int errorCount, runtime::SendLog& log,
                            const QDate& today = QDate::currentDate());

enum class WithholdingScope { All = 0, OutOfDate = 1, Chosen = 2 };

struct WithholdingRun {
    QString user;
    QString password;
    QString payerId;
    QString effectiveDate;  // as typed, "dd.mm.yyyy"
    QString incomeChoice;   // "24 Palkka"
    WithholdingScope scope = WithholdingScope::All;
    int chosenRow = 0;  // Chosen: the selected row (from 1), 0 for none
    bool test = false;
};

struct WithholdingRunResult {
    bool started = false;  // the checks before the walk passed
    int asked = 0;
    int succeeded = 0;
    int errors = 0;
    bool endedAtOnce = false;  // a written answer stopped the run (no count line)
};

// cmdGet_Click: checks the date and scope, then asks row after row and
// writes each percentages answer into columns 8 to 11. betweenRows lets the
// window handle pending events.
WithholdingRunResult runWithholdingFetch(TaxCardTable& table, const WithholdingRun& run,
                                         runtime::SendLog& log,
                                         const std::function<void()>& betweenRows = {},
                                         const QDate& today = QDate::currentDate());

}  // namespace kx::payroll::inputs
