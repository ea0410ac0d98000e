#pragma once

// The log of accepted e-filing transfers, table Tyvilahetykset: one row a
// return with the text that was sent.

#include "platform/db/database.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kx::filings::efiling {

struct TyviLahetysRivi {
    QString id;
    QString kohdekausi;
    QString ilmoitusjakso;
    QString lomakenumero;
    QString lomake;
    QDateTime lahetysaika;
    QString lahettaja;
    QString lahetysosoite;
    QString tiedosto;
};

// Adds a row (its Id from the database) in one transaction.
void lisaaTyviLahetys(platform::db::Database& db, const TyviLahetysRivi& row);

// The rows of a form number, by period text descending, then newest first;
// the listed columns only (no Tiedosto).
QList<TyviLahetysRivi> HaeTyviLahetykset(platform::db::Database& db, const QString& lomakenumero);

// The sent text of a row; empty when the id is no row's (or no number).
QString HaeTyviTallennettuAineisto(platform::db::Database& db, const QString& id);

// The listing's texts of a row's time, as the grid shows it.
QString lahetysaikaTeksti(const QDateTime& time);

}  // namespace kx::filings::efiling
