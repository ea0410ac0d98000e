#pragma once

// The tables and columns of the sales ledger by role: one set for the
// Finnish schema (Laskut, Maksut, Asiakk, Yhtio) and one for the English
// twins (invoices, payments, customers, company). Every payment routine
// names its columns through these roles, so one code path serves both.

#include <QString>

namespace kx::invoicing {

struct MaksuSkeema {
    bool englanti = false;

    // invoices
    QString laskut;
    QString laskunro;
    QString paivays;
    QString erapv;
    QString toimituspv;  // the English schema has none: the invoice date stands for it
    QString asiakas;
    QString yhteensa;
    QString maksettu;
    QString maksamatta;
    QString maksutilanne;
    QString pankkiviite;
    QString laskunTila;  // Finnish only

    // payments
    QString maksut;
    QString maksuId;
    QString maksunLasku;
    QString maksupv;
    QString maksu;
    QString tili;
    QString tosite;
    QString selite;

    // customers
    QString asiakkaat;
    QString asiakasnro;
    QString asiakasNimi;

    // the company row
    QString yhtio;
    QString yhtioNimi;
    QString kateismaksutili;

    static const MaksuSkeema& suomi();
    static const MaksuSkeema& english();
};

// The schema of the edition that runs: English when KieliKoodi is "UK".
const MaksuSkeema& editionSchema();
// The schema of the program kind: English for the English invoicing kind
// "INVOI", Finnish for every other kind.
const MaksuSkeema& programKindSchema();

// "[name]": a column or table name as the statements write it.
QString q(const QString& name);

}  // namespace kx::invoicing
