#pragma once

// The report command: from the menu lines through the criteria dialog, the
// report's own rules and the pre-computations of other parts of the
// program, to the preview, the printer, a file or e-mail. The routines of
// other parts (period balances, payment status, pay sums, ...) are reached
// by name through the dispatcher's table; one that is not built yet stops
// the command with the dispatcher's message.

#include "dispatch/openers.h"
#include "dispatch/report_command.h"

#include <QString>
#include <QStringList>

namespace kx::dispatch {

// The names of the road's own targets in the dispatcher's table.
inline constexpr char kReportByEmail[] = "RaportinSahkoposti";  // "EMail", "ReportToEMail"
// The argument with which a delivery command's step is first called, right
// after the criteria dialog and before its cancel test (the sending window
// takes the dialog's rows then). Called again after the common preparation
// with the delivery condition, the step answers: flag non-zero when the
// command ends for a failure (the step has told why), accepted when its
// window is open and the command ends, else the road goes on to e-mail;
// answer holds the file the step wrote for the e-mail.
inline constexpr char kDeliveryHandOver[] = "HandOver";

// The values of one report run, handed from step to step. A routine the
// road calls may read them through currentReportRun() while it runs.
struct ReportRun {
    CommandValues values;
    ReportCommand command;
    QString caption;  // the item's caption without "&"
    QString valintakaava;
    CriteriaClauses criteria;  // the dialog's part of the SQL condition
    // The SQL condition: the WHERE lines and the dialog's criteria, bound.
    platform::report::SqlCondition sqlEhto;
    QString sqlEhtoText;  // the same as Jet text, " WHERE " first; empty when none
    int tulostuskohde = 0;
    QString destinationWord;
    QString raporttipolku;
    QStringList raporttiKaavat;
    QStringList lajittelukentat;
    bool kaannaTekstit = false;
    QString finvoiceFile;  // the e-invoice batch the delivery step wrote
    // The period computation ran: its marker rows in the journal are
    // removed again once the report is made.
    bool periodComputed = false;
    // The first row's dates were emptied to leave them out of the selection
    // while the report still takes them as its period.
    bool firstRowCarriesPeriod = false;
};
const ReportRun* currentReportRun();

// Process-wide: set while a period computation runs. A computation that
// stops or is refused leaves it as the report command found it.
inline bool ToimintoKaynnissa = false;

// The destination code of a destination word.
int destinationCode(const QString& word);

// The report command of SuoritaToiminto.
void runReportCommand(const CommandValues& values);

// Registers the road's targets in the dispatcher's table: the report
// route, the criteria dialog, the printer choice, the e-mail output, the
// delivery steps of the sending window and the invoice selection of direct
// debit and factoring.
void registerReportRoad();

}  // namespace kx::dispatch
