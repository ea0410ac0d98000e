#include "payroll/payslip/payslip_data.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/value.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::payslip {

namespace db = platform::db;

int batchNumber(std::optional<std::int64_t> kuukausi) {
    if (kuukausi && *kuukausi > 0 && *kuukausi < 100) return static_cast<int>(*kuukausi);
    return 1;
}

StartData readStartData(db::Database& database) {
    StartData out;
    db::Recordset rs = database.openRecordset(
        u"SELECT Maksupv, Kuukausi, Veropaivia, Tyopaivia, Ajalta, Ajalta_pv1, Ajalta_pv2, "
        "Kausi_pv1, Kausi_pv2 FROM Maksutiedot"_s,
        db::RecordsetType::Snapshot);
    if (rs.eof()) return out;
    const auto date = [&](int i) { return rs.value(i).isNull() ? QDate() : rs.value(i).toDate(); };
    const auto number = [&](int i) { return rs.value(i).isNull() ? 0 : rs.value(i).toInt(); };
    out.maksupv = date(0);
    out.kuukausi = batchNumber(
        rs.value(1).isNull() ? std::nullopt : std::optional<std::int64_t>(rs.value(1).toInt()));
    out.veropaivia = number(2);
    out.tyopaivia = number(3);
    out.ajalta = rs.value(4).isNull() ? QString() : rs.value(4).toText();
    out.ajaltaPv1 = date(5);
    out.ajaltaPv2 = date(6);
    out.kausiPv1 = date(7);
    out.kausiPv2 = date(8);
    return out;
}

void deletePay(db::Database& database, std::int64_t palkkaId) {
    db::WriteTransaction transaction(database);
    database.execute(u"DELETE FROM Erittely WHERE PalkkaId = ?"_s, {platform::Value(palkkaId)});
    database.execute(u"DELETE FROM Palkat WHERE PalkkaId = ?"_s, {platform::Value(palkkaId)});
    transaction.commit();
}

Money receivedDailyAllowance(db::Database& database, std::int64_t palkkaId) {
    Money total;
    db::Recordset rs = database.openRecordset(
        u"SELECT Erittely.Mk FROM Erittely INNER JOIN Palkkalajit ON Erittely.PalkkalajiId = "
        "Palkkalajit.PalkkalajiId WHERE Erittely.PalkkaId = ? AND Palkkalajit.Verollisuus = ?"_s,
        db::RecordsetType::Snapshot,
        {platform::Value(palkkaId), platform::Value(u"SAATU PÄIVÄRAHA"_s)});
    for (; !rs.eof(); rs.moveNext())
        if (!rs.value(0).isNull()) total += rs.value(0).toMoney();
    return total;
}

Money socialSecurityReduction(Money percent, Money dailyAllowance) {
    return dailyAllowance.percent(percent, platform::Rounding::HalfAwayFromZero).rounded(2);
}

bool keyAccepted(QStringView tag, QChar ch) {
    if (ch.unicode() <= 32) return true;
    const bool digit = ch >= u'0' && ch <= u'9';
    if (tag == u"num") return digit || ch == u',' || ch == u'.' || ch == u'-';
    if (tag == u"date") return digit || ch == u'.';
    if (tag == u"ptili") return digit || ch == u'-';
    return true;
}

std::optional<Money> sumFromText(QStringView text) {
    QString clean;
    const bool comma = text.contains(u',');
    for (QChar ch : text) {
        if (ch == u' ' || ch == QChar(0x00A0) || ch == QChar(0x202F)) continue;
        if (comma && ch == u'.') continue;
        clean.append(ch == u',' ? u'.' : ch);
    }
    try {
        return Money::parsePrefix(clean);
    } catch (const platform::Error&) {
        return std::nullopt;  // beyond what an amount holds
    }
}

QString normaliseSum(QStringView text, const QLocale& locale) {
    const std::optional<Money> sum = sumFromText(text);
    return sum ? sum->format(locale, 2, true) : text.toString();
}

}  // namespace kx::payroll::payslip
