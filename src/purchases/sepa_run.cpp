// The SEPA payment run: the marked invoices become credit transfers of one
// pain.001 file, and their payments are booked in the same run.

#include "banking/payment_file_check.h"
#include "core/booked_file.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/fixed_width.h"
#include "core/iban.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/version.h"
#include "core/viite.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "purchases/payments.h"
#include "purchases/run_common.h"
#include "purchases/sepa_file.h"

#include <QFile>
#include <QSet>

namespace kx::purchases {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;
using detail::ask;
using detail::text;
using kx::platform::Value;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kGoOn = QStringLiteral("Jatketaanko?");

const QString kBillerColumns = QStringLiteral(
    "HAKUNRO, ASIAKASNUM, NIMI AS OASIAKK_NIMI, PANKKITILI AS OASIAKK_PANKKITILI, "
    "KATUOSOITE AS OASIAKK_KATUOSOITE, POSTINRO+' '+POSTITMP AS OASIAKK_POSTITMP, "
    "YTUNNUS AS OASIAKK_YTUNNUS, BIC AS OASIAKK_BIC");

QString noBlanks(QString s) { return s.remove(u' '); }

SepaPayer companyOf(db::Database& database, const SepaRunInput& input, const QString& iban) {
    SepaPayer payer;
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT Yhtio.Nimi AS YHTIO_NIMI, Yhtio.Katuosoite AS YHTIO_KATUOSOITE, ") +
            QStringLiteral("Yhtio.Postinro + ' ' + Yhtio.Postitmp AS YHTIO_POSTITMP ") +
            QStringLiteral("FROM YHTIO"),
        db::RecordsetType::Snapshot);
    if (!rs.eof()) {
        payer.companyName = text(rs, QStringLiteral("YHTIO_NIMI"));
        payer.companyStreet = text(rs, QStringLiteral("YHTIO_KATUOSOITE"));
        const Value postal = rs.value(QStringLiteral("YHTIO_POSTITMP"));
        if (!postal.isNull()) payer.companyPostal = postal.toText();
    }
    payer.iban = iban;
    payer.bic = input.payerBic;
    payer.businessId = input.payerBusinessId;
    return payer;
}

// The execution date of an invoice when the run has no one date: the last
// day of a cash discount, otherwise the due date, but never a day past.
QDate invoiceDate(const db::Recordset& invoice, const QDate& today) {
    const Value date = core::KentanArvo(invoice, QStringLiteral("K_AL_MK"), 7).toMoney() > Money()
                           ? invoice.value(QStringLiteral("K_AL_PVM"))
                           : invoice.value(QStringLiteral("ERAPV"));
    if (date.isNull() || !date.toDate().isValid())
        throw platform::Error(94, QStringLiteral("Laskun ") +
                                      text(invoice, QStringLiteral("LASKUNRO")) +
                                      QStringLiteral(" eräpäivä puuttuu."));
    const bool dueDate =
        !(core::KentanArvo(invoice, QStringLiteral("K_AL_MK"), 7).toMoney() > Money());
    if (dueDate && date.toDate() < today) return today;
    return date.toDate();
}

struct RunState {
    RunResult result;
    int count = 0;
    Money total;
    Money controlSum;
    bool accountError = false;
};

enum class RowEnd { Next, Stop };

}  // namespace

