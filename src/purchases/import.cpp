#include "purchases/import.h"

#include "core/locale_settings.h"
#include "core/tags.h"
#include "platform/error.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QRegularExpression>
#include <QStringDecoder>
#include <iconv.h>
#include <algorithm>
#include <memory>

namespace kx::purchases {

using namespace Qt::StringLiterals;
using platform::Money;
using platform::Rounding;

const std::array<QString, kImportColumns + 1>& importHeaders() {
    static const std::array<QString, kImportColumns + 1> headers = {
        QString(), u"Tallennus"_s, u"Laskun tila"_s, u"Laskunro"_s, u"Päiväys"_s,
        u"Laskuttaja nro"_s, u"As.numero"_s, u"Laskuttaja"_s, u"Pankkitili"_s, u"Eräpäivä"_s,
        u"Kassa-al. eräpäivä"_s, u"Kassa-al. pros"_s, u"Maksettava"_s, u"Pankkiviite"_s,
        u"Toimituspv"_s, u"Viestityyppi"_s, u"Viesti"_s, u"Tasetili"_s, u"Laskuttajan osoite"_s,
        u"Laskuttajan postinumero"_s, u"Laskuttajan postitoimip."_s, u"Laskuttajan puhelin"_s,
        u"Laskuttajan fax"_s, u"Laskuttajan y-tunnus"_s, u"Kirjattu"_s, u"Kirjausero"_s,
        u"Ostotili"_s, u"Tiedosto"_s, u"LaskuID"_s};
    return headers;
}

const std::array<QString, kLineColumns + 1>& lineHeaders() {
    static const std::array<QString, kLineColumns + 1> headers = {
        QString(), u"LaskuID"_s, u"Laskutaulukon rivi "_s, u"Tili"_s, u"Kp"_s, u"Selite"_s,
        u"Alv-%"_s, u"Alv"_s, u"Veroton"_s, u"Yhteensä"_s};
    return headers;
}

QString importTarget(int mapRow) {
    static const std::array<const char*, 26> targets = {
        "", "OSTOLASK.LASKUNRO", "OSTOLASK.PAIVAYS", "OSTOLASK.AS_NRO_HAK", "OASIAKK.ASIAKASNUM",
        "OASIAKK.NIMI", "OASIAKK.PANKKITILI", "OSTOLASK.ERAPV", "OSTOLASK.K_AL_PVM",
        "OASIAKK.K_AL_PROS", "OSTOLASK.LASKU_MK", "OSTOLASK.VIITENRO", "OSTOLASK.TOIMITUSPV",
        "OSTOLASK.VIESTITYYPPI", "OSTOLASK.VIESTI", "OSTOLASK.OSTOV_TILI", "OASIAKK.KATUOSOITE",
        "OASIAKK.POSTINRO", "OASIAKK.POSTITMP", "OASIAKK.PUHELIN", "OASIAKK.FAX",
        "OASIAKK.YTUNNUS", "", "", "", "OASIAKK.MENOTILI"};
    return mapRow >= 1 && mapRow <= 25 ? QString::fromLatin1(targets[mapRow]) : QString();
}

namespace {

// Element names of the header tags; map row k fills grid column k + 2.
const std::array<const char*, 22> kHeaderTags = {
    "",                           // 0
    "InvoiceNumber",              // 1
    "InvoiceDate",                // 2
    "",                           // 3 biller number: the save fills it
    "SellerPartyIdentifier",      // 4
    "SellerOrganisationName",     // 5
    "EpiAccountID",               // 6
    "EpiDateOptionDate",          // 7
    "CashDiscountDate",           // 8
    "CashDiscountPercent",        // 9
    "EpiInstructedAmount",        // 10
    "EpiRemittanceInfoIdentifier",  // 11
    "InvoiceDate",                // 12 delivery date: the invoice date again
    "", "", "",                   // 13-15
    "SellerStreetName",           // 16
    "SellerPostCodeIdentifier",   // 17
    "SellerTownName",             // 18
    "SellerPhoneNumber",          // 19
    "SellerFaxNumber",            // 20
    // The business ID: the writer of every version puts it here; the tax
    // code beside it is the VAT number ("FI66666665"), taken only when the
    // message has no identifier (see sellerBusinessId).
    "SellerPartyIdentifier",      // 21
};
constexpr int kBusinessIdTag = 21;
constexpr int kToPayTag = 10;

// Row elements of rows-table columns 3 to 9.
const std::array<const char*, 10> kRowTags = {
    "", "", "", "RowShortProposedAccountIdentifier", "RowAccountDimensionText", "ArticleName",
    "RowVatRatePercent", "RowVatAmount", "RowVatExcludedAmount", "RowAmount"};

// A computed amount in the grid: plain notation, the locale's decimal
// separator, no grouping and no trailing zeros.
QString plainNumber(Money value, const QString& decimalPoint) {
    QString text = value.toText(4);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    if (text == u"-0"_s) text = u"0"_s;
    return text.replace(u"."_s, decimalPoint);
}
QString gridNumber(Money value) { return plainNumber(value, core::userLocale().decimalPoint()); }
// A computed value among the message's own texts keeps their decimal comma.
QString finvoiceNumber(Money value) { return plainNumber(value, u","_s); }

QString nodeText(const xmlNode* node) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
    return content ? QString::fromUtf8(reinterpret_cast<const char*>(content.get())) : QString();
}

bool isElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

// The first element of that name under node, in document order.
const xmlNode* firstElement(const xmlNode* node, const char* name) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (isElement(child, name)) return child;
        if (const xmlNode* found = firstElement(child, name)) return found;
    }
    return nullptr;
}

