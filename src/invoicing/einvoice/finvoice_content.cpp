/*
 * Composes Finvoice messages by replacing the column names that stand in a template with values.
 * cutSections divides the template, companyPass writes the company's values into the sections
 * once, and invoice() works on copies of them for each invoice and its rows. companyPass must run
 * first, since it rebuilds the sections that setSender and invoice() use. Names left unfilled are
 * swept out at the end and their elements removed as empty. Problems are gathered in Findings and
 * do not stop the composing, so the caller has to look at its error flag.
 */
#include "invoicing/einvoice/finvoice_content.h"

#include "core/barcode.h"
#include "core/hetu_ytunnus.h"
#include "core/iban.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/xml_text.h"
#include "invoicing/einvoice/schema_lengths.h"
#include "invoicing/einvoice/vat_breakdown.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Rounding;
using kx::platform::Value;

namespace kx::invoicing {

namespace {

const QString kCrLf = u"\r\n"_s;
// The schema's length of EpiPaymentInstructionId.
constexpr qsizetype kPaymentInstructionIdLength = 35;

// Names the writer fills itself; when one is left in an element because its
// column or field is missing, the element goes.
const QStringList& composedNames() {
    static const QStringList names{
        u"KASSA_ALE_PVM"_s,  u"KASSA_ALE_PERUSTE"_s, u"KASSA_ALE_PROSENTTI"_s,
        u"KASSA_ALE_YHT"_s,  u"VIIVAKOODI"_s,        u"LASKUN_TEKSTI1"_s,
        u"RIVIN_LISATEKSTI"_s, u"TNIMI"_s,           u"TKATUOSOITE"_s,
        u"TPOSTINUMERO"_s,   u"TPOSTITOIMIPAIKKA"_s, u"TPUHELIN"_s,
        u"TYHTEYSHENKILO"_s, u"PAIVA1"_s,            u"PAIVA2"_s,
        u"ENTINENLUKEMA"_s,  u"UUSILUKEMA"_s,        u"BIC1"_s,
        u"YTUNNUS"_s,        u"NIMI"_s,              u"NIMI_2"_s,
        u"KATUOSOITE"_s,     u"POSTITMP"_s,          u"POSTINRO"_s,
        u"OSOITE"_s,         u"PUHELIN"_s,           u"SAHKOPOSTI"_s,
        u"WEBOSOITE"_s,      u"ALVTEKSTI"_s,         u"YHTEYSHENKILO"_s,
        u"LASKUTUSAIHE"_s,   u"ALVREKPVM"_s,
    };
    return names;
}

// These names count as placeholders even when the invoice's data lacks the column. Without the
// list, a template naming such a column would send the column name itself as the element's text.
const QStringList& invoiceColumns() {
    static const QStringList names{
        u"LASKUNRO"_s,       u"PAIVAYS"_s,           u"ERAPV"_s,
        u"TOIMITUSPV"_s,     u"VIITTEEMME2"_s,       u"VIITTEENNE2"_s,
        u"MAKSUEHTO"_s,      u"VIIV_KORKO"_s,        u"YHT_MK"_s,
        u"ALV_NETTO"_s,      u"ALV_MK"_s,            u"PANKKIVIITE"_s,
        u"VIIVAKOODI"_s,     u"LASKUTUSAIHE"_s,      u"ASIAKASNUM"_s,
        u"TOIMITUS"_s,       u"LAHETYSTAPA"_s,       u"ASIAKK_NIMI"_s,
        u"ASIAKK_YHTEYSHENK"_s, u"ASIAKK_KATUOSOITE"_s, u"ASIAKK_POSTINRO"_s,
        u"ASIAKK_POSTITMP"_s, u"ASIAKK_PUHELIN"_s,   u"ASIAKK_YTUNNUS"_s,
        u"ASIAKK_LASKUTUSTAPA"_s, u"ASIAKK_SAHKOPOSTI"_s, u"ASIAKK_IBAN"_s,
        u"ASIAKK_BIC"_s,     u"ASIAKK_OVT"_s,        u"TNIMI"_s,
        u"TKATUOSOITE"_s,    u"TPOSTINUMERO"_s,      u"TPOSTITOIMIPAIKKA"_s,
        u"TPUHELIN"_s,       u"TYHTEYSHENKILO"_s,    u"ASIAKK_LOSOITEKAYTOSSA"_s,
        u"LASIAKK_NIMI"_s,   u"LASIAKK_NIMI_2"_s,    u"LASIAKK_KATUOSOITE"_s,
        u"LASIAKK_POSTINRO"_s, u"LASIAKK_POSTITMP"_s,
    };
    return names;
}

// The same for the columns of invoice rows: a name here that no row column fills is swept from the
// finished message.
const QStringList& rowColumns() {
    static const QStringList names{u"LASKU_NRO"_s, u"TUOTEKOODI"_s, u"NIMIKE"_s, u"TILI"_s,
                                   u"AUTO"_s,      u"YKS"_s,        u"YKS_HINTA"_s, u"MAARA"_s,
                                   u"AL_PROS"_s,   u"AL_MK"_s,      u"YHT_MK"_s,   u"ALV_PROS"_s,
                                   u"ALV_MK"_s,    u"AL_VEROTON"_s, u"RIVI"_s};
    return names;
}

// Every value is escaped, also where a name stands bare in the text.
void fillElement(QString& text, const QString& name, const QString& value) {
    // The name must be the whole text of an element, so filling NIMI leaves an element holding
    // NIMI_2 alone. Every occurrence in the text is replaced.
    text.replace(u'>' + name + u'<', u'>' + core::escapeXmlText(value) + u'<');
}
void fillAttribute(QString& text, const QString& name, const QString& value) {
    // The name must be the whole attribute value between its double quotes, which are kept.
    text.replace(u'"' + name + u'"', u'"' + core::escapeXmlText(value) + u'"');
}
void fillBare(QString& text, const QString& name, const QString& value) {
    // Replaces the name wherever it occurs, also inside a longer word. It suits names that stand
    // amid other text, where fillElement would not find them.
    text.replace(name, core::escapeXmlText(value));
}

// A formatted amount counts as zero when it reads back as zero.
bool isZeroText(const QString& text) {
    // Both the empty text and "0,00" count as zero. Rows use this to drop an amount whose element
    // would say nothing.
    return text.isEmpty() || core::TekstiRahaksi(text).isZero();
}

Money moneyOf(const Value& value) {
    // Null reads as zero, so callers can add and compare without testing first. A floating-point
    // value is converted through fromReal, the other kinds through toMoney.
    if (value.isNull()) return {};
    if (value.kind() == Value::Kind::Double) return Money::fromReal(value.toDouble());
    return value.toMoney();
}

QDate dateOf(const Value& value) {
    // Null gives an invalid date, which finvoiceDate turns into an empty text.
    if (value.isNull()) return {};
    return value.toDate();
}

// "0.####": up to four decimals, none when whole.
QString readingText(double value) {
    // 12.5 becomes "12.5000", is trimmed to "12.5" and shown as "12,5". For 100 the loop takes the
    // zeros and then the point from "100.0000" and stops there, because the test for a point
    // protects the zeros of the whole number.
    QString text = Money::fromReal(value).toText(4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) text.chop(1);
    text.replace(u'.', u',');
    return text;
}

QString factoringBlock(const FactoringSettings& f) {
    // The settings' values are escaped here, as this block is put into the message after the fill
    // functions have run and they never see it.
    auto element = [](const QString& name, const QString& value) {
        return u'<' + name + u'>' + core::escapeXmlText(value) + u"</"_s + name + u'>';
    };
    const QStringList lines{
        u"<FactoringAgreementDetails>"_s,
        element(u"FactoringAgreementIdentifier"_s, f.agreementIdentifier),
        element(u"TransmissionListIdentifier"_s, f.transmissionList),
        u"<EndorsementClauseCode>F</EndorsementClauseCode>"_s,
        u"<FactoringTypeCode></FactoringTypeCode>"_s,
        element(u"FactoringFreeText"_s, f.transferText),
        element(u"FactoringFreeText"_s, f.payToText),
        element(u"FactoringFreeText"_s, f.accountText),
        u"<FactoringFreeText>Maksettaessa on annettava laskulla oleva viitenumero</FactoringFreeText>"_s,
        element(u"FactoringPartyIdentifier"_s, f.partyIdentifier),
        element(u"FactoringPartyName"_s, f.partyName),
        u"<FactoringPartyPostalAddressDetails>"_s,
        element(u"FactoringPartyStreetName"_s, f.streetName),
        element(u"FactoringPartyTownName"_s, f.townName),
        element(u"FactoringPartyPostCodeIdentifier"_s, f.postCode),
        u"</FactoringPartyPostalAddressDetails>"_s,
        u"</FactoringAgreementDetails>"_s,
    };
    return lines.join(kCrLf);
}

// The virtual bank barcode. Current barcodes carry the IBAN (version 4 for a
// national reference, 5 for an RF one), so a domestic account is turned into
// its IBAN for every invoice. A credit note has none.
QString virtualBarcode(const QString& companyAccount, Money total, const QString& reference,
                       const QDate& dueDate) {
    // Nothing to pay (a credit note, a paid invoice) gives no barcode.
    if (total <= Money() || companyAccount.isEmpty() || reference.isEmpty()) return {};
    QString account = companyAccount;
    if (core::isDomesticAccount(account)) account = core::TilinumeroIBAN(account);
    account = core::ibanElectronicForm(account);
    // A Finnish IBAN has 18 characters: FI, two check digits and 14 digits of account. The barcode
    // takes the 16 digits after the country letters, which is why any other length gives no
    // barcode and mid(2) is used below.
    if (!core::looksLikeIban(account) || account.size() != 18) return {};
    const bool rf = reference.startsWith(u"RF"_s, Qt::CaseInsensitive);
    const QString field = rf ? core::barcodeRfField(reference) : reference;
    QString digits;
    // The font text returned serves only as a sign of success; the digits come back through the
    // fourth-last argument and are what the message carries.
    const QString font = core::MuodostaViivakoodi(account.mid(2), total, field, dueDate, digits,
                                                  rf ? u"5"_s : u"4"_s);
    if (font.isEmpty()) return {};
    return core::barcodeDigitString(digits);
}

// The delivery party is whole or not there: the Finvoice schema asks of it
// a name and a street, a town and a post code of two characters or more. A
// delivery address without one of them (a meter without its street address)
// leaves the party out rather than make the message one the receiver
// refuses.
QString withoutPartialDeliveryParty(QString message) {
    // The lazy match ends at the first closing tag, and the line break behind it belongs to the
    // match, so that removing the party leaves no blank line.
    static const QRegularExpression party(
        u"<DeliveryPartyDetails>(.*?)</DeliveryPartyDetails>(\\r\\n|\\n)?"_s,
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = party.match(message);
    if (!m.hasMatch()) return message;
    const QString inner = m.captured(1);
    // An element that is missing captures nothing and so fails the length test like one that is
    // too short. A town given as " A " is trimmed to one character and takes the whole party with
    // it.
    for (const char16_t* name : {u"DeliveryOrganisationName", u"DeliveryStreetName",
                                 u"DeliveryTownName", u"DeliveryPostCodeIdentifier"}) {
        const QString tag = QString::fromUtf16(name);
        const QRegularExpression element(u'<' + tag + u">([^<]*)</"_s + tag + u'>');
        if (element.match(inner).captured(1).trimmed().size() < 2)
            return message.remove(m.capturedStart(0), m.capturedLength(0));
    }
    return message;
}

}  // namespace

QString sellerAccount(const FieldRow& company) {
    // P_TILI_1 may have a bank's name before the account. "Pankki fi21 1234" loses its first word,
    // having no digit, and the rest joins to "FI211234". The last word is kept even without
    // digits. The result is not validated here; companyPass does that.
    QStringList words = company.text(u"P_TILI_1"_s).split(u' ', Qt::SkipEmptyParts);
    const auto hasDigit = [](const QString& w) {
        return std::any_of(w.begin(), w.end(), [](QChar c) { return c.isDigit(); });
    };
    while (words.size() > 1 && !hasDigit(words.first())) words.removeFirst();
    QString account = words.join(QString());
    if (account.isEmpty()) return {};
    // An account that starts with a digit is a domestic number without a country code and is
    // converted to its IBAN.
    if (account.at(0).isDigit()) account = core::TilinumeroIBAN(account);
    return account.toUpper();
}

// ---- values -------------------------------------------------------------------

QString amountText(Money amount) { return amount.toText(2).replace(u'.', u','); }

QString quantityText(Money amount) {
    // Two decimals are enough when the last two of four are zeros: 2.5 is "2.5000" and gives
    // "2,50". 0.125 is "0.1250", does not end in two zeros, and gives "0,1250".
    const QString four = amount.toText(4);
    QString text = four.endsWith(u"00"_s) ? amount.toText(2) : four;
    return text.replace(u'.', u',');
}

QString finvoiceDate(const QDate& date) {
    // An invalid date gives the empty text, so its element is later removed instead of carrying a
    // wrong day.
    return date.isValid() ? date.toString(u"yyyyMMdd"_s) : QString();
}

QString defaultText(const Value& value) {
    // The text follows the value's kind, not its column, so a column whose kind changes in the
    // data also changes its form in the message.
    switch (value.kind()) {
        case Value::Kind::Null:
            return {};
        case Value::Kind::Date:
            return finvoiceDate(value.toDate());
        case Value::Kind::Double:
            // Fifteen significant digits hide the binary remainder of a floating-point number: 0.1
            // + 0.2 is written "0,3".
            return QString::number(value.toDouble(), 'g', 15).replace(u'.', u',');
        case Value::Kind::Money: {
            // Trailing zeros go, and the point with them: 25.5000 becomes "25,5" and 100.0000
            // becomes "100".
            QString text = value.toMoney().toText(4);
            while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
                text.chop(1);
            return text.replace(u'.', u',');
        }
        default:
            return value.toText();
    }
}

QString epiReference(const QString& reference) {
    // A national reference is padded with zeros from the left to 20 characters: "12 34561" loses
    // its space and gets 13 zeros in front of its 7 digits. An RF reference is not padded, an
    // empty one stays empty so that its element can go, and one longer than 20 is not cut.
    QString text = reference;
    text.remove(u' ');
    if (text.isEmpty() || text.startsWith(u"RF"_s, Qt::CaseInsensitive)) return text;
    return text.rightJustified(20, u'0');
}

Value FieldRow::value(const QString& upperName) const {
    // A row without names, an unknown name and a row shorter than its names all give an empty
    // Value. The search is case-sensitive, so the caller must write the name in capitals as the
    // columns are.
    const qsizetype index = names ? names->indexOf(upperName) : -1;
    return index >= 0 && index < values.size() ? values.at(index) : Value();
}

QString FieldRow::text(const QString& upperName) const { return value(upperName).toText(); }

void Findings::add(const QString& message) {
    // Messages pile up in order, and a repeated one is written again. Nothing here resets the
    // flag.
    text += message + kCrLf;
    error = true;
}

// ---- cash discount --------------------------------------------------------------

CashDiscount LaskeKassaAlennus(Money total, const QDate& invoiceDate, const QString& terms) {
    // The terms are read by the order of their numbers: the second is the discount's days and the
    // third its percentage. "30 pv netto 10 pv -2%" gives 30, 10 and -2; for a total of 1000 dated
    // 1 March the discount is 20,00 until 11 March. Words that are no numbers are passed over.
    QList<Money> numbers;
    for (QString part : terms.split(u' ', Qt::SkipEmptyParts)) {
        part.remove(u'%');
        // A decimal comma becomes a point so that "2,5" can be parsed, and a closing point as in
        // "14." is dropped.
        part.replace(u',', u'.');
        if (part.endsWith(u'.')) part.chop(1);
        if (const std::optional<Money> number = Money::parse(part)) numbers << *number;
    }
    // Fewer than three numbers means plain terms without a discount. The default result has a zero
    // amount, and that is how invoice() recognises it.
    if (numbers.size() < 3) return {};
    const Money days = numbers.at(1);
    // Days must lie above 0 and below 100, and the percentage, below, above 0 and below 20.
    // Numbers outside these ranges are not taken as a discount.
    if (days <= Money() || days >= Money::fromUnits(100)) return {};
    Money percent = numbers.at(2);
    if (percent.isNegative()) percent = -percent;
    if (percent <= Money() || percent >= Money::fromUnits(20)) return {};
    CashDiscount discount;
    // Dividing the raw value by its scale gives whole days and drops a fraction.
    discount.date = invoiceDate.isValid() ? invoiceDate.addDays(days.raw() / Money::kScale)
                                          : QDate();
    discount.percent = percent;
    discount.amount = total.percent(percent, Rounding::HalfEven).rounded(2, Rounding::HalfEven);
    return discount;
}

// ---- sections -------------------------------------------------------------------

FinvoiceSections cutSections(const QString& templateText) {
    // The bracketed headings are the template's own. The VAT section is a pattern repeated for
    // each rate and the row section for each row; the others appear once in a message.
    FinvoiceSections s;
    s.soapEnvelope = core::HaeOsio(u"[SOAPENV]"_s, templateText);
    s.xmlHeader = core::HaeOsio(u"[XML_HEADER]"_s, templateText);
    s.details = core::HaeOsio(u"[INVOICE DETAILS]"_s, templateText);
    s.vatDetails = core::HaeOsio(u"[INVOICE VAT DETAILS]"_s, templateText);
    s.paymentTerms = core::HaeOsio(u"[INVOICE PAYMENT TERMS]"_s, templateText);
    s.row = core::HaeOsio(u"[INVOICE ROWS]"_s, templateText);
    s.epi = core::HaeOsio(u"[EPI DETAILS]"_s, templateText);
    return s;
}

// The time is fixed at construction, so all messages made by one composer carry the same time
// stamp and payment instruction date.
FinvoiceComposer::FinvoiceComposer(FinvoiceSections sections, const QDateTime& now,
                                   bool meteredKind, FactoringSettings factoring)
    : sections_(std::move(sections)),
      now_(now),
      metered_(meteredKind),
      factoring_(std::move(factoring)) {}

FinvoiceComposer::Section FinvoiceComposer::section(const QString& text) {
    // Collects the names that stand as whole element texts, for instance ERAPV. invoice() asks
    // this set before searching a section, which spares a scan of the text for names that are not
    // there.
    static const QRegularExpression element(u">([A-Z][A-Z0-9_]*)<"_s);
    Section s{text, {}};
    for (auto it = element.globalMatch(text); it.hasNext();) s.elements.insert(it.next().captured(1));
    return s;
}

void FinvoiceComposer::rememberPlaceholders() {
    for (const QString& name : composedNames()) placeholders_.insert(name);
    for (const QString& name : invoiceColumns()) placeholders_.insert(name);
    for (const QString& name : rowColumns()) placeholders_.insert(name);
}

// ---- company pass ---------------------------------------------------------------

void FinvoiceComposer::companyPass(const FieldRow& company, int vatMode,
                                   const QString& cleanedName, Findings& findings) {
    // Must come before any invoice is composed: the final sweep removes only names found in this
    // set. The loop below adds the company's own columns to it.
    rememberPlaceholders();
    QString rowText = sections_.row;
    // In these modes the row's price element is the one for a price with VAT. The replacement
    // changes the opening and the closing tag alike, since both contain the name.
    if (vatMode == 2 || vatMode == 3 || vatMode == 5)
        rowText.replace(u"UnitPriceAmount"_s, u"UnitPriceVatIncludedAmount"_s);

    // Work is done on copies, so the sections cut from the template stay as they were and a second
    // company pass starts from them again.
    QString envelope = sections_.soapEnvelope;
    QString details = sections_.details;
    QString epi = sections_.epi;
    fillBare(envelope, u"TIMESTAMP"_s, now_.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    fillBare(epi, u"TODAY"_s, now_.date().toString(u"yyyyMMdd"_s));

    const QString longName =
        u"Laskuttajan nimen, sähköpostiosoitteen ja nettiosoitteen pituus voi olla enintään 70 merkkiä."_s;
    const QString longAddress =
        u"Laskuttajan katuosoitteen, postitoimipaikan ja yhteyshenkilötiedon pituus voi olla enintään 35 merkkiä."_s;
    // Names and values are read side by side without a bounds check: names must not be null, and
    // there must be a value for each of them.
    const QStringList& names = *company.names;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        placeholders_.insert(name);
        const Value& value = company.values.at(i);
        const QString text = defaultText(value);
        // Some company values are kept for invoice(): the billing subject stands in for an invoice
        // without one, the posting proposal decides whether rows state accounts, and the free text
        // goes to the payment terms.
        if (name == u"LASKUTUSAIHE") billingSubject_ = text;
        if (name == u"TILIOINTIEHDOTUS") postingProposal_ = text;
        if (name == u"LASKUN_TEKSTI1") freeText_ = core::SiistiTeksti(text.left(512));
        // Any column whose name starts with IBAN is written without spaces and wherever its name
        // occurs in the details, not only as a whole element.
        if (name.startsWith(u"IBAN"_s)) {
            QString bare = text;
            bare.remove(u' ');
            fillBare(details, name, bare);
        } else if (name == u"ALVTEKSTI") {
            // Its element is the seller's VAT number, the one the printed
            // invoice shows, made from the business ID; the company's VAT
            // text ("ALV 25,5 %") is no identifier and stays off the message.
            fillElement(details, name, core::vatNumberOfBusinessId(company.text(u"YTUNNUS"_s)));
        } else if (name == u"YHTEYSHENKILO") {
            // A company without a contact person is "-" in the message only;
            // sending never writes the company's record.
            fillElement(details, name, text.isEmpty() ? u"-"_s : text);
        } else {
            fillElement(details, name, text);
        }
        if (name == u"NIMI" && text.isEmpty()) findings.add(u"Laskuttajan nimi puuttuu."_s);
        // A value that is too long is reported but still filled in. Each offending column adds the
        // message, so it can appear more than once.
        if ((name == u"NIMI" || name == u"NIMI_2" || name == u"SAHKOPOSTI" ||
             name == u"WEBOSOITE") &&
            text.size() > 70)
            findings.add(longName);
        if ((name == u"KATUOSOITE" || name == u"POSTITMP") && text.isEmpty())
            findings.add(u"Laskuttajan katuosoite tai postitoimipaikka puuttuu."_s);
        if ((name == u"KATUOSOITE" || name == u"POSTITMP" || name == u"OSOITE" ||
             name == u"YHTEYSHENKILO" || name == u"PUHELIN") &&
            text.size() > 35)
            findings.add(longAddress);
    }

    // The payment instruction takes its account from P_TILI_1 through sellerAccount, while the
    // details take the IBAN columns. An invalid account is reported and still written.
    const QString iban1 = sellerAccount(company);
    if (!core::IBANOk(iban1)) findings.add(u"Laskuttajan IBAN puuttuu tai on virheellinen."_s);
    fillBare(epi, u"IBAN1"_s, iban1);
    // The payment instruction gets the cleaned name cut to 35 characters; the details have already
    // got the NIMI column whole.
    fillBare(epi, u"NIMI"_s, cleanedName.left(35));
    fillElement(epi, u"BIC1"_s, company.text(u"BIC1"_s));
    fillElement(envelope, u"YTUNNUS"_s, company.text(u"YTUNNUS"_s));

    // The sections are scanned only now, after filling, so their name sets hold what is still open
    // for the invoice.
    envelope_ = section(envelope);
    details_ = section(details);
    vat_ = section(sections_.vatDetails);
    terms_ = section(sections_.paymentTerms);
    row_ = section(rowText);
    epi_ = section(epi);
}

void FinvoiceComposer::setSender(const QString& address, const QString& intermediator) {
    // Changes the envelope made by companyPass. Called before it, the change would be lost,
    // because companyPass replaces the envelope.
    QString bare = address;
    bare.remove(u' ');
    fillBare(envelope_.text, u"IBAN6"_s, bare);
    fillBare(envelope_.text, u"BIC6"_s, intermediator);
}

// Left empty, this account gives messages without a barcode; nothing is reported about it.
void FinvoiceComposer::setBarcodeAccount(const QString& account) { barcodeAccount_ = account; }

// ---- invoice pass ---------------------------------------------------------------

QString FinvoiceComposer::invoice(const FieldRow& invoice, const std::vector<FieldRow>& rows,
                                  Findings& findings) const {
    // The filled company sections are patterns for many invoices, so each call edits its own
    // copies.
    QString envelope = envelope_.text;
    QString details = details_.text;
    QString terms = terms_.text;
    QString epi = epi_.text;
    QString factoring;

    const QString number = invoice.text(u"LASKUNRO"_s);
    const Money total = moneyOf(invoice.value(u"YHT_MK"_s));
    const QDate invoiceDate = dateOf(invoice.value(u"PAIVAYS"_s));
    const CashDiscount discount =
        LaskeKassaAlennus(total, invoiceDate, invoice.text(u"MAKSUEHTO"_s));
    // A credit note asks no payment, as its print says: no due date, terms
    // of payment, cash discount or overdue interest, a payment status that
    // leaves nothing to pay, and a payment instruction of nothing to pay on
    // its own date (the message must carry one).
    const bool creditNote = total.isNegative();
    // What the invoice still asks, as the ledger has it when the message is
    // written: an invoice paid in full, or paid more, asks nothing (no
    // amount, barcode or cash discount); one paid in part asks what is open.
    const Value openValue = invoice.value(u"MAKSAMATTA"_s);
    // Without a MAKSAMATTA value the whole total counts as open. Rounding to cents keeps a
    // remainder of less than half a cent from making a paid invoice look open.
    const Money open = (openValue.isNull() ? total : moneyOf(openValue)).rounded(2);
    const bool settled = !creditNote && open <= Money();
    const Money toPay = creditNote || settled ? Money() : open;
    // For a total of 100, an open sum of 100 gives NOTPAID and 40 gives PARTLYPAID with 40 to pay;
    // 0 or -5 gives PAID with nothing to pay. The status is not used for a credit note, which is
    // handled after the column loop.
    const QString paymentStatus = settled || open.isZero()   ? u"PAID"_s
                                  : open == total.rounded(2) ? u"NOTPAID"_s
                                                             : u"PARTLYPAID"_s;
    // With this flag set, the customer's ordinary address becomes the delivery address and the
    // columns that start with an extra L supply the billing address.
    const bool ownAddress = invoice.text(u"ASIAKK_LOSOITEKAYTOSSA"_s) == u"1";
    const QString prefix = u"Lasku "_s + number;
    QString longSubject;  // a billing subject too long for its element

    // Only sections that hold the name are searched, by the sets made in companyPass. A value for
    // a name in neither section is dropped silently.
    auto inDetailsAndEpi = [&](const QString& name, const QString& value) {
        if (details_.elements.contains(name)) fillElement(details, name, value);
        if (epi_.elements.contains(name)) fillElement(epi, name, value);
    };
    auto inTermsAndEpi = [&](const QString& name, const QString& value) {
        if (terms_.elements.contains(name)) fillElement(terms, name, value);
        if (epi_.elements.contains(name)) fillElement(epi, name, value);
    };

    // The loop goes by the columns the invoice has, and a column that is absent leaves its name in
    // the text for the final sweep. As with the company, names and values must be of equal length.
    const QStringList& names = *invoice.names;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const Value& value = invoice.values.at(i);
        // Null becomes the empty text, so the checks below treat a missing value and an empty one
        // alike.
        const QString text = value.isNull() ? QString() : value.toText();

        if ((name == u"ASIAKK_NIMI" || name == u"ASIAKK_SAHKOPOSTI") && text.size() > 70)
            findings.add(prefix +
                         u". Asiakkaan nimen, sähköpostin ja internet-osoitteen pituus saa olla enintään 70 merkkiä."_s);
        if ((name == u"ASIAKK_KATUOSOITE" || name == u"ASIAKK_POSTINRO" ||
             name == u"ASIAKK_POSTITMP" || name == u"ASIAKK_YHTEYSHENK") &&
            text.size() > 35)
            findings.add(prefix +
                         u". Tarkista asiakkaan katuosoite, postitoimipaikka ja/tai yhteyshenkilötieto. Tiedon pituus saa olla enintään 35 merkkiä."_s);
        // These checks read the customer's own columns, also when the L columns replace them in
        // the message further down.
        if ((name == u"ASIAKK_KATUOSOITE" || name == u"ASIAKK_POSTINRO" ||
             name == u"ASIAKK_POSTITMP") &&
            text.isEmpty())
            findings.add(prefix +
                         u". Jokin asiakkaan pakollisista tiedoista puuttuu. Tarkista katuosoite, postinumero ja postitoimipaikka sekä yhteyshenkilö."_s);
        if (name == u"TNIMI" && text.size() > 70)
            findings.add(prefix + u". Toimitustiedossa nimen pituus saa olla enintään 70 merkkiä."_s);
        if ((name == u"TKATUOSOITE" || name == u"TPOSTINUMERO" || name == u"TPOSTITOIMIPAIKKA") &&
            text.size() > 35)
            findings.add(prefix +
                         u". Toimitusosoitteen: katuosoite. postinumero ja postitoimipaikka tiedon pituus saa olla enintään 35 merkkiä."_s);

        // An invoice without a subject of its own takes the company's, and the length rule applies
        // to that one too.
        if (name == u"LASKUTUSAIHE") {
            // The payment instruction's identifier takes 35 characters; a
            // longer subject is cut there and goes whole into the free text.
            const QString subject = text.isEmpty() ? billingSubject_ : text;
            inDetailsAndEpi(name, subject.left(kPaymentInstructionIdLength));
            if (subject.size() > kPaymentInstructionIdLength) longSubject = subject;
        } else if (name == u"ASIAKK_NIMI" || name == u"ASIAKK_KATUOSOITE" ||
                   name == u"ASIAKK_POSTINRO" || name == u"ASIAKK_POSTITMP") {
            QString shown = text;
            // The fallback works field by field: if only the billing street is given, the message
            // has that street with the customer's ordinary post code and town.
            if (ownAddress) {
                const QString billing = invoice.text(u"L"_s + name);
                if (!billing.isEmpty()) shown = billing;
            }
            inDetailsAndEpi(name, shown);
        } else if (name == u"ASIAKK_YHTEYSHENK") {
            // An empty element would be removed at the end; the dash keeps it in the message.
            inDetailsAndEpi(name, text.isEmpty() ? u"-"_s : text);
        } else if (name == u"TNIMI" || name == u"TKATUOSOITE" || name == u"TPOSTINUMERO" ||
                   name == u"TPOSTITOIMIPAIKKA") {
            // Maps each delivery column to the customer column that replaces it when a separate
            // billing address is in use.
            static const QHash<QString, QString> own{
                {u"TNIMI"_s, u"ASIAKK_NIMI"_s},
                {u"TKATUOSOITE"_s, u"ASIAKK_KATUOSOITE"_s},
                {u"TPOSTINUMERO"_s, u"ASIAKK_POSTINRO"_s},
                {u"TPOSTITOIMIPAIKKA"_s, u"ASIAKK_POSTITMP"_s}};
            inDetailsAndEpi(name, ownAddress ? invoice.text(own.value(name)) : text);
        } else if (name == u"ASIAKK_LASKUTUSTAPA") {
            // Every text starts with the empty text, so without the first test an unset prefix
            // would put the factoring block on all invoices. The block itself is inserted when the
            // message is put together.
            if (!factoring_.triggerPrefix.isEmpty() && text.startsWith(factoring_.triggerPrefix))
                factoring = factoringBlock(factoring_);
        } else if (name == u"MAKSUEHTO") {
            // The terms text tells when to pay ("14 pv netto").
            inTermsAndEpi(name, creditNote ? QString() : text);
            // The four discount elements are filled together or emptied together, never in part.
            // The basis and the amount come from the invoice's total, not from what is still open.
            const bool any = !creditNote && !settled && !discount.amount.rounded(2).isZero();
            fillElement(terms, u"KASSA_ALE_PVM"_s, any ? finvoiceDate(discount.date) : QString());
            fillElement(terms, u"KASSA_ALE_PERUSTE"_s, any ? amountText(total) : QString());
            fillElement(terms, u"KASSA_ALE_PROSENTTI"_s,
                        any ? amountText(discount.percent) : QString());
            fillElement(terms, u"KASSA_ALE_YHT"_s, any ? amountText(discount.amount) : QString());
        } else if (name == u"ASIAKK_IBAN" || name == u"ASIAKK_BIC") {
            // the envelope's, below
        } else if (name == u"PAIVAYS" || name == u"TOIMITUSPV") {
            // An invoice without a delivery date was delivered on its date.
            QDate date = dateOf(value);
            if (!date.isValid()) date = invoiceDate;
            inDetailsAndEpi(name, finvoiceDate(date));
        } else if (name == u"ERAPV") {
            const QDate due = creditNote ? QDate() : dateOf(value);
            if (terms_.elements.contains(name)) fillElement(terms, name, finvoiceDate(due));
            // The payment instruction must carry a day: without a due date
            // the invoice is due on its date.
            if (epi_.elements.contains(name))
                fillElement(epi, name, finvoiceDate(due.isValid() ? due : invoiceDate));
        } else if (name == u"VIIV_KORKO") {
            // A missing rate is stated as "0", while a credit note gets an empty text and so no
            // element. "8,5 %" becomes "8,5".
            QString rate = creditNote ? QString() : value.isNull() ? u"0"_s : defaultText(value);
            rate.remove(u'%');
            rate.remove(u' ');
            inTermsAndEpi(name, rate);
        } else if (name == u"VIIVAKOODI") {
            // The column's own value is not used; the barcode is computed from the amount still to
            // pay. A credit note or a settled invoice passes zero and gets an empty text.
            QString reference = invoice.text(u"PANKKIVIITE"_s);
            reference.remove(u' ');
            inTermsAndEpi(name, virtualBarcode(barcodeAccount_, toPay, reference,
                                               dateOf(invoice.value(u"ERAPV"_s))));
        } else if (name == u"YHT_MK") {
            // The invoice's total in its details, the amount still to pay in
            // its payment instruction.
            if (details_.elements.contains(name))
                fillElement(details, name, amountText(moneyOf(value)));
            if (epi_.elements.contains(name)) fillElement(epi, name, amountText(toPay));
        } else if (name == u"ALV_NETTO" || name == u"ALV_MK") {
            // Null amounts are stated as "0,00" here, unlike the row amounts, whose zeros are
            // dropped.
            inDetailsAndEpi(name, amountText(moneyOf(value)));
        } else if (name == u"MAKSAMATTA") {
            // The payment status as the ledger has it when the message is
            // written; a credit note's is set below.
            if (!creditNote)
                terms.replace(u"<PaymentStatusCode>NOTPAID</PaymentStatusCode>"_s,
                              u"<PaymentStatusCode>"_s + paymentStatus + u"</PaymentStatusCode>"_s);
        } else if (name == u"PANKKIVIITE") {
            // The kind is decided from the reference with its spaces removed: one starting with RF
            // in either case of letters is marked ISO, any other SPY.
            const QString reference = epiReference(text);
            if (epi_.elements.contains(name)) fillElement(epi, name, reference);
            fillAttribute(epi, u"VIITELAJI"_s,
                          reference.startsWith(u"RF"_s, Qt::CaseInsensitive) ? u"ISO"_s
                                                                              : u"SPY"_s);
        } else {
            inDetailsAndEpi(name, defaultText(value));
        }
    }

