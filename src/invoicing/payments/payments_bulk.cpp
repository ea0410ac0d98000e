// The bulk payment of sales invoices and its LM02 file.

#include "invoicing/payments/payments_bulk.h"

#include "banking/lm02.h"
#include "core/booked_file.h"
#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/iban.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/atomic_file.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

namespace kx::invoicing {

namespace db = kx::platform::db;
namespace lm02 = banking::lm02;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;
using kx::platform::Value;

namespace {

const QString kTitle = QStringLiteral("Maksuaineiston luonti");

// Returns the button pressed, for comparison with the answer constants; callers pass only the
// button set.
int ask(const QString& prompt, int buttons) {
    return platform::ui::MsgBox(prompt, buttons + style::Information, kTitle);
}

// Also handed to lm02::summaryText as a function, so the questions and the summary show amounts
// alike.
QString amountText(Money amount) { return amount.format(core::userLocale(), 2); }

// What one selected row books once the user has accepted the batch.
struct Booking {
    std::int64_t laskunro = 0;
    Money amount;
};

}  // namespace

// The inner join leaves out invoices whose customer number is not in ASIAKK. The <> 0 test also
// lists overpaid invoices, whose open amount is negative.
std::vector<MaksamatonLasku> HaeMaksamattomat(Database& database) {
    std::vector<MaksamatonLasku> rows;
    for (db::Recordset rs = database.openRecordset(
             QStringLiteral("SELECT LASKUNRO,PAIVAYS,AS_NRO,ASIAKK.NIMI AS NIMI,ERAPV,YHT_MK,"
                            "MAKSAMATTA FROM LASKUT, ASIAKK WHERE LASKUT.AS_NRO=ASIAKK.ASIAKASNUM "
                            "AND maksamatta <> 0 ORDER BY ERAPV, LASKUNRO"),
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        rows.push_back({rs.value(0).toInt(), rs.value(1).toDate(),
                        core::KentanArvo(rs, 2, 10).toText(), core::KentanArvo(rs, 3, 10).toText(),
                        rs.value(4).toDate(), core::KentanArvo(rs, 5, 7).toMoney(),
                        core::KentanArvo(rs, 6, 7).toMoney()});
    return rows;
}

// The number is only read, not reserved. MAX always returns one row, so no end check is needed; it
// is null when no payment has a voucher number, and numbering then starts from 1.
std::int64_t SeuraavaMaksutosite(Database& database) {
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT (max(ark_tunnus) + 1) as tositenro FROM maksut"),
        db::RecordsetType::Snapshot);
    return rs.value(0).isNull() ? 1 : rs.value(0).toInt();
}

QString maksutiliTiedosto() {
    return core::TyoPolku(core::YhtionTiedosto(QStringLiteral("myyntimaksut.fld")));
}

// Accounts are stored under numbered keys from Tili1 on. Reading stops at the first empty TiliN,
// so the numbers must run without a gap: if Tili2 is missing, Tili3 is not seen.
std::vector<Maksutili> LueMaksutilit() {
    std::vector<Maksutili> accounts;
    const QString file = maksutiliTiedosto();
    for (int i = 1;; ++i) {
        const QString n = QString::number(i);
        const QString account = core::LueTiedostoAsetus(file, QStringLiteral("Tili") + n);
        if (account.isEmpty()) break;
        accounts.push_back({account, core::LueTiedostoAsetus(file, QStringLiteral("Tiedostonimi") + n),
                            core::LueTiedostoAsetus(file, QStringLiteral("Liiketunnus") + n),
                            core::LueTiedostoAsetus(file, QStringLiteral("Kirjanpitotili") + n)});
    }
    return accounts;
}

// Updates the entry whose account text matches exactly, or else appends one. With two accounts
// stored, an unknown account leaves index at 2 and is written as number 3, which keeps the
// numbering unbroken. An empty account is refused because it would end the list in LueMaksutilit.
void TallennaMaksutili(const Maksutili& tili) {
    if (tili.tili.trimmed().isEmpty()) return;
    const std::vector<Maksutili> accounts = LueMaksutilit();
    std::size_t index = 0;
    while (index < accounts.size() && accounts[index].tili != tili.tili) ++index;
    const QString n = QString::number(index + 1);
    const QString file = maksutiliTiedosto();
    core::TallennaTiedostoAsetus(file, QStringLiteral("Tili") + n, tili.tili);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Tiedostonimi") + n, tili.tiedostonimi);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Liiketunnus") + n, tili.liiketunnus);
    core::TallennaTiedostoAsetus(file, QStringLiteral("Kirjanpitotili") + n, tili.kirjanpitotili);
}