// The walk of one document: invoices start at each Finvoice element, rows at
// each InvoiceRow inside it.
class Walk {
  public:
    explicit Walk(ImportGrid& grid) : grid_(grid) {}

    // The message that the next top-level element was cut from, and what to
    // add to a line of the parsed document to get the line of the file.
    void setMessage(const QString& message, int lineShift) {
        message_ = message;
        lineShift_ = lineShift;
    }
    // The first amount the walk could not take, naming its line and element.
    const QString& problem() const { return problem_; }
    // The Finvoice element of each invoice the walk added, in order.
    const std::vector<const xmlNode*>& invoiceElements() const { return invoiceElements_; }

    void node(const xmlNode* n) {
        if (n->type != XML_ELEMENT_NODE) return;
        const bool invoice = xmlStrEqual(n->name, BAD_CAST "Finvoice");
        const bool row = xmlStrEqual(n->name, BAD_CAST "InvoiceRow");
        if (invoice) {
            ImportInvoice added;
            added.message = message_;
            grid_.invoices.push_back(std::move(added));
            invoiceElements_.push_back(n);
            current_ = &grid_.invoices.back();
            currentRow_ = static_cast<int>(grid_.invoices.size());
            currentLine_ = -1;
            toPay_ = Money();
            booked_ = Money();
        } else if (row && current_) {
            ImportLine line;
            line.cell[kLineGridRow] = QString::number(currentRow_);
            grid_.lines.push_back(std::move(line));
            currentLine_ = static_cast<int>(grid_.lines.size()) - 1;
        }
        for (const xmlNode* child = n->children; child; child = child->next) {
            node(child);
            if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE) continue;
            const QString value = nodeText(child);
            // Layout white space between elements is no value.
            if (value.trimmed().isEmpty()) continue;
            value_(n, value);
        }
    }

  private:
    // An amount element whose text is no amount, or one too large for an
    // amount, is told with its place instead of being read.
    bool amountTaken(const xmlNode* n, const QString& value) {
        if (isFinvoiceAmount(value)) return true;
        if (problem_.isEmpty())
            problem_ = u"rivi %1, kenttä %2: '%3' ei ole kelvollinen summa."_s.arg(
                QString::number(xmlGetLineNo(n) + lineShift_),
                QString::fromUtf8(reinterpret_cast<const char*>(n->name)),
                value.trimmed().left(40));
        return false;
    }

    void value_(const xmlNode* n, const QString& value) {
        if (!current_) return;
        // The bank of the account the invoice is paid to; the biller made
        // or refreshed from the invoice takes it with the account.
        if (xmlStrEqual(n->name, BAD_CAST "EpiBfiIdentifier") && current_->bic.isEmpty())
            current_->bic = value.trimmed();
        for (const char* amount : {"EpiInstructedAmount", "CashDiscountPercent"})
            if (xmlStrEqual(n->name, BAD_CAST amount) && !amountTaken(n, value)) return;
        for (int c = kLineVatPercent; c <= kLineTotal; ++c)
            if (currentLine_ >= 0 && xmlStrEqual(n->name, BAD_CAST kRowTags[c]) &&
                !amountTaken(n, value))
                return;
        for (int k = 1; k <= 21; ++k) {
            if (!*kHeaderTags[k] || !xmlStrEqual(n->name, BAD_CAST kHeaderTags[k])) continue;
            QString& cell = current_->cell[k + 2];
            if (cell.isEmpty()) cell = value;
            if (k == kToPayTag) {
                toPay_ = finvoiceAmount(cell);
                current_->cell[kColDifference] =
                    gridNumber((toPay_ - booked_).rounded(2, Rounding::HalfEven));
            }
        }
        if (currentLine_ < 0) return;
        for (int c = kLineAccount; c <= kLineTotal; ++c) {
            if (!xmlStrEqual(n->name, BAD_CAST kRowTags[c])) continue;
            QString& cell = grid_.lines[currentLine_].cell[c];
            cell = value;
            if (c == kLineDimension) cell.remove(u';');
            if (c == kLineTotal) {
                booked_ += finvoiceAmount(cell);
                current_->cell[kColBooked] = gridNumber(booked_);
                current_->cell[kColDifference] =
                    gridNumber((toPay_ - booked_).rounded(2, Rounding::HalfEven));
            }
            break;
        }
    }

    ImportGrid& grid_;
    QString message_;
    int lineShift_ = 0;
    QString problem_;
    std::vector<const xmlNode*> invoiceElements_;
    ImportInvoice* current_ = nullptr;
    int currentRow_ = 0;
    int currentLine_ = -1;
    Money toPay_;
    Money booked_;
};

