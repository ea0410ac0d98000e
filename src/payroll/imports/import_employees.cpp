#include "payroll/imports/import_employees.h"

#include "payroll/contributions.h"
#include "payroll/imports/tax_cards.h"

#include "platform/datacontrol/data_control.h"

#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QHash>

#include <algorithm>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace kx::payroll::imports {

namespace {

namespace ui = kx::platform::ui;
using kx::platform::Value;

struct StoredEmployee {
    std::int64_t id = 0;
    QString name, address, post, account, taxForm;
};

// The list stops naming existing employees once it is this long.
constexpr qsizetype kListLimit = 300;

}  // namespace

QString importTaxCardMissing() {
    return u"Heiltä puuttuu verokortti (Verolask.tapa, Peruspros, Lisäpros ja Tuloraja). Merkitse "
           "verokortti kohdassa 'Perustiedot' / 'Palkansaajat' tai hae se kohdassa 'Verotiedot' "
           "/ 'Verokorttien haku'."_s;
}

int importRowsWithData(const std::vector<QStringList>& rows)
{
    for (auto r = static_cast<int>(rows.size()); r > 0; --r)
        for (const QString& cell : rows[static_cast<size_t>(r - 1)])
            if (!cell.isEmpty()) return r;
    return 0;
}

ImportEmployeesResult addImportEmployees(platform::db::Database& db, ImportKind kind,
                                         const std::vector<QStringList>& rows)
{
    ImportEmployeesResult result;
    const bool fees = kind == ImportKind::RefereeFees;
    // Identity codes compare as the database compares text: letter case aside.
    QHash<QString, StoredEmployee> byCode;
    std::int64_t lastNumber = 0;
    std::int64_t lastId = 0;
    // The numbers are read under the write lock: another workstation
    // importing into the same company meanwhile waits, and then numbers its
    // employees after these.
    platform::db::WriteTransaction transaction(db);
    {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT HenkiloId, HenkiloNro, Sotu, Nimi, Lahiosoite, Posti, Pankkitili, Veromuoto "
            "FROM Palkansaajat ORDER BY HenkiloNro"_s,
            platform::db::RecordsetType::Snapshot);
        while (!rs.eof()) {
            StoredEmployee e{rs.value(0).toInt(), rs.text(3), rs.text(4), rs.text(5), rs.text(6), rs.text(7)};
            lastId = std::max(lastId, e.id);
            lastNumber = rs.value(1).isNull() ? lastNumber : rs.value(1).toInt();
            const QString code = rs.text(2).toUpper();
            if (!byCode.contains(code)) byCode.insert(code, e);
            rs.moveNext();
        }
    }
    // A new employee gets the company's pension system as one typed into
    // the register does: without one the pays would take no pension or
    // unemployment contribution and say nothing of it.
    const std::optional<QString> pension = newEmployeePensionSystem(db);
    const Value pensionValue = pension ? Value(*pension) : Value();
    // The existing employees whose record the import writes: a window open
    // on one of them reads it again.
    QList<Value> written;
    const auto commit = [&] {
        transaction.commit();
        if (!written.isEmpty())
            platform::DataControl::recordsWritten(u"Palkansaajat"_s, u"HenkiloId"_s, written);
    };
    const int last = importRowsWithData(rows);
    for (int r = 1; r <= last; ++r) {
        const QStringList& row = rows[static_cast<size_t>(r - 1)];
        const QString code = fees ? row.value(0) : row.value(1);
        const QString name = fees ? row.value(1) : row.value(2);
        if (code.isEmpty()) {
            commit();
            ui::MsgBox(u"Henkilötunnus puuttuu. Rivi "_s + QString::number(r) + u"\n\nKeskeytys!"_s,
                       ui::style::Information);
            return result;
        }
        const QString address = row.value(2);
        const QString post = row.value(3) + u' ' + row.value(4);
        const QString account = row.value(5);
        // A pay-row file may carry the person's tax card; one that is wrong
        // is not taken, and the person is listed as without one.
        std::optional<TaxCard> card = fees ? std::nullopt : importRowTaxCard(row);
        if (card && !taxCardProblem(*card).isEmpty()) card.reset();
        auto found = byCode.find(code.toUpper());
        if (found == byCode.end()) {
            StoredEmployee e{++lastId, name, fees ? address : QString(), fees ? post : QString(),
                             fees ? account : QString(), QString()};
            ++lastNumber;
            if (fees)
                db.execute(
                    u"INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Sotu, Nimi, Lahiosoite, "
                    u"Posti, "
                    "Pankkitili, Elmperinta) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {Value(e.id), Value(lastNumber), Value(code), Value(name), Value(address),
                     Value(post), Value(account), pensionValue});
            else
                db.execute(
                    u"INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Sotu, Nimi, Elmperinta) "
                    u"VALUES "
                    "(?, ?, ?, ?, ?)"_s,
                    {Value(e.id), Value(lastNumber), Value(code), Value(name), pensionValue});
            if (card) {
                writeTaxCard(db, e.id, *card);
                e.taxForm = card->veromuoto;
            }
            byCode.insert(code.toUpper(), e);
            ++result.added;
            if (!card) {
                result.missingTaxData += name + u'\n';
                result.missingCodes << code;
            }
            continue;
        }
        StoredEmployee& e = found.value();
        if (e.taxForm.isEmpty() && card) {
            writeTaxCard(db, e.id, *card);
            e.taxForm = card->veromuoto;
            written << Value(e.id);
        }
        if (fees && (e.name != name || e.address != address || e.post != post || e.account != account)) {
            written << Value(e.id);
            db.execute(u"UPDATE Palkansaajat SET Nimi = ?, Lahiosoite = ?, Posti = ?, Pankkitili = ? "
                       "WHERE HenkiloId = ?"_s,
                       {Value(name), Value(address), Value(post), Value(account), Value(e.id)});
            e.name = name;
            e.address = address;
            e.post = post;
            e.account = account;
            ++result.updated;
        }
        if (e.taxForm.isEmpty() && !result.missingCodes.contains(code, Qt::CaseInsensitive))
            result.missingCodes << code;
        if (e.taxForm.isEmpty() && !result.missingTaxData.contains(name)) {
            if (result.missingTaxData.size() <= kListLimit)
                result.missingTaxData += name + u'\n';
            else if (!result.missingTaxData.endsWith(u"..."_s))
                result.missingTaxData += u"\n..."_s;
        }
    }
    commit();
    if (!fees && result.added > 0)
        ui::MsgBox(u"Lisättiin uusia palkansaajia "_s + QString::number(result.added) + u" kpl."_s,
                   ui::style::Information);
    if (fees && (result.added > 0 || result.updated > 0))
        ui::MsgBox(u"Päivitettiin palkansaajan tietoja "_s + QString::number(result.updated) +
                       u" kpl.\n\nLisättiin uusia palkansaajia "_s + QString::number(result.added) + u" kpl."_s,
                   ui::style::Information);
    if (result.missingTaxData.isEmpty()) {
        result.ready = true;
        return result;
    }
    ui::MsgBox(
        u"Täydennä seuraavien palkansaajien verolaskentatiedot ja tallenna palkat sen jälkeen "
        "uudelleen tällä samalla toiminnalla.\n\n"_s +
            result.missingTaxData + u'\n' + importTaxCardMissing(),
        ui::style::Information);
    return result;
}

}  // namespace kx::payroll::imports
