#include "bookkeeping/statements/receipt_csv.h"

#include "bookkeeping/journal/journal_batch.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QHash>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

using platform::Money;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace style = platform::ui::style;

namespace {

const QString kCaption = u"Kirjaus eTaskusta"_s;

// Blanks and control characters off both ends.
QString clean(QStringView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).unicode() <= 32) ++from;
    while (to > from && text.at(to - 1).unicode() <= 32) --to;
    return text.mid(from, to - from).toString();
}

// The debit and credit fields of the export that hold something other than
// an amount, each with its line: "rivi 3: 12X5". The heading line, whose
// two fields hold no digit at all, is no line of amounts.
QStringList unreadableReceiptAmounts(const QString& text) {
    QStringList out;
    int number = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++number;
        const QList<QStringView> f = line.split(u';');
        if (f.size() < 13) continue;
        const QString fields[] = {clean(f[11]), clean(f[12])};
        const auto hasDigit = [](const QString& t) {
            return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        };
        if (number == 1 && !hasDigit(fields[0]) && !hasDigit(fields[1])) continue;
        for (const QString& field : fields) {
            bool ok = field.isEmpty();
            if (!ok) core::TekstiRahaksi(field, &ok);
            if (!ok) out << u"rivi "_s + QString::number(number) + u": "_s + field;
        }
    }
    return out;
}

}  // namespace

Money kuitinSumma(const QString& text) { return rowTotalAmount(core::TekstiRahaksi(text)); }

QString receiptSettingsFile() { return core::TyoPolku(core::YhtionTiedosto(u"eTaskuCSV.fld"_s)); }

runtime::KatreAccount lueKuittiTunnukset(const QString& path) {
    runtime::KatreAccount account = runtime::readKatreAccount(path);
    account.savePassword = core::LueTiedostoAsetus(path, u"TallennaSalasana"_s) >= u"1"_s;
    if (account.plainPasswordRead) {
        // Kept only while the flag is ticked, and then only protected.
        if (!account.savePassword) account.password.clear();
        runtime::writeKatreAccount(path, account);
        account.plainPasswordRead = false;
    }
    return account;
}

void tallennaKuittiTunnukset(const QString& path, const runtime::KatreAccount& account) {
    runtime::writeKatreAccount(path, account);
}