bool lineIsEmpty(const ImportLine& line) {
    for (int c = kLineVatPercent; c <= kLineTotal; ++c)
        if (!finvoiceAmount(line.cell[c]).isZero()) return false;
    return true;
}

// A row's three amounts from what the message gives: the net and the VAT
// from the total and the VAT percent where only the total (RowAmount) is
// given, as consumer invoices have it; the total as net plus VAT where the
// row has no RowAmount; the VAT as total less net. Negative rows (an
// advance paid, a credit) are worked out the same way.
void completeRowAmounts(ImportLine& line) {
    QString& netText = line.cell[kLineNet];
    QString& vatText = line.cell[kLineVat];
    QString& totalText = line.cell[kLineTotal];
    const Money rate = finvoiceAmount(line.cell[kLineVatPercent]);
    const bool hasNet = !netText.trimmed().isEmpty();
    const bool hasVat = !vatText.trimmed().isEmpty();
    const bool hasTotal = !totalText.trimmed().isEmpty();
    if (hasTotal && !hasNet) {
        const Money total = finvoiceAmount(totalText);
        const Money net =
            hasVat ? total - finvoiceAmount(vatText)
                   : total.netOfGross(rate, 2, Rounding::HalfAwayFromZero);
        netText = finvoiceNumber(net);
        if (!hasVat) vatText = finvoiceNumber(total - net);
    } else if (hasNet && !hasTotal) {
        const Money net = finvoiceAmount(netText);
        const Money vat = hasVat ? finvoiceAmount(vatText)
                                 : net.percent(rate, Rounding::HalfAwayFromZero).rounded(2);
        if (!hasVat) vatText = finvoiceNumber(vat);
        totalText = finvoiceNumber(net + vat);
    } else if (hasNet && hasTotal && !hasVat) {
        vatText = finvoiceNumber(finvoiceAmount(totalText) - finvoiceAmount(netText));
    }
}

