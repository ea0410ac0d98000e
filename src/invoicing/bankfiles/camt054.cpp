#include "invoicing/bankfiles/camt054.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <QRegularExpression>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace kx::invoicing::bankfiles {

namespace {

bool onNimi(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* lapsi(const xmlNode* node, const char* name) {
    if (!node) return nullptr;
    for (const xmlNode* c = node->children; c; c = c->next)
        if (onNimi(c, name)) return c;
    return nullptr;
}

std::vector<const xmlNode*> lapset(const xmlNode* node, const char* name) {
    std::vector<const xmlNode*> out;
    if (!node) return out;
    for (const xmlNode* c = node->children; c; c = c->next)
        if (onNimi(c, name)) out.push_back(c);
    return out;
}

const xmlNode* polku(const xmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names) node = lapsi(node, name);
    return node;
}

QString teksti(const xmlNode* node) {
    if (!node) return {};
    // The common element of one text and nothing else: its text as it
    // stands in the tree, without a copy of it made first.
    if (const xmlNode* only = node->children;
        only && !only->next && only->type == XML_TEXT_NODE && only->content)
        return QString::fromUtf8(reinterpret_cast<const char*>(only->content)).trimmed();
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content)).trimmed();
    xmlFree(content);
    return text;
}

QString attribuutti(const xmlNode* node, const char* name) {
    if (!node) return {};
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value)).trimmed();
    xmlFree(value);
    return text;
}

// Year-month-day (with or without a time) as day.month.year.
QString pvm(const QString& iso) {
    return iso.mid(8, 2) + u'.' + iso.mid(5, 2) + u'.' + iso.left(4);
}

// The status as text or as its code.
QString tila(const xmlNode* entry) {
    const xmlNode* sts = lapsi(entry, "Sts");
    if (const xmlNode* cd = lapsi(sts, "Cd")) return teksti(cd);
    return teksti(sts);
}

struct Lahde {
    const QByteArray& bytes;
    const QString& path;
    mutable std::optional<QStringList> lines;

    QString rivi(int number) const {
        if (!lines) lines = tekstinRivit(QString::fromUtf8(bytes));
        return lines->value(number - 1);
    }
    LukuOngelma ongelma(const xmlNode* node, const QString& expected) const {
        const int line = node ? static_cast<int>(xmlGetLineNo(node)) : 0;
        return {path, line, rivi(line).trimmed(), expected};
    }
};

// An amount as the schema writes it: a non-negative decimal with a "." and
// at most five fraction digits, no exponent.
bool schemanMuoto(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\+?[0-9]+(\\.[0-9]{1,5})?$"));
    return form.match(text).hasMatch();
}

// The amount, or nullopt when it is not in the schema's form or lies beyond
// the money range.
std::optional<Money> schemanSumma(const QString& text) {
    if (!schemanMuoto(text)) return std::nullopt;
    return turvallinenSumma(text);
}

// What was expected of an amount that schemanSumma refused.
QString summaVirhe(const QString& text) {
    if (schemanMuoto(text))
        return QStringLiteral("summa, joka mahtuu rahasummaksi (%1 on liian suuri)").arg(text);
    return QStringLiteral(
               "summa ei-negatiivisena desimaalilukuna pisteellä, enintään viisi desimaalia (%1)")
        .arg(text);
}

bool onTosi(const QString& text) {
    return text == QStringLiteral("true") || text == QStringLiteral("1");
}

// One structured reference of a transaction and the amount it names.
struct Viiteosa {
    QString viite;
    std::optional<Money> maara;  // nullopt: the reference names no amount
    const xmlNode* node = nullptr;
};

