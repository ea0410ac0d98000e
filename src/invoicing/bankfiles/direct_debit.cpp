/*
 * Builds a fixed-width billing text from the invoices a selection finds and, unless the run only
 * shows it, stores it under a name picked for the day. MuodostaSuoraveloitus drives the run: it
 * checks the definitions, settles the file name, reads the rows and appends one checked record at
 * a time to the result's text, while a count and a sum in cents build up for the trailer. Accounts
 * reach the records through directDebitAccount, so the biller's and the payers' IBANs are cut down
 * in the same way. The result is filled step by step, so a run that stops early hands back what it
 * had, with tallennettu still false.
 */
#include "invoicing/bankfiles/direct_debit.h"

#include "banking/lm02.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/fixed_width.h"
#include "core/iban.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "dispatch/command_call.h"
#include "platform/atomic_file.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QCoreApplication>

namespace kx::invoicing {

namespace ui = platform::ui;
namespace lm02 = banking::lm02;
using platform::Value;

namespace {

const QString kTitle = QStringLiteral("Suoraveloitusaineiston muodostus");
// The field widths of the header, the invoice record and the trailer each add up to this, so
// widening one field means narrowing another in the same record.
constexpr int kRecordWidth = 120;

// The two helpers differ only in the flag and the fill character: blanks for text, zeros for
// numbers and the reference.
lm02::Field text(const QString& value, int width) { return {value, width, false, u' '}; }
lm02::Field zeros(const QString& value, int width) { return {value, width, true, u'0'}; }

// The run's messages: the exclamation icon unless told otherwise.
void say(const QString& message, int icon = ui::style::Exclamation) {
    // Every message of the run is read with the normal pointer.
    dispatch::restoreDefaultPointer();
    ui::MsgBox(message, icon + ui::style::OkOnly, kTitle);
}

// Shown when the folder, bank group, account or biller id is blank; a blank kirjanpitotili does
// not stop the run.
const QString kDefinitionsMissing = QStringLiteral(
    "Kaikki määrittelytiedot on merkittävä ennen kuin suoraveloitustiedosto "
    "voidaan tallentaa.\n\nKeskeytys");

// The columns the file reads, by their place in the query below.
enum Column { Laskunro, Paivays, AsNro, YhtMk, Erapv, Pankkiviite, Nimi, Suoraveloitustili };

// The columns must stay in the order of the Column enum, since rows are read by position. The
// parentheses keep an OR inside the condition from loosening the join to Asiakk. The order by
// invoice number is also the order of the records in the file.
QString selectionSql(const QString& condition) {
    return QStringLiteral(
               "SELECT Laskut.Laskunro, Laskut.Paivays, Laskut.As_nro, Laskut.Yht_mk, "
               "Laskut.Erapv, Laskut.Pankkiviite, Asiakk.Nimi, Asiakk.Suoraveloitustili "
               "FROM Laskut, Asiakk WHERE Laskut.As_Nro = Asiakk.Asiakasnum AND (") +
           condition + QStringLiteral(") ORDER BY Laskut.Laskunro");
}

// The widths are 1 + 6 + 6 + 4 + 9 + 3 + 1 + 90 = 120. The header has the sequence number 000000,
// so the invoices start from 1.
QString headerRecord(const QDateTime& now, const QString& billerId, const QString& bankGroup,
                     const QString& currency) {
    return lm02::join({text(QStringLiteral("0"), 1), text(QStringLiteral("000000"), 6),
                       text(now.toString(QStringLiteral("yyMMdd")), 6),
                       text(now.toString(QStringLiteral("HHmm")), 4), text(billerId, 9),
                       text(bankGroup, 3), text(currency, 1), text({}, 90)});
}

// The trailer takes the next sequence number after the invoices. Three invoices of 12345 cents in
// all give "9", "000004", "50", "000003", "000000012345", then the constant zero fields and
// blanks.
QString trailerRecord(int count, qint64 totalCents) {
    return lm02::join({text(QStringLiteral("9"), 1), zeros(QString::number(count + 1), 6),
                       text(QStringLiteral("50"), 2), zeros(QString::number(count), 6),
                       zeros(QString::number(totalCents), 12), text(QStringLiteral("000000"), 6),
                       text(QStringLiteral("000000000000"), 12), text({}, 75)});
}

// The payer's account of one invoice: 14 characters, or "VIRHE".
QString payerAccount(const QString& stored) {
    // An IBAN is tested first because it has to be shortened to the 14-character form, and its
    // full length would not fit the field.
    if (core::looksLikeIban(stored)) return directDebitAccount(stored);
    // Filling to 14 comes before the look at position 6, which would be out of range in an empty
    // or short value. A dash there marks the written form of a domestic account, which needs
    // converting; anything else goes on as filled, so an empty account comes out as blanks and the
    // caller skips the invoice.
    const QString field = core::TaytaOikealle(stored, QStringLiteral(" "), 14);
    if (field.at(6) == u'-') return directDebitAccount(stored.trimmed());
    return field;
}

}  // namespace

// ---- shared ---------------------------------------------------------------------

std::optional<QString> bankFileName(const QString& typed, const QDate& today,
                                    const QString& dayFormat, bool showOnly,
                                    const QString& replaceQuestion, const QString& title) {
    const QString name = core::TyoPolku(typed.trimmed());
    if (name.contains(u'.')) {
        if (showOnly || !core::TiedostoOlemassa(name)) return name;
        if (ui::MsgBox(replaceQuestion + name, ui::style::Exclamation + ui::style::OkCancel,
                       title) != ui::answer::Ok)
            return std::nullopt;
        return name;
    }
    // With the prefix "sv", the format "MMdd" and the day 5 March the candidates are "sv0305.1" to
    // "sv0305.9". Show mode searches too, so nine existing files also end a run that would only
    // show the text.
    const QString base = name + today.toString(dayFormat) + u'.';
    for (int n = 1; n <= 9; ++n) {
        const QString candidate = base + QString::number(n);
        if (!core::TiedostoOlemassa(candidate)) return candidate;
    }
    ui::MsgBox(QStringLiteral("Tiedoston luontivirhe.  Tarkista tiedostonimet.\n"
                              "Tarkista onko samalle päivälle jo 9 tiedostoa\n"
                              "samaan pankkiin.  Poista saman päivän muut\n"
                              "tiedostot."),
               ui::style::Exclamation + ui::style::OkOnly, title);
    return std::nullopt;
}

// The raw value counts ten-thousandths, hence the division by 100 after rounding to two decimals:
// 12.345 becomes 12.34, raw 123400, and gives 1234. As the sign is lost, callers must sort out
// negative amounts first.
qint64 wholeCents(Money amount) {
    const Money a = amount.isNegative() ? -amount : amount;
    return a.rounded(2, platform::Rounding::HalfEven).raw() / 100;
}

// Characters and encoded bytes are both compared, so a conversion that changed the count does not
// pass. The number is for the message only: 0 is the header, then the invoices, and the trailer is
// one past the last invoice.
void checkRecordLength(const QString& record, int width, int recordNumber) {
    const qsizetype bytes = platform::encodeWindows1252(record).size();
    if (bytes != width || record.size() != width)
        throw platform::Error(5, QStringLiteral("Tietueen %1 pituus on %2 merkkiä, pitää olla %3.")
                                     .arg(recordNumber)
                                     .arg(bytes)
                                     .arg(width));
}

// An empty result and the error value pass through unchanged, and callers must test for them
// before using the account in a record.
QString directDebitAccount(const QString& account) {
    const QString checked = core::TarkistaPankkitili(account);
    if (checked.isEmpty() || checked == core::kAccountError) return checked;
    if (core::looksLikeIban(checked)) {
        // The field has room for the domestic machine form only, which a
        // Finnish IBAN carries in its characters 5 to 18; a foreign account
        // cannot be debited through this file.
        if (checked.startsWith(QStringLiteral("FI")) && checked.size() == 18) return checked.mid(4);
        return core::kAccountError;
    }
    return checked;
}

// ---- settings ---------------------------------------------------------------------

QString suoraveloitusAsetustiedosto() { return core::TyoPolku(QStringLiteral("svel.txt")); }

// The keys must match those in TallennaSuoraveloitusAsetukset letter for letter, or a saved value
// is not found again.
SuoraveloitusMaarittelyt LueSuoraveloitusAsetukset() {
    const QString file = suoraveloitusAsetustiedosto();
    SuoraveloitusMaarittelyt m;
    m.hakemisto = core::LueTiedostoAsetus(file, QStringLiteral("Hakemistonimi"));
    m.pankkiryhma = core::LueTiedostoAsetus(file, QStringLiteral("Pankkiryhmä"));
    m.pankkitili = core::LueTiedostoAsetus(file, QStringLiteral("Pankkitili"));
    m.laskuttajatunnus = core::LueTiedostoAsetus(file, QStringLiteral("Laskuttajatunnus"));
    m.kirjanpitotili = core::LueTiedostoAsetus(file, QStringLiteral("Kirjanpitotili"));
    m.rahayksikko = QStringLiteral("EURO");
    return m;
}

// Values are stored as typed; trimming is left to the run. The key "Rahayksikkö" is written here
// but not read back.
void TallennaSuoraveloitusAsetukset(const SuoraveloitusMaarittelyt& m) {
    const QString file = suoraveloitusAsetustiedosto();
    core::TallennaTiedostoAsetus(file, QStringLiteral("Hakemistonimi"), m.hakemisto);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Pankkiryhmä"), m.pankkiryhma);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Pankkitili"), m.pankkitili);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Laskuttajatunnus"), m.laskuttajatunnus);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Kirjanpitotili"), m.kirjanpitotili);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Rahayksikkö"), m.rahayksikko);
}

