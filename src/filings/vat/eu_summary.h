#pragma once

// The EU sales summary VSRALVYV of one month, built from the sales invoices:
// per buyer in another member state the goods, services and triangular
// trade sold. Also the reading of the relay's list of sent summaries and the
// rows of one sent record. The window gathers the boxes and shows the rows.

#include "filings/vat/record_text.h"
#include "runtime/json_reader.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace kx::filings::vat {

// The two-letter prefixes of the buyers' VAT ids that the summary takes, from
// the shipped "vat/eu_member_states.txt" (one code a line, "#" comments).
QSet<QString> readMemberStates(const QString& path);
QSet<QString> memberStates();  // the shipped list

// The 16 fields "code;description;;P;format" in record order.
QStringList euSummaryFieldTable();
// The template: one row per field, values empty.
RecordRows euSummaryTemplate();

struct EuSummaryRequest {
    QString month;  // "1" to "12"
    QString year;
    QString fileName;    // the output file as the window holds it
    QDateTime clock;     // 198, 049 and the date of a generated file name
    QString producerId;  // 014 is this and "_LA"
    QString software = QStringLiteral("KALVENTO LASKUT4700");  // 048
    QSet<QString> memberStates;
};

struct EuSummary {
    RecordRows rows;       // the grid: the record, the template after a refusal, or none
    QString fileName;      // the output file, a generated one when the name had no "."
    QString refusal;       // the message of a stopped build (title "Alv yhteenvetoilmoitus")
    bool warning = false;  // the refusal is a warning, else an information message
    bool complete = false;
};

// Builds the month's record (MuodostaYhteenvetoilmoitus). It deletes no
// file: an existing output file is the save's question.
EuSummary MuodostaYhteenvetoilmoitus(platform::db::Database& db, const EuSummaryRequest& request);

// The name "stem" + yymmdd + ".n" for the first n of 1-9 whose file does not
// exist or is empty; nullopt when all nine exist.
std::optional<QString> numberedFileName(const QString& stem, const QDate& today);

// The text to send: code ":" value for the rows with both, lines joined by LF.
QString HaeDataALVYVI(const RecordRows& rows);
// The file text: every row, code and value trimmed, lines joined by CR LF.
QString euSummaryFileText(const RecordRows& rows);

// The description of a field code for a sent record's view; "" for an
// unknown code (haeAlvKoodinSelite).
QString haeAlvKoodinSelite(const QString& haettavaKoodi);

// The objects of a listing read whole as JSON, in order: an object, an
// array of objects or arrays of them; braces or brackets inside a value stay
// in that value.
QList<runtime::JsonValue> jsonObjectsOf(const QString& answer);

// One sent summary of the relay's list.
struct SentSummary {
    QString companyId, reportName, period, periodLength, sendTimestamp, contents, state;
    bool operator==(const SentSummary&) const = default;
};
// The list answer read whole as JSON (an object, an array, an array of
// arrays); the records of the year in the answer's order.
QList<SentSummary> vieTaulukkoon(const QString& sData, const QString& year);

// The rows of a sent record: line i (LF between lines, CR ignored) is row i,
// split at its first ":"; a line without ":" leaves its row empty. describe
// gives a code's description.
RecordRows sentRecordRows(const QString& contents,
                          const std::function<QString(const QString&)>& describe =
                              haeAlvKoodinSelite);
// The same with the descriptions of the VSRALVKV table (the VAT return's
// viewer): a code outside the table has none.
RecordRows vatSentRecordRows(const QString& contents);

}  // namespace kx::filings::vat
