// The domestic payment run: the marked invoices become payment records of
// one LM02 file, and their payments are booked in the same run.

#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/iban.h"
#include "core/text.h"
#include "platform/atomic_file.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"
#include "purchases/lm02.h"
#include "purchases/payments.h"
#include "purchases/run_common.h"

#include <optional>

namespace kx::purchases {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;
using detail::ask;
using detail::text;
using kx::platform::Value;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The own account in the 14-digit form of the file: an account kept as a
// Finnish IBAN is reduced as the recipients' accounts are.
QString ownAccountDigits(const QString& checked) {
    if (checked.startsWith(QStringLiteral("FI")) && checked.size() == 18) return checked.mid(4);
    return checked;
}

// The record's amount field read back, signed by the record's kind.
qint64 checkSumOf(const QString& record) {
    const qint64 n = record.mid(186, 12).toLongLong();
    if (record.at(5) == u'2') return -n;
    if (record.at(5) == u'0') return n;
    return 0;
}

}  // namespace

RunResult LuoMaksuaineisto(db::Database& database, const DomesticRunInput& input) {
    RunResult result;
    const QDate today = input.now.date();

    const QString fileName =
        core::PaivanTiedostonimi(core::TyoPolku(input.fileName.trimmed()), today);
    if (fileName.isEmpty()) return result;
    result.filePath = fileName;

    QString ownAccount = core::TarkistaPankkitili(input.payerAccount);
    if (ownAccount.isEmpty() || ownAccount == core::kAccountError) {
        if (ask(result,
                QStringLiteral("Oma tilinumero on virheellinen. ") + QStringLiteral("Jatketaanko?"),
                style::YesNo + style::Information) != answer::Yes)
            return result;
        ownAccount = QString(input.payerAccount).remove(u' ');
    }
    ownAccount = ownAccountDigits(ownAccount);

    const QString businessId = input.payerBusinessId.trimmed();
    if (businessId.size() != 9 || businessId.contains(u'-')) {
        const QString rule = QStringLiteral(
            "Tallenna tunnus 9 merkkisenä ilman väliviivaa, esim 830234-1 = 008302341. ");
        const QString prompt =
            businessId.isEmpty()
                ? QStringLiteral("Liiketunnus puuttuu. ") + rule + QStringLiteral("Jatketaanko?")
                : QStringLiteral("Liiketunnus virheellinen. ") + rule + input.payerBusinessId +
                      QStringLiteral(".  Jatketaanko?");
        if (ask(result, prompt, style::YesNo + style::Information) != answer::Yes) return result;
    }

    const QDate paymentDate = core::parseDateText(input.paymentDate.trimmed());
    const QString ownName = core::TiedostonimiPolusta(fileName);
    QStringList records;
    records << lm02::batchRecord({ownAccount, input.payerBusinessId, today,
                                  input.now.toString(QStringLiteral("HHmm")), paymentDate,
                                  ownName});

    // The file is opened here, under a temporary name, and put in place
    // only after the bookings are committed.
    std::optional<platform::AtomicFile> file;
    try {
        file.emplace(fileName);
    } catch (const platform::Error&) {
        ask(result,
            QStringLiteral("Maksujen tiedostonimi tai polku '") + fileName +
                QStringLiteral("' virheellinen. Tarkista, että ko. hakemisto on avattu ja että "
                               "tiedostonimi on merkitty oikein. Keskeytetään!"),
            style::OkOnly + style::Information);
        return result;
    }

    try {
        lm02::Totals totals{ownAccount, input.payerBusinessId, today, 0, {}, 0, {}, 0, ownName};
        bool accountWarning = false;
        qint64 checkSum = 0;
        std::vector<PaymentBooking> booked;
        db::WriteTransaction transaction(database);
        result.outcome = RunOutcome::RolledBack;

        for (const MarkedRow& row : input.rows) {
            if (!row.marked || row.amount.isZero()) continue;
            db::Recordset invoice = detail::invoiceByNumber(database, row.nro);
            db::Recordset supplier =
                detail::billerByNumber(database, QStringLiteral("HAKUNRO,NIMI,PANKKITILI"),
                                       invoice.value(QStringLiteral("AS_NRO_HAK")));

            lm02::Payment p;
            p.ownAccount = ownAccount;
            p.amount = row.amount;
            p.name = supplier.eof() ? QString() : text(supplier, QStringLiteral("NIMI"));
            QString converted;
            p.recipientAccount =
                lm02::recipientAccount(text(supplier, QStringLiteral("PANKKITILI")), &converted);
            const QString reference =
                QString(text(invoice, QStringLiteral("VIITENRO"))).remove(u' ');
            const Value invoiceDate = invoice.value(QStringLiteral("PAIVAYS"));
            p.message = lm02::messageFor(text(invoice, QStringLiteral("VIESTITYYPPI")), reference,
                                         text(invoice, QStringLiteral("VIESTI")).trimmed(),
                                         text(invoice, QStringLiteral("LASK_AS_NR")),
                                         text(invoice, QStringLiteral("LASKUNRO")),
                                         invoiceDate.isNull() ? QDate() : invoiceDate.toDate());

            if (supplier.eof()) {
                ask(result, QStringLiteral("Asiakastietoa ei löydy. Maksuja ei voi tallentaa."),
                    style::OkOnly + style::Information);
                return result;
            }
            const QString amountText =
                detail::localAmount(row.amount.isNegative() ? -row.amount : row.amount);
            if (p.recipientAccount.isEmpty()) {
                accountWarning = true;
                if (ask(result,
                        QStringLiteral("Saajan tilinumero ") + converted +
                            QStringLiteral(" on virheellinen.") + u'\n' + u'\n' +
                            QStringLiteral(" Jatketaanko?"),
                        style::YesNo + style::Information) != answer::Yes)
                    return result;
                // A payment the bank cannot carry out stays unpaid: it is
                // neither written nor booked.
                continue;
            }
            if (p.message.referenceInvalid) {
                const QString name = core::SiistiTeksti(p.name);
                const QString prompt =
                    p.message.reference20 == QString(20, u'0')
                        ? QStringLiteral("Viite puuttuu: ") + name + u' ' + amountText
                        : QStringLiteral("Viite ") + p.message.reference20 + QStringLiteral("  ") +
                              name + u' ' + amountText +
                              QStringLiteral(" virheellinen - lähetetään ilman viitettä.");
                if (ask(result, prompt + u'\n' + u'\n' + QStringLiteral("Jatketaanko?"),
                        style::YesNo + style::Information) != answer::Yes)
                    return result;
            }

            if (p.amount.isNegative()) {
                ++totals.credits;
                totals.creditSum -= p.amount;
            } else {
                ++totals.payments;
                totals.paymentSum += p.amount;
            }
            const QString record = lm02::paymentRecord(p);
            records << record;
            checkSum += checkSumOf(record);
            if (!p.message.continuation.isEmpty()) {
                ++totals.continuations;
                records << lm02::continuationRecord(p);
            }

            PaymentBooking payment;
            payment.lasku_nro = row.nro;
            payment.maksupv = paymentDate;
            payment.maksut_mk = row.amount;
            payment.pankki = input.bookkeepingAccount;
            payment.selite = ownAccount;
            payment.tosite = input.voucher;
            PaymentBooking discountRow = payment;
            discountRow.maksut_mk = row.cashDiscount;
            discountRow.pankki = input.discountAccount;
            detail::bookPayment(database, invoice, row.amount, row.cashDiscount, payment,
                                discountRow, booked);
        }
        records << lm02::totalRecord(totals);

        QString summary =
            QStringLiteral("Maksutiedosto:  ") + fileName + kCrLf + QStringLiteral("Maksut  ") +
            QString::number(totals.payments) + QStringLiteral(" kpl.  Yhteensä ") +
            detail::localAmount(totals.paymentSum) + kCrLf + QStringLiteral("Hyvitykset  ") +
            QString::number(totals.credits) + QStringLiteral("  kpl.  Yhteensä ") +
            detail::localAmount(totals.creditSum);
        if (totals.paymentSum.isZero() || totals.paymentSum < totals.creditSum)
            summary += kCrLf + QStringLiteral("Summat eivät täsmää. Tarkista hyvitykset.") + u'\n' +
                       QStringLiteral("Kirjataanko maksut?");
        else if (accountWarning)
            summary += kCrLf + QStringLiteral("Pankkitilinumeroissa voi olla virheitä.") + u'\n' +
                       QStringLiteral("Kirjataanko maksut?");

        if (Money::fromCents(checkSum) != totals.paymentSum - totals.creditSum) {
            ask(result,
                QStringLiteral("Maksuaineiston tarkistussumma virheellinen. Maksujen kirjaus "
                               "peruuntuu. Tarkista laskut."),
                style::OkOnly + style::Information);
            return result;
        }
        if (ask(result, summary, style::OkCancel + style::Information) != answer::Ok) return result;

        const QString content = records.join(kCrLf) + kCrLf;
        file->write(platform::encodeWindows1252(content));
        transaction.commit();
        file->commit();
        result.outcome = RunOutcome::Written;
        result.fileText = content;
        result.bookings = std::move(booked);
        result.transfers = totals.payments + totals.credits;
        return result;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        result.outcome = RunOutcome::RolledBack;
        return result;
    }
}

}  // namespace kx::purchases