// The business ID that a Finnish VAT number is made of ("FI66666665" gives
// "6666666-5"); empty for any other text.
QString businessIdOfVatNumber(const QString& text) {
    static const QRegularExpression finnish(u"^FI([0-9]{7})([0-9])$"_s);
    const QRegularExpressionMatch m =
        finnish.match(QString(text).remove(u' ').remove(u'-').toUpper());
    return m.hasMatch() ? m.captured(1) + u'-' + m.captured(2) : QString();
}

// The biller's business ID as the grid shows it: the identifier as given,
// unless it is a Finnish VAT number (some senders put one there), which
// gives its ID; a message without an identifier takes the ID its
// SellerOrganisationTaxCode is made of.
QString sellerBusinessId(const QString& identifier, const xmlNode* invoiceElement) {
    if (!identifier.isEmpty()) {
        const QString fromVat = businessIdOfVatNumber(identifier);
        return fromVat.isEmpty() ? identifier : fromVat;
    }
    const xmlNode* e = firstElement(invoiceElement, "SellerOrganisationTaxCode");
    return e ? businessIdOfVatNumber(nodeText(e)) : QString();
}

// A credit note's payment instruction asks nothing (0,00) or the credit
// itself; the amount the ledger keeps is the credit, so a negative invoice
// total stands in for the instructed amount. Otherwise the credit would be
// stored as 0 and never reach the payments or the unpaid report.
void creditTakesItsTotal(const xmlNode* invoiceElement, ImportInvoice& invoice) {
    const xmlNode* e = firstElement(invoiceElement, "InvoiceTotalVatIncludedAmount");
    if (!e) return;
    const QString total = nodeText(e).trimmed();
    if (!isFinvoiceAmount(total) || finvoiceAmount(total) >= Money()) return;
    invoice.cell[kColToPay] = total;
}

// The summary row of an invoice left without rows, from its own message:
// its type text, VAT percent, VAT and total, the amount without VAT being
// total minus VAT.
ImportLine summaryLine(const xmlNode* invoiceElement, int gridRow, ImportInvoice& invoice) {
    ImportLine line;
    line.cell[kLineGridRow] = QString::number(gridRow);
    auto text = [&](const char* name) {
        const xmlNode* e = firstElement(invoiceElement, name);
        return e ? nodeText(e).trimmed() : QString();
    };
    line.cell[kLineText] = text("InvoiceTypeText");
    line.cell[kLineVatPercent] = text("RowVatRatePercent");
    line.cell[kLineVat] = text("InvoiceTotalVatAmount");
    line.cell[kLineTotal] = text("InvoiceTotalVatIncludedAmount");
    const Money vat = finvoiceAmount(line.cell[kLineVat]);
    const Money total = finvoiceAmount(line.cell[kLineTotal]);
    const Money net = total - vat;
    line.cell[kLineNet] = finvoiceNumber(net);
    invoice.cell[kColBooked] = gridNumber(total.rounded(2, Rounding::HalfEven));
    invoice.cell[kColDifference] = u"0"_s;
    if (!net.isZero()) {
        const Money percent =
            (vat * 100).dividedBy(net, Rounding::HalfAwayFromZero).rounded(2);
        if (percent > Money() && percent <= Money::fromUnits(100))
            line.cell[kLineVatPercent] = finvoiceNumber(percent);
    }
    return line;
}

