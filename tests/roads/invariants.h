#pragma once

// What must hold in the company a road leaves, whatever the road did: read
// from the database after the last step. Every voucher of the journal sums
// to zero; no two open invoices share a bank reference; every invoice's
// header totals are the sums of its rows and its open amount is its total
// less its payments; a payment read from a bank file is booked once; no
// customer, tenant, biller or employee without a name and no invoice naming a
// customer that does not exist. Then the program's own consistency checks
// (the balance check of the books, the invoice check of the invoicing kinds)
// run on a copy of the company file, so that what they would correct is seen
// and the road's own file stays as the road left it; they must find nothing.

#include "admin/structure/invoice_check.h"
#include "bookkeeping/companies/balance_check.h"
#include "bookkeeping/journal/journal_names.h"
#include "core/context.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "platform/value.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace kx::test {

namespace invariants {

using platform::Money;
using platform::db::Database;
using platform::db::RecordsetType;

// An invoice's amounts: the header's as stored, the rows' and payments' sums.
struct Amounts {
    Money net, vat, total, paid, open;
};

// "<table>: <key> <what>: <stored> <> <expected>" for each amount that differs.
inline void compare(QStringList& faults, const QString& where, const QString& what, Money stored,
                    Money expected) {
    if (stored.rounded(2, platform::Rounding::HalfEven) !=
        expected.rounded(2, platform::Rounding::HalfEven))
        faults << where + u' ' + what + QStringLiteral(": ") + stored.toText(2) + QStringLiteral(" <> ") +
                      expected.toText(2);
}

// Sums of one amount per key: SELECT key, amount FROM ...
inline QHash<QString, Money> sums(Database& db, const QString& sql) {
    QHash<QString, Money> out;
    for (auto rs = db.openRecordset(sql, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
        out[rs.value(0).toText()] += rs.value(1).toMoney();
    return out;
}

// The text of the first field of every row.
inline QStringList column(Database& db, const QString& sql) {
    QStringList out;
    for (auto rs = db.openRecordset(sql, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
        out << (rs.value(0).isNull() ? QString() : rs.value(0).toText().trimmed());
    return out;
}

// Keys that come more than once among the non-empty ones.
inline QStringList repeated(const QStringList& keys) {
    QMap<QString, int> count;
    for (const QString& k : keys)
        if (!k.isEmpty()) ++count[k];
    QStringList out;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > 1) out << it.key() + QStringLiteral(" x") + QString::number(it.value());
    return out;
}

// The names of one kind's invoice tables.
struct InvoiceTables {
    QString headers, number, customer, net, vat, total, paid, open, reference;
    QString rows, rowNumber, rowNet, rowVat, rowTotal;
    QString payments, paymentNumber, payment, bankId;  // bankId empty: none kept
    QString customers, customerNumber, customerName;
};

inline void checkInvoices(Database& db, const InvoiceTables& t, QStringList& faults) {
    const auto q = [](const QString& name) { return u'[' + name + u']'; };
    const QHash<QString, Money> rowNet =
        sums(db, QStringLiteral("SELECT %1, %2 FROM %3").arg(q(t.rowNumber), q(t.rowNet), q(t.rows)));
    const QHash<QString, Money> rowVat =
        sums(db, QStringLiteral("SELECT %1, %2 FROM %3").arg(q(t.rowNumber), q(t.rowVat), q(t.rows)));
    const QHash<QString, Money> rowTotal =
        sums(db, QStringLiteral("SELECT %1, %2 FROM %3").arg(q(t.rowNumber), q(t.rowTotal), q(t.rows)));
    const QHash<QString, Money> paid = sums(
        db, QStringLiteral("SELECT %1, %2 FROM %3").arg(q(t.paymentNumber), q(t.payment), q(t.payments)));
    const QStringList customers =
        column(db, QStringLiteral("SELECT %1 FROM %2").arg(q(t.customerNumber), q(t.customers)));

    QStringList openReferences;
    auto rs = db.openRecordset(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9").arg(
                                   q(t.number), q(t.net), q(t.vat), q(t.total), q(t.paid),
                                   q(t.open), q(t.reference), q(t.customer), q(t.headers)),
                               RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString number = rs.value(0).toText();
        const QString where = t.headers + u' ' + number;
        const Money total = rs.value(3).toMoney(), payments = rs.value(4).toMoney();
        compare(faults, where, t.net + QStringLiteral(" against its rows"), rs.value(1).toMoney(),
                rowNet.value(number));
        compare(faults, where, t.vat + QStringLiteral(" against its rows"), rs.value(2).toMoney(),
                rowVat.value(number));
        compare(faults, where, t.total + QStringLiteral(" against its rows"), total, rowTotal.value(number));
        compare(faults, where, t.paid + QStringLiteral(" against its payments"), payments,
                paid.value(number));
        compare(faults, where, t.open + QStringLiteral(" against total less payments"),
                rs.value(5).toMoney(), total - payments);
        if (rs.value(5).toMoney() != Money()) openReferences << rs.value(6).toText().trimmed();
        const QString customer = rs.value(7).isNull() ? QString() : rs.value(7).toText().trimmed();
        // An invoice that names a customer names one that exists.
        if (!customer.isEmpty() && customer != u"0" && !customers.contains(customer))
            faults << where + QStringLiteral(" has no customer of its number \"") + customer + u'"';
    }
    for (const QString& r : repeated(openReferences))
        faults << QStringLiteral("open invoices share the bank reference ") + r;
    for (const QString& number : paid.keys())
        if (!column(db, QStringLiteral("SELECT %1 FROM %2").arg(q(t.number), q(t.headers))).contains(number))
            faults << t.payments + QStringLiteral(" of invoice ") + number + QStringLiteral(", which does not exist");
    if (!t.bankId.isEmpty())
        for (const QString& r :
             repeated(column(db, QStringLiteral("SELECT %1 FROM %2").arg(q(t.bankId), q(t.payments)))))
            faults << QStringLiteral("a bank file's payment booked more than once: ") + r;
    const QStringList names = column(db, QStringLiteral("SELECT %1 FROM %2").arg(q(t.customerName), q(t.customers)));
    const int unnamed = int(names.count(QString()));
    if (unnamed > 0)
        faults << t.customers + QStringLiteral(": ") + QString::number(unnamed) + QStringLiteral(" without a name");
}

inline void checkPurchases(Database& db, QStringList& faults) {
    const QHash<QString, Money> paid = sums(db, QStringLiteral("SELECT LASKU_NRO, MAKSUT_MK FROM OMAKSUT"));
    for (auto rs = db.openRecordset(QStringLiteral("SELECT NRO, LASKU_MK, MAKSUT_MK, MAKSAMATTA FROM OSTOLASK"),
                                    RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        const QString number = rs.value(0).toText();
        const QString where = QStringLiteral("OSTOLASK ") + number;
        compare(faults, where, QStringLiteral("MAKSUT_MK against its payments"), rs.value(2).toMoney(),
                paid.value(number));
        compare(faults, where, QStringLiteral("MAKSAMATTA against total less payments"),
                rs.value(3).toMoney(), rs.value(1).toMoney() - rs.value(2).toMoney());
    }
    const int unnamed = int(column(db, QStringLiteral("SELECT NIMI FROM OASIAKK")).count(QString()));
    if (unnamed > 0) faults << QStringLiteral("OASIAKK: ") + QString::number(unnamed) + QStringLiteral(" without a name");
}

inline void checkJournal(Database& db, bool english, QStringList& faults) {
    const bookkeeping::JournalNames& n = bookkeeping::journalNames(english);
    const QHash<QString, Money> vouchers =
        sums(db, QStringLiteral("SELECT [%1], [%2] FROM [%3] WHERE [%1] > 0").arg(n.voucher, n.amount,
                                                                        n.journal));
    for (auto it = vouchers.cbegin(); it != vouchers.cend(); ++it)
        compare(faults, QStringLiteral("voucher ") + it.key(), QStringLiteral("sum of its rows"), it.value(), Money());
}

inline void checkEmployees(Database& db, QStringList& faults) {
    const int unnamed = int(column(db, QStringLiteral("SELECT Nimi FROM Palkansaajat")).count(QString()));
    if (unnamed > 0)
        faults << QStringLiteral("Palkansaajat: ") + QString::number(unnamed) + QStringLiteral(" without a name");
}

inline InvoiceTables finnishInvoices() {
    return {QStringLiteral("Laskut"),  QStringLiteral("Laskunro"), QStringLiteral("As_nro"),     QStringLiteral("ALV_netto"), QStringLiteral("Alv_mk"),
            QStringLiteral("Yht_mk"),  QStringLiteral("Maksut_mk"), QStringLiteral("Maksamatta"), QStringLiteral("Pankkiviite"),
            QStringLiteral("Ajorivit"), QStringLiteral("Lasku_nro"), QStringLiteral("Al_veroton"), QStringLiteral("Alv_mk"),    QStringLiteral("Yht_mk"),
            QStringLiteral("Maksut"),  QStringLiteral("Lasku_nro"), QStringLiteral("Maksut_mk"),  QStringLiteral("Pankkitunnus"),
            QStringLiteral("Asiakk"),  QStringLiteral("Asiakasnum"), QStringLiteral("Nimi")};
}
inline InvoiceTables rentInvoices() {
    InvoiceTables t = finnishInvoices();
    t.net = QStringLiteral("AL-veroton");
    t.vat = QStringLiteral("Alv mk");
    t.rows = QStringLiteral("Laskurivit");
    t.rowNumber = QStringLiteral("Laskunumero");
    t.rowNet = QStringLiteral("Yhteensä mk");
    t.customers = QStringLiteral("Vuokralaiset");
    t.customerNumber = QStringLiteral("Asiakasnumero");
    return t;
}
inline InvoiceTables englishInvoices() {
    return {QStringLiteral("invoices"),     QStringLiteral("invoice_id"),     QStringLiteral("customer_id"),  QStringLiteral("total_excl_vat"),
            QStringLiteral("vat"),          QStringLiteral("total_incl_vat"), QStringLiteral("payments_total"), QStringLiteral("unpaid"),
            QStringLiteral("bank_reference"), QStringLiteral("invoice_rows"), QStringLiteral("invoice_id"),   QStringLiteral("total_excl_vat"),
            QStringLiteral("vat"),          QStringLiteral("total_incl_vat"), QStringLiteral("payments"),     QStringLiteral("invoice_id"),
            QStringLiteral("payment"),      QString(),            QStringLiteral("customers"),    QStringLiteral("customer_id"),
            QStringLiteral("name")};
}

// The program's own checks, run on a copy of the company file with their
// questions answered by default and recorded apart from the road's: what
// they say, each message a finding; nothing for a whole company.
inline QStringList programsOwnChecks(const QString& kind, platform::ui::ScriptedPrompts& road) {
    const bool books = kind == u"KIRJA" || kind == u"BOOKK";
    const bool invoices = QStringList{QStringLiteral("LASKU"), QStringLiteral("SOPIM"), QStringLiteral("JASEN"), QStringLiteral("VESIL"),
                                      QStringLiteral("KAUKO"), QStringLiteral("VUOKR")}
                              .contains(kind);
    if (!books && !invoices) return {};
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QFileInfo(core::TietokantaPolku).fileName());
    if (!QFile::copy(core::TietokantaPolku, copy)) return {QStringLiteral("the company file cannot be copied")};
    QStringList findings;
    platform::ui::ScriptedPrompts checks;
    platform::ui::setPrompts(&checks);
    {
        Database db = Database::open(copy);
        if (books) {
            const bookkeeping::BalanceFindings f = bookkeeping::Saldotarkistus(db, true);
            if (!f.completed) findings << QStringLiteral("the balance check did not run to its end");
            if (f.correctedAccounts > 0)
                findings << QString::number(f.correctedAccounts) +
                                QStringLiteral(" accounts whose totals do not follow the journal");
            if (f.trimmedEntries > 0) findings << QStringLiteral("entries with blanks around the account");
            if (f.renumberedRows > 0) findings << QStringLiteral("vouchers whose rows lack their numbers");
            if (!f.datedEntries.isEmpty()) findings << QStringLiteral("entries without a date");
            if (f.unbalanced) findings << QStringLiteral("the journal does not balance");
            if (f.missingResultAccount) findings << QStringLiteral("no result account");
            if (f.entriesOnResultAccount) findings << QStringLiteral("entries on the result account");
            if (f.mainGroupsWrong) findings << QStringLiteral("the chart's main groups");
        } else if (!admin::TarkistaLaskurivit(db, kind)) {
            findings << QStringLiteral("the invoice check did not run to its end");
        }
        db.close();
    }
    platform::ui::setPrompts(&road);
    for (const auto& shown : checks.shown()) findings << shown.prompt;
    return findings;
}

}  // namespace invariants

// What the company the road left breaks of the above: the facts read, then
// the program's own checks' findings; empty for a whole company.
inline QStringList roadInvariantFaults(platform::ui::ScriptedPrompts& roadPrompts) {
    // A road that ends with the program closed leaves no company to read.
    if (!QFileInfo(core::TietokantaPolku).isFile()) return {};
    const QString kind = core::OhjelmaKoodi;
    QStringList faults;
    {
        auto db = platform::db::Database::open(core::TietokantaPolku, {.readOnly = true});
        if (kind == u"KIRJA" || kind == u"BOOKK")
            invariants::checkJournal(db, kind == u"BOOKK", faults);
        else if (kind == u"VUOKR")
            invariants::checkInvoices(db, invariants::rentInvoices(), faults);
        else if (kind == u"INVOI")
            invariants::checkInvoices(db, invariants::englishInvoices(), faults);
        else if (kind == u"PALKA")
            invariants::checkEmployees(db, faults);
        else if (kind == u"OSTOT")
            invariants::checkPurchases(db, faults);
        else
            invariants::checkInvoices(db, invariants::finnishInvoices(), faults);
    }
    for (const QString& finding : invariants::programsOwnChecks(kind, roadPrompts))
        faults << QStringLiteral("the program's own check: ") + finding;
    return faults;
}

// Every fact above, told as a failure of the road that left it.
inline void expectRoadInvariants(platform::ui::ScriptedPrompts& roadPrompts) {
    SCOPED_TRACE("the company the road leaves");
    const QStringList faults = roadInvariantFaults(roadPrompts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

}  // namespace kx::test
