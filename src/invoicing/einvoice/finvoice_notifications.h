#pragma once

// E-invoice receiver notifications: the customers' confirmations, given in
// their online banks, of where they receive e-invoices or that they want
// direct payment, fetched from the relay service for a date range.

#include "invoicing/einvoice/finvoice_send.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx::invoicing {

// The twelve columns of the list, by the answer's member names.
const QStringList& notificationMembers();
const QStringList& notificationHeadings();

// A relay request for a date range: user name, password (percent-encoded),
// the job, the reference and the range as "yyyy-mm-dd".
QString relayRangeRequestBody(const ServiceAccount& account, const QString& job,
                              const QString& reference, const QDate& first, const QDate& last);

// The request body: user name, password, job, business ID and the range.
QString notificationRequestBody(const ServiceAccount& account, const QString& businessId,
                                const QDate& first, const QDate& last);

struct NotificationAnswer {
    bool ok = false;        // the service reported success
    QString message;        // what to show when it did not, or when nothing was found
    QList<QStringList> rows;  // twelve texts per notification
};
// Reads the answer with the JSON reader: status "success" and code 200 make
// it a success; every notification object of its list gives one row. Keys in
// any letter case; a null reads "null"; a number or a text with commas or
// quotes lands whole.
NotificationAnswer readNotifications(const QString& answer);

// Fetches the notifications of the company for the range.
NotificationAnswer HaeVastaanottoilmoitukset(const ServiceAccount& account,
                                             const QString& businessId, const QDate& first,
                                             const QDate& last);

}  // namespace kx::invoicing