// The amount a referred document carries: the remitted amount, else the due
// amount less discount and credit note; a credit note alone is a negative
// part of the transaction. nullopt when none is given; false when one of
// them is no amount.
bool viitteenSumma(const xmlNode* rfrd, std::optional<Money>& out, QString& virhe,
                   const xmlNode*& virheNode) {
    out.reset();
    if (!rfrd) return true;
    auto lue = [&](const char* name, std::optional<Money>& v) {
        const xmlNode* n = lapsi(rfrd, name);
        if (!n) return true;
        const QString t = teksti(n);
        v = schemanSumma(t);
        if (!v) {
            virhe = summaVirhe(t) + QStringLiteral(" elementissä ") + QString::fromLatin1(name);
            virheNode = n;
            return false;
        }
        return true;
    };
    std::optional<Money> rmtd, due, dscnt, cdtNote;
    if (!lue("RmtdAmt", rmtd) || !lue("DuePyblAmt", due) || !lue("DscntApldAmt", dscnt) ||
        !lue("CdtNoteAmt", cdtNote))
        return false;
    if (rmtd) {
        out = *rmtd;
    } else if (due || cdtNote) {
        out = due.value_or(Money()) - dscnt.value_or(Money()) - cdtNote.value_or(Money());
    }
    return true;
}

// What a structured block without a reference takes off the payment: the
// credit note's amount when the block is a credit note (its document type
// CREN, or a credit note amount given). nullopt for any other block; false
// when the amount is no amount.
bool hyvityslaskunSumma(const xmlNode* strd, std::optional<Money>& out, QString& virhe,
                        const xmlNode*& virheNode) {
    out.reset();
    const xmlNode* rfrd = lapsi(strd, "RfrdDocAmt");
    bool hyvityslasku = false;
    for (const xmlNode* inf : lapset(strd, "RfrdDocInf"))
        if (teksti(polku(inf, {"Tp", "CdOrPrtry", "Cd"})) == QStringLiteral("CREN"))
            hyvityslasku = true;
    const xmlNode* n = lapsi(rfrd, "CdtNoteAmt");
    if (!n && hyvityslasku) n = lapsi(rfrd, "RmtdAmt");
    if (!n) return true;
    const QString t = teksti(n);
    out = schemanSumma(t);
    if (!out) {
        virhe = summaVirhe(t) + QStringLiteral(" elementissä ") +
                QString::fromUtf8(reinterpret_cast<const char*>(n->name)) +
                QStringLiteral(", hyvityslasku %1").arg(teksti(polku(strd, {"RfrdDocInf", "Nb"})));
        virheNode = n;
        return false;
    }
    return true;
}