QString parserComplaint() {
    const xmlError* e = xmlGetLastError();
    if (!e || !e->message) return QString();
    return u"rivi %1: %2"_s.arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
}

// A single-byte or multibyte encoding other than UTF-8, through iconv.
bool decodeWith(const QByteArray& name, const QByteArray& bytes, QString& text) {
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* o = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || inLeft != 0) return false;
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    text = QString::fromUtf8(out);
    return true;
}

}  // namespace

namespace {

QString cleanedAmount(const QString& text) {
    QString cleaned = text;
    cleaned.remove(u' ');
    cleaned.remove(QChar(0xA0));
    return cleaned.trimmed();
}

}  // namespace

bool isFinvoiceAmount(const QString& text) {
    // A sign, digits and at most one decimal comma (a dot is taken too):
    // no exponent, no digits of other scripts, nothing beyond the amount range.
    static const QRegularExpression shape(u"^[+-]?([0-9]+([,.][0-9]*)?|[,.][0-9]+)$"_s);
    const QString cleaned = cleanedAmount(text);
    if (!shape.match(cleaned).hasMatch()) return false;
    QString point = cleaned;
    point.replace(u',', u'.');
    try {
        return Money::parse(point).has_value();
    } catch (const platform::Error&) {
        return false;
    }
}

Money finvoiceAmount(const QString& text) {
    // The reader has refused what is not an amount; a cell typed over in the
    // grid that overflows is no amount either.
    try {
        return Money::parsePrefix(cleanedAmount(text), nullptr, u',');
    } catch (const platform::Error&) {
        return Money();
    }
}

namespace {

// Bytes in the named encoding; false with why set when they do not decode.
bool decodePart(const QByteArray& name, const QByteArray& bytes, QString& text, QString* why) {
    if (name == "UTF-8" || name == "UTF8") {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (!utf8.hasError()) return true;
        if (why) *why = u"Tiedostossa on virheellinen UTF-8-merkki."_s;
        return false;
    }
    if (decodeWith(name, bytes, text)) return true;
    if (why) *why = u"Tiedoston merkistöä "_s + QString::fromLatin1(name) + u" ei voi lukea."_s;
    return false;
}

// Where the next XML declaration starts, from the position on; -1 for none.
// A processing instruction such as "<?xml-stylesheet" is no declaration.
qsizetype declarationAt(const QByteArray& bytes, qsizetype from) {
    for (qsizetype at = bytes.indexOf("<?xml", from); at >= 0; at = bytes.indexOf("<?xml", at + 5)) {
        const char next = at + 5 < bytes.size() ? bytes.at(at + 5) : '\0';
        if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '?') return at;
    }
    return -1;
}

// A batch of messages, each behind its own XML declaration, with something
// else first (the SOAP envelope of an operator's batch): every message is
// read in the encoding its own declaration names, up to the next one. What
// stands before the first declaration is read as UTF-8 when it is valid
// UTF-8, else in the encoding of the first declaration that names one.
bool decodeByEachDeclaration(const QByteArray& bytes, QString& text, QString* why) {
    static const QRegularExpression named(
        uR"(^<\?xml[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"_s);
    std::vector<qsizetype> starts;
    for (qsizetype at = declarationAt(bytes, 0); at >= 0; at = declarationAt(bytes, at + 5))
        starts.push_back(at);
    QByteArray firstNamed;
    std::vector<QByteArray> names;
    for (const qsizetype at : starts) {
        const QRegularExpressionMatch m = named.match(QString::fromLatin1(bytes.mid(at, 400)));
        names.push_back(m.hasMatch() ? m.captured(1).toLatin1().toUpper() : QByteArray("UTF-8"));
        if (m.hasMatch() && firstNamed.isEmpty()) firstNamed = names.back();
    }
    text.clear();
    const QByteArray lead = bytes.left(starts.front());
    QString part;
    if (!decodePart("UTF-8", lead, part, nullptr) &&
        !decodePart(firstNamed.isEmpty() ? QByteArray("UTF-8") : firstNamed, lead, part, why))
        return false;
    text += part;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        if (!decodePart(names[i], bytes.mid(starts[i], end - starts[i]), part, why)) return false;
        text += part;
    }
    return true;
}

}  // namespace