    // A credit note is owed by the seller: the buyer's bank must not offer
    // it for payment, which an open status would.
    if (creditNote)
        terms.replace(u"<PaymentStatusCode>NOTPAID</PaymentStatusCode>"_s,
                      u"<PaymentStatusCode>PAID</PaymentStatusCode>"_s);

    // The envelope is filled apart from the column loop because its names are replaced wherever
    // they stand, not only as whole elements. The address goes in without spaces.
    QString buyerAddress = invoice.text(u"ASIAKK_IBAN"_s);
    buyerAddress.remove(u' ');
    const QString buyerIntermediator = invoice.text(u"ASIAKK_BIC"_s);
    fillBare(envelope, u"LASKUNRO"_s, number);
    fillBare(envelope, u"ASIAKK_IBAN"_s, buyerAddress);
    fillBare(envelope, u"ASIAKK_BIC"_s, buyerIntermediator);
    // A missing address does not stop the message. These two messages name no invoice, so a batch
    // with several such customers repeats them.
    if (buyerAddress.isEmpty()) findings.add(u"Asiakkaan tai asiakkaiden verkkolaskuosoite puuttuu."_s);
    if (buyerIntermediator.isEmpty())
        findings.add(u"Asiakkaiden verkkolaskujen välittäjätunnuksia puuttuu."_s);

