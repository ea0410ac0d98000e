// The bank barcode of a purchase invoice, read back into its parts.

#include "register/actions/bank_barcode.h"

#include "core/error_handler.h"
#include "core/iban.h"
#include "core/viite.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <cmath>

namespace kx::reg {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
using kx::platform::Money;
using kx::platform::Value;

namespace {

// Where the parts stand, counted from 0.
struct Layout {
    int account, accountLength;
    int amount;
    int reference, referenceLength;
    int due;
    int minimumLength;
};
constexpr Layout kIbanLayout{1, 16, 17, 25, 23, 48, 54};
constexpr Layout kDomesticLayout{1, 14, 15, 23, 20, 43, 49};

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString withoutLeadingZeros(QString s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u'0') ++i;
    return s.mid(i);
}

BarcodeReading refused(const QString& what) {
    BarcodeReading r;
    r.error = what;
    return r;
}

// YYMMDD; the two-digit year by the usual window, 00-29 this century.
std::optional<QDate> dueDateOf(const QString& yymmdd) {
    if (yymmdd == u"000000") return QDate();
    const int yy = yymmdd.left(2).toInt();
    const QDate d(yy < 30 ? 2000 + yy : 1900 + yy, yymmdd.mid(2, 2).toInt(),
                  yymmdd.mid(4, 2).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace

BarcodeReading decodeBankBarcode(const QString& text) {
    const QString code = text.trimmed();
    if (!allDigits(code)) return refused(QStringLiteral("Viivakoodissa saa olla vain numeroita."));
    const bool iban = code.front() == u'4' || code.front() == u'5';
    const Layout& at = iban ? kIbanLayout : kDomesticLayout;
    if ((iban && code.size() != 54) || code.size() < at.minimumLength)
        return refused(
            QStringLiteral("Viivakoodin pituus %1 merkkiä on virheellinen.").arg(code.size()));

    DecodedBarcode b;
    const QString account = code.mid(at.account, at.accountLength);
    if (iban) {
        b.account = QStringLiteral("FI") + account;
        if (!core::IBANOk(b.account))
            return refused(
                QStringLiteral("Viivakoodin tilinumero %1 on virheellinen.").arg(b.account));
    } else {
        b.account = account;
        if (core::TilinumeroKonekieliseksi(account) != account)
            return refused(
                QStringLiteral("Viivakoodin tilinumero %1 on virheellinen.").arg(account));
    }

    b.amount = Money::fromCents(code.mid(at.amount, 8).toLongLong());

    const QString field = code.mid(at.reference, at.referenceLength);
    if (code.front() == u'5') {
        b.reference = QStringLiteral("RF") + field.left(2) + withoutLeadingZeros(field.mid(2));
        if (!core::rfReferenceOk(b.reference))
            return refused(
                QStringLiteral("Viivakoodin viitenumero %1 on virheellinen.").arg(b.reference));
    } else {
        b.reference = withoutLeadingZeros(field);
        // A code without a reference carries zeros only; a message then goes
        // in the payment's own message field.
        if (!b.reference.isEmpty() && !core::ViiteOk(b.reference))
            return refused(
                QStringLiteral("Viivakoodin viitenumero %1 on virheellinen.").arg(b.reference));
    }

    const QString due = code.mid(at.due, 6);
    const std::optional<QDate> date = dueDateOf(due);
    if (!date) return refused(QStringLiteral("Viivakoodin eräpäivä %1 on virheellinen.").arg(due));
    b.dueDate = *date;

    BarcodeReading r;
    r.barcode = b;
    return r;
}

int paymentTermAnswer(const std::optional<QString>& answer) {
    const QString s = answer ? answer->trimmed() : QString();
    if (s.isEmpty()) return 14;
    // The leading number: a sign, digits and decimals after a period.
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
    const qsizetype digitsFrom = i;
    while (i < s.size() && s[i].isDigit()) ++i;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit()) ++i;
    }
    const QString number = s.left(i);
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (i == digitsFrom || !ok) return 0;
    // The default rounding mode rounds halves to the even number.
    const double days = std::nearbyint(value);
    if (days < 0) return 14;
    return days > 9999 ? 9999 : static_cast<int>(days);
}

QDate invoiceDateFromDue(const QDate& dueDate, int paymentTermDays) {
    return dueDate.isValid() ? dueDate.addDays(-paymentTermDays) : QDate();
}

namespace {

// An account as it is compared: an IBAN without its blanks in upper case, a
// domestic account in its machine form; a biller's account is stored as the
// user typed it ("FI21 1234 5600 0007 85"), the barcode gives it bare.
QString comparableAccount(const QString& account) {
    const QString iban = core::ibanElectronicForm(account);
    if (core::looksLikeIban(iban)) return iban;
    const QString machine = core::TilinumeroKonekieliseksi(account);
    return machine.isEmpty() || machine == core::kAccountError ? iban : machine;
}

}  // namespace

std::optional<Biller> findBillerByAccount(db::Database& database, const QString& account) {
    const QString wanted = comparableAccount(account);
    if (wanted.isEmpty()) return std::nullopt;
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT HAKUNRO, NIMI, MAKSUEHTO, PANKKITILI FROM OASIAKK "
                       "WHERE PANKKITILI IS NOT NULL ORDER BY HAKUNRO"),
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        if (comparableAccount(rs.field(3).value().toText()) != wanted) continue;
        Biller b;
        b.hakunro = rs.field(0).value().toInt();
        b.nimi = rs.field(1).value().toText();
        b.maksuehto = static_cast<int>(rs.field(2).value().toInt());
        return b;
    }
    return std::nullopt;
}

