#include "bookkeeping/companies/balance_check.h"

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/journal/journal.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"
#include "runtime/wait_form1.h"

#include <QCoreApplication>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

void say(bool english, const QString& finnish, const QString& englishText, int icon) {
    if (english)
        core::TranslMsgBox(englishText, style::Information);
    else
        platform::ui::MsgBox(finnish, icon);
}

QString mainGroupField(bool english) { return english ? u"maingroup"_s : u"Pääryhmä"_s; }

int distinctValues(Database& db, const QString& table, const QString& field) {
    Recordset rs = db.openRecordset(
        u"SELECT %1 FROM %2 GROUP BY %1"_s.arg(sqlName(field), sqlName(table)),
        RecordsetType::Snapshot);
    int count = 0;
    for (; !rs.eof(); rs.moveNext()) ++count;
    return count;
}

// The result account's totals as the sum of every income-statement
// account's recomputed totals.
void writeIncomeStatementTotals(Database& db, const JournalNames& n, const QString& tulosTili) {
    Money debit, credit;
    Recordset rs = db.openRecordset(
        u"SELECT SUM(%1), SUM(%2) FROM %3 WHERE %4 > '1' AND %5 <> ?"_s.arg(
            sqlName(n.debit), sqlName(n.credit), sqlName(n.chart), sqlName(n.balanceOrPl),
            sqlName(n.account)),
        RecordsetType::Snapshot, {tulosTili});
    if (!rs.eof()) {
        debit = rs.money(0);
        credit = rs.money(1);
    }
    rs = Recordset();
    db.execute(u"UPDATE %1 SET %2 = 0, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ?"_s.arg(
                   sqlName(n.chart), sqlName(n.opening), sqlName(n.debit), sqlName(n.credit),
                   sqlName(n.balance), sqlName(n.account)),
               {debit, credit, (debit + credit).rounded(2, platform::Rounding::HalfEven), tulosTili});
}

}  // namespace