// A transaction gives one row per structured reference; one that takes a
// payment back gives negative rows. The references' amounts must add up
// to the transaction's, or nothing of it is taken and it is a problem.
void lueTapahtuma(const xmlNode* tx, const Viitemaksu& entryRow, bool entryNegative,
                  const QString& entryId, const Lahde& lahde, LukuTulos& tulos) {
    std::vector<Viiteosa> osat;
    // Credit notes the payer names by their document number only: what they
    // take off is paid less on the references.
    Money hyvitykset;
    QStringList hyvityslaskut;
    for (const xmlNode* rmtInf : lapset(tx, "RmtInf")) {
        for (const xmlNode* strd : lapset(rmtInf, "Strd")) {
            const QString viite = teksti(polku(strd, {"CdtrRefInf", "Ref"}));
            QString virhe;
            const xmlNode* virheNode = nullptr;
            if (viite.isEmpty()) {
                std::optional<Money> hyvitys;
                if (!hyvityslaskunSumma(strd, hyvitys, virhe, virheNode)) {
                    tulos.ongelmat.push_back(lahde.ongelma(virheNode, virhe));
                    return;
                }
                if (hyvitys) {
                    hyvitykset += *hyvitys;
                    hyvityslaskut << teksti(polku(strd, {"RfrdDocInf", "Nb"}));
                }
                continue;
            }
            Viiteosa osa{viite, std::nullopt, strd};
            if (!viitteenSumma(lapsi(strd, "RfrdDocAmt"), osa.maara, virhe, virheNode)) {
                tulos.ongelmat.push_back(
                    lahde.ongelma(virheNode, virhe + QStringLiteral(", viite %1").arg(viite)));
                return;
            }
            osat.push_back(osa);
        }
    }
    if (osat.empty()) return;
    const QString viitteet = [&] {
        QStringList v;
        for (const Viiteosa& o : osat) v << o.viite;
        return v.join(QStringLiteral(", "));
    }();

    const xmlNode* amt = polku(tx, {"AmtDtls", "TxAmt", "Amt"});
    if (!amt) amt = lapsi(tx, "Amt");
    const QString ccy = attribuutti(amt, "Ccy");
    if (!ccy.isEmpty() && ccy != QStringLiteral("EUR")) {
        tulos.ongelmat.push_back(lahde.ongelma(
            amt, QStringLiteral("hyvitys euroina (tapahtuman valuutta %1), viite %2 jätetty pois")
                     .arg(ccy, viitteet)));
        return;
    }
    const QString summa = teksti(amt);
    const std::optional<Money> maara = schemanSumma(summa);
    if (!maara) {
        tulos.ongelmat.push_back(lahde.ongelma(
            amt ? amt : tx, summaVirhe(summa) + QStringLiteral(", viite %1").arg(viitteet)));
        return;
    }

    // One reference without an amount of its own takes the transaction's,
    // which is what is left after any credit note.
    if (osat.size() == 1 && !osat.front().maara) {
        osat.front().maara = *maara;
        hyvitykset = Money();
    }
    Money yhteensa;
    for (const Viiteosa& o : osat) {
        if (!o.maara) {
            tulos.ongelmat.push_back(lahde.ongelma(
                o.node, QStringLiteral("viitteen %1 summa (RfrdDocAmt), kun tapahtumassa on "
                                       "useita viitteitä; tapahtumaa %2 ei kirjata")
                            .arg(o.viite, summa)));
            return;
        }
        yhteensa += *o.maara;
    }
    if (hyvitykset.isZero() && yhteensa != *maara) {
        tulos.ongelmat.push_back(lahde.ongelma(
            amt, QStringLiteral("viitteiden %1 summat yhteensä tapahtuman summa %2 (viitteissä "
                                "%3, ero %4); tapahtumaa ei kirjata")
                     .arg(viitteet, maara->toText(2), yhteensa.toText(2),
                          (*maara - yhteensa).toText(2))));
        return;
    }
    if (!hyvitykset.isZero()) {
        if (yhteensa - hyvitykset != *maara) {
            tulos.ongelmat.push_back(lahde.ongelma(
                amt,
                QStringLiteral("viitteiden %1 summat vähennettyinä hyvityslaskuilla %2 "
                               "(%3) yhteensä tapahtuman summa %4 (viitteissä %5, ero %6); "
                               "tapahtumaa ei kirjata")
                    .arg(viitteet, hyvityslaskut.join(QStringLiteral(", ")), hyvitykset.toText(2),
                         maara->toText(2), (yhteensa - hyvitykset).toText(2),
                         (*maara - (yhteensa - hyvitykset)).toText(2))));
            return;
        }
        // The credit comes off the references in their order, none below
        // zero, so the rows add up to what was transferred.
        Money jaljella = hyvitykset;
        for (Viiteosa& o : osat) {
            if (jaljella.isZero() || !(*o.maara > Money())) continue;
            const Money pois = *o.maara < jaljella ? *o.maara : jaljella;
            *o.maara -= pois;
            jaljella -= pois;
        }
    }

    const bool negative = entryNegative;

    QString tunnus = teksti(polku(tx, {"Refs", "AcctSvcrRef"}));
    if (tunnus.isEmpty()) tunnus = entryId;
    const xmlNode* dbtr = polku(tx, {"RltdPties", "Dbtr"});
    const xmlNode* nm = lapsi(dbtr, "Nm");
    // The newer versions put the party inside Pty.
    if (!nm) nm = polku(dbtr, {"Pty", "Nm"});
    int n = 0;
    for (const Viiteosa& o : osat) {
        ++n;
        Viitemaksu rivi = entryRow;
        rivi.solu(sarake::Maksupv) = pvm(teksti(polku(tx, {"RltdDts", "AccptncDtTm"})));
        // Two references of one transaction are two payments of the bank's one
        // entry: the second and later carry their place in it.
        rivi.solu(sarake::ArkTunnus) = n == 1 ? tunnus : tunnus + u'/' + QString::number(n);
        rivi.solu(sarake::Viite) = PoistaEtunollat(o.viite);
        rivi.solu(sarake::Nimi) = teksti(nm);
        rivi.maara = negative ? -*o.maara : *o.maara;
        rivi.solu(sarake::Maksu) = osat.size() == 1 && !negative ? summa : rivi.maara.toText(2);
        tulos.rivit.push_back(std::move(rivi));
    }
}