// The company's own accounts come first, then those in the settings file. Duplicates are dropped
// ignoring case and outer spaces, and the first spelling stays.
QStringList OmatMaksutilit(Database& database) {
    QStringList accounts;
    const auto add = [&accounts](const QString& account) {
        const QString a = account.trimmed();
        if (a.isEmpty()) return;
        for (const QString& listed : accounts)
            if (listed.compare(a, Qt::CaseInsensitive) == 0) return;
        accounts << a;
    };
    db::Recordset company = database.openRecordset(
        QStringLiteral("SELECT IBAN1, IBAN6, P_tili_1 FROM Yhtio"), db::RecordsetType::Snapshot);
    // Without a company row the list holds just the accounts from the settings file.
    if (!company.eof())
        for (int i = 0; i < 3; ++i) add(core::KentanArvo(company, i, 10).toText());
    for (const Maksutili& t : LueMaksutilit()) add(t.tili);
    return accounts;
}

// Runs in a fixed order: input checks, questions per row, the summary, the temporary file, the
// bookings, the rename. Each early return comes before the bookings are committed and leaves loppu
// unset; polku is filled as soon as the path is known.
MaksuaineistoTulos MuodostaMaksuaineisto(Database& database, const MaksuaineistoSyote& in) {
    MaksuaineistoTulos result;
    const QDate today = in.nyt.date();

    // A file named by the date alone goes to the working folder too.
    const QString typed = in.tiedostonimi.trimmed();
    const QString path =
        core::PaivanTiedostonimi(typed.isEmpty() ? core::TyoKansio : core::TyoPolku(typed), today);
    if (path.isEmpty()) return result;
    result.polku = path;

    QString ownAccount = core::TarkistaPankkitili(in.omaTili);
    // The check can fail with an empty text or with the error constant, so both are tested. The
    // user may still go on.
    if (ownAccount.isEmpty() || ownAccount == core::kAccountError) {
        if (ask(QStringLiteral("Oma tilinumero on virheellinen. ") + QStringLiteral("Jatketaanko?"),
                style::YesNo) != answer::Yes)
            return result;
    }
    // From here on the account is in the form used in the file's records; the same text is booked
    // as the payment's Selite.
    ownAccount = lm02::ownAccountDigits(ownAccount);

    const QString businessId = in.liiketunnus.trimmed();
    // Both tests are needed: 830234-1 fails on its length of 8, while 0830234-1 has 9 characters
    // and is caught only by its hyphen.
    if (businessId.size() != 9 || in.liiketunnus.contains(u'-')) {
        const QString rule = QStringLiteral(
            "Tallenna tunnus 9 merkkisenä ilman väliviivaa, esim 830234-1 = 008302341. ");
        const QString prompt = businessId.isEmpty()
                                   ? QStringLiteral("Liiketunnus puuttuu. ") + rule +
                                         QStringLiteral("Jatketaanko?")
                                   : QStringLiteral("Liiketunnus virheellinen. ") + rule +
                                         in.liiketunnus + QStringLiteral(".  Jatketaanko?");
        if (ask(prompt, style::YesNo) != answer::Yes) return result;
    }

    // The file is opened here, under a temporary name: a path that cannot be
    // written is told before any question about the invoices.
    core::settleOutputFolder(database, path);
    try {
        // The probe is gone at the end of this block; the real contents are written later through
        // BookedFile.
        platform::AtomicFile probe(path);
    } catch (const platform::Error&) {
        ask(QStringLiteral("Maksujen tiedostonimi tai polku '") + path +
                QStringLiteral("' virheellinen. Tarkista, että ko. hakemisto on avattu ja että "
                               "tiedostonimi on merkitty oikein. Keskeytetään!"),
            style::OkOnly);
        return result;
    }

    // A text that is not a date gives an invalid date, which is booked as a null Maksupv.
    const QDate paymentDate = core::parseDateText(in.maksupv.trimmed());
    const QString fileName = core::TiedostonimiPolusta(path);
    lm02::FileBuilder builder;
    builder.records << lm02::batchRecord({ownAccount, in.liiketunnus, today,
                                          in.nyt.toString(QStringLiteral("HHmm")), paymentDate,
                                          fileName});
    // The totals start from zero and carry the same account, business id, date and file name as
    // the batch record.
    builder.totals = {ownAccount, in.liiketunnus, today, 0, {}, 0, {}, 0, fileName};
    // Set when the user accepts a row without a valid recipient account, so the summary can
    // mention it once more.
    bool accountWarning = false;
    std::vector<Booking> bookings;

    try {
        for (const MaksettavaRivi& row : in.rivit) {
            // Rows that are not selected or have a zero amount get neither a file record nor a
            // booking.
            if (!row.valittu || row.maara.isZero()) continue;
            // Reference, date and customer are read afresh from the database; the row supplies the
            // invoice number, the amount and the message choices.
            db::Recordset invoice = database.openRecordset(
                QStringLiteral("SELECT Laskunro, Paivays, As_nro, Pankkiviite FROM Laskut "
                               "WHERE Laskunro = ?"),
                db::RecordsetType::Snapshot, {Value(row.laskunro)});
            // Caught below in this function: the error is shown and the whole batch ends, with
            // nothing booked.
            if (invoice.eof())
                throw platform::Error(db::daoerr::NoCurrentRecord,
                                      QStringLiteral("Laskua %1 ei löydy.").arg(row.laskunro));
            const Value customerNumber = invoice.value(2);
            db::Recordset customer = database.openRecordset(
                QStringLiteral("SELECT Nimi, Suoraveloitustili FROM Asiakk WHERE Asiakasnum = ?"),
                db::RecordsetType::Snapshot, {customerNumber});

            lm02::Payment p;
            p.ownAccount = ownAccount;
            p.amount = row.maara;
            // A missing customer does not stop the run; name and account are then empty texts.
            p.name = customer.eof() ? QString() : core::KentanArvo(customer, 0, 10).toText();
            const QString payee = customer.eof() ? QString() : core::KentanArvo(customer, 1, 10).toText();
            p.recipientAccount = lm02::recipientAccount(payee);
            // References may be stored in groups, so 12 34561 becomes 1234561.
            const QString reference = core::KentanArvo(invoice, 3, 10).toText().remove(u' ');
            // A number given on the row takes precedence over the invoice's customer number.
            p.message = lm02::messageFor(
                row.viestityyppi, reference, row.viesti.trimmed(),
                row.numero.isEmpty() ? core::KentanArvo(invoice, 2, 10).toText() : row.numero,
                QString::number(row.laskunro), invoice.value(1).toDate());

            const QString amount = amountText(p.amount);
            // At most one question is asked per row: an account problem hides a reference problem
            // on the same row.
            if (p.recipientAccount.isEmpty()) {
                accountWarning = true;
                if (ask(QStringLiteral("Saajan tilinumero ") + payee +
                            QStringLiteral(" on virheellinen.") + u'\n' + u'\n' +
                            QStringLiteral(" Jatketaanko?"),
                        style::YesNo) != answer::Yes)
                    return result;
            } else if (p.message.referenceInvalid) {
                const QString name = core::SiistiTeksti(p.name);
                // Twenty zeros mean that there was no reference at all, which gets its own
                // wording; other invalid references are shown to the user.
                const QString prompt =
                    p.message.reference20 == QString(20, u'0')
                        ? QStringLiteral("Viite puuttuu: ") + name + u' ' + amount
                        : QStringLiteral("Viite ") + p.message.reference20 + QStringLiteral("  ") +
                              name + u' ' + amount +
                              QStringLiteral(" virheellinen - lähetetään ilman viitettä.");
                if (ask(prompt + u'\n' + u'\n' + QStringLiteral("Jatketaanko?"), style::YesNo) !=
                    answer::Yes)
                    return result;
            }

            // File record and booking are added together, after the row's questions, so the file
            // and the database cover the same payments.
            builder.add(p);
            bookings.push_back({row.laskunro, row.maara});
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return result;
    }
    if (!builder.checkSumMatches()) {
        ask(QStringLiteral("Maksuaineiston tarkistussumma virheellinen. Maksujen kirjaus "
                           "peruuntuu. Tarkista laskut."),
            style::OkOnly);
        return result;
    }
    const QString summary = lm02::summaryText(path, builder.totals, accountWarning, amountText);
    // The last question. Cancelling here leaves no payment file and no bookings.
    if (ask(summary, style::OkCancel) != answer::Ok) return result;

    // Encoded once, so that the file on disk and the bytes returned in the result are identical.
    const QByteArray bytes = platform::encodeWindows1252(builder.text());
    // One voucher number is shared by all payments of the batch. If the text holds no whole
    // number, Ark_tunnus is booked as null.
    const std::optional<std::int64_t> voucher = typedWholeNumber(in.tosite);
    // The file is complete under its temporary name before the bookings
    // commit, and the run's record commits with them, so a kill leaves
    // both or neither once the run is settled.
    std::optional<core::BookedFile> file;
    // The optional lets the file be created inside the step and still live on through the booking
    // loop and the rename.
    if (core::runStep([&] { file.emplace(path, bytes); }) != core::StepResult::Done) return result;
    // No question is open from here on: the bookings are one transaction,
    // repeated whole on retry and left whole otherwise.
    for (;;) {
        try {
            // Created anew on each round. When an error is thrown, the failed transaction is
            // closed before the handler asks about a retry, so a repeat cannot add a payment
            // twice.
            db::WriteTransaction transaction(database);
            for (const Booking& b : bookings) {
                // The sums are read again inside the transaction, so payments booked while the
                // questions were open are counted, and an invoice listed twice adds up correctly.
                db::Recordset invoice = database.openRecordset(
                    QStringLiteral("SELECT Yht_mk, Maksut_mk FROM Laskut WHERE Laskunro = ?"),
                    db::RecordsetType::Snapshot, {Value(b.laskunro)});
                if (invoice.eof())
                    throw platform::Error(db::daoerr::NoCurrentRecord,
                                          QStringLiteral("Laskua %1 ei löydy.").arg(b.laskunro));
                const Money total = core::KentanArvo(invoice, 0, 7).toMoney();
                // With a total of 100.00, 30.00 already paid and 50.00 now, Maksut_mk becomes
                // 80.00 and Maksamatta 20.00. An overpayment makes the open amount negative.
                const Money paid = core::KentanArvo(invoice, 1, 7).toMoney() + b.amount;
                database.execute(
                    QStringLiteral("UPDATE Laskut SET Maksut_mk = ?, Maksamatta = ? WHERE Laskunro = ?"),
                    {Value(paid), Value(total - paid), Value(b.laskunro)});
                // Pankki takes the bookkeeping account and Selite the own bank account, so the
                // order of the values matters.
                database.execute(
                    QStringLiteral("INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki, "
                                   "Selite, Ark_tunnus) VALUES (?, ?, ?, ?, ?, ?)"),
                    {Value(b.laskunro), paymentDate.isValid() ? Value(paymentDate) : Value(),
                     Value(b.amount), Value(in.kirjanpitotili), Value(ownAccount),
                     voucher ? Value(*voucher) : Value()});
            }
            // Must come before the commit: this record is what lets a later run finish a rename
            // that did not happen.
            file->record(database);
            transaction.commit();
            break;
        } catch (const platform::Error& e) {
            // Any answer but Retry gives up with the bookings undone and the file not put in
            // place.
            if (core::KasitteleVirhe(e) == answer::Retry) continue;
            return result;
        }
    }
    // Set before the rename, because the payments are already committed. A failed rename must not
    // look like an unbooked batch, or a repeat would book the payments twice.
    result.loppu = MaksuaineistoLoppu::Kirjattu;
    result.tiedosto = bytes;
    // Booked: a failed rename is shown, and the next run puts the file in place.
    try {
        file->place(database);
    } catch (const platform::Error& e) {
        // The answer is not used: there is no retry here, and the result stays booked.
        core::KasitteleVirhe(e);
    }
    return result;
}

}  // namespace kx::invoicing
