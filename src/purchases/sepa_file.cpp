#include "purchases/sepa_file.h"

#include "banking/sepa_text.h"
#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/xml_text.h"

#include <QFileInfo>

namespace kx::purchases {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A plain placeholder takes its value as XML text, so nothing a user typed
// can open or close an element.
QString fillPlain(QString xml, const QString& placeholder, const QString& value) {
    return xml.replace(placeholder, core::escapeXmlText(value));
}

// The creditor reference: an RF reference is an ISO 11649 reference, named
// so by its issuer; a national one is the creditor's reference without an
// issuer. Both are of the type SCOR.
QString referenceSection(const QString& section, const QString& reference) {
    QString compact = reference;
    compact.remove(u' ');
    QString text = fillPlain(section, QStringLiteral("OSTOLASK_VIITENRO"), compact);
    const QString typeEnd = QStringLiteral("</CdOrPrtry>");
    const qsizetype at = text.indexOf(typeEnd);
    const bool rf = compact.startsWith(QStringLiteral("RF"), Qt::CaseInsensitive);
    if (rf && at >= 0 && !text.contains(QStringLiteral("<Issr>")))
        text.insert(at + typeEnd.size(), kCrLf + QStringLiteral("<Issr>ISO</Issr>"));
    return text;
}

QString countryElement(const std::optional<QString>& postal) {
    const QString text = postal.value_or(QString());
    // A Finnish postal code reads as a positive number; a foreign postal text
    // begins with its country code (SE-11122 Stockholm).
    if (core::leadingNumber(text) > 0) return QStringLiteral("<Ctry>FI</Ctry>");
    return QStringLiteral("<Ctry>") + core::escapeXmlText(text.left(2)) + QStringLiteral("</Ctry>");
}

}  // namespace

QString sepaTemplatePath() {
    const QString own = core::resolveFileCase(core::SovellusPolku(kSepaTemplateName));
    if (!core::SovellusKansio.isEmpty() && QFileInfo::exists(own)) return own;
    return core::resolveFileCase(core::shippedDataFolder() + QStringLiteral("bank/") +
                                 kSepaTemplateName);
}

SepaSections readSepaSections(const QString& text) {
    SepaSections s;
    s.header = core::HaeOsio(QStringLiteral("[XML_HEADER]"), text);
    s.blockBegin = core::HaeOsio(QStringLiteral("[PMT_BEGIN_TAG]"), text);
    s.blockHeader = core::HaeOsio(QStringLiteral("[PAYMENT_FROM]"), text);
    s.transfer = core::HaeOsio(QStringLiteral("[PAYMENT_TO]"), text);
    s.reference = core::HaeOsio(QStringLiteral("[P_REFERENCE]"), text);
    s.message = core::HaeOsio(QStringLiteral("[P_MESSAGE]"), text);
    s.tax = core::HaeOsio(QStringLiteral("[P_TAX_R_AND_M]"), text);
    s.blockEnd = core::HaeOsio(QStringLiteral("[PMT_END_TAG]"), text);
    s.footer = core::HaeOsio(QStringLiteral("[XML_FOOTER]"), text);
    return s;
}

QString sepaAmount(Money amount) { return amount.rounded(2).toText(2); }

SepaFileWriter::SepaFileWriter(SepaSections sections, const QDateTime& now, const QString& runStamp,
                               const QString& softwareVersion)
    : s_(std::move(sections)), now_(now), runStamp_(runStamp) {
    header_ = fillPlain(s_.header, QStringLiteral("SOFTWARE_VERSION"), softwareVersion);
}