bool decodeXmlBytes(const QByteArray& bytes, QString& text, QString* why) {
    auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes.mid(3));
        return utf8.hasError() ? fail(u"Tiedostossa on virheellinen UTF-8-merkki."_s) : true;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                         : QStringDecoder::Utf16BE);
        text = utf16(bytes.mid(2));
        return utf16.hasError() ? fail(u"Tiedostossa on virheellinen UTF-16-merkki."_s) : true;
    }
    static const QRegularExpression declaration(
        uR"(^\s*<\?xml[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"_s);
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.left(400)));
    if (!match.hasMatch() && declarationAt(bytes, 1) > 0)
        return decodeByEachDeclaration(bytes, text, why);
    const QByteArray name = match.hasMatch() ? match.captured(1).toLatin1().toUpper() : "UTF-8";
    return decodePart(name, bytes, text, why);
}

namespace {

// Whether the character at position ends an element's name in a start tag.
bool endsElementName(const QString& text, qsizetype position) {
    if (position >= text.size()) return false;
    const QChar c = text.at(position);
    return c == u'>' || c == u'/' || c.isSpace();
}

}  // namespace

std::vector<QString> cutFinvoiceMessages(const QString& text, std::vector<qsizetype>* starts) {
    std::vector<QString> messages;
    qsizetype from = 0;
    for (;;) {
        qsizetype open = text.indexOf(u"<Finvoice"_s, from, Qt::CaseInsensitive);
        // Only the Finvoice element itself opens a message: the name must
        // end there, so "<FinvoiceSenderInfo>" (a message of its own kind)
        // or an element named "FinvoiceX" inside a message cuts nothing.
        while (open >= 0 && !endsElementName(text, open + 9))
            open = text.indexOf(u"<Finvoice"_s, open + 9, Qt::CaseInsensitive);
        if (open < 0) break;
        const qsizetype close = text.indexOf(u"</Finvoice>"_s, open + 1, Qt::CaseInsensitive);
        if (close < 0) break;
        messages.push_back(text.mid(open, close + 11 - open));
        if (starts) starts->push_back(open);
        from = close;
    }
    return messages;
}

