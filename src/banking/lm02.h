#pragma once

// The records of the domestic payment file LM02: 300 characters each, built
// field by field from their tables (width, alignment, fill).

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kx::banking::lm02 {

using kx::platform::Money;

// One field of a record: a value fitted to its width, cut or filled on the
// right (left-aligned) or on the left (right-aligned).
struct Field {
    QString value;
    int width = 0;
    bool rightAligned = false;
    QChar fill = u' ';
};
// The fields joined; each is exactly its width.
QString join(const std::vector<Field>& fields);

inline constexpr int kRecordLength = 300;

struct Batch {
    QString ownAccount;  // 14 digits
    QString businessId;
    QDate created;
    QString createdTime;  // hhmm
    QDate paymentDate;
    QString fileName;  // without folder
};
QString batchRecord(const Batch& b);

// The message fields 10 and 11 of a payment, and what they make of the row.
struct Message {
    QString type;                   // field 10
    QString text;                   // field 11, 70 characters
    bool referenceInvalid = false;  // the reference check failed (or none was given)
    QString reference20;            // the reference zero-filled to 20, for the question
    QString continuation;           // characters 36 to 70 of a long type "7" message
};
// By the invoice's message type (trimmed): empty or "1" the reference, "2"
// customer number, invoice number and date, "3" and "5" the reference and
// the free message, "7" the longer layout; anything else no message.
Message messageFor(const QString& messageType, const QString& reference, const QString& message,
                   const QString& customerNumber, const QString& invoiceNumber,
                   const QDate& invoiceDate);

struct Payment {
    QString ownAccount;
    QString name;
    QString recipientAccount;  // 14 digits, or empty when invalid
    Money amount;              // negative for a credit note
    Message message;
};
// The payment record's 21 fields joined.
QString paymentRecord(const Payment& p);
// The continuation record of a payment whose type "7" message is long.
QString continuationRecord(const Payment& p);

struct Totals {
    QString ownAccount;
    QString businessId;
    QDate created;
    int payments = 0;
    Money paymentSum;
    int credits = 0;
    Money creditSum;  // positive
    int continuations = 0;
    QString fileName;
};
QString totalRecord(const Totals& t);

// A file as its payment records are added: the records, the counts and
// totals of the trailer, and the check sum read back from the records'
// amount fields.
struct FileBuilder {
    QStringList records;  // the batch record first; no trailer
    Totals totals;
    qint64 checkSum = 0;  // cents: payments added, credits subtracted

    // The payment record, its continuation record when the message is long,
    // and the counts.
    void add(const Payment& p);
    // Whether the records' amounts add up to the totals.
    bool checkSumMatches() const;
    // Every record and the trailer, each ended by CR LF.
    QString text() const;
};

// The closing summary of a run; amountText formats the totals for people.
QString summaryText(const QString& path, const Totals& totals, bool accountWarning,
                    const std::function<QString(Money)>& amountText);

// The recipient's account in the 14-digit machine form: blanks removed, a
// Finnish IBAN's first four characters dropped; empty when it is invalid.
// converted gets the text that went into the conversion.
QString recipientAccount(const QString& account, QString* converted = nullptr);

// The own account in the file's 14 digits: one that the account check gave
// back as a Finnish IBAN (18 characters) loses its country and check digits.
QString ownAccountDigits(const QString& checked);

// The amount in cents without sign.
QString cents(Money amount);

}  // namespace kx::banking::lm02
