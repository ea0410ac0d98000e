// The e-mail destinations of the report command.

#include "dispatch/report_email.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/translation.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/command_call.h"
#include "dispatch/handover.h"
#include "dispatch/laheta_sahkoposti.h"
#include "dispatch/mail_settings.h"
#include "dispatch/report_road_p.h"
#include "dispatch/report_runner.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/mail/attachment_folder.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QLineEdit>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace style = platform::ui::style;
using platform::Value;

namespace {

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now() { return clock() ? clock()() : QDateTime::currentDateTime(); }

QString shortDate(const QDate& date) {
    return core::userLocale().toString(date, core::GetShortDateFormat());
}

QString rowBox(int row, bool to) {
    RptRajaus* d = RptRajaus::loaded();
    if (!d) return {};
    return (to ? d->Text2[row] : d->Text1[row])->text();
}

// The document's own values, read from its one row.
struct Document {
    QString recipient;
    QString subject;
    QString body;
    QString caption;
    QString attachmentBase;                // the English edition's file name
    std::optional<QString> invoiceNumber;  // the Finnish invoicing kinds
};

[[noreturn]] void noRow() {
    throw platform::Error(platform::db::daoerr::NoCurrentRecord,
                          u"Tietuetta ei ole valittuna."_s);
}

std::int64_t numberOf(const QString& text) {
    bool ok = false;
    const std::int64_t n = text.trimmed().toLongLong(&ok);
    if (!ok) throw platform::Error(platform::errc::TypeMismatch, u"Type mismatch"_s);
    return n;
}

platform::db::Recordset readRow(const QString& sql, const QList<Value>& keys) {
    platform::db::Database db;
    core::AvaaTietokanta(db);
    platform::db::Recordset rs =
        db.openRecordset(sql, platform::db::RecordsetType::Snapshot, keys);
    if (rs.eof()) noRow();
    return rs;
}

QString invoiceWord(const QString& reportFile) {
    static const QHash<QString, QString> words = {{u"INVOICEFORM_UK.RPT"_s, u"Invoice "_s},
                                                  {u"INVOICEFORM_SV.RPT"_s, u"Faktura "_s},
                                                  {u"INVOICEFORM_ES.RPT"_s, u"Factura "_s},
                                                  {u"SHIPMENTFORM_UK.RPT"_s, u"Shipment "_s}};
    return words.value(reportFile, u"Lasku "_s);
}

void lookUp(const ReportRun& run, Document& doc) {
    const QString kind = core::OhjelmaKoodi.toUpper();
    static const QStringList finnish = {u"LASKU"_s, u"SOPIM"_s, u"VESIL"_s, u"JASEN"_s,
                                        u"KAUKO"_s};
    if (kind == u"INVOI") {
        const QString word =
            core::TranslText(core::HaeAsetusArvo(run.values.toimintokomento, u"Report_name_alias"_s));
        platform::db::Recordset rs = readRow(
            u"SELECT invoices.invoice_id, invoices.[date], customers.email FROM invoices "
            "INNER JOIN customers ON invoices.customer_id = customers.customer_id "
            "WHERE invoices.invoice_id = ?"_s,
            {Value(numberOf(rowBox(0, false)))});
        const QString number = QString::number(rs.value(0).toInt());
        doc.subject = word + u' ' + number + u' ' + shortDate(rs.value(1).toDate());
        doc.recipient = rs.value(2).toText();
        doc.body = word;
        doc.attachmentBase = word + number;
    } else if (finnish.contains(kind) || kind == u"VUOKR") {
        // The rent kind bills its tenants, kept apart from customers: its
        // invoice goes to the tenant's own address, as a sales invoice goes
        // to its customer's.
        const QString sql =
            kind == u"VUOKR"
                ? u"SELECT LASKUT.LASKUNRO, LASKUT.PAIVAYS, VUOKRALAISET.SAHKOPOSTI FROM LASKUT "
                  "INNER JOIN VUOKRALAISET ON LASKUT.AS_NRO = VUOKRALAISET.ASIAKASNUMERO "
                  "WHERE LASKUT.LASKUNRO = ?"_s
                : u"SELECT LASKUT.LASKUNRO, LASKUT.PAIVAYS, ASIAKK.SAHKOPOSTI FROM LASKUT "
                  "INNER JOIN ASIAKK ON LASKUT.AS_NRO = ASIAKK.ASIAKASNUM "
                  "WHERE LASKUT.LASKUNRO = ?"_s;
        platform::db::Recordset rs = readRow(sql, {Value(numberOf(rowBox(0, false)))});
        const QString number = QString::number(rs.value(0).toInt());
        const QString word = invoiceWord(run.command.raporttiTiedosto);
        doc.invoiceNumber = number;
        doc.subject = word + u' ' + number + u' ' + shortDate(rs.value(1).toDate());
        doc.recipient = rs.value(2).toText();
        doc.body = word;
        doc.attachmentBase = word + number;
    } else if (kind == u"PALKA") {
        const QString dateText = rowBox(0, false);
        const QDate paid = core::userLocale().toDate(dateText.trimmed(), core::GetShortDateFormat());
        if (!paid.isValid())
            throw platform::Error(platform::errc::TypeMismatch, u"Type mismatch"_s);
        platform::db::Recordset rs = readRow(
            u"SELECT Palkansaajat.Nimi, Palkansaajat.Sahkoposti FROM Palkansaajat "
            "INNER JOIN Palkat ON Palkansaajat.HenkiloId = Palkat.HenkiloId "
            "WHERE Palkat.Maksupv = ? AND Palkat.PalkkaId = ?"_s,
            {Value(paid), Value(numberOf(rowBox(1, false)))});
        doc.caption = u"Palkkaerittely"_s;
        doc.subject = u"Palkkaerittely "_s + rs.value(0).toText() + u' ' + dateText;
        doc.recipient = rs.value(1).toText();
        doc.body = u"Palkkaerittely"_s;
        doc.attachmentBase = u"Palkkaerittely"_s;
    }
}

void warnAboutAddress(const Document& doc, const QString& captionWithoutAmpersand) {
    const bool english = core::englishEdition();
    if (doc.recipient.isEmpty()) {
        if (english)
            core::TranslMsgBox(u"The customer's e-mail address is missing."_s, style::Information,
                               captionWithoutAmpersand);
        else
            platform::ui::MsgBox(u"Vastaanottajan sähköpostiosoite puuttuu."_s, style::Information,
                                 doc.caption);
    } else if (!core::OnkoSahkopostiOsoite(doc.recipient)) {
        if (english)
            core::TranslMsgBox(
                u"There may be an error in the e-mail address. Check the customer's e-mail address."_s,
                style::Information, doc.caption);
        else
            platform::ui::MsgBox(u"Vastaanottajan sähköpostiosoite voi olla virheellinen. "
                                 "Tarkista asiakastiedoissa oleva sähköpostiosoite."_s,
                                 style::Information, doc.caption);
    }
}

// The HTML body of a maintenance invoice: the company setting must allow it.
QString maintenanceBody() {
    if (!SahkopostiRiviTeksti.startsWith(u'Y')) return {};
    if (core::LueTiedostoAsetus(companyMailSettingsFile(),
                                QString::fromLatin1(kMaintenanceMessageKey)) != u"1")
        return {};
    // Written by hand or saved from an HTML editor: UTF-8 when it reads as
    // such, else the workstation's Windows-1252.
    QFile file(core::TyoPolku(u"yllapitoviesti.html"_s));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return (utf8.hasError() ? core::decodeWindows1252(bytes) : text).trimmed();
}

QString inAttachmentFolder(const QString& name) {
    return platform::mail::attachmentFolder() + core::TiedostonimiPolusta(name);
}

// Hands the message to the mail window and waits for it; only a message
// that left clears LatausKeskeytetty.
void mailIt(QString recipient, QString subject, const QString& body, QString attachment,
            const std::optional<QString>& copy, const QString& html, bool ownFile = true) {
    SahkopostiValinnat v;
    v.showWindow = true;
    v.modal = true;
    v.attachmentIsOwnFile = ownFile;
    if (copy) v.copyAddress = *copy;
    if (!html.isEmpty()) v.htmlBody = html;
    MailOutcome outcome = MailOutcome::NotSent;
    LahetaSahkoposti(recipient, subject, body, attachment, v, &outcome);
    LatausKeskeytetty = outcome != MailOutcome::Sent && outcome != MailOutcome::HandedOver;
}

void finish() {
    core::PalaaOhjelmakansioon();
    restoreDefaultPointer();
    RptRajaus::unload();
}

QStringList withoutBarcode(QStringList formulas) {
    for (int i = 1; i < formulas.size(); ++i)
        formulas[i].replace(u"Viivakoodi=1"_s, u"Viivakoodi=0"_s);
    return formulas;
}

void mailOneDocument(const ReportRun& run) {
    const QString from = rowBox(0, false);
    if (from.trimmed().isEmpty() || from != rowBox(0, true)) {
        restoreDefaultPointer();
        if (core::englishEdition())
            core::TranslMsgBox(u"The e-mail is exported only one by one. Select only one no."_s,
                               style::Information, run.values.otsikko);
        else
            platform::ui::MsgBox(u"Sähköposti lähetetään yksitellen. Merkitse tulostusvalinta "
                                 "siten, että vain yksi lasku tai palkka on valittuna."_s,
                                 style::Information, run.values.otsikko);
        stopReport();
    }
    Document doc;
    doc.caption = run.values.otsikko;
    QString html;
    static const QStringList forms = {u"Lomake1/Viivakoodit"_s, u"Lomake1"_s, u"Lomake2"_s};
    if (forms.contains(run.caption)) {
        doc.caption = u"Lasku"_s;
        doc.body = u"Liite"_s;
        html = maintenanceBody();
    }
    lookUp(run, doc);
    warnAboutAddress(doc, run.caption);

    QString attachment;
    // The e-invoice batch stays where the delivery step wrote it.
    const bool batch = run.command.raporttiTiedosto == u"FINVOICE.RPT";
    if (batch) {
        attachment = run.finvoiceFile;
    } else {
        const QString name = core::englishEdition()
                                 ? doc.attachmentBase + u".pdf"_s
                                 : reportMailFileName(run.raporttipolku, now(), doc.invoiceNumber);
        attachment = inAttachmentFolder(name);
        if (QFile::exists(attachment)) QFile::remove(attachment);
        if (!TulostaRaportti(run.raporttipolku, run.valintakaava, 2, attachment, 31,
                             run.lajittelukentat, withoutBarcode(run.raporttiKaavat), run.caption,
                             run.kaannaTekstit)) {
            finish();
            return;
        }
    }
    mailIt(doc.recipient, doc.subject, doc.body, attachment, QString(), html, !batch);
    finish();
}

void mailReport(const ReportRun& run) {
    RptRajaus* dialog = RptRajaus::loaded();
    const QString caption = dialog ? dialog->windowTitle() : run.caption;
    QString recipient, copy;
    core::HaeYhtionSahkopostit(recipient, copy);
    const std::optional<QString> file =
        prepareOutputFile(inAttachmentFolder(reportMailFileName(run.raporttipolku, now(), {})));
    if (!file) stopReport(false);
    if (!TulostaRaportti(run.raporttipolku, run.valintakaava, 2, *file, 31, run.lajittelukentat,
                         run.raporttiKaavat, run.caption, run.kaannaTekstit)) {
        finish();
        return;
    }
    const QString to = core::LueTiedostoAsetus(companyMailSettingsFile(), u"EMailTo"_s);
    if (!to.isEmpty()) recipient = to;
    mailIt(recipient, caption, QString(), *file, copy, {});
    finish();
}

}  // namespace

QString reportMailFileName(const QString& reportPath, const QDateTime& at,
                           const std::optional<QString>& invoiceNumber) {
    QString name = core::TiedostonimiPolusta(reportPath).toLower();
    const QString stamp = u"_"_s + at.toString(u"yyMMddhhmmss"_s) +
                          (invoiceNumber ? u"_"_s + *invoiceNumber : QString()) + u".pdf"_s;
    name.replace(u".rpt"_s, stamp);
    return name;
}

void setReportMailClock(std::function<QDateTime()> c) { clock() = std::move(c); }

void registerReportEmail() {
    registerOpener(QString::fromLatin1(kReportByEmail),
                   {[](const OpenRequest& request) {
                        // Nothing has left until the mail window says so.
                        LatausKeskeytetty = true;
                        const ReportRun* run = currentReportRun();
                        if (!run) return OpenResult{};
                        if (request.argument == u"EMail")
                            mailOneDocument(*run);
                        else
                            mailReport(*run);
                        OpenResult result;
                        result.latausKeskeytetty = LatausKeskeytetty;
                        return result;
                    },
                    {}});
}

}  // namespace kx::dispatch
