#include "bookkeeping/journal/vat_accounts.h"

#include "bookkeeping/journal/journal.h"

#include "bookkeeping/chart/chart_names.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

void fillEmpty(QString& target, const QString& from) {
    if (target.isEmpty()) target = from;
}

// The fall-backs both editions share: the reduced rates and the deductible
// VAT from the standard output VAT, the reduced deductible rates from the
// standard one.
void fillCommonFallbacks(VatAccounts& v) {
    fillEmpty(v.MyyntiAlvTili2, v.MyyntiAlvTili);
    fillEmpty(v.MyyntiAlvTili3, v.MyyntiAlvTili);
    fillEmpty(v.OstoAlvTili, v.MyyntiAlvTili);
    fillEmpty(v.OstoAlvTili2, v.OstoAlvTili);
    fillEmpty(v.OstoAlvTili3, v.OstoAlvTili);
}

QString* finnishRole(VatAccounts& v, const QString& code) {
    static const QMap<QString, QString VatAccounts::*> roles = {
        {u"201"_s, &VatAccounts::MyyntiAlvTili},      {u"301"_s, &VatAccounts::MyyntiAlvTili},
        {u"202"_s, &VatAccounts::MyyntiAlvTili2},     {u"302"_s, &VatAccounts::MyyntiAlvTili2},
        {u"203"_s, &VatAccounts::MyyntiAlvTili3},     {u"303"_s, &VatAccounts::MyyntiAlvTili3},
        {u"206"_s, &VatAccounts::OstoAlvTili},        {u"307"_s, &VatAccounts::OstoAlvTili},
        {u"207"_s, &VatAccounts::OstoAlvTili2},       {u"3072"_s, &VatAccounts::OstoAlvTili2},
        {u"208"_s, &VatAccounts::OstoAlvTili3},       {u"3073"_s, &VatAccounts::OstoAlvTili3},
        {u"318"_s, &VatAccounts::RakennusAlvTili},    {u"331"_s, &VatAccounts::MarginaaliAlvTili},
        {u"332"_s, &VatAccounts::MarginaaliAlvTili2}, {u"333"_s, &VatAccounts::MarginaaliAlvTili3},
    };
    const auto it = roles.constFind(code);
    return it == roles.constEnd() ? nullptr : &(v.*(it.value()));
}

QString* englishRole(VatAccounts& v, const QString& code) {
    static const QMap<QString, QString VatAccounts::*> roles = {
        {u"VO1"_s, &VatAccounts::MyyntiAlvTili},  {u"VO2"_s, &VatAccounts::MyyntiAlvTili2},
        {u"VO3"_s, &VatAccounts::MyyntiAlvTili3}, {u"VOE"_s, &VatAccounts::EuMyyntiAlvTili},
        {u"VI1"_s, &VatAccounts::OstoAlvTili},    {u"VI2"_s, &VatAccounts::OstoAlvTili2},
        {u"VI3"_s, &VatAccounts::OstoAlvTili3},
    };
    const auto it = roles.constFind(code);
    return it == roles.constEnd() ? nullptr : &(v.*(it.value()));
}

// The output-VAT codes whose percentage must be above 0, the margin-scheme
// output VAT among them.
bool outputCode(const QString& code) {
    static const QStringList codes = {u"201"_s, u"301"_s, u"202"_s, u"302"_s, u"203"_s,
                                      u"303"_s, u"331"_s, u"332"_s, u"333"_s};
    return codes.contains(code);
}

}  // namespace

VatAccounts findVatAccounts(Database& db, bool english) {
    VatAccounts v;
    if (english) {
        Recordset rs = db.openRecordset(
            u"Select account,accountcode,accountname,vatrate From accounts WHERE accountcode IN "
            "('VO1','VO2','VO3','VOE','VI1','VI2','VI3') ORDER BY accountcode,vatrate,account"_s,
            RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = fieldText(rs, u"accountcode"_s);
            if (QString* role = englishRole(v, code)) *role = fieldText(rs, u"account"_s);
            const double rate =
                rs.value(u"vatrate"_s).isNull() ? 0 : rs.value(u"vatrate"_s).toDouble();
            if (rate <= 0 || rate >= 100)
                core::TranslMsgBox(u"Check VAT percent on account "_s +
                                       fieldText(rs, u"account"_s) + u"  "_s +
                                       fieldText(rs, u"accountname"_s) + u", VAT code  "_s + code,
                                   style::Exclamation);
        }
        fillCommonFallbacks(v);
        return v;
    }
    Recordset rs = db.openRecordset(
        u"Select * From Tilit WHERE Tilikoodi IN ('201','202','203','206','207','208','301','302',"
        "'303','304','307','3072','3073','318','331','332','333') ORDER BY Tilinumero"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = fieldText(rs, u"Tilikoodi"_s);
        const QString account = fieldText(rs, u"Tilinumero"_s);
        if (QString* role = finnishRole(v, code)) *role = account;
        const double rate = rs.value(u"AlvPros"_s).isNull() ? 0 : rs.value(u"AlvPros"_s).toDouble();
        if (outputCode(code) && rate <= 0)
            platform::ui::MsgBox(u"Tarkista tilin veroprosentti, tili  "_s + account + u"  "_s +
                                     fieldText(rs, u"Tilin nimi"_s) + u", tyvikoodi  "_s + code,
                                 style::Exclamation);
    }
    fillCommonFallbacks(v);
    fillEmpty(v.RakennusAlvTili, v.MyyntiAlvTili);
    fillEmpty(v.MarginaaliAlvTili, v.MyyntiAlvTili);
    fillEmpty(v.MarginaaliAlvTili2, v.MarginaaliAlvTili);
    fillEmpty(v.MarginaaliAlvTili3, v.MarginaaliAlvTili);
    return v;
}

