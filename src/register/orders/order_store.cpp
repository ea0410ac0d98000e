#include "register/orders/order_store.h"

#include "core/database.h"
#include "core/locale_settings.h"
#include "dispatch/command_call.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"
#include "register/actions/invoice_payment.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg::orders {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
using platform::Value;

namespace {

QString textOf(const db::Recordset& rs, int index) {
    return core::KentanArvo(rs, index, 10).toText();
}

}  // namespace

CustomerTable finnishCustomers() {
    return {u"Asiakk"_s,
            u"Asiakasnum"_s,
            u"Nimi"_s,
            u"YHTEYSHENK"_s,
            9,
            u"Uuden asiakkaan tallennus"_s,
            u"Asiakastietojen päivitys."_s,
            u"Entinen asiakas:"_s,
            u"Jatketaanko?"_s,
            u" Asiakastiedot tarkistettu. Ei muutosta."_s};
}

CustomerTable englishCustomers() {
    return {u"customers"_s,
            u"customer_id"_s,
            u"name"_s,
            u"contact"_s,
            9,
            u"New customer data is ready to be added to database"_s,
            u"Customer data update."_s,
            u"Previous customer:"_s,
            u"Continue?"_s,
            u" Customer data check. No change."_s};
}

qint64 nextCustomerNumber(db::Database& database, const CustomerTable& t) {
    db::Recordset rs = database.openRecordset(
        u"SELECT MAX(%1) FROM %2"_s.arg(t.key, t.table), db::RecordsetType::Snapshot);
    // The first customer of an empty table gets the number the customer
    // import gives it too.
    if (rs.eof() || rs.value(0).isNull()) return 1001;
    return rs.value(0).toInt() + 1;
}

std::optional<qint64> TallennaTilauksenAsiakas(db::Database& database, Tilaustiedot& order,
                                               const CustomerTable& t,
                                               const CustomerPrompts& prompts) {
    const QStringList& columns = order.sarakkeet;
    QString name = order.arvo(t.name);
    if (name.isEmpty()) {
        name = order.arvo(t.contact);
        order.asetaArvo(t.name, name);
    }
    if (name.isEmpty()) {
        platform::ui::MsgBox(u"Nimi puuttuu. Tietoja ei voi tallentaa."_s, style::Information);
        return std::nullopt;
    }
    const bool shop = !prompts.productLine.isEmpty();
    const QString shopTail = u"\r\n\r\n"_s + prompts.productLine + u"\r\n\r\n"_s;
    const qsizetype last = columns.size() - 1;

    QString select = u"SELECT "_s + t.key;
    for (qsizetype i = 1; i <= t.comparedUpTo; ++i) select += u", "_s + columns[i];
    select += u" FROM "_s + t.table + u" WHERE UCASE("_s + t.name + u") = ?"_s;
    db::Recordset found = database.openRecordset(select, db::RecordsetType::Snapshot,
                                                 {Value(name.toUpper())});
    if (found.eof()) {
        QString prompt;
        if (shop) {
            prompt = t.newTitle + u"\r\n\r\n"_s + name + u' ' + order.arvo(columns[2]) + u"\r\n"_s +
                     order.arvo(columns[3]) + u"\r\n"_s + order.arvo(columns[4]) + u' ' +
                     order.arvo(columns[5]) + u"\r\n"_s + order.arvo(columns[6]) + shopTail +
                     t.continueText;
        } else {
            QString list;
            for (qsizetype i = 1; i <= last; ++i) list += u'\n' + order.arvot[i];
            prompt = t.newTitle + u'\n' + list + u"\n\n"_s + t.continueText;
        }
        if (platform::ui::MsgBox(prompt, style::YesNo | style::Information) !=
            platform::ui::answer::Yes)
            return std::nullopt;
        db::WriteTransaction transaction(database);
        const qint64 number = nextCustomerNumber(database, t);
        QString insert = u"INSERT INTO "_s + t.table + u" ("_s + t.key;
        QString marks = u"?"_s;
        QList<Value> values{Value(std::int64_t(number))};
        for (qsizetype i = 1; i <= last; ++i) {
            insert += u", "_s + columns[i];
            marks += u", ?"_s;
            values << Value(order.arvot[i]);
        }
        database.execute(insert + u") VALUES ("_s + marks + u')', values);
        transaction.commit();
        order.arvot[0] = QString::number(number);
        return number;
    }

    const qint64 number = found.value(0).toInt();
    QString collected;
    bool changed = false;
    QStringList setColumns;
    QList<Value> setValues;
    for (int i = 1; i <= t.comparedUpTo; ++i) {
        const QString stored = textOf(found, i);
        const QString given = order.arvot[i];
        if (!given.isEmpty() && given.compare(stored, Qt::CaseInsensitive) != 0) {
            collected += u'\n' + columns[i] + u": "_s + stored + u"  ->  "_s + given;
            changed = true;
            setColumns << columns[i];
            setValues << Value(given);
        } else if (columns[i].compare(t.name, Qt::CaseInsensitive) == 0) {
            collected += u'\n' + given;
        }
    }
    if (changed) {
        const QString prompt = shop ? t.updateTitle + u"\r\n"_s + collected + shopTail + t.continueText
                                    : t.updateTitle + u'\n' + collected + u"\n\n"_s + t.continueText;
        if (platform::ui::MsgBox(prompt, style::YesNo | style::Information) !=
            platform::ui::answer::Yes)
            return std::nullopt;
        QString update = u"UPDATE "_s + t.table + u" SET "_s;
        for (qsizetype i = 0; i < setColumns.size(); ++i)
            update += (i ? u", "_s : QString()) + setColumns[i] + u" = ?"_s;
        setValues << Value(std::int64_t(number));
        db::WriteTransaction transaction(database);
        database.execute(update + u" WHERE "_s + t.key + u" = ?"_s, setValues);
        transaction.commit();
    } else {
        const QString prompt = shop ? t.previousTitle + collected + shopTail + t.unchangedText
                                    : t.previousTitle + collected + u"\n\n"_s + t.unchangedText;
        platform::ui::MsgBox(prompt, style::Information);
    }
    order.arvot[0] = QString::number(number);
    return number;
}