void SepaFileWriter::prepare(const SepaPayer& payer) {
    const QString stamp = now_.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    header_ = fillPlain(header_, QStringLiteral("MessageIdentification"), stamp);
    header_ = fillPlain(header_, QStringLiteral("CreationDateTime"),
                        now_.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    blockHeader_ = s_.blockHeader;
    const QString country = countryElement(payer.companyPostal);
    for (QString* part : {&header_, &blockHeader_}) {
        *part = banking::fillSepaElement(*part, QStringLiteral("YHTIO_NIMI"), payer.companyName);
        *part = banking::fillSepaElement(*part, QStringLiteral("YHTIO_KATUOSOITE"), payer.companyStreet);
        *part = banking::fillSepaElement(*part, QStringLiteral("YHTIO_POSTITMP"),
                            payer.companyPostal.value_or(QString()));
        part->replace(QStringLiteral("<Ctry>FI</Ctry>"), country);
    }
    blockHeader_ = fillPlain(blockHeader_, QStringLiteral("YHTIO_P_TILI_1"), payer.iban);
    blockHeader_ = fillPlain(blockHeader_, QStringLiteral("YHTIO_BIC1"), payer.bic);
    blockHeader_ = fillPlain(blockHeader_, QStringLiteral("YHTIO_YTUNNUS"), payer.businessId);
}

QString SepaFileWriter::fillBlockHeader(const QString& executionDate) {
    QString block =
        fillPlain(blockHeader_, QStringLiteral("RequestedExecutionDate"), executionDate);
    // Every block of a file carries an identification of its own: the file's
    // stamp and the block's number.
    block = fillPlain(
        block, QStringLiteral("PaymentInformationIdentification"),
        now_.toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-' + QString::number(blocks_ + 1));
    // No payment of this run is a tax payment: the category stays empty and
    // its element goes in the clean-up.
    return fillPlain(block, QStringLiteral("MAKSUN TYYPPI"), QString());
}

void SepaFileWriter::addTransfer(const SepaTransfer& t, bool oneDate, const QDate& today) {
    ++count_;
    total_ += t.amount;
    const QString endToEnd = today.toString(QStringLiteral("yyyyMMdd")) + u'-' + runStamp_ +
                             QStringLiteral("-E") +
                             QStringLiteral("%1").arg(count_, 6, 10, QLatin1Char('0'));
    QString transfer = fillPlain(s_.transfer, QStringLiteral("EndToEndIdentification"), endToEnd);
    const QString date = t.executionDate.toString(QStringLiteral("yyyy-MM-dd"));
    transfer = banking::fillSepaElement(transfer, QStringLiteral("OASIAKK_NIMI"), t.billerName);
    transfer = banking::fillSepaElement(transfer, QStringLiteral("OASIAKK_KATUOSOITE"), t.billerStreet);
    transfer = banking::fillSepaElement(transfer, QStringLiteral("OASIAKK_POSTITMP"), t.billerPostal);
    transfer = banking::fillSepaElement(transfer, QStringLiteral("OASIAKK_PANKKITILI"), t.billerIban);
    transfer = banking::fillSepaElement(transfer, QStringLiteral("OASIAKK_BIC"), t.billerBic);
    transfer = fillPlain(transfer, QStringLiteral("OSTOLASK_MAKSU"), sepaAmount(t.amount));
    if (t.messageType == u"1") {
        transfer += kCrLf + referenceSection(s_.reference, t.reference);
    } else {
        // The unstructured message holds at most 140 characters of the banks'
        // basic set, like every other text of the file.
        transfer += kCrLf + fillPlain(s_.message, QStringLiteral("OSTOLASK_VIESTI"),
                                      sepaElementText(t.message).left(140));
    }
    transfer.replace(QStringLiteral("OSTOLASK_MAKSU"), sepaAmount(t.amount));

    const bool newBlock = oneDate ? body_.isEmpty() : (lastDate_.isEmpty() || lastDate_ != date);
    if (newBlock) {
        if (!body_.isEmpty()) body_ += kCrLf + s_.blockEnd + kCrLf;
        body_ += s_.blockBegin + kCrLf + fillBlockHeader(date) + kCrLf + transfer;
        ++blocks_;
    } else {
        body_ += kCrLf + transfer;
    }
    lastDate_ = date;
}

QString SepaFileWriter::finish() {
    if (count_ > 0) body_ += kCrLf + s_.blockEnd;
    QString header =
        fillPlain(header_, QStringLiteral("NumberOfTransactions"), QString::number(count_));
    header = fillPlain(header, QStringLiteral("ControlSum"), sepaAmount(total_));
    QString text = header + kCrLf + body_ + kCrLf + s_.footer;
    text.replace(kCrLf + kCrLf, kCrLf);
    text = core::SiistiTeksti(text);
    text = core::PoistaTyhjatXmlKentat(text);
    return text + kCrLf;
}

}  // namespace kx::purchases
