#pragma once

// The two-phase direct transfer of tax cards: the fixed-width request
// records, the exchange with the relay (request and retrieval), the record
// filter, and the company's direct-transfer file that carries the pending
// retrieval id and the last retrieved cards between the phases.

#include "payroll/inputs/taxcard_table.h"
#include "runtime/send_log.h"

#include <QString>

namespace kx::payroll::inputs {

inline constexpr int kRequestRecordLength = 140;

struct DirectTransferRequest {
    QString year;        // the year box: positions 9-12
    QString user;        // the account's user name, the sender's business ID
    QString companyId;   // the company's business ID
    QString producerId;  // the software producer's business ID
};

// muodosta_suorasiirtopyynto: one record of 140 characters and CR LF per
// table row whose column 2 does not read "virhe", in table order; empty for
// an empty table.
QString muodosta_suorasiirtopyynto(const TaxCardTable& table, const DirectTransferRequest& in);

// poimi_verokortit: the first unbroken block of lines beginning
// "VKESSPAE20", each followed by CR LF; lines before the block are passed
// over, the block ends at the first other line.
QString poimi_verokortit(const QString& answer);

// The company's direct-transfer file in the working folder.
QString directTransferFile();
// tallenna_verokortit_tekstimuodossa: the text and CR LF as the file's whole
// content; the file is readable by its owner only.
void tallenna_verokortit_tekstimuodossa(const QString& path, const QString& text);

// Sets one key of the direct-transfer file (the other lines stay), keeping
// the file readable by its owner only.
void setDirectTransferKey(const QString& path, const QString& key, const QString& value);

// One exchange with the relay (hae_verokortit): an empty retrievalId is the
// request (phase 1), any other the retrieval (phase 2).
struct DirectTransferExchange {
    QString user;
    QString password;
    QString companyName;
    QString companyId;
    QString retrievalId;
    QString requestText;  // phase 1: muodosta_suorasiirtopyynto
    bool test = false;
    QString stateFile;  // directTransferFile()
};

struct DirectTransferOutcome {
    enum class Kind {
        NotSent,       // a business ID failed its check; nothing sent
        LoginRefused,  // the relay refused the account; its text was shown
        Accepted,      // phase 1: a retrieval id was stored
        NotAccepted,   // phase 1: no id
        Received,      // phase 2: the cards came and were stored in the file
        Wait,          // phase 2: not ready yet
        Failed,        // phase 2: anything else
    };
    Kind kind = Kind::NotSent;
    QString records;  // Received: the filtered records
};

DirectTransferOutcome hae_verokortit(const DirectTransferExchange& in, runtime::SendLog& log);

// The form body of one exchange, in the field order the relay reads.
QString directTransferBody(const DirectTransferExchange& in, const QString& serviceAddress);

}  // namespace kx::payroll::inputs
