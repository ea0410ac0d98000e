#pragma once

// The older TEL annual earnings report: 80-character records, for every
// employee an identification record "1", an earnings record "2" and, when
// the employee has pension events in the year, an events record "3".

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kx::payroll::files {

struct TelEvent {
    int code = 0;  // ElTapahtumakoodi, 1 to 8
    QDate start;   // AlkPv
    QDate end;     // PaattPv; invalid when not a date
};

// One employee's group, each value as the field reader gives it.
struct TelEmployee {
    QString identityCode;          // Sotu
    QString name;                  // Nimi
    QDate employmentStart;         // TyosuhteenAlku; invalid when not a date
    QDate employmentEnd;           // TyosuhteenPaatt; invalid when not a date
    platform::Money amount;        // the year's TEL pay
    std::vector<TelEvent> events;  // the year's TEL pension events
};

struct TelReportInput {
    QString year;             // "Vuosiansioiden kohdevuosi"
    QString action;           // the "Toimenpide" text
    QString insuranceNumber;  // Yhtio.TELVakuutus
    QString currency;         // the "Rahayksikkö" text
};

struct TelReport {
    bool ok = false;
    QString message;  // why the build stopped
    QString text;     // every record followed by CR LF
};

// The action code of a "Toimenpide" text; nullopt for a text not in the list.
std::optional<QChar> telActionCode(const QString& action);

// "Sukunimi Etunimi" as "Sukunimi,Etunimi": split at the first blank.
QString telName(const QString& name);

// Builds the records of the employees in their order. A stop keeps the
// records written before it in text.
TelReport buildTelReport(const TelReportInput& input, const std::vector<TelEmployee>& employees);

}  // namespace kx::payroll::files
