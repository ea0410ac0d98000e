#include "invoicing/bankfiles/camt054.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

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

// Every element of the name in the tree, not looking inside one found.
void etsi(const xmlNode* node, const char* name, std::vector<const xmlNode*>& out) {
    for (const xmlNode* c = node; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (onNimi(c, name))
            out.push_back(c);
        else
            etsi(c->children, name, out);
    }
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

void lueTapahtuma(const xmlNode* tx, const Viitemaksu& entryRow, const Lahde& lahde,
                  LukuTulos& tulos) {
    const QString viite = teksti(polku(tx, {"RmtInf", "Strd", "CdtrRefInf", "Ref"}));
    if (viite.isEmpty()) return;
    const xmlNode* amt = polku(tx, {"AmtDtls", "TxAmt", "Amt"});
    if (!amt) amt = lapsi(tx, "Amt");
    const QString ccy = attribuutti(amt, "Ccy");
    if (!ccy.isEmpty() && ccy != QStringLiteral("EUR")) {
        tulos.ongelmat.push_back(lahde.ongelma(
            amt, QStringLiteral("hyvitys euroina (tapahtuman valuutta %1), viite %2 jätetty pois")
                     .arg(ccy, viite)));
        return;
    }
    const QString summa = teksti(amt);
    const std::optional<Money> maara = Money::parse(summa);
    if (!maara) {
        tulos.ongelmat.push_back(lahde.ongelma(
            amt ? amt : tx, QStringLiteral("summa desimaalilukuna, viite %1").arg(viite)));
        return;
    }
    Viitemaksu rivi = entryRow;
    rivi.solu(sarake::Maksupv) = pvm(teksti(polku(tx, {"RltdDts", "AccptncDtTm"})));
    rivi.solu(sarake::ArkTunnus) = teksti(polku(tx, {"Refs", "AcctSvcrRef"}));
    rivi.solu(sarake::Viite) = PoistaEtunollat(viite);
    const xmlNode* dbtr = polku(tx, {"RltdPties", "Dbtr"});
    const xmlNode* nm = lapsi(dbtr, "Nm");
    // The newer versions put the party inside Pty.
    if (!nm) nm = polku(dbtr, {"Pty", "Nm"});
    rivi.solu(sarake::Nimi) = teksti(nm);
    rivi.solu(sarake::Maksu) = summa;
    rivi.maara = *maara;
    tulos.rivit.push_back(std::move(rivi));
}

void lueMerkinta(const xmlNode* entry, const QString& iban, const Lahde& lahde, LukuTulos& tulos) {
    if (tila(entry) != QStringLiteral("BOOK")) return;
    if (teksti(lapsi(entry, "CdtDbtInd")) != QStringLiteral("CRDT")) return;
    // A reversal takes back an earlier credit; booking it would pay twice.
    const QString rvsl = teksti(lapsi(entry, "RvslInd"));
    if (rvsl == QStringLiteral("true") || rvsl == QStringLiteral("1")) return;
    Viitemaksu entryRow;
    entryRow.solu(sarake::Tietue) = teksti(polku(entry, {"BkTxCd", "Domn", "Fmly", "SubFmlyCd"}));
    entryRow.solu(sarake::Pankkitili) = iban;
    entryRow.solu(sarake::Kirjauspv) = pvm(teksti(polku(entry, {"BookgDt", "Dt"})));
    for (const xmlNode* details : lapset(entry, "NtryDtls"))
        for (const xmlNode* tx : lapset(details, "TxDtls"))
            lueTapahtuma(tx, entryRow, lahde, tulos);
}

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtFree {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

}  // namespace

LukuTulos lueCamt054Tiedosto(const QByteArray& bytes, const QString& path) {
    LukuTulos tulos;
    Lahde lahde{bytes, path, std::nullopt};
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(ctxt.get(), bytes.constData(), static_cast<int>(bytes.size()), nullptr,
                          nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        const int line = e ? e->line : 0;
        const QString why = e && e->message ? QString::fromUtf8(e->message).trimmed() : QString();
        tulos.ongelmat.push_back({path, line, lahde.rivi(line).trimmed(),
                                  QStringLiteral("hyvin muodostettu XML (%1)").arg(why)});
        return tulos;
    }
    // A notification has no use for a document type; refusing one keeps
    // entity declarations, and what they could expand to, out.
    if (doc->intSubset) {
        const int line = static_cast<int>(bytes.left(bytes.indexOf("<!DOCTYPE")).count('\n')) + 1;
        tulos.ongelmat.push_back({path, line, lahde.rivi(line).trimmed(),
                                  QStringLiteral("XML ilman DOCTYPE-määrittelyä")});
        return tulos;
    }
    std::vector<const xmlNode*> documents;
    etsi(xmlDocGetRootElement(doc.get()), "BkToCstmrDbtCdtNtfctn", documents);
    for (const xmlNode* document : documents) {
        for (const xmlNode* ntfctn : lapset(document, "Ntfctn")) {
            const QString iban = teksti(polku(ntfctn, {"Acct", "Id", "IBAN"}));
            for (const xmlNode* entry : lapset(ntfctn, "Ntry"))
                lueMerkinta(entry, iban, lahde, tulos);
        }
    }
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