    // Type codes: a credit note first, then direct payment, which a credit
    // note keeps.
    if (total.isNegative()) {
        details.replace(u"<InvoiceTypeCode>INV01</"_s, u"<InvoiceTypeCode>INV02</"_s);
        details.replace(u"<InvoiceTypeText>LASKU</"_s, u"<InvoiceTypeText>HYVITYSLASKU</"_s);
    }
    // Runs after the credit note change on purpose: a credit note already has INV02, so the search
    // for INV01 finds nothing and its type stays.
    if (invoice.text(u"ASIAKK_LASKUTUSTAPA"_s) == u"SUORAMAKSU")
        details.replace(u"<InvoiceTypeCode>INV01"_s, u"<InvoiceTypeCode>INV09"_s);

    // Rows, and the VAT breakdown from them.
    std::vector<VatRowAmounts> vatRows;
    vatRows.reserve(rows.size());
    QStringList rowTexts;
    bool firstRow = true;
    for (const FieldRow& row : rows) {
        // Each row starts from the unfilled pattern, so nothing carries over from the row before.
        QString text = row_.text;
        const QStringList& rowNames = *row.names;
        for (qsizetype i = 0; i < rowNames.size(); ++i) {
            const QString& name = rowNames.at(i);
            const Value& value = row.values.at(i);
            // Readings 150 and 100 in kWh give "Uusi lukema", its date and 150, then "Edellinen
            // lukema", its date and 100, then "Kulutus: 50 kWh". The other columns needed are
            // fetched from the row directly, so column order does not matter. When neither reading
            // is above zero the text stays empty.
            if (name == u"UUSILUKEMA") {
                const double latest = value.isNull() ? 0 : value.toDouble();
                const double previous =
                    row.value(u"ENTINENLUKEMA"_s).isNull() ? 0
                                                          : row.value(u"ENTINENLUKEMA"_s).toDouble();
                QString reading;
                if (latest > 0 || previous > 0) {
                    const QDate to = dateOf(row.value(u"PAIVA2"_s));
                    const QDate from = dateOf(row.value(u"PAIVA1"_s));
                    reading = u"Uusi lukema "_s + (to.isValid() ? to.toString(u"dd.MM.yyyy"_s) : QString()) +
                              u": "_s + readingText(latest) + u" - Edellinen lukema "_s +
                              (from.isValid() ? from.toString(u"dd.MM.yyyy"_s) : QString()) +
                              u": "_s + readingText(previous) + u" - Kulutus: "_s +
                              readingText(latest - previous) + u' ' + row.text(u"YKS"_s);
                }
                fillBare(text, u"RIVIN_LISATEKSTI"_s, reading);
            } else if (name == u"TNIMI" || name == u"TKATUOSOITE" || name == u"TPOSTINUMERO" ||
                       name == u"TPOSTITOIMIPAIKKA") {
                // Gives the delivery address only where the invoice's own columns did not: once
                // the loop above has filled a name, even with an empty text, it is gone from the
                // details and this replaces nothing. Later rows are ignored.
                if (firstRow && details_.elements.contains(name))
                    fillElement(details, name, defaultText(value));
            } else if (name == u"TILI" || name == u"AUTO") {
                // Accounts are stated as their first four characters, and only when the company's
                // posting proposal is "1"; otherwise the element empties and goes.
                fillElement(text, name,
                            postingProposal_ == u"1" ? defaultText(value).left(4) : QString());
            } else if (name == u"ALV_PROS" || name == u"ALV_MK") {
                // Every row states its VAT rate and amount, a 0 % row too: the
                // receiver cannot tell a missing rate from a tax-free sale.
                fillElement(text, name, amountText(moneyOf(value).rounded(2, Rounding::HalfEven)));
            } else if (name == u"AL_PROS" || name == u"AL_VEROTON" || name == u"YHT_MK" ||
                       name == u"AL_MK") {
                // Half-even rounding takes 0.125 to 0,12 and 0.135 to 0,14. An amount that reads
                // as zero after rounding is left out, which differs from the VAT columns above.
                const QString formatted = amountText(moneyOf(value).rounded(2, Rounding::HalfEven));
                fillElement(text, name, isZeroText(formatted) ? QString() : formatted);
            } else if (name == u"YKS") {
                fillAttribute(text, name, defaultText(value));
            } else if (name == u"YKS_HINTA" || name == u"MAARA") {
                // Unit price and quantity keep up to four decimals, as rounding them to cents
                // would make their product disagree with the row total.
                const QString formatted = quantityText(moneyOf(value));
                fillElement(text, name, isZeroText(formatted) ? QString() : formatted);
            } else {
                fillElement(text, name, defaultText(value));
            }
        }
        // Rows without meter readings carry no reading text.
        fillBare(text, u"RIVIN_LISATEKSTI"_s, QString());
        rowTexts << text;
        firstRow = false;

        // The breakdown gets the unrounded row values, not the texts just written, so rounding of
        // single rows does not add up in the totals.
        vatRows.push_back({moneyOf(row.value(u"ALV_PROS"_s)), moneyOf(row.value(u"AL_VEROTON"_s)),
                           moneyOf(row.value(u"ALV_MK"_s))});
    }
    const std::vector<VatRateTotal> breakdown = vatByRate(vatRows);
    // The reason is the same for the whole invoice, since it comes from the buyer's business ID
    // and the invoice type and not from the rows.
    const ZeroVatReason zeroReason =
        zeroVatReason(invoice.text(u"ASIAKK_YTUNNUS"_s), invoice.text(u"LASKUTYYPPI"_s));

