#pragma once

// The review of consumption estimates: each estimate row of a meter beside
// the meter's latest measured period, the new estimate for one billing
// period, and the save of the new estimates into the standing billing rows.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing::metered {

// One estimate row of a meter, with the meter's latest qualifying reading.
struct EstimateLine {
    qint64 mittariId = 0;
    QString mittarinumero;
    QString mittarinimi;
    QString laskutusryhma;
    QString nimi;  // the customer's
    QString katuosoite;
    QString postinumero;
    QString postitoimipaikka;
    QString maksulaji;
    QString tyyppi;
    QString selite;
    double nykyinenArvio = 0;
    // The latest completed reading, when its reading date is after its
    // previous reading date.
    bool hasReading = false;
    QDate edPaivays;
    QDate paivays;
    qint64 paivat = 0;
    platform::Money kulutus;
    qint64 rowId = 0;  // Laskutusrivit.ID
};

struct EstimateQuery {
    QString asiakasryhma;  // empty: customers of every group
};

// The estimate rows ordered by meter and row number.
QList<EstimateLine> HaeMittarit(platform::db::Database& db, const EstimateQuery& query);

// The consumption per day times the days of one billing period, to the
// decimals with a half going to the even neighbour; 0 for no days.
platform::Money Laske_arvio(platform::Money kulutus, qint64 paivat, int laskutuskertojaVuodessa,
                            int desimaalit);

// The estimate format of the decimals: "#0", "#0.0", "#0.00", ...
QString estimateFormat(int desimaalit);
// An estimate as that format shows it, with the user's decimal separator.
QString estimateText(platform::Money arvio, int desimaalit);

// The search of the review grid over its meter numbers and customer names
// (1-based rows): a text that reads as a number other than 0 looks for a
// meter number beginning with it, any other a name holding it, case-blind.
// The rows after start are tried, then those before it; start itself is
// not. 0 when no row matches.
int searchEstimateRow(const QStringList& mittarinumerot, const QStringList& nimet,
                      const QString& text, int start);

struct EstimateSaveLine {
    qint64 rowId = 0;
    platform::Money uusiArvio;
};

struct EstimateSaveResult {
    bool saved = false;  // false: the save failed and nothing of it was kept
    int rows = 0;        // billing rows rewritten
    int meters = 0;      // meters whose totals were brought back to their rows' sums
};

// Writes every new estimate as its row's quantity with the row's totals
// recomputed from its own price and VAT (a net price when the company prices
// without VAT: the VAT is added to it), then brings the meters' totals
// back to the sums of their rows: all in one transaction, so a failure
// leaves neither rows nor totals half-done.
EstimateSaveResult tallennaArviot(platform::db::Database& db, const QList<EstimateSaveLine>& lines);

}  // namespace kx::invoicing::metered
