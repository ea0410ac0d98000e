#pragma once

// The pays of one pay batch as the filing window's first tab lists them:
// the pay dates and batches to choose from, the pay-period lists, the grid
// of the batch's pays with their delivery ids and states, and the rules the
// wage report commands apply to the batch's state.

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::filings {

// Yhtio.Vuosi (Null: 0): the first year whose pays are listed.
int companyFirstYear(platform::db::Database& db);

// The distinct pay dates from that year on, newest first.
QList<QDate> payDatesFrom(platform::db::Database& db, int firstYear);

// The batch numbers of the pay date, ascending.
QStringList batchesOf(platform::db::Database& db, const QDate& payDate);

// One pay-period list: its entries (dates in the short date form, "" for
// Null), their counts, and the entry selected (-1 when empty).
struct PeriodList {
    QStringList entries;
    QList<int> counts;
    int selected = -1;
};
struct PayPeriodLists {
    PeriodList start;  // Kausi_pv1: the first entry with the highest count
    PeriodList end;    // Kausi_pv2: the last entry with the highest count
};

// The pay-period lists of the pay date and batch; nullopt when the pay
// date is no date (the lists stay as they are).
std::optional<PayPeriodLists> haeMaksukaudenPvt(platform::db::Database& db,
                                                const QString& payDateText,
                                                const QString& batchText);

// One row of the pays grid, its twelve columns.
struct BatchPay {
    QString trViite;      // "Aineistoviite"
    QString state;        // "Aineiston tila": tilaKoodit of TRtila
    QString trPtila;      // "Ilmoituksen tila"
    QString palkkaId, hetu, nimi, alkupv, paattpv, rahapalkka, ammattikoodi, elake,
        vakPoikkeus;
    QStringList columns() const;
};

// The pays of the pay date and (when not empty) batch, ordered by pay date,
// batch and pay id.
QList<BatchPay> haePalkkaeranPalkat(platform::db::Database& db, const QDate& payDate,
                                    const QString& batchText);

// The invalidation button after the grid is loaded: true or false from the
// last pay whose state decides ("3" enables; empty, "2", "5", "6" disable),
// nullopt when none does.
std::optional<bool> invalidationAllowed(const QList<BatchPay>& pays);

// The one delivery id of the batch for the invalidation and the status
// request; nullopt after the message about two or more ids.
std::optional<QString> batchSingleDeliveryId(const QList<BatchPay>& pays);
QString mixedDeliveryIdsMessage();

// What sending does for the state code of the batch's first pay.
struct SendRule {
    enum Kind { Go, Refuse, Ask } kind = Go;
    QString message;
};
SendRule sendRuleFor(const QString& stateCode);

// The first character of a state text: its code.
QString stateCode(const QString& stateText);

}  // namespace kx::filings