    // Filled only after the column loop, which is what finds a subject too long for its element.
    // Free text comes first and the cut hits the subject: 500 characters of free text, a space and
    // a subject of 60 leave its first 11 within 512.
    fillElement(terms, u"LASKUN_TEKSTI1"_s,
                longSubject.isEmpty()
                    ? freeText_
                    : core::SiistiTeksti((freeText_.isEmpty() ? longSubject
                                                              : freeText_ + u' ' + longSubject)
                                             .left(512)));

    QString message;
    message.reserve(envelope.size() + details.size() + terms.size() + epi.size() +
                    static_cast<qsizetype>(rowTexts.size()) * row_.text.size() + 4096);
    // The parts are joined in a fixed order: envelope, XML header, details, VAT by rate, terms,
    // rows and payment instruction. A new section has to find its place here, as the schema
    // prescribes the order of elements.
    message += envelope + kCrLf;
    message += sections_.xmlHeader + kCrLf;
    message += details + kCrLf;
    for (const VatRateTotal& entry : breakdown) {
        // Each VAT rate gets its own copy of the pattern. Rates other than zero fill the code and
        // reasons with empty texts, so those elements are removed.
        QString vat = vat_.text;
        fillBare(vat, u"ALV_NETTO"_s, amountText(entry.net));
        fillBare(vat, u"ALV_PROS"_s, amountText(entry.rate.rounded(2, Rounding::HalfEven)));
        fillBare(vat, u"ALV_MK"_s, amountText(entry.vat));
        // A 0 % sale states its reason, as the VAT law asks of the invoice.
        const bool zero = entry.rate.isZero();
        fillBare(vat, u"ALV_KOODI"_s, zero ? zeroVatCode(zeroReason) : QString());
        const QStringList reasons = zero ? zeroVatTexts(zeroReason) : QStringList();
        // The template has numbered places from ALV_PERUSTE1 to ALV_PERUSTE3. With one reason the
        // other two are emptied; a fourth would not be written.
        for (int i = 0; i < 3; ++i)
            fillBare(vat, u"ALV_PERUSTE"_s + QString::number(i + 1),
                     i < reasons.size() ? reasons.at(i) : QString());
        message += vat + kCrLf;
    }
    if (!factoring.isEmpty()) {
        // The factoring block must stand before the barcode element when the terms have one;
        // otherwise it closes the terms.
        const qsizetype at = terms.indexOf(u"<VirtualBankBarcode>"_s);
        if (at >= 0)
            terms.insert(at, factoring + kCrLf);
        else
            terms += kCrLf + factoring;
    }
    message += terms + kCrLf;
    for (const QString& rowText : rowTexts) message += rowText + kCrLf;
    message += epi;