void lueMerkinta(const xmlNode* entry, const QString& iban, const Lahde& lahde, LukuTulos& tulos) {
    if (tila(entry) != QStringLiteral("BOOK")) return;
    const QString direction = teksti(lapsi(entry, "CdtDbtInd"));
    if (direction != QStringLiteral("CRDT") && direction != QStringLiteral("DBIT")) return;
    // A reversal, and a debit of a received transfer or direct debit, take
    // back a payment: booked as its negative so the invoice is open again.
    // A debit of another family is the company's own payment out, whose
    // reference is the payee's, and is passed over.
    const QString family = teksti(polku(entry, {"BkTxCd", "Domn", "Fmly", "Cd"}));
    const bool received = family == QStringLiteral("RCDT") || family == QStringLiteral("RDDT");
    const bool reversal = onTosi(teksti(lapsi(entry, "RvslInd")));
    const bool debit = direction == QStringLiteral("DBIT");
    Viitemaksu entryRow;
    entryRow.solu(sarake::Tietue) = teksti(polku(entry, {"BkTxCd", "Domn", "Fmly", "SubFmlyCd"}));
    entryRow.solu(sarake::Pankkitili) = iban;
    entryRow.solu(sarake::Kirjauspv) = pvm(teksti(polku(entry, {"BookgDt", "Dt"})));
    QString entryId = teksti(lapsi(entry, "AcctSvcrRef"));
    if (entryId.isEmpty()) entryId = teksti(lapsi(entry, "NtryRef"));
    for (const xmlNode* details : lapset(entry, "NtryDtls")) {
        for (const xmlNode* tx : lapset(details, "TxDtls")) {
            const bool returned = lapsi(tx, "RtrInf") != nullptr;
            if (debit && !received && !reversal && !returned) continue;
            lueTapahtuma(tx, entryRow, reversal || returned || debit, entryId, lahde, tulos);
        }
    }
}