BalanceFindings Saldotarkistus(Database& db, bool quiet, const std::function<bool()>& stop,
                               const QDate& today) {
    const bool english = core::englishEdition();
    const JournalNames& n = journalNames(english);
    BalanceFindings f;
    platform::db::Transaction transaction;

    // Blanks around a journal entry's account would keep it from its
    // chart account; only entries that have them are touched.
    if (!english)
        f.trimmedEntries = static_cast<int>(db.execute(
            u"UPDATE %1 SET %2 = TRIM(%2) WHERE %2 <> TRIM(%2)"_s.arg(sqlName(n.journal),
                                                                    sqlName(n.jAccount))));
    for (const QString& field : {n.opening, n.debit, n.credit, n.balance})
        db.execute(u"UPDATE %1 SET %2 = 0 WHERE %2 IS NULL"_s.arg(sqlName(n.chart), sqlName(field)));
    db.execute(u"UPDATE %1 SET %2 = '' WHERE %2 IS NULL"_s.arg(sqlName(n.chart),
                                                               sqlName(n.accountCode)));

    const QString tulosTili = TulosTili(db, n);
    f.correctedAccounts = LaskeSaldotUudelleen(db, n, tulosTili);

    // The journal's balance: every account of the chart but the result
    // account, by the recomputed totals.
    {
        const QMap<QString, AccountTotals> totals = storedTotals(db, n);
        Money debit, credit;
        for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
            if (it.key() == tulosTili) continue;
            debit += it.value().debit;
            credit += it.value().credit;
        }
        if (debit.rounded(2, platform::Rounding::HalfEven) !=
            -credit.rounded(2, platform::Rounding::HalfEven)) {
            f.unbalanced = true;
            say(english,
                u"Kirjauspäiväkirjan vienneissä kirjausero: debet- ja kreditvientien summat eivät "
                "täsmää.  Virhe on selvitettävä ennen kirjanpidon jatkamista."_s,
                u"Journal unbalanced. |Error must be corrected before you continue bookkeeping."_s,
                style::OkOnly);
        }
    }

    if (tulosTili.isEmpty()) {
        f.missingResultAccount = true;
        transaction.commit();
        say(english,
            u"Tilikauden yli/alijäämätili eli Tilikauden tulostili on merkittävä tilikarttaan.  "
            "Merkitse taseeseen yli/alijäämätilin käyttökoodiksi 'Tilikauden tulos'."_s,
            u"Add or mark the Profit & Loss account to one of the balance sheet's accounts."_s,
            style::Critical);
        return f;
    }
    // The result account opens at 0: its totals are the income statement's.
    if (db.execute(u"UPDATE %1 SET %2 = 0 WHERE %3 = ? AND %2 <> 0"_s.arg(
                       sqlName(n.chart), sqlName(n.opening), sqlName(n.account)),
                   {tulosTili}) > 0 &&
        f.correctedAccounts == 0)
        f.correctedAccounts = 1;
    {
        Recordset rs = db.openRecordset(
            u"SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 > 0 AND %4 <> 0"_s.arg(
                sqlName(n.journal), sqlName(n.jAccount), sqlName(n.voucher), sqlName(n.amount)),
            RecordsetType::Snapshot, {tulosTili});
        const qint64 entries = rs.eof() ? 0 : rs.value(0).toInt();
        rs = Recordset();
        for (qint64 i = 0; i < (english ? entries : std::min<qint64>(entries, 1)); ++i)
            say(english,
                u"Tilikauden yli/alijäämätilille on tehty vientejä.  Virhe on korjattava ennen "
                "kirjanpidon jatkamista."_s,
                u"There are entries recorded to the Profit & Loss account in the balance sheet. "
                "|Error must be corrected before you continue bookkeeping."_s,
                style::Critical);
        if (entries > 0) {
            f.entriesOnResultAccount = true;
            if (!english) {
                transaction.commit();
                return f;
            }
            // The English edition goes on: the result account holds the
            // income statement's totals, never its own entries.
            writeIncomeStatementTotals(db, n, tulosTili);
        }
    }

    // The walk: each entry in voucher and row order, yielding between them.
    {
        Recordset rs = db.openRecordset(
            u"SELECT %1, %2, %4, %5 FROM %3 WHERE %4 > 0 ORDER BY %4, %5, %1"_s.arg(
                sqlName(n.rowId), sqlName(n.date), sqlName(n.journal), sqlName(n.voucher),
                sqlName(n.row)),
            RecordsetType::Snapshot);
        QDate previous;
        QList<std::pair<int, QDate>> dates;
        // Rows run 1, 2, 3 ... within each voucher, in the order of the
        // numbers they have.
        QList<std::pair<int, int>> renumber;
        qint64 voucher = 0;
        int counter = 0;
        for (; !rs.eof(); rs.moveNext()) {
            QCoreApplication::processEvents();
            if (stop && stop()) {
                f.cancelled = true;
                rs = Recordset();
                // A stop is one of the check's own ends: what it corrected so
                // far stays; only an error rolls the run back.
                transaction.commit();
                say(english, u"Tarkistuslaskenta keskeytetty."_s, u"Action cancelled."_s,
                    style::Information);
                return f;
            }
            const int id = static_cast<int>(rs.value(0).toInt());
            const qint64 v = rs.value(2).isNull() ? 0 : rs.value(2).toInt();
            counter = v == voucher ? counter + 1 : 1;
            voucher = v;
            if (rs.value(3).isNull() || rs.value(3).toInt() != counter)
                renumber.append({id, counter});
            const Value d = rs.value(1);
            if (d.isNull()) {
                const QDate given = previous.isValid() ? previous : today;
                dates.append({id, given});
                f.datedEntries << id;
                continue;
            }
            previous = d.toDate();
        }
        rs = Recordset();
        for (const auto& [id, date] : dates)
            db.execute(u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(
                           sqlName(n.journal), sqlName(n.date), sqlName(n.rowId)),
                       {date, id});
        if (!dates.isEmpty()) {
            // One message for all of them, shown also in a quiet run.
            QStringList lines;
            for (const auto& [id, date] : dates)
                lines << u"Viennin päiväys puuttuu, vienti nro %1.  Ohjelma merkitsee "
                         "päiväykseksi edellisen viennin päiväyksen: %2"_s.arg(id).arg(
                             date.toString(core::GetShortDateFormat()));
            say(english, lines.join(u'\n'),
                u"Transaction date of an entry is missing. The program marks date."_s,
                style::OkOnly);
        }
        for (const auto& [id, row] : renumber)
            db.execute(u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(
                           sqlName(n.journal), sqlName(n.row), sqlName(n.rowId)),
                       {row, id});
        f.renumberedRows = static_cast<int>(renumber.size());
    }
    transaction.commit();

    const int groups = distinctValues(db, n.chart, mainGroupField(english));
    const int marks = distinctValues(db, n.chart, n.balanceOrPl);
    const QString tooMany =
        u"Tilikartan pääryhmat on merkitty virheellisesti. Tarkista, että tilikartasta löytyy "
        "vain kolme pääryhmää: 'VASTAAVAA', 'VASTATTAVAA' ja 'TULOSLASKELMA'"_s;
    const QString tooFew =
        u"Tilikartan pääryhmat on merkitty virheellisesti. Tarkista, että tilikartasta löytyy "
        "kolme pääryhmää: 'VASTAAVAA', 'VASTATTAVAA' ja 'TULOSLASKELMA'"_s;
    const QString englishGroups =
        u"The main groups are incorrect.\n\nCheck that there is three main groups in the "
        "balance sheet: Assets, Liabilities and Profit & Loss statement"_s;
    if (groups != 3) {
        f.mainGroupsWrong = true;
        say(english, groups > 3 ? tooMany : tooFew, englishGroups, style::Information);
    }
    if (marks != 2) {
        f.mainGroupsWrong = true;
        say(english, marks > 2 ? tooMany : tooFew,
            marks > 2 ? englishGroups
                      : u"The main groups are incorrect. Cannot find main groups: Balance and "
                        "Profir&Loss Statement.\n\nCheck that there is three main groups in the "
                        "balance sheet: Assets, Liabilities and Profit & Loss statement"_s,
            style::Information);
    }

    if (!quiet) {
        if (english) {
            core::TranslMsgBox(u"Accounts and account balances checked."_s, style::Information);
        } else {
            platform::ui::MsgBox(f.correctedAccounts > 0
                                     ? u"Tilitiedot ja tilien saldot tarkistettu."_s
                                     : u"Tilitiedot ja tilien saldot tarkistettu.  Ei virheitä."_s,
                                 style::Information);
            if (f.renumberedRows > 0)
                platform::ui::MsgBox(u"Päiväkirjan vientien rivinumerot tarkistettu."_s,
                                     style::Information);
        }
    }
    if (!english && !f.datedEntries.isEmpty())
        platform::ui::MsgBox(u"Puuttuvat päiväykset lisätty päiväkirjaan."_s, style::Information);
    f.completed = true;
    return f;
}

BalanceFindings SaldotarkistusNykyinen(bool quiet) {
    Database db = Database::open(core::TietokantaPolku);
    std::unique_ptr<runtime::WaitForm1> wait;
    if (!quiet) {
        wait = std::make_unique<runtime::WaitForm1>();
        wait->setWindowTitle(u"Saldotarkistus"_s);
        wait->show();
    }
    runtime::WaitForm1* w = wait.get();
    return Saldotarkistus(db, quiet, [w] { return w && w->abortRequested(); });
}

}  // namespace kx::bookkeeping
