#include "invoicing/delivery/finvoice_selection.h"

#include "core/context.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;

namespace kx::invoicing {

QString OfferedInvoices::summary() const {
    return u"Lähetettäviä "_s + QString::number(toSend) + u" kpl  Laskuja "_s +
           QString::number(invoices.size()) + u" kpl "_s;
}

bool deliveredAlready(const QString& lahetystapa) {
    // A delivered e-invoice is not offered again either.
    for (const QString& code : {u"PP"_s, u"PO"_s, u"SP"_s, u"AX"_s, u"VL"_s})
        if (lahetystapa.contains(code)) return true;
    return false;
}

OfferedInvoices HaeVerkkolaskut(platform::db::Database& db, const FinvoiceSelection& selection,
                                const QString& reportFile) {
    OfferedInvoices out;
    out.reportFile = reportFile;
    // Rent billing bills its tenants, whose table stands in for the customers.
    // A tenant has no billing method: the rent invoices are chosen by their
    // numbers and dates alone, and a method asked for names no column.
    const bool rent = core::OhjelmaKoodi == u"VUOKR";
    FinvoiceSelection chosen = selection;
    if (rent) chosen.filter.billingMethods.clear();
    out.selection = chosen;
    platform::report::SqlCondition where;
    if (!chosen.isEmpty()) where = whereOf(chosen);
    QString extra = where.jetSql.trimmed();
    if (extra.startsWith(u"WHERE "_s)) extra = u" AND "_s + extra.mid(6);
    const QString customers = rent ? u"VUOKRALAISET AS ASIAKK"_s : u"ASIAKK"_s;
    const QString key = rent ? u"ASIAKK.ASIAKASNUMERO"_s : u"ASIAKK.ASIAKASNUM"_s;
    const QString sql =
        u"SELECT LASKUT.LASKUNRO AS LASKUNRO, LASKUT.PAIVAYS AS PAIVAYS, LASKUT.YHT_MK AS YHT_MK, "_s +
        key +
        u" AS ASIAKASNUM, LASKUT.LAHETYSTAPA AS LAHETYSTAPA, ASIAKK.NIMI AS "
        "ASIAKK_NIMI, ASIAKK.SAHKOPOSTI AS ASIAKK_SAHKOPOSTI FROM LASKUT, "_s +
        customers + u" WHERE LASKUT.AS_NRO = "_s + key + u" AND LASKUT.YHT_MK <> 0"_s + extra +
        u" ORDER BY LASKUT.LASKUNRO ASC"_s;
    platform::db::Recordset rs =
        db.openRecordset(sql, platform::db::RecordsetType::Snapshot, where.parameters);
    for (; !rs.eof(); rs.moveNext()) {
        OfferedInvoice invoice;
        invoice.number = rs.value(u"LASKUNRO"_s).toInt();
        invoice.date = rs.value(u"PAIVAYS"_s).toDate();
        invoice.customerName = rs.value(u"ASIAKK_NIMI"_s).toText();
        invoice.customerEmail = rs.value(u"ASIAKK_SAHKOPOSTI"_s).toText();
        const Value total = rs.value(u"YHT_MK"_s);
        invoice.total = total.kind() == Value::Kind::Double ? Money::fromReal(total.toDouble())
                                                            : total.toMoney();
        invoice.sent = deliveredAlready(rs.value(u"LAHETYSTAPA"_s).toText());
        if (!invoice.sent) ++out.toSend;
        out.sum += invoice.total;
        out.invoices << invoice;
    }
    rs.close();
    if (out.invoices.isEmpty())
        platform::ui::MsgBox(u"Laskuja ei löydy."_s, platform::ui::style::Information);
    return out;
}

}  // namespace kx::invoicing