Biller addBiller(db::Database& database, const QString& nimi, const QString& account,
                 int maksuehto) {
    db::WriteTransaction transaction(database);
    db::Recordset last = database.openRecordset(
        QStringLiteral("SELECT MAX(HAKUNRO) AS [KEY] FROM OASIAKK"), db::RecordsetType::Snapshot);
    Biller b;
    b.hakunro = (last.eof() ? 0 : last.field(0).value().toInt()) + 1;
    b.nimi = nimi;
    b.maksuehto = maksuehto;
    database.execute(
        QStringLiteral(
            "INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI, MAKSUEHTO) VALUES (?, ?, ?, ?)"),
        {Value(b.hakunro), Value(nimi), Value(account), Value(maksuehto)});
    transaction.commit();
    return b;
}

std::optional<BarcodeEntry> readBankBarcode(db::Database& database, const QString& text) {
    const BarcodeReading reading = decodeBankBarcode(text);
    if (!reading.barcode) {
        platform::ui::MsgBox(reading.error, style::Information, QStringLiteral("Viivakoodi"));
        return std::nullopt;
    }
    BarcodeEntry entry;
    entry.barcode = *reading.barcode;
    for (;;) {
        try {
            if (const std::optional<Biller> found =
                    findBillerByAccount(database, entry.barcode.account)) {
                entry.biller = *found;
            } else {
                const QString title = QStringLiteral("Lisätään uusi laskuttajatieto");
                // The account is shown before anything is stored under it.
                const std::optional<QString> name = platform::ui::InputBox(
                    QStringLiteral("Laskuttajan nimi\n\nPankkitili: ") + entry.barcode.account,
                    title);
                if (!name) return std::nullopt;
                const int term = paymentTermAnswer(platform::ui::InputBox(
                    QStringLiteral("Maksuehto päivinä"), title, QStringLiteral("14")));
                entry.biller = addBiller(database, name->trimmed(), entry.barcode.account, term);
                entry.newBiller = true;
            }
            break;
        } catch (const platform::Error& e) {
            if (core::KasitteleVirhe(e) != platform::ui::answer::Retry) return std::nullopt;
        }
    }
    entry.invoiceDate = invoiceDateFromDue(entry.barcode.dueDate, entry.biller.maksuehto);
    return entry;
}

}  // namespace kx::reg