ReceiptRead LueKuitit(platform::db::Database& db, const QByteArray& bytes) {
    ReceiptRead out;
    const LastPosting last = lastPosting(db);
    const int highest = last.voucher;
    QHash<QString, QString> names;
    QHash<QString, bool> known;
    for (Recordset rs = db.openRecordset(u"SELECT Tilinumero, [Tilin nimi] FROM Tilit"_s,
                                         RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        names.insert(rs.text(0), rs.text(1));
        known.insert(rs.text(0), true);
    }

    QStringList missing;
    QString warning;
    QDate earliest, latest;
    int voucher = highest + 1;
    QString key;
    const QString text = platform::decodeWindows1252(bytes);
    // An amount that is no number is not read as the number it begins with:
    // the export is refused, every such line named, until it is corrected.
    if (const QStringList bad = unreadableReceiptAmounts(text); !bad.isEmpty()) {
        out.vouchers = QString::number(highest + 1) + u" - 0"_s;
        out.dates = u" - "_s;
        out.message = u"Aineiston summa ei ole luku:\r\n\r\n"_s + bad.join(u"\r\n"_s) +
                      u"\r\n\r\nAineistoa ei luettu: korjaa tiedosto ja lue se uudelleen."_s;
        platform::ui::MsgBox(out.message, style::Information, kCaption);
        return out;
    }
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QList<QStringView> f = line.split(u';');
        if (f.size() < 13) continue;
        const Money debit = kuitinSumma(f[11].toString());
        const Money credit = kuitinSumma(f[12].toString());
        const bool debitLine = debit > Money() && credit.isZero();
        const bool creditLine = credit > Money() && debit.isZero();
        if (!debitLine && !creditLine) continue;

        StatementRow row;
        row.account = clean(f[10]);
        if (known.contains(row.account))
            row.accountName = names.value(row.account);
        else
            missing << row.account;
        const QDate d = core::parseDateText(f[3].toString().trimmed());
        if (d.isValid()) {
            row.date = d.toString(u"dd.MM.yyyy"_s);
            if (!earliest.isValid() || d < earliest) earliest = d;
            if (!latest.isValid() || d > latest) latest = d;
        } else {
            warning = u"Tositepäivä virheellinen."_s;
            row.date = f[3].toString();
        }
        if (warning.isEmpty()) warning = monthWarningOf(d, last.date, u"Aineistosta"_s);
        const QString lineKey = f[2].toString();
        // An empty remembered key lets this line share the number whatever its key.
        if (key.isEmpty()) {
            key = lineKey;
        } else if (lineKey != key) {
            ++voucher;
            key = lineKey;
        }
        row.voucher = QString::number(voucher);
        row.description = f[5].toString();
        row.costCentre = f[6].toString();
        row.project = f[8].toString();
        row.amount = debitLine ? debit : -credit;
        out.rows << row;
    }
    out.vouchers = QString::number(highest + 1) + u" - "_s +
                   (out.rows.isEmpty() ? u"0"_s : out.rows.last().voucher);
    out.dates = (earliest.isValid() ? earliest.toString(u"dd.MM.yyyy"_s) : QString()) + u" - "_s +
                (latest.isValid() ? latest.toString(u"dd.MM.yyyy"_s) : QString());
    // The warning is shown also when every account was found.
    if (!missing.isEmpty() || !warning.isEmpty()) {
        QStringList parts;
        if (!missing.isEmpty()) parts << u"Tiliä ei löydy tilikartasta: "_s + missing.join(u", "_s);
        if (!warning.isEmpty()) parts << warning;
        parts << u"Ennen kuin kirjaat, varmista, että nämä viennit voidaan kirjata."_s;
        out.message = parts.join(u"\r\n\r\n"_s);
        platform::ui::MsgBox(out.message, style::Information, kCaption);
    }
    return out;
}

PostResult KirjaaKuitit(platform::db::Database& db, const JournalNames& n,
                        const QString& tulosTili, const QList<StatementRow>& rows) {
    PostResult out;
    if (tulosTili.isEmpty())
        platform::ui::MsgBox(u"Tilikauden voitto/tappiotiliä ei löydy!"_s, style::Information,
                             kCaption);
    try {
        platform::db::WriteTransaction transaction(db);
        int number = std::max(highestVoucher(db, n), 0);
        out.first = number + 1;
        QHash<QString, int> renumbered;
        QHash<int, int> rowsOf;
        QList<NewJournalRow> journal;
        for (const StatementRow& r : rows) {
            if (r.amount.isZero()) continue;
            auto it = renumbered.find(r.voucher);
            if (it == renumbered.end()) it = renumbered.insert(r.voucher, ++number);
            journal.push_back({it.value(), ++rowsOf[it.value()],
                               core::parseDateText(r.date.trimmed()), r.type, r.account.trimmed(),
                               r.description.isEmpty() ? r.accountName : r.description,
                               r.costCentre, r.costType, r.project, {}, r.amount});
        }
        if (journal.isEmpty()) {
            platform::ui::MsgBox(u"Aineistossa ei ole kirjattavia vientejä. Mitään ei kirjattu."_s,
                                 style::Information, kCaption);
            return PostResult{};
        }
        const int refused = appendJournalRows(db, n, tulosTili, journal);
        if (refused >= 0) {
            platform::ui::MsgBox(u"Tiliä "_s + journal.at(refused).account +
                                     u" ei löydy. Mitään ei kirjattu."_s,
                                 style::Information, kCaption);
            return PostResult{};  // the transaction rolls back as it leaves
        }
        transaction.commit();
        out.vouchers = static_cast<int>(renumbered.size());
        out.last = number;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return PostResult{};
    }
    out.ok = true;
    return out;
}

}  // namespace kx::bookkeeping::statements
