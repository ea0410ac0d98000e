#include "bookkeeping/statements/statement_grid.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

StatementRow rowTextsOf(const platform::grid::SpreadGrid& grid, int row) {
    StatementRow r;
    r.date = grid.text(IcDate, row);
    r.voucher = grid.text(IcVoucher, row);
    r.type = grid.text(IcType, row);
    r.account = grid.text(IcAccount, row);
    r.accountName = grid.text(IcName, row);
    r.description = grid.text(IcText, row);
    r.costCentre = grid.text(IcCentre, row);
    r.costType = grid.text(IcCostType, row);
    r.project = grid.text(IcProject, row);
    r.code = grid.text(IcCode, row);
    return r;
}

}  // namespace kx::bookkeeping::statements

namespace kx::bookkeeping::statements {

QStringList statementAccountItems(platform::db::Database& db, bool showAll) {
    QStringList items;
    platform::db::Recordset rs =
        db.openRecordset(u"SELECT * FROM Tilit ORDER BY Tilinumero"_s,
                         platform::db::RecordsetType::Snapshot);
    const auto text = [&](const char16_t* field) {
        const platform::Value v = rs.value(QString::fromUtf16(field));
        return v.isNull() ? QString() : v.toText();
    };
    const auto figure = [&](const char16_t* field) {
        const platform::Value v = rs.value(QString::fromUtf16(field));
        return !v.isNull() && !v.toMoney().isZero();
    };
    for (; !rs.eof(); rs.moveNext()) {
        if (text(u"Käyttökoodi") == u"T") continue;
        if (showAll) {
            items << text(u"Tilinumero") + u" - "_s + text(u"Tilin nimi");
        } else if (figure(u"Ed_kausi") || figure(u"Avaussaldo") || figure(u"Debet") ||
                   figure(u"Kredit") || figure(u"Saldo")) {
            items << text(u"Tilinumero") + u"   "_s + text(u"Tilin nimi");
        }
    }
    return items;
}

AccountItemPick accountItemPick(const QString& item) {
    AccountItemPick pick;
    pick.account = item.left(4);
    QString name = item.mid(4).trimmed();
    if (name.startsWith(u'-')) name = name.mid(1).trimmed();
    pick.name = name;
    return pick;
}

QString codeItemPick(const QString& item) {
    const qsizetype blank = item.indexOf(u' ');
    return (blank < 0 ? item : item.left(blank)).trimmed();
}

QString entryDateChangeQuestion(const QDate& last, const QDate& date) {
    const bool sameMonth = last.month() == date.month();
    const bool sameYear = last.year() == date.year();
    const QString month = u"Vaihtuuko kirjauskuukausi: %1 -> %2 ?"_s.arg(last.month()).arg(date.month());
    const QString year = u"%1 -> %2 ?"_s.arg(last.year()).arg(date.year());
    if (sameMonth && sameYear) return {};
    if (sameMonth) return u"Vaihtuuko kirjausvuosi: "_s + year;
    if (sameYear) return month;
    return month + u" ja vuosiluku: "_s + year;
}

}  // namespace kx::bookkeeping::statements