// ---- the run ----------------------------------------------------------------------

QByteArray suoraveloitusTiedostoksi(QString text) {
    // Doubled line breaks are joined and a closing one is taken off before one is added, so the
    // text ends in a single break whether or not it came with one.
    text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
    return platform::encodeWindows1252(text + QStringLiteral("\r\n"));
}

// The file name, with its question about replacing, is settled before any invoice is read, so a
// user may answer OK and then learn that nothing was found. A filled tiedosto therefore does not
// mean a written file; only tallennettu does.
SuoraveloitusTulos MuodostaSuoraveloitus(Database& db, const SuoraveloitusAjo& ajo) {
    SuoraveloitusTulos tulos;
    // The window shows the emptied box before the records are read.
    QCoreApplication::processEvents();

    const SuoraveloitusMaarittelyt& m = ajo.maarittelyt;
    const QString folder = m.hakemisto.trimmed();
    const QString bankGroup = m.pankkiryhma.trimmed();
    const QString billerAccountTyped = m.pankkitili.trimmed();
    const QString billerId = m.laskuttajatunnus.trimmed();
    if (folder.isEmpty() || bankGroup.isEmpty() || billerAccountTyped.isEmpty() ||
        billerId.isEmpty()) {
        say(kDefinitionsMissing);
        return tulos;
    }
    const QString currency =
        m.rahayksikko.trimmed().toUpper() == u"EURO" ? QStringLiteral("1") : QStringLiteral("0");
    const QString billerAccount = directDebitAccount(billerAccountTyped);
    if (billerAccount.isEmpty() || billerAccount == core::kAccountError) {
        say(QStringLiteral("Laskuttajan tili ") + m.pankkitili +
            QStringLiteral(" virheellinen.\n\nKeskeytys"));
        return tulos;
    }
    // The header's field for the id is nine characters wide, and the length is tested after
    // trimming.
    if (billerId.size() != 9) {
        say(QStringLiteral("Laskuttajan tunnus on virheellinen.\n\nKeskeytys"));
        return tulos;
    }

    const std::optional<QString> path = bankFileName(
        folder, ajo.nyt.date(), QStringLiteral("MMdd"), ajo.naytaVain,
        QStringLiteral(
            "Suoraveloitus, tiedoston luonti.  Entinen tiedosto\npoistetaan.  Tiedostonimi: "),
        kTitle);
    if (!path) return tulos;
    tulos.tiedosto = *path;

    // A blank condition would leave "AND ()" in the query, which is not valid SQL.
    if (ajo.rajaus.jetSql.trimmed().isEmpty()) {
        say(QStringLiteral("Päiväys- tai laskunumerorajaus on pakollinen."));
        return tulos;
    }

    qint64 totalCents = 0;
    try {
        platform::db::Recordset rs =
            db.openRecordset(selectionSql(ajo.rajaus.jetSql), platform::db::RecordsetType::Snapshot,
                             ajo.rajaus.parameters);
        if (rs.eof()) {
            say(QStringLiteral("Suoraveloituslaskuja ei löydy.\n\nKeskeytys!"),
                ui::style::Information);
            return tulos;
        }
        // The header is built only once a row exists, and it is checked as record 0.
        const QString header = headerRecord(ajo.nyt, billerId, bankGroup, currency);
        checkRecordLength(header, kRecordWidth, 0);
        tulos.teksti = header + QStringLiteral("\r\n");
        const QString dateFormat = core::GetShortDateFormat();
        dispatch::showWaitPointer();
        for (; !rs.eof(); rs.moveNext()) {
            const Value number = core::KentanArvo(rs, Laskunro, 7);
            const QDate invoiceDate = rs.value(Paivays).toDate();
            const QString customer = core::KentanArvo(rs, AsNro, 7).toText();
            const QString name = core::KentanArvo(rs, Nimi, 10).toText();
            const QString account =
                payerAccount(core::KentanArvo(rs, Suoraveloitustili, 10).toText());
            // This comes before the amount is looked at, so a refused account stops the run even
            // on an invoice that would be skipped for its amount.
            if (account == core::kAccountError) {
                say(QStringLiteral("Pankkitili virheellinen, asiakasnumero ") + customer);
                return tulos;
            }
            if (account.trimmed().isEmpty()) continue;
            const Money total = core::KentanArvo(rs, YhtMk, 7).toMoney();
            const QString reference = core::KentanArvo(rs, Pankkiviite, 10).toText().remove(u' ');
            const QDate due = rs.value(Erapv).toDate();
            // Credit notes and zero invoices must drop out here: wholeCents loses the sign, so
            // -20.00 would be billed as 2000 cents. Being ahead of the due date and reference
            // checks, it also lets such invoices lack both.
            if (total <= Money()) continue;
            const qint64 cents = wholeCents(total);
            // The sum is taken from the rounded cents, so the trailer agrees with the records. Two
            // invoices of 10.005 give 1000 + 1000 = 2000, while rounding their sum 20.01 would
            // give 2001.
            totalCents += cents;
            if (!due.isValid()) {
                say(QStringLiteral("Eräpäivä puuttuu, laskunro ") + number.toText());
                return tulos;
            }
            if (reference.isEmpty()) {
                say(QStringLiteral("Pankkiviite puuttuu, laskunro ") + number.toText());
                return tulos;
            }
            // Counting waits until the invoice has passed every test above, which keeps the
            // sequence numbers free of gaps when invoices are skipped.
            ++tulos.laskuja;
            // A missing invoice date only leaves the number and a blank here, unlike a missing due
            // date, which ends the run.
            const QString freeText =
                number.toText() + u' ' +
                (invoiceDate.isValid() ? invoiceDate.toString(dateFormat) : QString());
            // The widths are 1 + 6 + 2 + 6 + 1 + 14 + 11 + 3 + 14 + 19 + 20 + 23 = 120.
            const QString record = lm02::join(
                {text(QStringLiteral("3"), 1), zeros(QString::number(tulos.laskuja), 6),
                 text(QStringLiteral("50"), 2), text(due.toString(QStringLiteral("yyMMdd")), 6),
                 text(QStringLiteral("0"), 1), text(account, 14), zeros(QString::number(cents), 11),
                 text(QStringLiteral("89 "), 3), text(billerAccount, 14), text(name, 19),
                 zeros(reference, 20), text(freeText, 23)});
            checkRecordLength(record, kRecordWidth, tulos.laskuja);
            tulos.teksti += record + QStringLiteral("\r\n");
        }
        dispatch::restoreDefaultPointer();
        // Rows were found but all were skipped; the text is cleared so that the window does not
        // show a lone header.
        if (tulos.laskuja == 0) {
            tulos.teksti.clear();
            say(QStringLiteral("Suoraveloituslaskuja ei löydy."));
            return tulos;
        }
        const QString trailer = trailerRecord(tulos.laskuja, totalCents);
        checkRecordLength(trailer, kRecordWidth, tulos.laskuja + 1);
        tulos.teksti += trailer + QStringLiteral("\r\n");
    } catch (const platform::Error& e) {
        dispatch::restoreDefaultPointer();
        core::KasitteleVirhe(e);
        return tulos;
    }
    // Set only after the trailer is in place, so a run that stopped earlier leaves the sum at its
    // default.
    tulos.yhteensa = Money::fromCents(totalCents);
    if (ajo.naytaVain) return tulos;

    // Written under a temporary name that replaces an old file of the name
    // only when every byte is on disk.
    if (core::runStep([&] {
            // Only the bytes written are tidied; tulos.teksti stays as the window shows it, also
            // when the writing fails.
            platform::writeFileAtomically(*path, suoraveloitusTiedostoksi(tulos.teksti));
        }) != core::StepResult::Done)
        return tulos;
    tulos.tallennettu = true;
    say(QStringLiteral("Suoraveloitusaineisto muodostettu.\n\nTiedostonimi ") + *path +
            QStringLiteral("\n\nLaskuja ") + QString::number(tulos.laskuja) +
            QStringLiteral(" kpl, ") + tulos.yhteensa.format(core::userLocale(), 2) +
            QStringLiteral(" e"),
        ui::style::Exclamation);
    return tulos;
}

}  // namespace kx::invoicing