RunResult LuoSEPAMaksuaineisto(db::Database& database, const SepaRunInput& input) {
    RunState st;
    RunResult& result = st.result;
    const QDate today = input.now.date();
    const QString stamp = detail::runStamp(input.now);
    const bool booking = input.bookingMode;

    QString fileName = input.fileName.trimmed();
    if (fileName.isEmpty()) {
        ask(result, QStringLiteral("Maksujen tiedostonimi on virheellinen."),
            style::YesNo + style::Information);
        return result;
    }
    if (!detail::paymentFolderFound(result, fileName)) return result;
    if (core::TiedostoOlemassa(fileName))
        fileName = core::LisaaPaivaysTiedostonimeen(
            fileName, input.now.toString(QStringLiteral("yyMMdd_HHmmss")));
    result.filePath = fileName;
    if (input.selectedTotal.isZero()) return result;
    detail::settleEarlierRuns(database, fileName);

    QString confirmation =
        (booking ? QStringLiteral(
                       "Maksujen kirjaus. Ohjelma muodostaa maksutiedoston ja kirjaa maksut.")
                 : QStringLiteral(
                       "Laskujen maksaminen. Ohjelma muodostaa maksutiedoston ja kirjaa maksut.")) +
        kCrLf + kCrLf + QStringLiteral("Maksupäivä: ") + input.paymentDate;
    if (core::TiedostoOlemassa(fileName))
        confirmation += kCrLf + kCrLf + QStringLiteral("Tiedostonimi ") + fileName + kCrLf +
                        QStringLiteral("Ohjelma poistaa entisen samannimisen tiedoston.");
    confirmation += kCrLf + kCrLf + kGoOn;
    if (ask(result, confirmation, style::YesNo + style::Information) != answer::Yes) return result;

    const QString templatePath = sepaTemplatePath();
    if (!core::TiedostoOlemassa(templatePath)) {
        ask(result,
            QStringLiteral("Määrittelytiedostoa '") + templatePath + QStringLiteral("' ei löydy."),
            style::OkOnly + style::Information);
        return result;
    }
    QFile templateFile(templatePath);
    if (!templateFile.open(QIODevice::ReadOnly)) {
        core::KasitteleVirhe(platform::errc::PermissionDenied, templateFile.errorString());
        return result;
    }
    // The template is ours and UTF-8, as the file it makes.
    SepaFileWriter writer(readSepaSections(QString::fromUtf8(templateFile.readAll())), input.now,
                          stamp, core::programVersion());

    const QString payerIban = noBlanks(core::TilinumeroIBAN(input.payerAccount));
    const QString checked = core::TarkistaPankkitili(payerIban);
    if (!booking) {
        const auto refused = [&](const QString& prompt) {
            return ask(result, prompt + kCrLf + kCrLf + kGoOn, style::YesNo + style::Information) !=
                   answer::Yes;
        };
        if ((checked == core::kAccountError || checked.isEmpty()) &&
            refused(QStringLiteral("Maksajan pankkitilinumero puuttuu tai on virheellinen. ") +
                    core::SiistiTeksti(checked, 2)))
            return result;
        if (input.payerBic.isEmpty() && refused(QStringLiteral("Maksajan pankki (BIC) puuttuu.")))
            return result;
        if (input.payerBusinessId.isEmpty() &&
            refused(QStringLiteral("Maksajan y-tunnus / palvelutunnus puuttuu.")))
            return result;
        if (input.payerBusinessId.trimmed().isEmpty() &&
            refused(QStringLiteral("Y-tunnus puuttuu.")))
            return result;
    }

    try {
        writer.prepare(companyOf(database, input, payerIban));
        const QDate oneDate = core::parseDateText(input.paymentDate.trimmed());
        std::vector<PaymentBooking> booked;
        db::WriteTransaction transaction(database);
        if (!detail::listStillHolds(database, result, input.rows)) return result;

        // Credit notes cannot be paid by a credit transfer: the billers that
        // have one marked are left out altogether.
        QSet<qint64> creditBillers;
        for (const MarkedRow& row : input.rows) {
            if (!row.marked || !(row.amount < Money())) continue;
            db::Recordset invoice = detail::invoiceByNumber(database, row.nro);
            creditBillers.insert(
                core::KentanArvo(invoice, QStringLiteral("AS_NRO_HAK"), 4).toInt());
        }
        if (!creditBillers.isEmpty()) {
            const QString prompt =
                (booking ? QStringLiteral("Tällä ohjelmalla ei voi kirjata hyvityslaskuja. ")
                         : QStringLiteral("Tällä ohjelmalla ei voi maksaa hyvityslaskuja. ")) +
                QStringLiteral(
                    "Ohjelma ei käsittele niiden laskuttajien maksuja, joilla on hyvityksiä.") +
                kCrLf + kCrLf + kGoOn;
            if (ask(result, prompt, style::YesNo + style::Information) != answer::Yes) {
                result.outcome = RunOutcome::RolledBack;
                return result;
            }
        }

        for (const MarkedRow& row : input.rows) {
            if (!row.marked) continue;
            if (!(row.amount > Money())) continue;
            db::Recordset invoice = detail::invoiceByNumber(database, row.nro);
            const Value billerNumber = invoice.value(QStringLiteral("AS_NRO_HAK"));
            if (creditBillers.contains(core::KentanArvo(billerNumber, 4).toInt())) continue;

            db::Recordset biller = detail::billerByNumber(database, kBillerColumns, billerNumber);
            int bits = biller.eof() ? 8 : 0;
            const QDate executionDate = oneDate.isValid() ? oneDate : invoiceDate(invoice, today);

            SepaTransfer t;
            t.amount = row.amount;
            t.executionDate = executionDate;
            // The biller's BIC names the bank of the biller's own account only.
            const QString billerAccount = text(biller, QStringLiteral("OASIAKK_PANKKITILI"));
            bool keepsOwn = false;
            const QString account = detail::payeeAccount(invoice, billerAccount, &keepsOwn);
            if (!biller.eof()) {
                t.billerName = text(biller, QStringLiteral("OASIAKK_NIMI"));
                t.billerStreet = text(biller, QStringLiteral("OASIAKK_KATUOSOITE"));
                t.billerPostal = text(biller, QStringLiteral("OASIAKK_POSTITMP"));
                if (!keepsOwn || account == noBlanks(billerAccount))
                    t.billerBic = text(biller, QStringLiteral("OASIAKK_BIC"));
                const QString accountChecked = core::TarkistaPankkitili(account);
                if (accountChecked == core::kAccountError || accountChecked.isEmpty()) bits |= 1;
            }
            t.billerIban = noBlanks(core::TilinumeroIBAN(account));

            const QString reference = noBlanks(text(invoice, QStringLiteral("VIITENRO")));
            const QString ownMessage = text(invoice, QStringLiteral("VIESTI")).trimmed();
            if (!reference.isEmpty()) {
                if (core::ViiteOk(reference)) {
                    t.messageType = QStringLiteral("1");
                    t.reference =
                        reference.startsWith(QStringLiteral("RF"), Qt::CaseInsensitive)
                            ? reference.toUpper()
                            : core::TaytaVasemmalle(reference.right(20), QStringLiteral("0"), 20);
                } else {
                    bits |= 4;
                    t.messageType = QStringLiteral("3");
                }
            } else if (ownMessage.isEmpty()) {
                t.messageType = QStringLiteral("2");
                const Value date = invoice.value(QStringLiteral("PAIVAYS"));
                t.message =
                    (QStringLiteral("Asiakasnumero ") + text(biller, QStringLiteral("ASIAKASNUM")) +
                     QStringLiteral(" Lasku ") + text(invoice, QStringLiteral("LASKUNRO")) +
                     QStringLiteral(" Laskun päiväys ") +
                     (date.isNull() ? QString()
                                    : date.toDate().toString(core::GetShortDateFormat())))
                        .trimmed();
            } else {
                t.messageType = QStringLiteral("5");
                QString message = ownMessage;
                t.message = core::SiistiTeksti(message.replace(kCrLf, QStringLiteral(" ")));
            }

            if (bits != 0) {
                if (bits & (1 | 8)) st.accountError = true;
                if (!booking) {
                    QString prompt = QStringLiteral("Lasku ") +
                                     text(invoice, QStringLiteral("LASKUNRO")) + u' ' +
                                     t.billerName + kCrLf + kCrLf;
                    if (bits & 1)
                        prompt += QStringLiteral("Laskuttajan tilinumero (IBAN)") +
                                  QStringLiteral(" puuttuu tai on virheellinen.") + kCrLf;
                    if (bits & 4)
                        prompt += QStringLiteral("Viite '") + reference +
                                  QStringLiteral("' virheellinen - lähetetään ilman viitettä.") +
                                  kCrLf;
                    if (bits & 8)
                        prompt +=
                            QStringLiteral("Laskuttajatietoa ei löydy. Maksuja ei voi tallentaa.") +
                            kCrLf;
                    prompt += kCrLf + kCrLf + kGoOn;
                    const int pressed = ask(
                        result, prompt, style::YesNo + style::DefaultButton2 + style::Information);
                    if (pressed != answer::Yes || (bits & 8)) {
                        result.outcome = RunOutcome::RolledBack;
                        return result;
                    }
                    // A transfer without a valid account would be refused by
                    // the bank while its payment stayed booked: it is left
                    // out of both.
                    if (bits & 1) continue;
                } else if (bits & 8) {
                    result.outcome = RunOutcome::RolledBack;
                    return result;
                }
            }

            ++st.count;
            st.total += row.amount;
            st.controlSum += row.amount;
            // In the booking mode a payment without a valid account is
            // booked (it was paid elsewhere) but the file cannot carry it.
            if (!(bits & 1)) writer.addTransfer(t, oneDate.isValid(), today);

            PaymentBooking payment;
            payment.lasku_nro = row.nro;
            payment.maksupv = executionDate;
            payment.maksut_mk = row.amount;
            payment.pankki = input.bookkeepingAccount;
            payment.selite = input.bookkeepingAccount.left(16);
            payment.tosite = input.voucher;
            PaymentBooking discountRow = payment;
            discountRow.maksut_mk = row.cashDiscount;
            discountRow.pankki = input.discountAccount;
            discountRow.selite = payerIban;
            detail::bookPayment(database, invoice, row.amount, row.cashDiscount, payment,
                                discountRow, booked);
        }

        const QString xml = writer.finish();
        const QByteArray bytes = xml.toUtf8();
        // A file the bank's schema refuses would be sent back while its
        // invoices stood paid and were offered no more: nothing is written
        // or booked, and the user is told what to mend. A run that pays
        // nothing by the file (only the header and the footer, or payments
        // booked as paid elsewhere) sends the bank nothing to refuse.
        if (const QString refusal = banking::paymentFileRefusal(bytes, writer.transferCount() > 0);
            !refusal.isEmpty()) {
            ask(result,
                refusal + kCrLf + kCrLf +
                    QStringLiteral("Maksutiedostoa ei muodostettu eikä maksuja kirjattu."),
                style::OkOnly + style::Exclamation);
            result.outcome = RunOutcome::RolledBack;
            return result;
        }

        QString summary = QStringLiteral("Maksutiedosto:  ") + fileName + kCrLf +
                          QStringLiteral("Maksut  ") + QString::number(st.count) +
                          QStringLiteral(" kpl.  Yhteensä ") + detail::localAmount(st.total) +
                          kCrLf;
        if (st.count == 0)
            summary += kCrLf + QStringLiteral("Ei kirjattavia maksuja.");
        else if (st.accountError)
            summary += kCrLf + QStringLiteral("Pankkitilinumeroissa voi olla virheitä.") + u'\n' +
                       QStringLiteral("Kirjataanko maksut?");
        result.outcome = RunOutcome::RolledBack;
        if (!detail::confirmSummary(result, st.total == st.controlSum, summary)) return result;
        // Nothing paid and nothing booked: a file of the header and the
        // footer only has no payment block, which the bank's schema refuses.
        if (st.count == 0) {
            result.outcome = RunOutcome::Ended;
            result.filePath.clear();
            return result;
        }

        // The file is complete under its temporary name before the bookings
        // commit, and the run's record commits with them: a kill at any
        // point leaves either both or neither once the run is settled.
        core::BookedFile file(fileName, bytes);
        file.record(database);
        transaction.commit();
        result.outcome = RunOutcome::Written;
        result.fileText = xml;
        result.bookings = std::move(booked);
        result.transfers = writer.transferCount();
        detail::placeBookedFile(database, file);
        return result;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        result.outcome = RunOutcome::RolledBack;
        result.fileText.clear();
        return result;
    }
}

}  // namespace kx::purchases
