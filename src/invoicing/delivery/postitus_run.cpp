#include "invoicing/delivery/postitus_run.h"

#include "core/barcode.h"
#include "core/barcode_selection.h"
#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/tags.h"
#include "core/text.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Value;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;

namespace kx::invoicing {

namespace {

QString companyText(platform::db::Database& db, const QString& field) {
    platform::db::Recordset rs = db.openRecordset(u"SELECT "_s + field + u" FROM YHTIO"_s,
                                                  platform::db::RecordsetType::Snapshot);
    const QString text = rs.eof() ? QString() : rs.value(0).toText();
    rs.close();
    return text;
}

std::optional<qint64> invoiceNumberOf(const QString& cell) {
    bool ok = false;
    const qint64 number = cell.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

QString barcodeOf(platform::db::Database& db, qint64 number) {
    platform::db::Recordset rs = db.openRecordset(
        u"SELECT Viivakoodi FROM LASKUT WHERE Laskunro = ?"_s,
        platform::db::RecordsetType::Snapshot, {Value(static_cast<std::int64_t>(number))});
    const QString barcode = rs.eof() ? QString() : rs.value(0).toText();
    rs.close();
    return barcode;
}

FinvoiceRequest invoiceRequest(qint64 number, const QDateTime& now, bool billerOnly) {
    FinvoiceRequest request;
    request.selection.filter = FinvoiceFilter::invoice(number);
    request.showDialogs = false;
    request.workingFolderMode = true;
    request.returnMessages = true;
    request.checkOnly = billerOnly;
    request.now = now;
    return request;
}

bool isRejectedLogin(const QString& message) {
    return message == u"Invalid username / password" ||
           message == u"Tunnus tai salasana virheellinen.";
}

}  // namespace

QString emailSettingsFile() {
    return core::TyoPolku(core::YhtionTiedosto(u"email_settings2.txt"_s));
}

EmailTexts loadEmailTexts() {
    EmailTexts texts;
    const QString file = emailSettingsFile();
    if (!core::TiedostoOlemassa(file)) return texts;
    const QString text = core::readTextFile(file);
    const QString sender = core::HaeAsetusArvo(text, u"From"_s);
    const QString subject = core::HaeAsetusArvo(text, u"Subject"_s);
    int start = 1;
    QString message =
        core::HaeTagienValista(start, text, u"EmailMessage="_s, u"CopyToSender="_s, true);
    message = core::SiistiTeksti(message);
    if (!sender.isEmpty()) texts.sender = sender;
    if (!subject.isEmpty()) texts.subject = subject;
    if (!message.isEmpty()) texts.message = message;
    texts.copyToSender = core::HaeAsetusArvo(text, u"CopyToSender"_s) == u"1";
    return texts;
}

void saveEmailTexts(const EmailTexts& texts) {
    // The whole file anew, in its key order; the message keeps its lines.
    core::writeTextFile(emailSettingsFile(),
                        u"From="_s + texts.sender + u"\r\nSubject="_s + texts.subject +
                            u"\r\nEmailMessage="_s + texts.message + u"\r\nCopyToSender="_s +
                            (texts.copyToSender ? u"1"_s : u"0"_s) + u"\r\n"_s);
}

QString sendRunFolder(const QDateTime& start) {
    return QDir(core::TyoKansio).filePath(u"pdf/"_s + start.toString(u"yyyyMMdd_HHmmss"_s));
}

QString filledSubject(const QString& subject, const QString& companyName,
                      const QString& invoiceNumber, const QString& dateText) {
    QString out = subject;
    out.replace(u"*lähettäjä*"_s, companyName);
    out.replace(u"*laskunumero*"_s, invoiceNumber);
    out.replace(u"*päiväys*"_s, dateText);
    return out;
}

void recomputeBarcodes(platform::db::Database& db, const QList<qint64>& numbers) {
    if (numbers.isEmpty()) return;
    core::BarcodeRun run(companyText(db, u"P_TILI_1"_s));
    if (!run.ok()) return;  // the invoices keep the barcodes they have
    platform::db::WriteTransaction transaction(db);
    for (qint64 number : numbers) {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT Yht_mk, Pankkiviite, Erapv, Maksut_mk FROM LASKUT WHERE Laskunro = ?"_s,
            platform::db::RecordsetType::Snapshot, {Value(static_cast<std::int64_t>(number))});
        if (rs.eof()) {
            rs.close();
            continue;
        }
        // What is still open, as the sent form's giro prints it.
        const platform::Money amount = core::barcodeAmount(rs.value(0), rs.value(3));
        const QString barcode = run.barcodeFor(amount, rs.value(1).toText(), rs.value(2).toDate());
        rs.close();
        db.execute(u"UPDATE LASKUT SET Viivakoodi = ? WHERE Laskunro = ?"_s,
                   {Value(barcode), Value(static_cast<std::int64_t>(number))});
    }
    transaction.commit();
}

void stampDelivered(platform::db::Database& db, qint64 number, const QString& stamp) {
    platform::db::WriteTransaction transaction(db);
    db.execute(u"UPDATE LASKUT SET Lahetystapa = ? WHERE Laskunro = ?"_s,
               {Value(stamp), Value(static_cast<std::int64_t>(number))});
    transaction.commit();
}

SendRunResult runSend(platform::db::Database& db, const SendRunInput& input, SendLog& log,
                      const std::function<void(bool)>& lock) {
    SendRunResult out;
    const auto setLock = [&](bool on) {
        if (lock) lock(on);
    };
    // Every route of this window goes through the sending service: without
    // its address each invoice failed on its own, after the service's login
    // had been asked for. It is told once, with the way that needs no
    // service for an e-mail.
    if (!input.upload && relayHost().trimmed().isEmpty()) {
        platform::ui::MsgBox(
            u"Laskujen lähetyspalvelun osoitetta ei ole asetettu, eikä mitään lähetetty. "
            "Merkitse osoite kohtaan Asetukset › Verkkopalvelujen asetukset."_s +
                (input.route == SendRoute::Email
                     ? u"\r\n\r\nYksittäisen laskun voi lähettää sähköpostilla myös laskuikkunan "
                       "Lähetä sähköpostina -painikkeella omien sähköpostiasetusten kautta."_s
                     : QString()),
            style::Information);
        return out;
    }
    if (input.account.userName.isEmpty() || input.account.password.isEmpty()) {
        platform::ui::MsgBox(u"Käyttäjätunnus ja / tai salasana puuttuu!"_s, style::Information);
        return out;
    }
    const QString companyName = companyText(db, u"NIMI"_s);
    int selected = 0;
    for (const SendRow& row : input.rows)
        if (row.ticked) ++selected;
    const int rowCount = int(input.rows.size());
    if (selected == 0) {
        platform::ui::MsgBox(u"Laskuja ei löytynyt tai ei ollut valittuna."_s, style::Information);
        return out;
    }
    QString question;
    if (input.route == SendRoute::Email) {
        if (!core::SahkopostiOsoiteOk(input.email.sender.trimmed())) {
            platform::ui::MsgBox(u"Tarkista lähettäjän sähköpostiosoite."_s, style::Information);
            if (input.showEmailTab) input.showEmailTab();
            return out;
        }
        QString bare = input.email.subject;
        bare.remove(u"*laskunumero*"_s);
        bare.remove(u"*päiväys*"_s);
        if (bare.trimmed().isEmpty()) {
            platform::ui::MsgBox(
                u"Merkitse viestien aihe.\r\n\r\nMerkitse *laskunumero*, jolloin ko. kohtaan "
                "tulostuu laskun numero ja/tai *päiväys*, jolloin ko. kohtaan tulostuu laskun "
                "päiväys."_s,
                style::Information);
            if (input.showEmailTab) input.showEmailTab();
            return out;
        }
        question = u"Sähköpostilähetys. Laskuja "_s + QString::number(rowCount) + u". Valittu "_s +
                   QString::number(selected) + u" kpl.\r\nLähettäjä: "_s + input.email.sender +
                   (input.email.copyToSender ? u" - viestien kopiot lähettäjälle"_s
                                             : u" - ei viestien kopioita lähettäjälle"_s) +
                   u"\r\n\r\nAihe: "_s + input.email.subject + u"\r\n\r\nViesti: "_s +
                   input.email.message + u"\r\n\r\nLähetetäänkö valitut laskut?"_s;
    } else {
        question = u"Laskuja "_s + QString::number(rowCount) + u". Valittu "_s +
                   QString::number(selected) + u" kpl.\r\n\r\nLähetetäänkö valitut laskut?"_s;
    }
    if (platform::ui::MsgBox(question, style::YesNo | style::Question) != answer::Yes) return out;

    const QDateTime start = input.start.isValid() ? input.start : QDateTime::currentDateTime();
    // Only the ticked invoices: a run never recomputes the whole table.
    QList<qint64> ticked;
    for (const SendRow& row : input.rows)
        if (row.ticked)
            if (const auto number = invoiceNumberOf(row.number)) ticked << *number;
    recomputeBarcodes(db, ticked);

    out.locked = true;
    setLock(true);
    const QString stamp = routeStampCode(input.route) + start.date().toString(u"dd.MM.yyyy"_s);
    log.TextToLog(companyName);
    if (input.route == SendRoute::Operator) {
        const std::optional<qint64> first =
            input.rows.isEmpty() ? std::nullopt : invoiceNumberOf(input.rows.first().number);
        const FinvoiceResult check =
            MuodostaFinvoice(db, invoiceRequest(first.value_or(0), start, true));
        if (!check.result) {
            log.TextToLog(core::SiistiTeksti(check.messages));
            platform::ui::MsgBox(u"Laskuja ei voi lähettää. Tarkista laskuttajatiedot."_s,
                                 style::Information);
            setLock(false);
            return out;
        }
    }
    log.TextToLog(u"Laskujen lähetys - "_s + routeText(input.route));
    const QString folder = sendRunFolder(start);
    QDir().mkpath(folder);

    const Uploader upload =
        input.upload ? input.upload : Uploader([&](const InvoiceJob& job, QString& message) {
            return Lahetys(input.route, input.account, job, message);
        });
    for (int r = 0; r < rowCount; ++r) {
        const SendRow& row = input.rows.at(r);
        if (row.ticked) {
            ++out.selected;
            const std::optional<qint64> number = invoiceNumberOf(row.number);
            if (!number) {
                log.TextToLog(u"Laskun numero '"_s + row.number + u"' on virheellinen."_s);
            } else {
                const QString numberText = QString::number(*number);
                const QString pdf = QDir(folder).filePath(numberText + u".pdf"_s);
                if (QFile::exists(pdf)) QFile::remove(pdf);
                const bool made =
                    input.makePdf && input.makePdf(*number, pdf) && QFile::exists(pdf);
                bool ok = made;
                InvoiceJob job;
                if (!made) {
                    // A job without its PDF would be accepted and stamped as if sent.
                    log.TextToLog(u"Laskun "_s + numberText +
                                  u" PDF-tiedostoa ei voitu tehdä, laskua ei lähetetty."_s);
                } else {
                    job.pdfPath = pdf;
                    job.invoiceNumber = numberText;
                    job.barcode = barcodeOf(db, *number);
                    job.sender = input.email.sender;
                    job.copyToSender = input.email.copyToSender ? u"1"_s : QString();
                    job.message = input.email.message;
                    if (input.route == SendRoute::Operator) {
                        const FinvoiceResult invoice =
                            MuodostaFinvoice(db, invoiceRequest(*number, start, false));
                        if (!invoice.result || invoice.messageText.isEmpty()) {
                            const QString faults = core::SiistiTeksti(invoice.messages);
                            if (!faults.isEmpty()) log.TextToLog(faults);
                            log.TextToLog(u"Laskua "_s + numberText +
                                          u" ei voi lähettää. Tarkista virheelliset ja/tai "
                                          "puuttuvat tiedot."_s);
                            ok = false;
                        } else {
                            job.finvoice = invoice.messageText;
                        }
                    }
                    if (input.route == SendRoute::Email) {
                        job.recipient = row.email;
                        job.subject = filledSubject(input.email.subject, companyName, numberText,
                                                    row.dateText);
                    }
                }
                if (ok) {
                    QString message;
                    if (upload(job, message)) {
                        ++out.sent;
                        stampDelivered(db, *number, stamp);
                        if (input.sent) input.sent(r);
                        log.TextToLog(u"Laskun lähetys "_s + numberText);
                    } else {
                        message = withoutSupportSentence(message);
                        log.TextToLog(u"Laskun lähetys "_s + numberText + u" - virhe - "_s +
                                      message);
                        if (isRejectedLogin(message)) {
                            platform::ui::MsgBox(u"Virheellinen käyttäjätunnus tai salasana."_s,
                                                 style::Information);
                            setLock(false);
                            return out;
                        }
                    }
                }
            }
        }
        if (input.yieldAndStopRequested && input.yieldAndStopRequested()) {
            const QString stopped =
                u"Toiminta keskeytetty! Lähetettiin "_s + QString::number(out.sent) + u" laskua."_s;
            if (platform::ui::MsgBox(stopped + u"\r\n\r\nJatketaanko lähetystä?"_s,
                                     style::YesNo | style::Question) != answer::Yes) {
                log.TextToLog(stopped);
                setLock(false);
                return out;
            }
        }
    }
    const QString summary = u"Laskuja valittu "_s + QString::number(out.selected) +
                            u" kpl. Lähetettiin "_s + QString::number(out.sent) + u" kpl."_s;
    log.TextToLog(summary);
    platform::ui::MsgBox(summary, style::Information);
    out.finished = true;
    setLock(false);
    return out;
}

void runCheck(platform::db::Database& db, const SendingAccount& account, const QString& number,
              SendLog& log) {
    if (account.userName.isEmpty() || account.password.isEmpty()) {
        platform::ui::MsgBox(u"Käyttäjätunnus ja / tai salasana puuttuu!"_s, style::Information);
        return;
    }
    if (platform::ui::MsgBox(u"Verkkolaskun "_s + number + u" tarkistus.\r\n\r\nJatketaanko?"_s,
                             style::YesNo | style::Question) != answer::Yes)
        return;
    const std::optional<qint64> invoice = invoiceNumberOf(number);
    if (!invoice) return;
    log.TextToLog(u"Laskun tarkistus"_s);
    const FinvoiceResult result =
        MuodostaFinvoice(db, invoiceRequest(*invoice, QDateTime::currentDateTime(), false));
    const QString faults = core::SiistiTeksti(result.messages);
    log.TextToLog(faults.isEmpty() ? u"Verkkolaskun tarkistuksessa ei havaittu virheitä."_s
                                   : faults);
    platform::ui::MsgBox(u"Lasku tarkistettu."_s, style::Information);
}

}  // namespace kx::invoicing
