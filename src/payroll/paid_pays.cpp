#include "payroll/paid_pays.h"

#include "payroll/pay_math.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
using platform::Value;

namespace {

// As the pay slip's sum boxes show them.
QString euros(Money m) { return formatSum(m) + u" €"_s; }

// The report is corrected, not sent again: the income register keeps the
// first one until a replacement takes its place.
QString reportSentence(const PaidPay& pay) {
    return u"Palkka on ilmoitettu tulorekisteriin (viite "_s + pay.reportRef +
           u"). Korjaa ilmoitus korvaavalla ilmoituksella: 'Tulorekisteri' / "
           "'Palkkatietoilmoitus', palkka luettelosta 'Palkat' ja hiiren oikealla näppäimellä "
           "'Lähetä korvaava ilmoitus'."_s;
}

// What paid the pay: its files, and the earlier program's payments that the
// structure update counted as paid.
QString paidBy(const PaidPay& pay) {
    QString text;
    if (!pay.files.isEmpty()) text = u" maksuaineistolla "_s + pay.files.join(u", "_s);
    if (pay.paidBeforeRecords)
        text +=
            (text.isEmpty() ? QString() : u" sekä"_s) + QString::fromUtf8(kPaidBeforeRecordsText);
    return text;
}

}  // namespace

PaidPay paidPay(db::Database& database, std::int64_t palkkaId) {
    PaidPay pay;
    for (
        db::Recordset rs = database.openRecordset(
            u"SELECT Tiedosto, Summa FROM Palkkamaksut WHERE PalkkaId = ? ORDER BY PalkkamaksuId"_s,
            db::RecordsetType::Snapshot, {Value(palkkaId)});
        !rs.eof(); rs.moveNext()) {
        if (!rs.value(1).isNull()) pay.paid += rs.value(1).toMoney();
        if (rs.value(0).isNull())
            pay.paidBeforeRecords = true;
        else if (!pay.files.contains(rs.value(0).toText()))
            pay.files << rs.value(0).toText();
    }
    db::Recordset rs = database.openRecordset(u"SELECT TRviite FROM Palkat WHERE PalkkaId = ?"_s,
                                              db::RecordsetType::Snapshot, {Value(palkkaId)});
    if (!rs.eof()) pay.reportRef = rs.value(0).toText().trimmed();
    return pay;
}

Money paidByOtherFiles(db::Database& database, std::int64_t palkkaId, const QString& file) {
    Money paid;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Tiedosto, Summa FROM Palkkamaksut WHERE PalkkaId = ?"_s,
             db::RecordsetType::Snapshot, {Value(palkkaId)});
         !rs.eof(); rs.moveNext())
        if (rs.value(0).toText() != file && !rs.value(1).isNull()) paid += rs.value(1).toMoney();
    return paid;
}

Money paidBeforeRecords(db::Database& database, std::int64_t palkkaId) {
    Money paid;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Summa FROM Palkkamaksut WHERE PalkkaId = ? AND Tiedosto IS NULL"_s,
             db::RecordsetType::Snapshot, {Value(palkkaId)});
         !rs.eof(); rs.moveNext())
        if (!rs.value(0).isNull()) paid += rs.value(0).toMoney();
    return paid;
}

void recordPaymentFile(db::Database& database, const QString& file,
                       const std::vector<std::pair<std::int64_t, Money>>& pays) {
    db::WriteTransaction transaction(database);
    const Value now(QDateTime::currentDateTime());
    database.execute(u"DELETE FROM Palkkamaksut WHERE Tiedosto = ?"_s, {Value(file)});
    for (const auto& [palkkaId, amount] : pays) {
        database.execute(
            u"INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa, Tallennettu) VALUES (?, ?, ?, ?)"_s,
            {Value(palkkaId), Value(file), Value(amount), now});
    }
    transaction.commit();
}

QString paidPayQuestion(const PaidPay& pay) {
    QStringList lines;
    if (pay.wasPaid())
        lines << u"Palkka on jo maksettu: "_s + euros(pay.paid) + paidBy(pay) +
                     u". Jos maksettava määrä muuttuu, erotus on maksettava palkansaajalle: "
                     "seuraava maksuaineisto maksaa vain erotuksen."_s;
    if (!pay.reportRef.isEmpty()) lines << reportSentence(pay);
    lines << u"Muutetaanko maksettua palkkaa?"_s;
    return lines.join(u"\r\n\r\n"_s);
}

QString paidPayChangedMessage(const PaidPay& pay, Money newNet) {
    QStringList lines;
    if (pay.wasPaid()) {
        const Money difference = newNet - pay.paid;
        QString line =
            u"Maksettu "_s + euros(pay.paid) + u", maksettava nyt "_s + euros(newNet) + u". "_s;
        if (difference.isZero())
            line += u"Maksettava määrä ei muuttunut."_s;
        else if (difference.isNegative())
            line += u"Palkkaa on maksettu "_s + euros(-difference) +
                    u" liikaa: liikaa maksettu määrä on perittävä palkansaajalta."_s;
        else
            line += u"Erotus "_s + euros(difference) +
                    u" on maksettava: tee palkan maksupäivälle uusi maksuaineisto, joka maksaa "
                    "vain erotuksen."_s;
        lines << line;
    }
    if (!pay.reportRef.isEmpty()) lines << reportSentence(pay);
    return lines.join(u"\r\n\r\n"_s);
}

}  // namespace kx::payroll
