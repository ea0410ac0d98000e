#include "bookkeeping/journal/voucher_templates.h"

#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

const QString kSaveTitle = u"Mallitositteen tallennus"_s;

Money positive(const QString& cell) {
    const Money m = core::TekstiRahaksi(cell);
    return m > Money() ? m : Money();
}

void saveMessage(const QString& text) {
    platform::ui::MsgBox(text, style::Information, kSaveTitle);
}

}  // namespace

TemplateSave TallennaMallitosite(Database& db, const QList<VoucherRow>& rows, int* savedNumber) {
    int last = static_cast<int>(rows.size());
    while (last > 0 && rows.at(last - 1).empty()) --last;
    if (last <= 1) {
        saveMessage(u"Lisää mallitositetta varten ainakin kaksi vientiriviä."_s);
        return TemplateSave::TooFewRows;
    }
    const std::optional<QString> typed = platform::ui::InputBox(
        u"Mallitositteen nimi"_s, kSaveTitle, rows.first()[VcDescription]);
    if (!typed || typed->isEmpty()) return TemplateSave::Cancelled;
    const QString name = *typed;
    {
        Recordset same = db.openRecordset(
            u"SELECT TOSITEMALLINRO FROM Tositemallinimet WHERE UCase(NIMI) = UCase(?)"_s,
            RecordsetType::Snapshot, {name});
        if (!same.eof()) {
            saveMessage(u"Mallitositetta ei voi tallentaa, koska nimellä '"_s + name +
                        u"' on jo tallennettu mallitosite."_s);
            return TemplateSave::Duplicate;
        }
    }
    platform::db::Transaction transaction;
    int number = 1;
    {
        Recordset rs = db.openRecordset(
            u"SELECT Max(TOSITEMALLINRO) FROM Tositemallinimet"_s, RecordsetType::Snapshot);
        if (!rs.eof() && !rs.value(0).isNull()) number = static_cast<int>(rs.value(0).toInt()) + 1;
    }
    for (int r = 0; r < last; ++r) {
        const VoucherRow& row = rows.at(r);
        db.execute(u"INSERT INTO Tositemallit (TOSITEMALLINRO, TILI, SELITE, KUSTANNUSPAIKKA, "
                   "PROJEKTI, TYVIKOODI, DEBET, KREDIT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {number, row[VcAccount], row[VcDescription], row[VcCostCentre],
                    row[VcProject], row[VcCode], positive(row[VcDebit]),
                    positive(row[VcCredit])});
    }
    db.execute(u"INSERT INTO Tositemallinimet (TOSITEMALLINRO, NIMI) VALUES (?, ?)"_s,
               {number, name});
    transaction.commit();
    if (savedNumber) *savedNumber = number;
    saveMessage(u"Tosite tallennettiin mallitositteeksi: '"_s + name + u"'"_s);
    return TemplateSave::Saved;
}

QList<VoucherRow> HaeMallitositteenRivit(Database& db, int number) {
    Recordset rs = db.openRecordset(
        u"SELECT TILI, SELITE, KUSTANNUSPAIKKA, PROJEKTI, TYVIKOODI, DEBET, KREDIT "
        "FROM Tositemallit WHERE TOSITEMALLINRO = ? ORDER BY MALLIRIVI"_s,
        RecordsetType::Snapshot, {number});
    const QLocale locale = core::userLocale();
    QList<VoucherRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        VoucherRow r;
        r[VcAccount] = rs.text(0);
        r[VcDescription] = rs.text(1);
        r[VcCostCentre] = rs.text(2);
        r[VcProject] = rs.text(3);
        r[VcCode] = rs.text(4);
        const Money debit = rs.money(5);
        const Money credit = rs.money(6);
        if (debit > Money()) r[VcDebit] = debit.format(locale, 2);
        if (credit > Money()) r[VcCredit] = credit.format(locale, 2);
        rows << r;
    }
    return rows;
}

bool mallitositeSallittu(bool gridHasRows) {
    if (!gridHasRows) return true;
    platform::ui::MsgBox(u"Siirry ensin uuden tositteen kirjaukseen."_s, style::Information,
                         u"Mallitositteen haku tositteeksi"_s);
    return false;
}

}  // namespace kx::bookkeeping
