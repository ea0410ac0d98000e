/*
 * Fills the two sets of table and column names once each and picks between them by the running
 * edition or by the program kind. Payment code takes a MaksuSkeema reference from here, wraps the
 * names it needs with q() and puts them into its SQL text. The two selectors read different
 * settings, KieliKoodi and OhjelmaKoodi, so within one run they can give different schemas; a
 * routine has to stay with the one reference it was handed.
 */
#include "invoicing/payments/payments_schema.h"

#include "core/context.h"

namespace kx::invoicing {

// Built by the lambda on the first call and kept as a function static, so callers may hold the
// reference instead of copying the strings.
const MaksuSkeema& MaksuSkeema::suomi() {
    static const MaksuSkeema s = [] {
        MaksuSkeema m;
        m.laskut = QStringLiteral("Laskut");
        m.laskunro = QStringLiteral("Laskunro");
        m.paivays = QStringLiteral("Paivays");
        m.erapv = QStringLiteral("Erapv");
        m.toimituspv = QStringLiteral("Toimituspv");
        m.asiakas = QStringLiteral("As_nro");
        m.yhteensa = QStringLiteral("Yht_mk");
        m.maksettu = QStringLiteral("Maksut_mk");
        m.maksamatta = QStringLiteral("Maksamatta");
        m.maksutilanne = QStringLiteral("MAKSUTILANNE");
        m.pankkiviite = QStringLiteral("Pankkiviite");
        m.laskunTila = QStringLiteral("Laskun tila");
        m.maksut = QStringLiteral("Maksut");
        m.maksuId = QStringLiteral("ID");
        m.maksunLasku = QStringLiteral("Lasku_nro");
        m.maksupv = QStringLiteral("Maksupv");
        // The same column name as maksettu, but in the payments table, so a statement that joins
        // both tables has to qualify it.
        m.maksu = QStringLiteral("Maksut_mk");
        m.tili = QStringLiteral("Pankki");
        m.tosite = QStringLiteral("Ark_tunnus");
        m.selite = QStringLiteral("Selite");
        m.asiakkaat = QStringLiteral("Asiakk");
        m.asiakasnro = QStringLiteral("Asiakasnum");
        m.asiakasNimi = QStringLiteral("Nimi");
        m.yhtio = QStringLiteral("Yhtio");
        m.yhtioNimi = QStringLiteral("Nimi");
        m.kateismaksutili = QStringLiteral("MaksujenKPTili");
        return m;
    }();
    return s;
}

// laskunTila is not set here and stays empty; q() would turn it into "[]", so a statement that
// uses it has to test englanti first.
const MaksuSkeema& MaksuSkeema::english() {
    static const MaksuSkeema s = [] {
        MaksuSkeema m;
        m.englanti = true;
        m.laskut = QStringLiteral("invoices");
        m.laskunro = QStringLiteral("invoice_id");
        m.paivays = QStringLiteral("date");
        m.erapv = QStringLiteral("due_date");
        m.toimituspv = QStringLiteral("date");
        m.asiakas = QStringLiteral("customer_id");
        m.yhteensa = QStringLiteral("total_incl_vat");
        m.maksettu = QStringLiteral("payments_total");
        m.maksamatta = QStringLiteral("unpaid");
        m.maksutilanne = QStringLiteral("unpaid_calculated");
        m.pankkiviite = QStringLiteral("bank_reference");
        m.maksut = QStringLiteral("payments");
        m.maksuId = QStringLiteral("id");
        m.maksunLasku = QStringLiteral("invoice_id");
        m.maksupv = QStringLiteral("date");
        m.maksu = QStringLiteral("payment");
        m.tili = QStringLiteral("account");
        m.tosite = QStringLiteral("receipt");
        m.selite = QStringLiteral("description");
        m.asiakkaat = QStringLiteral("customers");
        m.asiakasnro = QStringLiteral("customer_id");
        m.asiakasNimi = QStringLiteral("Name");
        m.yhtio = QStringLiteral("company");
        m.yhtioNimi = QStringLiteral("Name");
        m.kateismaksutili = QStringLiteral("payment_account");
        return m;
    }();
    return s;
}

const MaksuSkeema& editionSchema() {
    return core::KieliKoodi == QStringLiteral("UK") ? MaksuSkeema::english() : MaksuSkeema::suomi();
}

const MaksuSkeema& programKindSchema() {
    return core::OhjelmaKoodi == QStringLiteral("INVOI") ? MaksuSkeema::english()
                                                          : MaksuSkeema::suomi();
}

// The brackets let a name hold a space or be a reserved word: "Laskun tila" becomes "[Laskun
// tila]" and "date" becomes "[date]". The name goes in unchanged, so pass schema roles here and
// bind values as ? parameters.
QString q(const QString& name) { return u'[' + name + u']'; }

}  // namespace kx::invoicing