// ---- web-shop cash payments -------------------------------------------------------

CashPaymentRun KirjaaKateismaksut(db::Database& database, QString& firstNumber) {
    CashPaymentRun run;
    const QString title = u"Verkkokauppamaksujen kirjaus"_s;
    const CashPaymentPosting& posting = cashPaymentPosting();
    if (!posting) {
        dispatch::showNotBuilt(title, u"KirjaaMaksu"_s);
        return run;
    }
    {
        db::Recordset account = database.openRecordset(u"SELECT MaksujenKPTili FROM Yhtio"_s,
                                                       db::RecordsetType::Snapshot);
        if (account.eof() || textOf(account, 0).trimmed().isEmpty()) {
            // Said once: every invoice of the run would be refused the same way.
            platform::ui::MsgBox(
                u"Merkitse ensin käteismaksujen tili (kirjanpitotili) laskuttajan tietoihin."_s,
                style::Information);
            run.stopped = true;
            return run;
        }
    }
    const qint64 from = leadingWholeNumber(firstNumber);
    db::Recordset rs = database.openRecordset(
        u"SELECT Laskunro, Paivays FROM Laskut WHERE Laskunro >= ? AND Toimitus = ? AND "
        "Maksamatta > 0 AND Maksamatta = Yht_mk AND Paivays = Erapv ORDER BY Laskunro"_s,
        db::RecordsetType::Snapshot, {Value(std::int64_t(from)), Value(u"VERKKOKAUPPA"_s)});
    QList<std::pair<QString, QString>> invoices;
    const QString format = core::GetShortDateFormat();
    for (; !rs.eof(); rs.moveNext())
        invoices.append({QString::number(rs.value(0).toInt()), rs.value(1).toDate().toString(format)});
    rs.close();
    run.selected = int(invoices.size());

    db::WriteTransaction transaction(database);
    for (const auto& [number, date] : invoices) {
        firstNumber = number;
        bool ok = false;
        std::int64_t voucher = 0;
        posting(database, number, date, ok, voucher);
        if (ok) ++run.posted;
    }
    transaction.commit();
    platform::ui::MsgBox(u"Maksuja löytyi ja kirjattiin "_s + QString::number(run.posted) +
                             u" kpl."_s,
                         style::Information, title);
    return run;
}

// ---- the move to recurring billing ----------------------------------------------------