    // A name left in an element (its column or field does not exist) is no
    // value: the element goes with the empty ones.
    static const QRegularExpression left(u">([A-Z][A-Z0-9_]*)<"_s);
    // The message is copied in pieces around the names instead of being edited in place, since
    // editing would shift the positions of the matches still to come.
    QString swept;
    swept.reserve(message.size());
    qsizetype from = 0;
    for (auto it = left.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only known placeholders are taken out. A genuine value in capitals, such as the status
        // PAID, matches the pattern too and must stay.
        if (!placeholders_.contains(m.captured(1))) continue;
        swept += QStringView(message).mid(from, m.capturedStart(1) - from);
        from = m.capturedEnd(1);
    }
    // Copies what follows the last name removed, or the whole message when there was none. The
    // steps after it run from the inside out: texts are fitted to length, empty elements are
    // removed, and the delivery party is judged last, on what is left.
    swept += QStringView(message).mid(from);
    // Every text fits its element: a text longer than the schema allows
    // would make the receiver refuse the whole message.
    return withoutPartialDeliveryParty(core::PoistaTyhjatXmlKentat(fittedToSchemaLengths(swept)));
}

// Lists the rows sold at 0 % for which no reason can be stated, one line for each. A known reason
// covers the whole invoice, so the rows are then not looked at.
QStringList zeroVatRefusals(const FieldRow& invoice, const std::vector<FieldRow>& rows) {
    QStringList out;
    if (zeroVatReason(invoice.text(u"ASIAKK_YTUNNUS"_s), invoice.text(u"LASKUTYYPPI"_s)) !=
        ZeroVatReason::Unknown)
        return out;
    for (const FieldRow& row : rows) {
        // A row is passed over when it has a VAT rate or when its net sum rounds to zero. A text
        // row without a price therefore needs no reason, while a 0 % row of 100,00 is listed.
        if (!moneyOf(row.value(u"ALV_PROS"_s)).isZero() ||
            moneyOf(row.value(u"AL_VEROTON"_s)).rounded(2, Rounding::HalfEven).isZero())
            continue;
        out << u"Lasku "_s + invoice.text(u"LASKUNRO"_s) + u", rivi "_s + row.text(u"RIVI"_s) +
                   u": alv 0 %:n perustetta ei tiedetä. Käännetty verovelvollisuus vaatii ostajan "
                   "Y-tunnuksen tai alv-tunnuksen."_s;
    }
    return out;
}

}  // namespace kx::invoicing
