#include "invoicing/imports/customer_import.h"

#include "core/database.h"
#include "core/hetu_ytunnus.h"
#include "invoicing/contracts/contract_steps.h"
#include "invoicing/imports/import_store.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing::imports {

namespace {

struct ImportedCustomer {
    qint64 number = 0;
    QStringList fields;  // columns 1..12 as stored texts; column 8 unused
};

QString column(const QStringList& row, int col) { return row.value(col - 1); }

void storePass(Database& db, const QList<QStringList>& rows, CustomerImportOutcome& out) {
    platform::db::WriteTransaction tx(db);
    const QStringList& fields = customerImportFields();
    const TextSizes sizes(db, u"Asiakk"_s);
    QStringList textFields;
    for (int c = 1; c <= fields.size(); ++c)
        if (c != kAsNroColumn) textFields << fields[c - 1];
    QList<ImportedCustomer> customers;
    QHash<QString, int> byName;  // the first customer of a name in capitals, in number order
    QSet<qint64> taken;
    {
        Recordset rs = db.openRecordset(u"SELECT Asiakasnum, "_s + textFields.join(u", "_s) +
                                            u" FROM Asiakk ORDER BY Asiakasnum"_s,
                                        RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            ImportedCustomer c;
            c.number = core::KentanArvo(rs.value(0), 4).toInt();
            int i = 1;
            for (int col = 1; col <= fields.size(); ++col)
                c.fields << (col == kAsNroColumn ? QString()
                                                 : core::KentanArvo(rs.value(i++), 10).toText());
            taken.insert(c.number);
            const QString key = c.fields[0].toUpper();
            if (!byName.contains(key)) byName.insert(key, int(customers.size()));
            customers << c;
        }
    }
    qint64 running = customers.isEmpty() ? 1000 : customers.last().number;
    auto nextFree = [&] {
        do ++running;
        while (taken.contains(running));
        return running;
    };
    for (const QStringList& row : rows) {
        QStringList texts;
        for (int col = 1; col <= fields.size(); ++col)
            texts << (col == kAsNroColumn ? column(row, col).trimmed()
                                          : sizes.cut(fields[col - 1], column(row, col)));
        // A business ID the customer form would refuse is not stored: the
        // customer comes in without it, and the summary says so.
        const int idColumn = int(fields.indexOf(u"YTunnus"_s));
        if (const QString id = texts[idColumn]; !core::businessIdFieldAccepts(id)) {
            out.numberNotes << u"Y-tunnus "_s + id.trimmed() + u" ei ole kelvollinen Y-tunnus: "_s +
                                   texts[0] + u" tallennettiin ilman sitä."_s;
            texts[idColumn].clear();
        }
        // So is an e-invoice address the form would refuse (a consumer's IBAN
        // with wrong check digits): the customer's e-invoices would go to
        // nobody.
        const int addressColumn = int(fields.indexOf(u"IBAN1"_s));
        if (const QString refusal = core::eInvoiceAddressRefusal(texts[addressColumn]);
            !refusal.isEmpty()) {
            out.numberNotes << u"Verkkolaskuosoite "_s + texts[addressColumn].trimmed() +
                                   u" ei kelpaa ("_s + refusal + u"): "_s + texts[0] +
                                   u" tallennettiin ilman sitä."_s;
            texts[addressColumn].clear();
        }
        const QString key = texts[0].toUpper();
        const auto found = byName.constFind(key);
        if (found == byName.constEnd()) {
            ImportedCustomer c;
            c.fields = texts;
            const QString given = texts[kAsNroColumn - 1];
            bool numeric = false;
            const qint64 wanted = given.toLongLong(&numeric);
            if (!given.isEmpty() && numeric && wanted > 0 && !taken.contains(wanted)) {
                c.number = wanted;
            } else {
                c.number = nextFree();
                if (!given.isEmpty())
                    out.numberNotes << u"Asiakasnumero "_s + given +
                                           (numeric ? u" on jo käytössä"_s : u" ei ole numero"_s) +
                                           u": "_s + texts[0] + u" sai numeron "_s +
                                           QString::number(c.number) + u"."_s;
            }
            QList<Value> values{Value(std::int64_t(c.number))};
            for (int col = 1; col <= fields.size(); ++col)
                if (col != kAsNroColumn) values << texts[col - 1];
            QStringList marks(values.size(), u"?"_s);
            db.execute(u"INSERT INTO Asiakk (Asiakasnum, "_s + textFields.join(u", "_s) +
                           u") VALUES ("_s + marks.join(u", "_s) + u")"_s,
                       values);
            taken.insert(c.number);
            byName.insert(key, int(customers.size()));
            customers << c;
            ++out.added;
            continue;
        }
        // A known customer keeps its number: its invoices and payments refer to it.
        ImportedCustomer& c = customers[*found];
        QStringList sets;
        QList<Value> values;
        for (int col = 1; col <= fields.size(); ++col) {
            if (col == kAsNroColumn) continue;
            const QString& v = texts[col - 1];
            if (v.isEmpty() || v == c.fields[col - 1]) continue;
            sets << fields[col - 1] + u" = ?"_s;
            values << v;
            c.fields[col - 1] = v;
        }
        if (sets.isEmpty()) {
            ++out.unchanged;
            continue;
        }
        values << Value(std::int64_t(c.number));
        db.execute(u"UPDATE Asiakk SET "_s + sets.join(u", "_s) + u" WHERE Asiakasnum = ?"_s,
                   values);
        ++out.updated;
    }
    tx.commit();
    out.stored = true;
}

}  // namespace

const QStringList& customerImportFields() {
    static const QStringList fields = {u"Nimi"_s,     u"Katuosoite"_s, u"Postinro"_s,
                                       u"Postitmp"_s, u"Sahkoposti"_s, u"Yhteyshenk"_s,
                                       u"Puhelin"_s,  u"Asiakasnum"_s, u"YTunnus"_s,
                                       u"IBAN1"_s,    u"BIC1"_s,       u"Laskutustapa"_s};
    return fields;
}

CustomerImportOutcome TallennaAsiakastiedot(Database& db, const QList<QStringList>& rows) {
    CustomerImportOutcome out;
    guardedAnswer([&] {
        out = CustomerImportOutcome();
        storePass(db, rows, out);
    });
    if (!out.stored) out = CustomerImportOutcome();
    return out;
}

QString customerSummary(const CustomerImportOutcome& o) {
    QStringList lines{
        u"Lisättiin "_s + QString::number(o.added) + u" kpl."_s,
        u"Tarkistettiin ja päivitettiin "_s + QString::number(o.updated) + u" kpl."_s,
        u"Tarkistettiin, ei muutoksia "_s + QString::number(o.unchanged) + u" kpl."_s};
    lines << o.numberNotes;
    return lines.join(u"\r\n"_s);
}

}  // namespace kx::invoicing::imports
