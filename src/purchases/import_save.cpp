// Saving the imported invoices of the import grid into the purchase ledger.

#include "purchases/import.h"
#include "purchases/tables.h"

#include "core/bic.h"
#include "core/hetu_ytunnus.h"
#include "core/iban.h"
#include "core/text.h"
#include "platform/db/field_type.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace kx::purchases {

using namespace Qt::StringLiterals;
using platform::Value;
using platform::db::FieldType;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace ui = platform::ui;

namespace {

QString withoutBlanks(QString text) { return text.remove(u' '); }

bool exists(platform::db::Database& db, const QString& sql, const QList<Value>& values) {
    return !db.openRecordset(sql, RecordsetType::Snapshot, values).eof();
}

// A Finvoice date "CCYYMMDD"; any other text is no date.
Value finvoiceDate(const QString& text) {
    if (text.size() != 8) return Value();
    for (const QChar c : text)
        if (!c.isDigit()) return Value();
    const QDate date(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    return date.isValid() ? Value(date) : Value();
}

bool isNumber(FieldType type) {
    switch (type) {
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
        case FieldType::Currency:
        case FieldType::Single:
        case FieldType::Double:
            return true;
        default:
            return false;
    }
}

// A grid text into a field of its type: a text cut to the field's size, a
// number read with the Finvoice decimal comma, a date from "CCYYMMDD".
Value fieldValue(const platform::db::Field& field, const QString& text) {
    if (field.type() == FieldType::Text || field.type() == FieldType::Memo)
        return field.size() > 0 ? text.left(field.size()) : text;
    if (field.type() == FieldType::Date) return finvoiceDate(text);
    if (isNumber(field.type())) {
        const platform::Money amount = finvoiceAmount(text);
        if (field.type() == FieldType::Currency) return amount;
        if (field.type() == FieldType::Double || field.type() == FieldType::Single)
            return amount.toDouble();
        return static_cast<std::int64_t>(amount.rounded(0).toDouble());
    }
    return Value();
}

// The seller an invoice names: its business ID when it gives a Finnish one,
// otherwise its name and bank account. A collection or factoring account is
// shared by many sellers, so the account alone names none.
QString sellerKey(const ImportInvoice& invoice, const QString& account) {
    const QString id = invoice.cell[kColBillerBusinessId].trimmed();
    if (core::businessIdValid(id)) return u"Y:"_s + id;
    return u"N:"_s + core::SiistiTeksti(invoice.cell[kColBillerName]).toUpper() + u'|' + account;
}

// Finds the invoice's biller, or adds one with the next number. A stored
// biller is taken only when its account is the invoice's: the account is
// where the money goes, so a file naming a stored biller's business ID with
// another account (a changed account, or a forged e-invoice) gets a biller of
// its own and never changes the stored one. Of the billers of the account, one
// with the invoice's business ID comes first; then one whose own business ID
// (when it has a Finnish one) is not another's, and which no other seller of
// this save has taken. A stored biller of the business ID whose account
// differs is written into `otherAccount`.
qint64 billerOf(platform::db::Database& db, const ImportInvoice& invoice, const QString& account,
                qint64& counter, int& added, QHash<qint64, QString>& taken, qint64& otherAccount) {
    const QString key = sellerKey(invoice, account);
    const QString id = invoice.cell[kColBillerBusinessId].trimmed();
    const auto free = [&](qint64 hakunro) {
        return !taken.contains(hakunro) || taken.value(hakunro) == key;
    };
    otherAccount = 0;
    if (core::businessIdValid(id)) {
        for (Recordset rs = db.openRecordset(u"SELECT HAKUNRO, YTUNNUS, PANKKITILI FROM OASIAKK "
                                             u"WHERE YTUNNUS IS NOT NULL ORDER BY HAKUNRO"_s,
                                             RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext()) {
            const qint64 hakunro = rs.value(0).toInt();
            if (rs.value(1).toText().trimmed() != id || !free(hakunro)) continue;
            const QString own =
                rs.value(2).isNull() ? QString() : withoutBlanks(rs.value(2).toText());
            if (own != account) {
                if (otherAccount == 0) otherAccount = hakunro;
                continue;
            }
            taken.insert(hakunro, key);
            otherAccount = 0;
            return hakunro;
        }
    }
    for (Recordset rs = db.openRecordset(
             u"SELECT HAKUNRO, YTUNNUS FROM OASIAKK WHERE PANKKITILI = ? ORDER BY HAKUNRO"_s,
             RecordsetType::Snapshot, {account});
         !rs.eof(); rs.moveNext()) {
        const qint64 hakunro = rs.value(0).toInt();
        const QString own = rs.value(1).isNull() ? QString() : rs.value(1).toText().trimmed();
        if (core::businessIdValid(own) && core::businessIdValid(id) && own != id) continue;
        if (!free(hakunro)) continue;
        taken.insert(hakunro, key);
        otherAccount = 0;
        return hakunro;
    }
    ++counter;
    ++added;
    db.execute(u"INSERT INTO OASIAKK (HAKUNRO, PANKKITILI) VALUES (?, ?)"_s,
               {static_cast<std::int64_t>(counter), account});
    taken.insert(counter, key);
    return counter;
}

// The biller's numbers into the invoice, then the invoice's biller data into
// the biller.
void linkBiller(platform::db::Database& db, qint64 hakunro, ImportInvoice& invoice,
                const QString& account) {
    Recordset biller =
        db.openRecordset(u"SELECT * FROM OASIAKK WHERE HAKUNRO = ?"_s, RecordsetType::Dynaset,
                         {static_cast<std::int64_t>(hakunro)});
    invoice.cell[kColBillerNo] = QString::number(hakunro);
    if (!biller.isNull(u"OSTOVELKATILI"_s))
        invoice.cell[kColBalanceAccount] = biller.value(u"OSTOVELKATILI"_s).toText();
    const Value expense = biller.value(u"MENOTILI"_s);
    invoice.cell[kColExpenseAccount] =
        expense.isNull() || expense.toText().startsWith(u"MSG"_s) ? QString() : expense.toText();
    biller.edit();
    for (int mapRow = 1; mapRow <= 21; ++mapRow) {
        const QString target = importTarget(mapRow);
        const QString& text = invoice.cell[mapRow + 2];
        if (!target.startsWith(u"OASIAKK."_s) || text.isEmpty()) continue;
        const platform::db::Field field = biller.field(target.mid(8));
        // Accounts are kept without blanks, so the next invoice finds them.
        const QString value = target == u"OASIAKK.PANKKITILI"_s ? account : text;
        // A business ID the biller has is never replaced by a VAT number
        // ("FI66666665") or any other text that is no business ID, and one
        // the biller form would refuse (a wrong check digit) is not stored.
        if (target == u"OASIAKK.YTUNNUS"_s &&
            (!core::businessIdFieldAccepts(value) ||
             (!core::businessIdValid(value.trimmed()) && !biller.isNull(field.name()) &&
              !biller.value(field.name()).toText().trimmed().isEmpty())))
            continue;
        if (field.type() == FieldType::Text)
            biller.setValue(field.name(), value.left(field.size()));
        else if (field.type() == FieldType::Double)
            biller.setValue(field.name(), fieldValue(field, value));
    }
    // The account's BIC travels with it: the payment file names the bank. A
    // stored BIC is the one the user typed or checked and stays; one the
    // biller form would refuse is not stored (the save names it), as the
    // bank would refuse the whole payment file for it.
    if (core::BicOk(invoice.bic.trimmed().toUpper()) &&
        (biller.isNull(u"BIC"_s) || biller.value(u"BIC"_s).toText().trimmed().isEmpty())) {
        const platform::db::Field bic = biller.field(u"BIC"_s);
        biller.setValue(bic.name(), invoice.bic.trimmed().toUpper().left(bic.size()));
    }
    biller.update();
}

void storeInvoice(platform::db::Database& db, qint64 nro, ImportInvoice& invoice) {
    Recordset rs = db.openRecordset(u"SELECT * FROM OSTOLASK WHERE NRO = ?"_s,
                                    RecordsetType::Dynaset, {static_cast<std::int64_t>(nro)});
    rs.addNew();
    rs.setValue(u"NRO"_s, static_cast<std::int64_t>(nro));
    for (int mapRow = 1; mapRow <= 21; ++mapRow) {
        const QString target = importTarget(mapRow);
        const QString& text = invoice.cell[mapRow + 2];
        if (!target.startsWith(u"OSTOLASK."_s) || text.isEmpty()) continue;
        const platform::db::Field field = rs.field(target.mid(9));
        rs.setValue(field.name(), fieldValue(field, text));
    }
    // The invoice keeps the seller's name and the account it was received
    // with: its payment goes there, whatever a later invoice brings.
    const platform::db::Field name = rs.field(u"NIMI"_s);
    rs.setValue(name.name(), core::SiistiTeksti(invoice.cell[kColBillerName]).left(name.size()));
    const platform::db::Field account = rs.field(u"PANKKITILI"_s);
    rs.setValue(account.name(), withoutBlanks(invoice.cell[kColAccount]).left(account.size()));
    const Value amount = rs.value(u"LASKU_MK"_s);
    rs.setValue(u"MAKSAMATTA"_s, amount.isNull() ? Value(platform::Money()) : amount);
    rs.setValue(u"MAKSUT_MK"_s, platform::Money());
    // The two computed columns are the grid's own numbers, in the locale's form.
    rs.setValue(u"KIRJAUS_MK"_s, core::TekstiRahaksi(invoice.cell[kColBooked]));
    rs.setValue(u"KIRJAUSERO"_s, core::TekstiRahaksi(invoice.cell[kColDifference]));
    rs.setValue(u"Tiedosto"_s, core::SiistiTeksti(invoice.cell[kColFile]).left(100));
    rs.update();
    invoice.cell[kColStatus] = u"Tallennettu"_s;
    invoice.cell[kColInvoiceId] = QString::number(nro);
}

// The account rows of the stored invoice, numbered from 1; rows of either
// sign are stored, a row without an amount keeps its number but is skipped.
void storeLines(platform::db::Database& db, int gridRow, qint64 nro, ImportGrid& grid) {
    const QString row = QString::number(gridRow);
    const ImportInvoice& invoice = grid.invoices[gridRow - 1];
    Recordset rs = db.openRecordset(u"SELECT * FROM ORIVIT WHERE LASKU_NRO = ?"_s,
                                    RecordsetType::Dynaset, {static_cast<std::int64_t>(nro)});
    static const char* const fields[] = {"",       "LASKU_NRO", "RIVI", "TILI",       "KP",
                                         "NIMIKE", "ALV_PROS",  "ALV",  "KIRJAUS_MK", "YHTEENSA"};
    qint64 number = 0;
    for (ImportLine& line : grid.lines) {
        if (line.cell[kLineGridRow] != row) continue;
        line.cell[kLineInvoiceId] = QString::number(nro);
        line.cell[kLineAccount] = invoice.cell[kColExpenseAccount];
        ++number;
        // A row that carries any amount is a cost (or a credit) of the
        // invoice, also one given only by its total.
        if (finvoiceAmount(line.cell[kLineNet]).isZero() &&
            finvoiceAmount(line.cell[kLineVat]).isZero() &&
            finvoiceAmount(line.cell[kLineTotal]).isZero())
            continue;
        rs.addNew();
        rs.setValue(u"LASKU_NRO"_s, static_cast<std::int64_t>(nro));
        rs.setValue(u"RIVI"_s, static_cast<std::int64_t>(number));
        for (int c = kLineAccount; c <= kLineTotal; ++c) {
            const platform::db::Field field = rs.field(QString::fromLatin1(fields[c]));
            const QString& text = line.cell[c];
            rs.setValue(field.name(), text.isEmpty() && field.type() != FieldType::Text
                                          ? Value()
                                          : fieldValue(field, text));
        }
        rs.update();
    }
}

}  // namespace

namespace {

// Whether an invoice of the grid above the row, marked for saving, is the
// same invoice: an operator's resend, or a file holding a message twice.
// The same invoice number from the same seller (its biller number once the
// save has found it, else its business ID, or its name and bank account
// where it gives none), or the same image file.
bool repeatsAnEarlierRow(const ImportGrid& grid, int row) {
    const ImportInvoice& invoice = grid.invoices[row - 1];
    const QString number = invoice.cell[kColInvoiceNo].trimmed();
    const QString file = core::SiistiTeksti(invoice.cell[kColFile]);
    for (int r = 1; r < row; ++r) {
        const ImportInvoice& earlier = grid.invoices[r - 1];
        if (!earlier.mark || earlier.cell[kColAccount].isEmpty()) continue;
        if (!file.isEmpty() && core::SiistiTeksti(earlier.cell[kColFile]) == file) return true;
        if (number.isEmpty() || earlier.cell[kColInvoiceNo].trimmed() != number) continue;
        const QString biller = invoice.cell[kColBillerNo].trimmed();
        const QString earlierBiller = earlier.cell[kColBillerNo].trimmed();
        if (!biller.isEmpty() && !earlierBiller.isEmpty()) {
            if (biller == earlierBiller) return true;
        } else if (sellerKey(invoice, withoutBlanks(invoice.cell[kColAccount])) ==
                   sellerKey(earlier, withoutBlanks(earlier.cell[kColAccount]))) {
            return true;
        }
    }
    return false;
}

}  // namespace

int markImportRows(platform::db::Database& db, ImportGrid& grid, int row) {
    int duplicates = 0;
    const int first = row > 0 ? row : 1;
    const int last = row > 0 ? row : static_cast<int>(grid.invoices.size());
    for (int r = first; r <= last && r <= static_cast<int>(grid.invoices.size()); ++r) {
        ImportInvoice& invoice = grid.invoices[r - 1];
        const auto biller =
            static_cast<std::int64_t>(core::leadingNumber(invoice.cell[kColBillerNo]));
        bool duplicate =
            repeatsAnEarlierRow(grid, r) ||
            exists(db, u"SELECT NRO FROM OSTOLASK WHERE LASKUNRO = ? AND AS_NRO_HAK = ?"_s,
                   {invoice.cell[kColInvoiceNo], biller});
        if (!duplicate) {
            QString file = core::SiistiTeksti(invoice.cell[kColFile]);
            if (!file.right(4).toLower().endsWith(u".pdf"_s)) file += u".pdf"_s;
            duplicate = exists(db, u"SELECT NRO FROM OSTOLASK WHERE Tiedosto = ?"_s, {file});
        }
        if (invoice.cell[kColAccount].isEmpty()) {
            invoice.mark = false;
            invoice.cell[kColStatus] = u"Pankkitili puuttuu"_s;
        } else if (duplicate) {
            invoice.cell[kColStatus] = u"Tuplalasku"_s;
            if (invoice.mark) ++duplicates;
        } else {
            invoice.cell[kColStatus] = u"Uusi lasku"_s;
        }
    }
    return duplicates;
}

SaveOutcome saveImportedInvoices(platform::db::Database& db, ImportGrid& grid) {
    SaveOutcome outcome;
    const int info = ui::style::Information;
    if (grid.invoices.empty()) {
        ui::MsgBox(u"Hae ensin laskuja"_s, info);
        return outcome;
    }
    if (std::none_of(grid.invoices.begin(), grid.invoices.end(),
                     [](const ImportInvoice& i) { return i.mark; })) {
        ui::MsgBox(u"Laskuja ei ole valittuna."_s, info);
        return outcome;
    }

    // The save works on a copy, so that a declined or failed save leaves
    // the grid as it showed before.
    ImportGrid work = grid;
    platform::db::WriteTransaction transaction(db);

    // Stored accounts without blanks, so that an account is found however
    // the invoice writes it.
    for (Recordset rs = db.openRecordset(u"SELECT HAKUNRO, PANKKITILI FROM OASIAKK"_s,
                                         RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        const QString account = rs.value(1).toText();
        if (account.contains(u' '))
            db.execute(u"UPDATE OASIAKK SET PANKKITILI = ? WHERE HAKUNRO = ?"_s,
                       {withoutBlanks(account), rs.value(0)});
    }

    // An account the biller form would refuse makes no biller, and its
    // invoice is not stored: the user is told which and why first.
    QStringList wrongAccounts;
    std::vector<ImportInvoice*> refused;
    for (ImportInvoice& invoice : work.invoices) {
        if (!invoice.mark) continue;
        const QString refusal = core::accountRefusal(invoice.cell[kColAccount]);
        if (refusal.isEmpty()) continue;
        invoice.mark = false;
        refused.push_back(&invoice);
        wrongAccounts << u"Lasku "_s + invoice.cell[kColInvoiceNo].trimmed() + u" ("_s +
                             core::SiistiTeksti(invoice.cell[kColBillerName]) + u"): "_s + refusal;
    }
    if (!wrongAccounts.isEmpty() &&
        ui::MsgBox(wrongAccounts.join(u'\n') +
                       u"\n\nNäitä laskuja ei tallenneta, eikä niiden tileille tehdä "
                       u"laskuttajaa.\n\nJatketaanko?"_s,
                   ui::style::Exclamation | ui::style::YesNo) != ui::answer::Yes)
        return SaveOutcome{};

    qint64 billerCounter = nextBillerNumber(db) - 1;
    QHash<qint64, QString> taken;  // the billers of this save, by seller
    QStringList otherAccounts;     // told in the closing message
    bool noAccount = false;
    for (ImportInvoice& invoice : work.invoices) {
        if (!invoice.mark) continue;
        const QString account = withoutBlanks(invoice.cell[kColAccount]);
        if (account.isEmpty()) {
            noAccount = true;
            continue;
        }
        qint64 stored = 0;
        const qint64 hakunro =
            billerOf(db, invoice, account, billerCounter, outcome.newBillers, taken, stored);
        if (stored != 0)
            otherAccounts << u"Lasku "_s + invoice.cell[kColInvoiceNo].trimmed() + u" ("_s +
                                 core::SiistiTeksti(invoice.cell[kColBillerName]) +
                                 u"): laskuttajan "_s + QString::number(stored) +
                                 u" y-tunnus, mutta eri pankkitili "_s + account +
                                 u". Laskulle tehtiin uusi laskuttaja "_s +
                                 QString::number(hakunro) + u", laskuttajan "_s +
                                 QString::number(stored) + u" tietoja ei muutettu."_s;
        linkBiller(db, hakunro, invoice, account);
        if (const QString bic = invoice.bic.trimmed().toUpper();
            !bic.isEmpty() && !core::BicOk(bic))
            otherAccounts << u"Lasku "_s + invoice.cell[kColInvoiceNo].trimmed() + u" ("_s +
                                 core::SiistiTeksti(invoice.cell[kColBillerName]) +
                                 u"): BIC-tunnus "_s + bic +
                                 u" on virheellinen, eikä sitä tallennettu laskuttajalle."_s;
    }
    if (noAccount &&
        ui::MsgBox(u"Kaikissa laskuissa ei ole pankkitilejä. Ko. laskuja ei tallenneta.\r\n\r\n"
                   u"Jatketaanko?"_s,
                   info | ui::style::YesNo) != ui::answer::Yes)
        return SaveOutcome{};

    qint64 invoiceCounter = nextInvoiceNumber(db) - 1;
    const int duplicates = markImportRows(db, work);
    for (ImportInvoice* invoice : refused) invoice->cell[kColStatus] = u"Pankkitili virheellinen"_s;
    bool storeDuplicates = false;
    if (duplicates > 0) {
        bool repeated = false;
        for (int r = 1; r <= static_cast<int>(work.invoices.size()); ++r)
            repeated = repeated || (work.invoices[r - 1].mark && repeatsAnEarlierRow(work, r));
        storeDuplicates =
            ui::MsgBox(u"Laskuista "_s + QString::number(duplicates) +
                           (repeated ? u" kpl on jo tallennettu ostoreskontraan tai on tässä "
                                       u"tuonnissa useammin kuin kerran"_s
                                     : u" kpl on jo tallennettu ostoreskontraan"_s) +
                           u" samalla laskuttajanumerolla ja "
                           u"samalla laskunumerolla.\n\nTallennetaanko tuplat?"_s,
                       info | ui::style::YesNoCancel | ui::style::DefaultButton2) ==
            ui::answer::Yes;
    } else if (ui::MsgBox(u"Uusia laskuja "_s + QString::number(work.invoices.size()) +
                              u" kpl.\n\nTallennetaanko?"_s,
                          info | ui::style::YesNo) != ui::answer::Yes) {
        return SaveOutcome{};
    }

    for (std::size_t i = 0; i < work.invoices.size(); ++i) {
        ImportInvoice& invoice = work.invoices[i];
        if (!invoice.mark || invoice.cell[kColAccount].isEmpty()) continue;
        if (invoice.cell[kColStatus] == u"Tuplalasku"_s && !storeDuplicates) continue;
        ++invoiceCounter;
        storeInvoice(db, invoiceCounter, invoice);
        storeLines(db, static_cast<int>(i + 1), invoiceCounter, work);
        ++outcome.storedInvoices;
    }
    transaction.commit();
    outcome.saved = true;
    grid = std::move(work);
    ui::MsgBox(u"Uusia laskuttajatietoja tallennettiin "_s + QString::number(outcome.newBillers) +
                   u" kpl.\nUusia laskuja tallennettiin "_s +
                   QString::number(outcome.storedInvoices) + u" kpl."_s +
                   (otherAccounts.isEmpty() ? QString() : u"\n\n"_s + otherAccounts.join(u'\n')),
               otherAccounts.isEmpty() ? info : ui::style::Exclamation);
    return outcome;
}

}  // namespace kx::purchases