RecurringPeriod recurringPeriod(const QString& productCode) {
    const QString end = productCode.right(2).toUpper();
    if (end == u"-3" || end == u"03") return {3, u"3 KK LASKUTUSJAKSO"_s};
    if (end == u"12") return {12, u"12 KK LASKUTUSJAKSO"_s};
    if (end == u"24") return {24, u"24 KK LASKUTUSJAKSO"_s};
    return {};
}

QDate recurringStart(const QDate& invoiceDate, int months) {
    if (!invoiceDate.isValid()) return {};
    const int extra = invoiceDate.day() >= 10 ? 1 : 0;
    return QDate(invoiceDate.year(), invoiceDate.month(), 1).addMonths(months + extra);
}

RecurringTransfer siirraToistuvaislaskutukseen(db::Database& database, qint64 invoiceNumber,
                                               qint64 customerNumber, const QDate& invoiceDate) {
    RecurringTransfer result;
    const QLocale locale = core::userLocale();
    db::WriteTransaction transaction(database);
    {
        db::Recordset standing = database.openRecordset(
            u"SELECT Asiakasnum FROM Laskutusrivit WHERE Asiakasnum = ?"_s,
            db::RecordsetType::Snapshot, {Value(std::int64_t(customerNumber))});
        if (!standing.eof()) {
            transaction.rollback();
            result.refused = true;
            platform::ui::MsgBox(
                u"Asiakkalla on jo tallennettuna laskutustieto. Uutta tietoa ei voi siirtää "
                "asiakkaan toistuvaislaskutukseen tällä toiminnalla."_s,
                style::Information);
            return result;
        }
    }
    db::Recordset rows = database.openRecordset(
        u"SELECT Tuotekoodi, Nimike, Yks, Maara, Yks_hinta, Al_veroton, Alv_pros FROM Ajorivit "
        "WHERE Lasku_nro = ? ORDER BY Rivi"_s,
        db::RecordsetType::Snapshot, {Value(std::int64_t(invoiceNumber))});
    RecurringPeriod period;
    QString unitPrice, quantity, total;
    if (!rows.eof()) {
        const QString code = textOf(rows, 0);
        period = recurringPeriod(code);
        const Money price = core::KentanArvo(rows, 4, 5).toMoney();
        const Money net = core::KentanArvo(rows, 5, 5).toMoney();
        const double percent = core::KentanArvo(rows, 6, 7).toDouble();
        const Value count = core::KentanArvo(rows, 3, 7);
        if (period.months == 3 && (price < Money::fromUnits(9) || price > Money::fromUnits(100)))
            result.priceCheck = true;
        const Money vat = applyRate(net, percent / 100.0);
        const Money sum = net + vat;
        database.execute(
            u"INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Yksikko, Maara, "
            "Yksikkohinta, Al_veroton, Alvprosentti, Alv, Yhteensa) VALUES (?, 1, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)"_s,
            {Value(std::int64_t(customerNumber)), Value(code), Value(textOf(rows, 1)),
             Value(textOf(rows, 2)), Value(count.toDouble()), Value(price), Value(net),
             Value(percent), Value(vat), Value(sum)});
        unitPrice = price.format(locale, 2);
        quantity = Money::fromReal(count.toDouble()).format(locale, 2);
        total = sum.format(locale, 2);
    }
    rows.close();
    const QDate start = recurringStart(invoiceDate, period.months);
    database.execute(u"UPDATE Asiakk SET Alkupvm = ?, Asiakasryhma = ? WHERE Asiakasnum = ?"_s,
                     {start.isValid() ? Value(start) : Value(), Value(period.text),
                      Value(std::int64_t(customerNumber))});
    transaction.commit();
    if (result.priceCheck)
        platform::ui::MsgBox(u"Tarkista jakson hinta."_s, style::Information);
    result.message = QStringList{u"Tiedot siirrettiin."_s, period.text,
                                 u"Alkupäivä: "_s + start.toString(u"dd.MM.yyyy"_s),
                                 u"Yksikköhinta: "_s + unitPrice, u"Määrä: "_s + quantity,
                                 u"Yhteensä: "_s + total}
                         .join(u"\r\n"_s);
    platform::ui::MsgBox(result.message, style::Information);
    return result;
}

}  // namespace kx::reg::orders
