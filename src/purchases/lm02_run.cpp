// The domestic payment run: the marked invoices become payment records of
// one LM02 file, and their payments are booked in the same run.

#include "banking/lm02.h"
#include "core/booked_file.h"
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
#include "purchases/payments.h"
#include "purchases/run_common.h"

namespace kx::purchases {

namespace db = kx::platform::db;
namespace lm02 = banking::lm02;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;
using detail::ask;
using detail::text;
using kx::platform::Value;

RunResult LuoMaksuaineisto(db::Database& database, const DomesticRunInput& input) {
    RunResult result;
    const QDate today = input.now.date();

    const QString fileName =
        core::PaivanTiedostonimi(core::TyoPolku(input.fileName.trimmed()), today);
    if (fileName.isEmpty()) return result;
    if (!detail::paymentFolderFound(result, fileName)) return result;
    result.filePath = fileName;

    QString ownAccount = core::TarkistaPankkitili(input.payerAccount);
    if (ownAccount.isEmpty() || ownAccount == core::kAccountError) {
        if (ask(result,
                QStringLiteral("Oma tilinumero on virheellinen. ") + QStringLiteral("Jatketaanko?"),
                style::YesNo + style::Information) != answer::Yes)
            return result;
        ownAccount = QString(input.payerAccount).remove(u' ');
    }
    ownAccount = lm02::ownAccountDigits(ownAccount);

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
    lm02::FileBuilder builder;
    builder.records << lm02::batchRecord({ownAccount, input.payerBusinessId, today,
                                          input.now.toString(QStringLiteral("HHmm")), paymentDate,
                                          ownName});
    builder.totals = {ownAccount, input.payerBusinessId, today, 0, {}, 0, {}, 0, ownName};

    // A path that cannot be written is told before any question about the
    // invoices; the file itself waits until the bookings are known.
    detail::settleEarlierRuns(database, fileName);
    try {
        platform::AtomicFile probe(fileName);
    } catch (const platform::Error&) {
        ask(result,
            QStringLiteral("Maksujen tiedostonimi tai polku '") + fileName +
                QStringLiteral("' virheellinen. Tarkista, että ko. hakemisto on avattu ja että "
                               "tiedostonimi on merkitty oikein. Keskeytetään!"),
            style::OkOnly + style::Information);
        return result;
    }

    try {
        bool accountWarning = false;
        std::vector<PaymentBooking> booked;
        db::WriteTransaction transaction(database);
        if (!detail::listStillHolds(database, result, input.rows)) return result;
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
            p.recipientAccount = lm02::recipientAccount(
                detail::payeeAccount(invoice, text(supplier, QStringLiteral("PANKKITILI"))),
                &converted);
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

            builder.add(p);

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
        const QString summary =
            lm02::summaryText(fileName, builder.totals, accountWarning, detail::localAmount);
        if (!detail::confirmSummary(result, builder.checkSumMatches(), summary)) return result;

        const QString content = builder.text();
        core::BookedFile file(fileName, platform::encodeWindows1252(content));
        file.record(database);
        transaction.commit();
        result.outcome = RunOutcome::Written;
        result.fileText = content;
        result.bookings = std::move(booked);
        result.transfers = builder.totals.payments + builder.totals.credits;
        detail::placeBookedFile(database, file);
        return result;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        result.outcome = RunOutcome::RolledBack;
        return result;
    }
}

}  // namespace kx::purchases
