#include "payroll/paid_pays.h"

#include "payroll/pay_math.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QDateTime>

#include <algorithm>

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

namespace {

struct FilePayment {
    std::int64_t id = 0;
    std::int64_t palkkaId = 0;
    FileScope scope;
    bool ownScope = false;  // recorded with its date and batch
};

// The file's rows, oldest first, each with the date and batch it was paid
// for; a row recorded before these were kept takes its pay's.
std::vector<FilePayment> paymentsOf(db::Database& database, const QString& file) {
    std::vector<FilePayment> rows;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Palkkamaksut.PalkkamaksuId, Palkkamaksut.PalkkaId, Palkkamaksut.Maksupv, "
             "Palkkamaksut.Kuukausi, Palkat.Maksupv, Palkat.Kuukausi FROM Palkkamaksut LEFT JOIN "
             "Palkat ON Palkkamaksut.PalkkaId = Palkat.PalkkaId WHERE Palkkamaksut.Tiedosto = ? "
             "ORDER BY Palkkamaksut.PalkkamaksuId"_s,
             db::RecordsetType::Snapshot, {Value(file)});
         !rs.eof(); rs.moveNext()) {
        FilePayment row;
        row.id = rs.value(0).toInt();
        row.palkkaId = rs.value(1).isNull() ? 0 : rs.value(1).toInt();
        const bool kept = !rs.value(2).isNull();
        row.ownScope = kept;
        const Value date = kept ? rs.value(2) : rs.value(4);
        const Value batch = kept ? rs.value(3) : rs.value(5);
        row.scope.payDate = date.isNull() ? QDate() : date.toDateTime().date();
        row.scope.batch = batch.isNull() ? 0 : int(batch.toInt());
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

std::vector<std::int64_t> replacedPayments(db::Database& database, const QString& file,
                                           const FileScope& scope) {
    const std::vector<FilePayment> rows = paymentsOf(database, file);
    // Only a row recorded with its own date and batch marks a save for
    // another one: a name's rows from before these were kept are of one
    // save, and the date and batch their pays have now (a pay may have
    // moved since) tell no other save.
    std::int64_t lastOther = 0;
    for (const FilePayment& row : rows)
        if (row.ownScope && !(row.scope == scope)) lastOther = std::max(lastOther, row.id);
    std::vector<std::int64_t> replaced;
    for (const FilePayment& row : rows)
        if (row.scope == scope && row.id > lastOther) replaced.push_back(row.id);
    return replaced;
}

std::optional<FileScope> lastSavedScope(db::Database& database, const QString& file) {
    const std::vector<FilePayment> rows = paymentsOf(database, file);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (row->scope.payDate.isValid()) return row->scope;
    return std::nullopt;
}

Money paidByOtherFiles(db::Database& database, std::int64_t palkkaId, const QString& file,
                       const FileScope& scope) {
    const std::vector<std::int64_t> replaced = replacedPayments(database, file, scope);
    Money paid;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT PalkkamaksuId, Summa FROM Palkkamaksut WHERE PalkkaId = ?"_s,
             db::RecordsetType::Snapshot, {Value(palkkaId)});
         !rs.eof(); rs.moveNext())
        if (std::find(replaced.begin(), replaced.end(), rs.value(0).toInt()) == replaced.end() &&
            !rs.value(1).isNull())
            paid += rs.value(1).toMoney();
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

void recordPaymentFile(db::Database& database, const QString& file, const FileScope& scope,
                       const std::vector<std::pair<std::int64_t, Money>>& pays) {
    db::WriteTransaction transaction(database);
    const Value now(QDateTime::currentDateTime());
    for (const std::int64_t id : replacedPayments(database, file, scope))
        database.execute(u"DELETE FROM Palkkamaksut WHERE PalkkamaksuId = ?"_s, {Value(id)});
    for (const auto& [palkkaId, amount] : pays) {
        database.execute(
            u"INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa, Tallennettu, Maksupv, "
            "Kuukausi) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {Value(palkkaId), Value(file), Value(amount), now, Value(scope.payDate),
             Value(scope.batch)});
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
