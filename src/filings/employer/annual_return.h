#pragma once

// The annual wage return of a pay year: one VSPSERIE record per earner,
// payment type and pension system, and the payer's VSPSVYHT summary, built
// from the pays by the tax administration's record definitions of the 2016
// payment year (data/efiling/VSPSERIE.txt, VSPSVYHT.txt); stored in table
// TYVI and written as a record file.

#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kx::filings::employer {

// One field of a record definition line: code (columns 1-3), description
// (5-50), "P" for a required field (51) and the length (from 53).
struct FieldDefinition {
    QString code;
    QString description;
    bool required = false;
    int length = 0;
};
QList<FieldDefinition> parseRecordDefinition(const QString& text);
// The shipped definition of "VSPSERIE" or "VSPSVYHT"; throws
// kx::platform::Error 53 when its file is missing.
const QList<FieldDefinition>& recordDefinition(const QString& form);

// What a pay row of a taxability class adds to an earner's record.
struct DetailClass {
    QString amountField;    // MK adds to it
    QString quantityField;  // KPL adds to it
    QString flagField;      // set to "1"
    bool withoutFee136 = false;  // MK adds to 136 when the pay's SotuMaksuPros is 0
};
QHash<QString, DetailClass> parseDetailClasses(const QString& text);
const QHash<QString, DetailClass>& detailClasses();  // data/efiling/vuosi_luokat.txt

// Field 084 of an earner group: its payment type up to "=", else "1" for a
// side job and "P" otherwise; under "YEL" a code not ending in "Y" becomes
// "1Y" or "PY" by the side-job mark.
QString suorituslaji084(const QString& paymentType, const QString& sivutoimi,
                        const QString& pensionSystem);

// The path of the record file (the build's step before the pays): a folder
// text without "." is a stem that gets today's "yymmdd" and the first free
// ".1" to ".9"; a text with "." is the file, and an existing one is replaced
// after the user's OK (replaceConfirmed). nullopt after the message when
// the folder text or the year is empty, the nine names are taken, the user
// cancels or the year is not a number above 2000.
struct RecordFileChoice {
    QString path;
    bool replaceConfirmed = false;
};
std::optional<RecordFileChoice> vuosiIlmoitusTiedosto(const QString& folderText,
                                                      const QString& year, const QDate& today);

// The records of a build, as the grids take them.
struct VuosiIlmoitus {
    QList<QStringList> records;  // 39 values each, in definition order
    QStringList names;           // each record's earner, the column's header
    QStringList summary;         // 15 values
    bool complete = false;       // every record and the summary were made
};

// The question about earners with two groups: its text and the list of
// earners (identity code, blank, name, CR LF each). True goes on. Without
// one the question is a Yes/No message that shows the list.
using TwoGroupsQuestion = std::function<bool(const QString& text, const QString& list)>;
QString kahdenRyhmanKysymys();

// Builds the year's records (MuodostaVuosiIlmoitus): the pay updates of the
// year first, then the selections, the records and the summary, with the
// build's questions and notices. A stop leaves complete false and the
// records made so far.
VuosiIlmoitus MuodostaVuosiIlmoitus(platform::db::Database& db, int year, const QDateTime& now,
                                    const TwoGroupsQuestion& twoGroups = {});

// A grid as the save reads it: the code and description of each row and one
// value column per record.
struct RecordGridData {
    QStringList codes;
    QStringList descriptions;
    QList<QStringList> columns;
};
// The grids of a build, unedited.
RecordGridData earnerGrid(const VuosiIlmoitus& built);
RecordGridData summaryGrid(const VuosiIlmoitus& built);

// Saves the grids (TallennaVuosiIlmoitus): the year's VSPSERIE, VSPSVYHT and
// VSPSVYSL rows of TYVI replaced by one row per grid row with a code
// (TunnusId running on from the largest), and the record file written with
// a line for each of them that has a value, all in one transaction; the file
// replaces an old one only when complete. An existing file is replaced
// after "Poistetaanko entinen tiedosto" unless the build confirmed it. False
// when the user cancels or the save fails (nothing changed then).
bool TallennaVuosiIlmoitus(platform::db::Database& db, int year, const QString& file,
                           const RecordGridData& earners, const RecordGridData& summary,
                           bool replaceConfirmed = false);

}  // namespace kx::filings::employer
