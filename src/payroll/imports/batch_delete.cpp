#include "payroll/imports/batch_delete.h"

#include "core/date_entry.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::imports {

namespace {
namespace ui = kx::platform::ui;
using kx::platform::Value;
constexpr auto kTitle = "Palkanmaksuerän tietojen poisto";
}  // namespace

bool deleteImportBatch(platform::db::Database& db, const QDate& today)
{
    const QString title = QString::fromUtf8(kTitle);
    // The batch undone is nearly always the one just imported: the pay made
    // last names its date and number. Only an empty payroll falls back on
    // today and batch 1.
    QDate proposedDate = today;
    QString proposedBatch = u"1"_s;
    {
        platform::db::Recordset last = db.openRecordset(
            u"SELECT Maksupv, Kuukausi FROM Palkat WHERE Maksupv IS NOT NULL AND Kuukausi >= 1 "
            "ORDER BY PalkkaId DESC"_s,
            platform::db::RecordsetType::Snapshot);
        if (!last.eof()) {
            proposedDate = last.value(0).toDate();
            proposedBatch = QString::number(last.value(1).toInt());
        }
    }
    const std::optional<QString> dateText =
        ui::InputBox(u"Ilmoita palkanmaksupäivä."_s, title, proposedDate.toString(u"dd.MM.yyyy"_s));
    if (!dateText) return false;
    const QDate date = kx::core::parseDateText(dateText->trimmed());
    if (!date.isValid()) return false;
    const std::optional<QString> batchText =
        ui::InputBox(u"Ilmoita maksuerän numero."_s, title, proposedBatch);
    if (!batchText) return false;
    QString digits = *batchText;
    digits.remove(u' ');
    const double number = kx::core::leadingNumber(digits);
    if (number < 1) return false;
    const auto batch = static_cast<std::int64_t>(number);
    const QList<Value> pair{Value(batch), Value(date)};
    int count = 0;
    int reported = 0;
    {
        const QString pays = u"SELECT COUNT(PalkkaId) FROM Palkat WHERE Kuukausi = ? AND Maksupv = ?"_s;
        platform::db::Recordset all = db.openRecordset(pays, platform::db::RecordsetType::Snapshot, pair);
        count = all.eof() ? 0 : static_cast<int>(all.value(0).toInt());
        platform::db::Recordset sent = db.openRecordset(pays + u" AND TRviite <> ''"_s,
                                                        platform::db::RecordsetType::Snapshot, pair);
        reported = sent.eof() ? 0 : static_cast<int>(sent.value(0).toInt());
    }
    if (count == 0) {
        ui::MsgBox(u"Poistettavia palkkatietoja ei löytynyt. Tarkista maksuerä ja palkanmaksupäivä."_s,
                   ui::style::Information);
        return false;
    }
    QString question =
        u"Palkanmaksuerän tietojen poisto. Tämä toiminta poistaa yhden palkanmaksupäivän ja ko. maksupäivän "
        "yhden maksuerän kaikki palkkatiedot. Toiminta ei poista palkansaajatietoja. Tietoja ei voi palauttaa "
        "muuten kuin varmistuskopioista tai tallentamalla uudelleen.\r\n\r\nPoistettavien palkkojen lukumäärä "_s +
        QString::number(count);
    int style = ui::style::YesNo + ui::style::Information;
    if (reported > 0) {
        // Pays already reported to the income register would leave reports
        // without their pays: say so, and make No the safe default.
        question += u"\r\n\r\nTulorekisteriin ilmoitettuja palkkoja "_s + QString::number(reported);
        style += ui::style::DefaultButton2;
    }
    question += u"\r\n\r\nJatketaanko?"_s;
    if (ui::MsgBox(question, style) != ui::answer::Yes) return false;
    {
        platform::db::WriteTransaction transaction(db);
        db.execute(u"DELETE FROM Erittely WHERE PalkkaId IN (SELECT PalkkaId FROM Palkat WHERE Kuukausi = ? AND "
                   "Maksupv = ?)"_s,
                   pair);
        db.execute(u"DELETE FROM Palkat WHERE Kuukausi = ? AND Maksupv = ?"_s, pair);
        transaction.commit();
    }
    ui::MsgBox(u"Palkanmaksuerä "_s + *dateText + u' ' + QString::number(batch) + u" poistettu!"_s,
               ui::style::Information);
    return true;
}

}  // namespace kx::payroll::imports
