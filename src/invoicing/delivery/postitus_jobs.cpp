#include "invoicing/delivery/postitus_jobs.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/relay_json.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using kx::runtime::JsonValue;

namespace kx::invoicing {

namespace {

const QString kHeaders =
    u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s;

enum class Encoding { Plain, UrlEncoded, Base64Text, Base64File };

// What one job's fields are taken from.
struct JobSource {
    SendRoute route;
    const SendingAccount& account;
    const InvoiceJob& job;
    const QByteArray& pdf;
};

struct JobField {
    QString name;
    Encoding encoding;
    QString (*value)(const JobSource&);
};

QString userName(const JobSource& s) { return s.account.userName; }
QString password(const JobSource& s) { return s.account.password; }
QString barcode(const JobSource& s) { return s.job.barcode; }
QString finvoice(const JobSource& s) { return s.job.finvoice; }
QString noText(const JobSource&) { return {}; }

const QList<JobField>& operatorFields() {
    static const QList<JobField> fields{
        {u"username"_s, Encoding::Plain, userName},
        {u"password"_s, Encoding::UrlEncoded, password},
        {u"jobname"_s, Encoding::Plain, [](const JobSource&) { return u"apix_send"_s; }},
        {u"code128"_s, Encoding::Base64Text, barcode},
        {u"xml"_s, Encoding::Base64Text, finvoice},
        {u"pdf"_s, Encoding::Base64File, noText},
    };
    return fields;
}

const QList<JobField>& emailFields() {
    static const QList<JobField> fields{
        {u"username"_s, Encoding::Plain, userName},
        {u"password"_s, Encoding::UrlEncoded, password},
        {u"jobname"_s, Encoding::Plain, [](const JobSource&) { return u"email_send"_s; }},
        {u"code128"_s, Encoding::Base64Text, barcode},
        {u"email_from"_s, Encoding::Base64Text, [](const JobSource& s) { return s.job.sender; }},
        {u"email_copytosender"_s, Encoding::Plain,
         [](const JobSource& s) { return s.job.copyToSender; }},
        {u"email_to"_s, Encoding::Base64Text, [](const JobSource& s) { return s.job.recipient; }},
        {u"email_subject"_s, Encoding::Base64Text, [](const JobSource& s) { return s.job.subject; }},
        {u"email_message"_s, Encoding::Base64Text, [](const JobSource& s) { return s.job.message; }},
        {u"xml"_s, Encoding::Base64Text, finvoice},
        {u"pdf"_s, Encoding::Base64File, noText},
    };
    return fields;
}

const QList<JobField>& printAndMailFields() {
    static const QList<JobField> fields{
        {u"username"_s, Encoding::Plain, userName},
        {u"password"_s, Encoding::UrlEncoded, password},
        {u"job"_s, Encoding::Plain, [](const JobSource&) { return u"send_pdf"_s; }},
        {u"job_name"_s, Encoding::Plain,
         [](const JobSource& s) { return s.account.userName + u' ' + s.job.invoiceNumber; }},
        {u"receiver_id"_s, Encoding::Plain, [](const JobSource&) { return u"KALVENT"_s; }},
        {u"job_type"_s, Encoding::Plain,
         [](const JobSource&) { return routeText(SendRoute::PrintAndMail); }},
        {u"code128"_s, Encoding::Base64Text, barcode},
        {u"pdf"_s, Encoding::Base64File, noText},
    };
    return fields;
}

const QList<JobField>& fieldsOf(SendRoute route) {
    switch (route) {
    case SendRoute::Operator: return operatorFields();
    case SendRoute::Email: return emailFields();
    case SendRoute::PrintAndMail: break;
    }
    return printAndMailFields();
}

// The first text found in a value, depth first.
QString firstText(const JsonValue& value) {
    if (value.isCollection()) {
        for (const JsonValue& item : value.collection()) {
            const QString text = firstText(item);
            if (!text.isEmpty()) return text;
        }
        return {};
    }
    if (value.isDictionary()) {
        for (const auto& [name, item] : value.dictionary()) {
            const QString text = firstText(item);
            if (!text.isEmpty()) return text;
        }
        return {};
    }
    return relayScalar(value);
}

}  // namespace

QString routeText(SendRoute route) {
    switch (route) {
    case SendRoute::Operator: return u"Apix"_s;
    case SendRoute::PrintAndMail: return u"Postituspalvelu"_s;
    case SendRoute::Email: break;
    }
    return u"Sähköposti"_s;
}

std::optional<SendRoute> routeOf(const QString& text) {
    for (SendRoute route : {SendRoute::Operator, SendRoute::PrintAndMail, SendRoute::Email})
        if (text == routeText(route)) return route;
    return std::nullopt;
}

QString routeStampCode(SendRoute route) {
    switch (route) {
    case SendRoute::Operator: return u"AX "_s;
    case SendRoute::PrintAndMail: return u"PO "_s;
    case SendRoute::Email: break;
    }
    return u"SP "_s;
}

QString relayPath(SendRoute route) {
    return route == SendRoute::PrintAndMail ? u"/zuzedaz/zuzedaz_fi_https.php"_s
                                            : u"/app/index.php?page=KXWS"_s;
}

QString sendingAccountFile() {
    return core::TyoPolku(core::YhtionTiedosto(u"kx_ohjelmat_zuzedaz.fld"_s));
}

SendingAccount loadSendingAccount() { return loadServiceAccount(sendingAccountFile()); }

void saveSendingAccount(const SendingAccount& account) {
    const QString file = sendingAccountFile();
    saveServiceAccount(account, file);
    core::TallennaTiedostoAsetus(file, u"TallennaSalasana"_s,
                                 account.savePassword ? u"1"_s : u"0"_s);
}

QString urlSafeBase64(const QString& text) {
    QString out = runtime::Base64Encode(text);
    out.replace(u'+', u'-');
    out.replace(u'/', u'_');
    return out;
}

QString urlSafeBase64(const QByteArray& bytes) {
    QString out = runtime::Base64EncodeBytes(bytes);
    out.replace(u'+', u'-');
    out.replace(u'/', u'_');
    return out;
}

QString jobBody(SendRoute route, const SendingAccount& account, const InvoiceJob& job,
                const QByteArray& pdfContent) {
    const JobSource source{route, account, job, pdfContent};
    QStringList names;
    QList<runtime::FormValue> values;
    for (const JobField& field : fieldsOf(route)) {
        names << field.name;
        switch (field.encoding) {
        case Encoding::Plain: values << runtime::FormValue(field.value(source)); break;
        case Encoding::UrlEncoded:
            values << runtime::FormValue(runtime::UrlEncodeAnsi(field.value(source)));
            break;
        case Encoding::Base64Text: {
            const QString text = field.value(source);
            values << runtime::FormValue(text.isEmpty() ? QString() : urlSafeBase64(text));
            break;
        }
        case Encoding::Base64File:
            values << runtime::FormValue(pdfContent.isEmpty() ? QString()
                                                              : urlSafeBase64(pdfContent));
            break;
        }
    }
    return runtime::BuildQuery(names, values);
}

RelayReply readRelayReply(const QString& answer) {
    RelayReply out;
    const JsonValue reply = runtime::ParseJson(answer);
    if (!reply.isDictionary()) return out;
    out.accepted = relaySucceeded(reply);
    if (out.accepted) return out;
    const JsonValue message = relayMember(reply, u"message"_s);
    if (message.isCollection())
        out.message = message.count() > 0 ? firstText(message[1]) : QString();
    else if (message.isDictionary())
        out.message = firstText(relayMember(message, u"errors"_s));
    else
        out.message = relayScalar(message);
    return out;
}

RelayReply readPrintAndMailReply(const QString& answer) {
    RelayReply out;
    out.accepted = answer.contains(u"[status] => CO"_s);
    if (!out.accepted) out.message = answer;
    return out;
}

QString withoutSupportSentence(const QString& message) {
    const qsizetype start = message.indexOf(u"Tukea osoitteesta "_s);
    if (start < 0) return message;
    // The address itself holds full stops: the sentence ends at a full stop
    // followed by a blank, or at the end of the text.
    qsizetype end = message.indexOf(u". "_s, start);
    end = end < 0 ? message.size() : end + 2;
    QString out = message.left(start) + message.mid(end);
    return out.trimmed();
}

bool Lahetys(SendRoute route, const SendingAccount& account, const InvoiceJob& job,
             QString& message) {
    saveSendingAccount(account);
    if (route == SendRoute::Email) {
        if (job.recipient.trimmed().isEmpty()) {
            message = u"sähköpostiosoite puuttuu."_s;
            return false;
        }
        if (!core::SahkopostiOsoiteOk(job.recipient.trimmed())) {
            message = u"virheellinen sähköpostiosoite."_s;
            return false;
        }
        if (job.subject.isEmpty() || job.message.isEmpty()) {
            message = u"viestin otsikko ja/tai viesti puuttuu."_s;
            return false;
        }
    }
    QByteArray pdf;
    if (!job.pdfPath.isEmpty()) {
        QFile file(job.pdfPath);
        if (!file.open(QIODevice::ReadOnly)) {
            message = u"Tiedostoa "_s + job.pdfPath + u" ei voi lukea."_s;
            return false;
        }
        pdf = file.readAll();
    }
    if (route == SendRoute::PrintAndMail && pdf.isEmpty()) {
        message = u"Laskun PDF-tiedosto puuttuu."_s;
        return false;
    }
    const QString answer = runtime::WebRequest(relayHost(), u"https"_s, relayPath(route),
                                               jobBody(route, account, job, pdf), kHeaders);
    const RelayReply reply =
        route == SendRoute::PrintAndMail ? readPrintAndMailReply(answer) : readRelayReply(answer);
    if (!reply.accepted) message = reply.message;
    return reply.accepted;
}

}  // namespace kx::invoicing
