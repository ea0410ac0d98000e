#pragma once

// The payer's own delivery ids ("aineistoviite") of the income-register
// filings: a pay batch's wage reports "yyyymmdd_batch_version" and a month's
// separate reports "yyyy-mm-101-number", and the checks that a batch's pays
// still carry one delivery id.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kx::filings {

// What the check of a batch's delivery ids found: the id the batch already
// carries (empty when none), or error with the message to show and log.
struct BatchDeliveryId {
    QString id;
    bool error = false;
    QString message;
};

// The delivery id already used for the batch of the pay date and batch text,
// given the TRviite of the batch's pays in the pays list's order. Two
// different ids (an empty one after a filled one counts) or a last id that
// does not begin with the date and batch is an error with its message.
BatchDeliveryId muodostaDeliveryId(const QDate& payDate, const QString& batch,
                                   const QStringList& payIds);

// The next delivery id after the previous one. Type "100": the pay date
// (empty result when it is not valid), the batch and the previous id's
// version plus one (1 when the previous id is empty or not of three parts).
// Type "101": year "-" month "-101", then "-" and the previous running number
// plus one. Any other type: an empty text.
QString luoUusiDeliveryId(const QString& previousId, const QString& dataType,
                          const QDate& payDate, const QString& batch, int year, int month);

// The batch's delivery id of the highest version ("yyyymmdd_batch_version")
// among the ids its pays carry; empty when none carries one. A new delivery
// follows it, so that no two deliveries of the batch share an id.
QString latestDeliveryId(const QStringList& payIds);

// The running number of a separate-report delivery id; 0 without one.
int deliveryIdEiNro(const QString& deliveryId);

// The pay id that an item id of a wage report ends with: the text after its
// last "_"; empty when it has none.
QString poimiId(const QString& itemId);

}  // namespace kx::filings