struct ReaderFree {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

// The last error the parser reported; the one that stopped it when the file
// is not well formed.
struct Jasennysvirhe {
    int line = 0;
    QString why;
};

#if LIBXML_VERSION >= 21200
void muistaVirhe(void* arg, const xmlError* e) {
#else
void muistaVirhe(void* arg, xmlErrorPtr e) {
#endif
    if (!e || e->level < XML_ERR_ERROR) return;
    auto* virhe = static_cast<Jasennysvirhe*>(arg);
    virhe->line = e->line;
    virhe->why = e->message ? QString::fromUtf8(e->message).trimmed() : QString();
}

// About as many payments as the file has transactions: each transaction
// element ends in "TxDtls>" twice, at its start and its end tag, whatever its
// prefix. Only room is made by it, so a count that is off costs nothing.
std::size_t tapahtumiaArviolta(const QByteArray& bytes) {
    static constexpr char kTag[] = "TxDtls>";
    std::size_t count = 0;
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    while (const void* found = memmem(at, std::size_t(end - at), kTag, sizeof kTag - 1)) {
        ++count;
        at = static_cast<const char*>(found) + sizeof kTag - 1;
    }
    return (count + 1) / 2;
}

bool onNimi(const xmlChar* name, const char* wanted) {
    return name && std::strcmp(reinterpret_cast<const char*>(name), wanted) == 0;
}

// The bank messages given to the reference payments by mistake, by their
// document element: a statement or a report holds no notification.
QString muuPankkisanoma(const xmlChar* name) {
    if (onNimi(name, "BkToCstmrStmt")) return QStringLiteral("tiliote (camt.053)");
    if (onNimi(name, "BkToCstmrAcctRpt")) return QStringLiteral("tapahtumaraportti (camt.052)");
    if (onNimi(name, "CstmrPmtStsRpt")) return QStringLiteral("maksujen tilaraportti (pain.002)");
    return {};
}

}  // namespace

// The file is read as a stream: each entry is taken whole from the parser,
// read, and let go before the next, so a bank's notification of a hundred
// thousand payments never stands in memory as one tree. An entry takes the
// account given before it in its notification, where the schema puts it.
LukuTulos lueCamt054Tiedosto(const QByteArray& bytes, const QString& path) {
    LukuTulos tulos;
    Lahde lahde{bytes, path, std::nullopt};
    Jasennysvirhe virhe;
    std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForMemory(
        bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT));
    const auto eiMuodostettu = [&] {
        tulos = LukuTulos();
        tulos.ongelmat.push_back({path, virhe.line, lahde.rivi(virhe.line).trimmed(),
                                  QStringLiteral("hyvin muodostettu XML (%1)").arg(virhe.why)});
        return tulos;
    };
    if (!reader) return eiMuodostettu();
    xmlTextReaderSetStructuredErrorHandler(reader.get(), muistaVirhe, &virhe);
    // The rows have their room from the start rather than moving, all of
    // them, each time the list outgrows its room; the booking adds its two
    // total rows after them.
    tulos.rivit.reserve(tapahtumiaArviolta(bytes) + 2);
    xmlTextReader* r = reader.get();
    int documentDepth = -1;      // inside a BkToCstmrDbtCdtNtfctn at this depth
    int notificationDepth = -1;  // inside its Ntfctn at this depth
    QString iban;
    bool ibanRead = false;
    int step = xmlTextReaderRead(r);
    while (step == 1) {
        const int type = xmlTextReaderNodeType(r);
        // A notification has no use for a document type; refusing one keeps
        // entity declarations, and what they could expand to, out.
        if (type == XML_READER_TYPE_DOCUMENT_TYPE) {
            const int line =
                static_cast<int>(bytes.left(bytes.indexOf("<!DOCTYPE")).count('\n')) + 1;
            tulos = LukuTulos();
            tulos.ongelmat.push_back({path, line, lahde.rivi(line).trimmed(),
                                      QStringLiteral("XML ilman DOCTYPE-määrittelyä")});
            return tulos;
        }
        const int depth = xmlTextReaderDepth(r);
        if (type == XML_READER_TYPE_END_ELEMENT) {
            if (depth == notificationDepth) notificationDepth = -1;
            if (depth == documentDepth) documentDepth = -1;
            step = xmlTextReaderRead(r);
            continue;
        }
        if (type != XML_READER_TYPE_ELEMENT) {
            step = xmlTextReaderRead(r);
            continue;
        }
        const xmlChar* name = xmlTextReaderConstLocalName(r);
        const bool empty = xmlTextReaderIsEmptyElement(r) == 1;
        if (documentDepth < 0) {
            // The document may stand anywhere; one is not looked for inside another.
            if (onNimi(name, "BkToCstmrDbtCdtNtfctn") && !empty) {
                documentDepth = depth;
            } else if (const QString muu = muuPankkisanoma(name); !muu.isEmpty()) {
                if (tulos.muuSanoma.isEmpty()) tulos.muuSanoma = muu;
                step = xmlTextReaderNext(r);
                continue;
            }
            step = xmlTextReaderRead(r);
            continue;
        }
        if (notificationDepth < 0) {
            if (depth == documentDepth + 1 && onNimi(name, "Ntfctn") && !empty) {
                notificationDepth = depth;
                iban.clear();
                ibanRead = false;
                step = xmlTextReaderRead(r);
            } else {
                step = xmlTextReaderNext(r);
            }
            continue;
        }
        if (depth == notificationDepth + 1 && onNimi(name, "Acct")) {
            const xmlNode* acct = xmlTextReaderExpand(r);
            if (!acct) break;
            if (!ibanRead) iban = teksti(polku(acct, {"Id", "IBAN"}));
            ibanRead = true;
        } else if (depth == notificationDepth + 1 && onNimi(name, "Ntry")) {
            const xmlNode* entry = xmlTextReaderExpand(r);
            if (!entry) break;
            lueMerkinta(entry, iban, lahde, tulos);
        }
        step = xmlTextReaderNext(r);
    }
    // A file that is not well formed gives nothing but that problem, however
    // far it could be read.
    if (step != 0) return eiMuodostettu();
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