QStringList vatPostingCodes(bool english) {
    return english
               ? QStringList{u"VO1"_s, u"VO2"_s, u"VO3"_s, u"VOE"_s, u"VI1"_s, u"VI2"_s, u"VI3"_s}
               : QStringList{u"201"_s, u"202"_s,  u"203"_s,  u"205"_s, u"206"_s, u"207"_s,
                             u"208"_s, u"301"_s,  u"302"_s,  u"303"_s, u"305"_s, u"306"_s,
                             u"307"_s, u"3072"_s, u"3073"_s, u"318"_s};
}

namespace {

// The VAT-row codes of output VAT (the tax on sales and on acquisitions);
// the others are deductible input VAT.
bool outputVatCode(const QString& code) {
    static const QStringList codes = {u"201"_s, u"202"_s, u"203"_s, u"205"_s, u"301"_s,
                                      u"302"_s, u"303"_s, u"305"_s, u"306"_s, u"318"_s,
                                      u"VO1"_s, u"VO2"_s, u"VO3"_s, u"VOE"_s};
    return codes.contains(code);
}

}  // namespace

QList<OwnVatCode> ownVatCodes(Database& db, const JournalNames& n,
                              const QList<VoucherVatRow>& rows) {
    struct Account {
        QString vatCode;
        bool holdsVat = false;  // a code or a rate: a VAT, sales or purchase account
    };
    QHash<QString, Account> chart;
    const auto lookUp = [&](const QString& account) -> Account {
        const auto found = chart.constFind(account);
        if (found != chart.cend()) return *found;
        Account a;
        Recordset rs = db.openRecordset(
            u"SELECT %1, %2 FROM %3 WHERE %4 = ?"_s.arg(sqlName(n.accountCode), sqlName(n.vatRate),
                                                        sqlName(n.chart), sqlName(n.account)),
            RecordsetType::Snapshot, {account});
        if (!rs.eof()) {
            const QString code = rs.text(0).trimmed();
            if (vatPostingCodes(n.english).contains(code)) a.vatCode = code;
            a.holdsVat = !code.isEmpty() || (!rs.value(1).isNull() && rs.value(1).toDouble() != 0);
        }
        chart.insert(account, a);
        return a;
    };
    QList<OwnVatCode> out;
    bool anyVat = false, allLower = true, plainOnly = true;
    QString other;  // the one account of the rows that are no VAT rows
    for (const VoucherVatRow& row : rows) {
        const QString account = row.account.trimmed();
        const Account a = account.isEmpty() ? Account{} : lookUp(account);
        out.append({a.vatCode, a.vatCode});
        if (account.isEmpty() || row.amount.isZero()) continue;
        if (!a.vatCode.isEmpty()) {
            anyVat = true;
            const bool lowers =
                outputVatCode(a.vatCode) ? !row.amount.isNegative() : row.amount.isNegative();
            if (!lowers) allLower = false;
        } else if (a.holdsVat || (!other.isEmpty() && other != account)) {
            plainOnly = false;
        } else {
            other = account;
        }
    }
    if (anyVat && allLower && plainOnly)
        for (OwnVatCode& c : out) c.code.clear();
    return out;
}

