#include "bookkeeping/statements/kept_rows.h"

#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

using platform::Value;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace style = platform::ui::style;

namespace {
QString textOf(const Recordset& rs, const QString& field) {
    const Value v = rs.value(field);
    return v.isNull() ? QString() : v.toText();
}
Value textValue(const QString& text) { return text.isEmpty() ? Value() : Value(text); }
}  // namespace

bool TallennaTiliote(platform::db::Database& db, const QList<StatementRow>& rows, int v) {
    if (rows.isEmpty()) return false;
    try {
        platform::db::WriteTransaction transaction(db);
        db.execute(u"DELETE FROM Tositetiliote WHERE Tosite = 0"_s);
        // The pairs already learned, matched on the texts as stored.
        QSet<std::pair<QString, QString>> held;
        if (v > 0)
            for (Recordset rs = db.openRecordset(u"SELECT Tili, Selite FROM Tositetiliote WHERE "
                                                 "Tosite > 0"_s,
                                                 RecordsetType::Snapshot);
                 !rs.eof(); rs.moveNext())
                held.insert({textOf(rs, u"Tili"_s), textOf(rs, u"Selite"_s)});
        int rowNumber = 0;
        for (const StatementRow& r : rows) {
            ++rowNumber;
            if (r.amount.isZero() || v < 0) continue;
            if (v > 0) {
                const std::pair<QString, QString> pair{r.account, r.description};
                if (held.contains(pair)) continue;
                held.insert(pair);
            }
            const QDate date = core::parseDateText(r.date.trimmed());
            db.execute(u"INSERT INTO Tositetiliote (Rivi, Päiväys, Tosite, Tositelaji, Tili, "
                       "Tilinimi, Selite, Kustannuspaikka, Kustannuslaji, Projekti, Tyvikoodi, "
                       "[Vienti mk]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                       {Value(rowNumber), date.isValid() ? Value(date) : Value(), Value(v),
                        textValue(r.type), textValue(r.account), textValue(r.accountName),
                        textValue(r.description), textValue(r.costCentre),
                        textValue(r.costType), textValue(r.project),
                        textValue(r.code.trimmed()), Value(r.amount)});
        }
        transaction.commit();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
    if (v == 0)
        platform::ui::MsgBox(u"Tositetiliotteen tiedot tallennettu täydentämistä varten.\n"
                             "Vientejä ei tallennettu päiväkirjaan.\n\nVoit täydentää tiedot "
                             "joko heti tai myöhemmin, kun avaat tositetiliotteen "
                             "tallennusikkunan uudelleen."_s,
                             style::Information, u"Tositetiliotteen kirjaus"_s);
    return true;
}

namespace {
const QString kKeptBank = u"KeskenPankkitili"_s;
const QString kKeptLedger = u"KeskenKirjanpitotili"_s;
const QString kKeptOpening = u"KeskenAlkusaldo"_s;
}  // namespace

void keepHeader(const QString& settingsFile, const KeptHeader& header) {
    core::TallennaTiedostoAsetus(settingsFile, kKeptBank, header.bankAccount.trimmed());
    core::TallennaTiedostoAsetus(settingsFile, kKeptLedger, header.ledgerAccount.trimmed());
    core::TallennaTiedostoAsetus(settingsFile, kKeptOpening, header.opening.trimmed());
}

KeptHeader keptHeader(const QString& settingsFile) {
    KeptHeader header;
    if (!core::TiedostoOlemassa(settingsFile)) return header;
    header.bankAccount = core::LueTiedostoAsetus(settingsFile, kKeptBank);
    header.ledgerAccount = core::LueTiedostoAsetus(settingsFile, kKeptLedger);
    header.opening = core::LueTiedostoAsetus(settingsFile, kKeptOpening);
    return header;
}

void dropKeptHeader(const QString& settingsFile) {
    if (!core::TiedostoOlemassa(settingsFile)) return;
    keepHeader(settingsFile, {});
}

QList<StatementRow> LueEdellTiliote(platform::db::Database& db) {
    QList<StatementRow> out;
    for (Recordset rs = db.openRecordset(u"SELECT * FROM Tositetiliote WHERE Tosite = 0 ORDER BY "
                                         "Rivi"_s,
                                         RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        StatementRow r;
        const Value date = rs.value(u"Päiväys"_s);
        r.date = date.isNull() ? QString() : date.toDate().toString(u"dd.MM.yyyy"_s);
        r.type = textOf(rs, u"Tositelaji"_s);
        r.account = textOf(rs, u"Tili"_s);
        r.accountName = textOf(rs, u"Tilinimi"_s);
        r.description = textOf(rs, u"Selite"_s);
        r.amount = rs.value(u"Vienti mk"_s).toMoney();
        out << r;
    }
    return out;
}

void TaydennaTilitiedot(platform::db::Database& db, QList<StatementRow>& rows) {
    struct Learned {
        QString description;
        StatementRow row;
    };
    QList<Learned> learned;
    for (Recordset rs = db.openRecordset(u"SELECT * FROM Tositetiliote ORDER BY Päiväys DESC, "
                                         "Tosite DESC"_s,
                                         RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        Learned l;
        l.description = textOf(rs, u"Selite"_s);
        l.row.account = textOf(rs, u"Tili"_s);
        if (l.row.account.isEmpty()) continue;
        l.row.accountName = textOf(rs, u"Tilinimi"_s);
        l.row.costCentre = textOf(rs, u"Kustannuspaikka"_s);
        l.row.costType = textOf(rs, u"Kustannuslaji"_s);
        l.row.project = textOf(rs, u"Projekti"_s);
        l.row.code = textOf(rs, u"Tyvikoodi"_s);
        learned << l;
    }
    for (StatementRow& r : rows) {
        if (!r.account.isEmpty()) continue;
        for (const Learned& l : learned) {
            if (l.description.compare(r.description, Qt::CaseInsensitive) != 0) continue;
            r.account = l.row.account;
            r.accountName = l.row.accountName;
            r.costCentre = l.row.costCentre;
            r.costType = l.row.costType;
            r.project = l.row.project;
            r.code = l.row.code;
            break;
        }
    }
}

}  // namespace kx::bookkeeping::statements
