#include "core/company_record.h"

#include "core/version.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QStringList>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx::core {

namespace db = platform::db;
using platform::Value;

namespace {

const QStringList kInvoicingKinds = {u"LASKU"_s, u"SOPIM"_s, u"JASEN"_s, u"VESIL"_s,
                                     u"KAUKO"_s, u"VUOKR"_s, u"OSTOT"_s};

QString billingSubject(const QString& kind) {
    if (kind == u"JASEN") return u"Jäsenmaksu"_s;
    if (kind == u"VESIL" || kind == u"KAUKO") return u"Kulutus"_s;
    if (kind == u"VUOKR") return u"Vuokra"_s;
    return {};
}

}  // namespace

bool writeNewCompanyRecord(db::Database& database, const QString& kind, const QString& name) {
    const bool english = kind == u"INVOI";
    const bool payroll = kind == u"PALKA";
    if (!english && !payroll && !kInvoicingKinds.contains(kind)) return false;
    std::vector<std::pair<QString, Value>> defaults;
    if (payroll) {
        // The pay slip window shows the pays from the company's year on. The
        // structure version is left to the first structure check: the
        // payroll starter gets its code lists from the reference there. A
        // new company has no pay types of an older version whose income
        // types are still to be marked, so it is not asked to mark them.
        defaults = {{u"Nimi"_s, Value(name)},
                    {u"Vuosi"_s, Value(QDate::currentDate().year())},
                    {u"paivitys"_s, Value(1)}};
    } else if (english) {
        // The document language is the edition's own from the start, so the
        // first window that asks for it has nothing to write. The invoices
        // get their references from their numbers (an empty method would be
        // none), and the first invoice the 14 days' term the later ones
        // take from the invoice on screen. Its money is the euro, as in the
        // demo company: an invoice without a currency of its own prints the
        // company's.
        defaults = {{u"Name"_s, Value(name)},
                    {u"currency_code"_s, Value(u"EUR"_s)},
                    {u"currency_symbol"_s, Value(u"€"_s)},
                    {u"vat_calculation"_s, Value(u"1"_s)},
                    {u"delivery_addresses"_s, Value(u"0"_s)},
                    {u"bank_ref_calc"_s, Value(u"1 Finnish"_s)},
                    {u"payment_terms"_s, Value(u"14"_s)},
                    {u"default_language"_s, Value(u"ENG"_s)},
                    {u"Version"_s, Value(programVersion())}};
    } else {
        defaults = {{u"Nimi"_s, Value(name)},
                    {u"ALV_Laskenta"_s, Value(u"1"_s)},
                    {u"Toimitusosoitteet"_s, Value(u"0"_s)},
                    {u"RFviite"_s, Value(u"0"_s)},
                    {u"ViiteLaskuNroPituus"_s, Value(0)},
                    {u"Maksuehto"_s, Value(kind == u"JASEN" ? u"30 pv netto"_s : u"14 pv netto"_s)},
                    {u"Versio"_s, Value(programVersion())}};
        const QString subject = billingSubject(kind);
        if (!subject.isEmpty()) defaults.push_back({u"LASKUTUSAIHE"_s, Value(subject)});
    }
    db::Recordset rs = database.openRecordset(english ? u"company"_s : u"Yhtio"_s);
    if (rs.eof()) {
        rs.addNew();
        for (const auto& [column, value] : defaults) rs.setValue(column, value);
    } else {
        rs.moveFirst();
        rs.edit();
        for (const auto& [column, value] : defaults) {
            const bool named = column == defaults.front().first;
            const Value held = rs.value(column);
            if (named || held.isNull() || held.toText().trimmed().isEmpty())
                rs.setValue(column, value);
        }
    }
    rs.update();
    rs.close();
    if (payroll) {
        // The start data is one row that its form edits: it is there from
        // the start, with the first instalment of a payment date still to
        // be given.
        db::Recordset start = database.openRecordset(u"SELECT COUNT(*) FROM Maksutiedot"_s,
                                                     db::RecordsetType::Snapshot);
        if (start.value(0).toInt() == 0)
            database.execute(u"INSERT INTO Maksutiedot (Kuukausi) VALUES (1)"_s);
    }
    return true;
}

void writeBookkeepingCompanyRecord(db::Database& database, bool english, const QString& name,
                                   int year, const QString& version) {
    const QString period = QString::number(year);
    const QDate first(year, 1, 1), last(year, 12, 31);
    const Value stored = version.isEmpty() ? Value() : Value(version);
    if (english) {
        database.execute(u"DELETE FROM [Company]"_s);
        // The report period and the accounting year alike: the voucher
        // window takes its date bounds from the latter.
        database.execute(
            u"INSERT INTO [Company] ([CompanyName], [PeriodTitle], [Period], "
            "[PeriodDate1], [PeriodDate2], [AccPeriod1], [AccPeriod2], [Version]) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {name, period, period, first, last, first, last, stored});
        return;
    }
    database.execute(u"DELETE FROM [Määrittelyt]"_s);
    database.execute(
        u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Kausi otsikoissa], "
        "[Kausi (Vuosi)], [Tilivuoden alkupv], [Tilivuoden päättpv], [Versio]) "
        "VALUES (?, ?, ?, ?, ?, ?)"_s,
        {name, period, period, first, last, stored});
}

std::optional<QString> missingBatchValue(db::Database& database) {
    db::Recordset rs =
        database.openRecordset(u"SELECT ALV_Laskenta FROM Yhtio"_s, db::RecordsetType::Snapshot);
    if (rs.eof()) return u"Laskuttajatiedot"_s;
    const Value mode = rs.value(0);
    if (mode.isNull() || mode.toText().trimmed().isEmpty()) return u"Alv-laskenta"_s;
    return std::nullopt;
}

QString missingBatchValueMessage(const QString& value) {
    return u"Laskuja ei muodostettu: yhtiön laskuttajatiedoista puuttuu '"_s + value +
           u"'. Täydennä tieto kohdassa Laskuttajatiedot ja muodosta laskut sitten."_s;
}

}  // namespace kx::core