QStringList rowCodeList(bool english) {
    if (english)
        return {QString(),
                u"VO1 - Output VAT Standard rate"_s,
                u"VO2 - Output VAT Reduced rate"_s,
                u"VO3 - Output VAT Reduced rate 2"_s,
                QString(),
                u"VOE - Output VAT on EU purchases"_s,
                QString(),
                u"VI1 - Input VAT Standard rate"_s,
                u"VI2 - Input VAT Reduced rate"_s,
                u"VI3 - Input VAT Reduced rate 2"_s,
                QString(),
                u"SEU - Sales to EU countries"_s,
                QString(),
                u"PEU - Purchases from EU"_s,
                QString(),
                u"V91 - VAT entry on a sales account"_s,
                u"V92 - VAT entry on a purchase account"_s,
                u"V93 - Transaction not involving VAT"_s,
                u"V99 - VAT payment"_s};
    return {QString(),
            u"301 - Suoritettava vero"_s,
            u"302 - Suoritettava vero2"_s,
            u"303 - Suoritettava vero3"_s,
            u"304 - Vero EU:n ulkop. tavaraostoista"_s,
            u"305 - Vero EU-tavaraostoista"_s,
            u"306 - Vero EU-palveluostoista"_s,
            u"307 - Vähennettävä vero"_s,
            u"3072 - Vähennettävä vero2"_s,
            u"3073 - Vähennettävä vero3"_s,
            QString(),
            u"318 - Vero rak.palv. ostoista"_s,
            QString(),
            u"331 - Suoritettava marg.vero"_s,
            u"332 - Suoritettava marg.vero2"_s,
            u"333 - Suoritettava marg.vero3"_s,
            QString(),
            u"391 - Veron poistokirjaus myyntitililtä"_s,
            u"392 - Veron poistokirjaus ostotililtä"_s,
            u"393 - Veroton kirjaus verollisella tilillä"_s,
            QString(),
            u"601 - Palkat, joista sv-maksu"_s,
            u"600 - Palkat, joista ei sv-maksua"_s,
            u"6010 - Työkorvaukset, joista ei sv-maksua"_s,
            u"6011 - Saadut Kela-korv, joista ei sv-maksua"_s,
            u"602 - Toimitettu ennakonpidätys"_s,
            u"605 - Lähdeveronalaiset palkat, joista sv-maksu"_s,
            u"6050 - Lähdeveronalaiset, joista ei sv-maksua"_s,
            u"606 - Lähdevero palkoista"_s,
            u"610 - Maksettava sv-maksu"_s,
            u"6101 - Sv-maksun vähennykset"_s};
}

MarginAccounts HaeMargVerotilit(Database& db) {
    MarginAccounts m;
    Recordset rs = db.openRecordset(
        u"Select Tilinumero, Tilikoodi From Tilit WHERE Tilikoodi IN ('MYYNTIM','MYYNTI2M',"
        "'MYYNTI3M','OSTOTM','OSTOT2M','OSTOT3M')"_s,
        RecordsetType::Snapshot);
    static const QStringList sales = {u"MYYNTIM"_s, u"MYYNTI2M"_s, u"MYYNTI3M"_s};
    static const QStringList purchases = {u"OSTOTM"_s, u"OSTOT2M"_s, u"OSTOT3M"_s};
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(1);
        if (const int i = static_cast<int>(sales.indexOf(code)); i >= 0) m.sales[i] = rs.text(0);
        if (const int i = static_cast<int>(purchases.indexOf(code)); i >= 0)
            m.purchases[i] = rs.text(0);
    }
    m.on = true;
    for (int i = 0; i < 3; ++i)
        if (m.sales[i].isEmpty() != m.purchases[i].isEmpty()) m.on = false;
    return m;
}

QString vatSuffix(const QString& name, double percentage) {
    if (percentage == 0) return {};
    const QString decimal = core::GetDecimalSeparator();
    // The percentage as a plain number of the locale: 24, 25,5.
    QString plain = QString::number(percentage, 'f', 2);
    while (plain.endsWith(u'0')) plain.chop(1);
    if (plain.endsWith(u'.')) plain.chop(1);
    plain.replace(u'.', decimal);
    if (name.contains(plain)) return {};
    // "#.##": no leading zero, and the decimal point stays after a whole number.
    const double rounded = std::round(percentage * 100) / 100;
    QString whole = QString::number(static_cast<qint64>(std::trunc(std::fabs(rounded))));
    if (whole == u"0"_s) whole.clear();
    QString fraction = QString::number(std::fabs(rounded), 'f', 2).section(u'.', 1);
    while (fraction.endsWith(u'0')) fraction.chop(1);
    QString formatted = (rounded < 0 ? u"-"_s : QString()) + whole + decimal + fraction;
    QString suffix = u' ' + formatted + u'%';
    suffix.replace(u",%"_s, u"%"_s);
    return suffix;
}

AccountPickList TilitHakulistaan(Database& db, const JournalNames& n, bool showAll) {
    const QString all = u"SELECT %1, %2, %3, %4 FROM %5 ORDER BY %1"_s.arg(
        sqlName(n.account), sqlName(n.accountName), sqlName(n.vatRate), sqlName(n.usage),
        sqlName(n.chart));
    const QString inUse =
        u"SELECT %1, %2, %3, %4 FROM %5 WHERE %4 = 'T' OR %6 <> 0 OR %7 <> 0 OR %8 <> 0 OR "
        "%9 <> 0 ORDER BY %1"_s.arg(sqlName(n.account), sqlName(n.accountName), sqlName(n.vatRate),
                                    sqlName(n.usage), sqlName(n.chart), sqlName(n.opening),
                                    sqlName(n.debit), sqlName(n.credit), sqlName(n.balance));
    Recordset rs = db.openRecordset(showAll ? all : inUse, RecordsetType::Snapshot);
    if (!showAll && rs.recordCount() < 20) rs = db.openRecordset(all, RecordsetType::Snapshot);
    AccountPickList list;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.text(3) == u"T"_s) {
            list.tulosTili = rs.text(0);
            list.resultFound = true;
            continue;
        }
        const QString name = rs.text(1);
        const double rate = rs.value(2).isNull() ? 0 : rs.value(2).toDouble();
        list.items << rs.text(0) + u" - "_s + name + vatSuffix(name, rate);
    }
    return list;
}

}  // namespace kx::bookkeeping
