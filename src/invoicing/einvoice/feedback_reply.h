#pragma once

// The e-invoice operator's error feedback: fetched from the relay service
// for a date range and read into rows of invoice number, error code, text and
// time stamp.

#include "invoicing/einvoice/finvoice_notifications.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx::invoicing {

const QStringList& feedbackHeadings();  // "Laskunro", "Virhekoodi", "Teksti", "Aikaleima"

// The request body: user name, password, job, an empty reference and the
// range as "yyyy-mm-dd".
QString feedbackRequestBody(const ServiceAccount& account, const QDate& first, const QDate& last);

struct FeedbackAnswer {
    bool ok = false;          // the service reported success
    QString message;          // what to show when it did not, or when nothing was found
    QList<QStringList> rows;  // four texts per feedback
};
// Reads the answer with the JSON reader: status "success" and code 200, in
// either order, make it a success; every object of its first list gives one
// row, the invoice number without its dashes. A value with commas or quotes,
// or a bare number, lands whole in its column.
FeedbackAnswer readFeedback(const QString& answer);

FeedbackAnswer HaeVirhepalautteet(const ServiceAccount& account, const QDate& first,
                                  const QDate& last);

}  // namespace kx::invoicing