ReadOutcome readFinvoiceText(const QString& text, ImportGrid& grid, const QString& fileName) {
    ReadOutcome outcome;
    if (text.isEmpty()) return outcome;
    std::vector<qsizetype> starts;
    const std::vector<QString> messages = cutFinvoiceMessages(text, &starts);
    if (messages.empty()) {
        outcome.problem = u"Tiedostossa ei ole Finvoice-laskuja."_s;
        return outcome;
    }
    QString joined;
    const bool wrapping = [&] {
        for (const QString& m : messages)
            if (m.contains(u"!DOCTYPE"_s)) return false;
        return true;
    }();
    if (wrapping) joined = u"<Invoices>\r\n"_s;
    // Where each message starts, in the file and in the parsed text, so a
    // problem names the line of the file.
    std::vector<int> lineShift;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const int fileLine = int(QStringView(text).left(starts[i]).count(u'\n')) + 1;
        const int joinedLine = int(joined.count(u'\n')) + 1;
        lineShift.push_back(fileLine - joinedLine);
        joined += messages[i];
    }
    if (wrapping) joined += u"\r\n</Invoices>"_s;

    // No network, no DTD, no entity substitution: a message is data only.
    const QByteArray utf8 = joined.toUtf8();
    xmlResetLastError();
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), "finvoice.xml", "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) {
        outcome.problem = u"Verkkolaskua ei voi lukea, tiedosto ei ole kelvollista XML:ää ("_s +
                          parserComplaint() + u")."_s;
        return outcome;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) {
        outcome.problem = u"Tiedostossa ei ole Finvoice-laskuja."_s;
        return outcome;
    }

    ImportGrid read;
    read.invoices = grid.invoices;  // rows count on from those already there
    read.lines = grid.lines;
    const std::size_t before = read.invoices.size();
    Walk walk(read);
    // Each message is one element of the wrapper, in the order cut out.
    const bool wrapped = xmlStrEqual(root->name, BAD_CAST "Invoices");
    std::size_t index = 0;
    for (const xmlNode* top = wrapped ? root->children : root; top; top = top->next) {
        if (top->type != XML_ELEMENT_NODE) continue;
        walk.setMessage(index < messages.size() ? messages[index] : QString(),
                        index < lineShift.size() ? lineShift[index] : 0);
        ++index;
        walk.node(top);
        if (!wrapped) break;
    }
    if (!walk.problem().isEmpty()) {
        outcome.problem = u"Verkkolaskua ei voi lukea: "_s +
                          (fileName.isEmpty() ? QString() : u"tiedosto "_s + fileName + u", "_s) +
                          walk.problem();
        outcome.amountRefused = true;
        return outcome;
    }
    if (read.invoices.size() == before) {
        outcome.problem = u"Tiedostossa ei ole Finvoice-laskuja."_s;
        return outcome;
    }
    std::erase_if(read.lines, lineIsEmpty);
    for (std::size_t l = 0; l < read.lines.size(); ++l)
        if (read.lines[l].cell[kLineGridRow].toInt() > static_cast<int>(before))
            completeRowAmounts(read.lines[l]);
    for (std::size_t i = before; i < read.invoices.size(); ++i) {
        ImportInvoice& invoice = read.invoices[i];
        invoice.cell[kBusinessIdTag + 2] = sellerBusinessId(
            invoice.cell[kBusinessIdTag + 2].trimmed(), walk.invoiceElements()[i - before]);
        creditTakesItsTotal(walk.invoiceElements()[i - before], invoice);
        const QString row = QString::number(i + 1);
        bool hasLine = false;
        Money booked;
        for (const ImportLine& l : read.lines) {
            if (l.cell[kLineGridRow] != row) continue;
            hasLine = true;
            booked += finvoiceAmount(l.cell[kLineTotal]);
        }
        if (!hasLine) continue;
        const Money toPay = finvoiceAmount(invoice.cell[kColToPay]);
        invoice.cell[kColBooked] = gridNumber(booked);
        invoice.cell[kColDifference] = gridNumber((toPay - booked).rounded(2, Rounding::HalfEven));
    }

    // Each new invoice left without rows gets its summary row.
    for (std::size_t i = before; i < read.invoices.size(); ++i) {
        const QString row = QString::number(i + 1);
        const bool hasLine =
            std::any_of(read.lines.begin(), read.lines.end(),
                        [&](const ImportLine& l) { return l.cell[kLineGridRow] == row; });
        if (hasLine) continue;
        read.lines.push_back(summaryLine(walk.invoiceElements()[i - before],
                                         static_cast<int>(i + 1), read.invoices[i]));
    }
    // The rows table keeps the rows of one invoice together.
    std::stable_sort(read.lines.begin(), read.lines.end(), [](const ImportLine& a, const ImportLine& b) {
        return a.cell[kLineGridRow].toInt() < b.cell[kLineGridRow].toInt();
    });
    outcome.invoicesAdded = static_cast<int>(read.invoices.size() - before);
    grid = std::move(read);
    return outcome;
}

ReadOutcome readFinvoiceBytes(const QByteArray& bytes, ImportGrid& grid, const QString& fileName) {
    QString text, why;
    if (!decodeXmlBytes(bytes, text, &why)) return ReadOutcome{0, why};
    return readFinvoiceText(text, grid, fileName);
}

}  // namespace kx::purchases
