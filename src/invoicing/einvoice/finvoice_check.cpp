/*
 * Checks the invoices of a written batch file one at a time and gathers a result text for the
 * user. TarkistaVerkkolaskut finds each invoice's message in the batch, rebuilds it as a document
 * of its own and gives it to schemaProblems. Only a document that passes there goes on to the
 * relay, whose answer readRelayCheck turns into lines. A failure with one invoice is written into
 * the result and the loop goes on to the next.
 */
#include "invoicing/einvoice/finvoice_check.h"

#include "banking/finvoice_definitions.h"
#include "banking/finvoice_encoding.h"
#include "banking/schema_fault_text.h"
#include "core/text.h"
#include "core/xml_text.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "platform/xml/schema_check.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/service_settings.h"

#include <QFile>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

namespace {

const QString kCrLf = u"\r\n"_s;

// A schema error in the user's words: the element that failed and why, its
// line in the message, instead of the validator's own English.
QString inFinnish(const platform::SchemaFault& fault) {
    return banking::schemaFaultInFinnish(fault, u"tieto ei vastaa verkkolaskun rakennetta."_s);
}

}  // namespace

QString schemaProblems(const QByteArray& document) {
    const QString path = banking::finvoiceDefinitionPath(u"finvoice.xsd"_s);
    if (!QFile::exists(path)) return u"Verkkolaskun skeemaa finvoice.xsd ei löydy."_s;
    const platform::SchemaCheck check = platform::checkAgainstSchema(document, path);
    // Every outcome but Invalid has a fixed text and returns here. Invalid leaves the switch so
    // that its faults are listed one by one.
    switch (check.outcome) {
    case platform::SchemaCheck::Outcome::Valid:
        return {};
    case platform::SchemaCheck::Outcome::SchemaUnread:
        return u"Verkkolaskun skeema on virheellinen."_s;
    case platform::SchemaCheck::Outcome::NotWellFormed:
        return u"Verkkolasku ei ole kelvollista XML:ää."_s;
    case platform::SchemaCheck::Outcome::Invalid:
        break;
    }
    QStringList problems;
    for (const platform::SchemaFault& fault : check.faults) problems << inFinnish(fault);
    // Callers read the empty text as valid, so an invalid document without listed faults still
    // needs a sentence.
    return problems.isEmpty() ? u"Verkkolasku ei vastaa skeemaa."_s : problems.join(u'\n');
}

RelayCheck readRelayCheck(const QString& answer, const QString& invoiceNumber) {
    RelayCheck check;
    if (answer.trimmed().isEmpty()) return check;
    check.checked = true;
    for (QString line : answer.split(u'\n')) {
        // For invoice 12, a line "[code] => 7" followed by "[message] => Puuttuu" gives "Lasku
        // 12", a line break and "7: Puuttuu". The code part ends without a line break so that the
        // message continues it.
        if (line.contains(u"[code]"_s)) {
            check.faulty = true;
            line.remove(u"[code] => "_s);
            check.text += kCrLf + u"Lasku "_s + invoiceNumber + kCrLf + line.trimmed() + u": "_s;
        } else if (line.contains(u"[message]"_s)) {
            line.remove(u"[message] => "_s);
            QString message = line.trimmed();
            check.text += core::KorjaaSkandit(message) + kCrLf;
        }
    }
    if (!check.faulty) check.text = u"Lasku "_s + invoiceNumber + u". Ei virheitä."_s + kCrLf;
    return check;
}

QString relayCheckBody(const QByteArray& document) {
    return runtime::BuildQuery({u"finvoice"_s},
                               {runtime::UrlEncodeAnsi(banking::singleByteText(document))});
}

QString TarkistaVerkkolaskut(const QString& batchFile, const QStringList& invoiceNumbers,
                             const std::function<void()>& pump) {
    QFile file(batchFile);
    // A batch file that cannot be opened gives the empty text before any invoice is looked at.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList messages = finvoiceMessages(banking::singleByteText(file.readAll()));
    QString result;
    for (const QString& number : invoiceNumbers) {
        // Runs before each invoice, because the schema check and the web request below hold the
        // calling thread until they finish.
        if (pump) pump();
        // Invoice numbers are compared as numbers, not as texts. When two messages carry the same
        // number, the first one is checked.
        const double wanted = core::leadingNumber(number.trimmed());
        const QString* found = nullptr;
        for (const QString& message : messages)
            if (messageInvoiceNumber(message) == wanted) {
                found = &message;
                break;
            }
        if (!found) {
            result += u"Lasku "_s + number + u". Laskua ei löydy verkkolaskutiedostosta."_s + kCrLf;
            continue;
        }
        // The split leaves messages without the document header, so it is put back in front. The
        // same bytes serve both the schema check and the relay.
        const QByteArray document = banking::singleByteBytes(finvoiceDocumentHeader() + *found);
        const QString problems = schemaProblems(document);
        // An invoice that fails here is not sent to the relay; its result is the schema's problems
        // alone.
        if (!problems.isEmpty()) {
            result += kCrLf + u"Lasku "_s + number + kCrLf + problems + kCrLf;
            continue;
        }
        const QString host = relayHost();
        // Without a host the invoice is reported as matching the schema, with the relay check
        // named as not done and the place of the missing setting given.
        if (host.isEmpty()) {
            result += u"Lasku "_s + number +
                      u". Skeeman mukainen; verkkolaskupalvelun tarkistusta ei tehty, koska palvelimen osoitetta ei ole asetettu ("_s +
                      runtime::serviceSettingPlace(u"Valityspalvelu"_s, u"Valityspalvelin"_s) + u")."_s +
                      kCrLf;
            continue;
        }
        const QString answer = runtime::WebRequest(
            host, u"https"_s, u"xmlschema/validatexml.php"_s, relayCheckBody(document),
            u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s);
        const RelayCheck check = readRelayCheck(answer, number);
        // No answer is no check: the invoice is not reported as faultless.
        result += check.checked
                      ? check.text
                      : u"Lasku "_s + number + u". Tarkistus ei onnistunut: palvelu ei vastannut."_s + kCrLf;
    }
    return result;
}

}  // namespace kx::invoicing
