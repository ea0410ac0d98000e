#pragma once

// The deliveries the relay keeps: the lists of the sent wage reports of a
// pay batch and of the sent separate reports of a month, read from the
// relay's answers, and the check that the relay holds no newer version of
// the batch's delivery than its pays carry.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx::filings {

struct SentWageReport {
    QString deliveryId;
    QString status;      // tilaKoodit of the stored status
    QString dataType;    // "Kuukausi": the delivery data type as stored
    QString paymentDate, startDate, endDate;  // "dd.mm.yyyy"
    bool locked = false; // the status cell: locked unless the delivery is valid
    bool listedByRelay = false;
};

struct SentSeparateReport {
    QString deliveryId;
    QString status;
    QString month;         // year and month, "yyyy-mm"
    QString wages;         // "Ei palkkoja" or empty
    QString contribution;  // summary102 as it is
    QString reduction;     // summary103, empty for "0.00"
};

// The relay's pattern of all versions of the batch: "yyyymmdd_batch_%".
QString wageReportPattern(const QDate& payDate, const QString& batch);

// The version of a delivery id: the number after its last "_", 0 without.
int deliveryVersion(const QString& deliveryId);

// The list of the batch: a row for every version up to the highest the pays
// carry (newest first), then the relay's rows put on theirs or added. Empty
// unless the type is "100" and the batch has pays.
QList<SentWageReport> naytaLahetetytPI(const QString& reply, const QString& dataType,
                                       const QDate& payDate, const QString& batch,
                                       const QStringList& payDeliveryIds);

// The warning when the relay lists a higher version than the batch's first
// pay carries; empty otherwise.
QString newerVersionWarning(const QList<SentWageReport>& listed,
                            const QStringList& payDeliveryIds);

// The month's list; nothing for the type "100".
QList<SentSeparateReport> naytaLahetetytEI(const QString& reply, const QString& dataType);

}  // namespace kx::filings
