#include "bookkeeping/chart/codes.h"

#include "core/text.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {

struct Usage {
    QString code, finnish, english;
};

const std::array<Usage, 3>& usages() {
    static const std::array<Usage, 3> table{{
        {u"E"_s, u"Ed. tilik. tulos"_s, u"Prev. period earnings"_s},
        {u"T"_s, u"Tilikauden tulos"_s, u"Current period earnings"_s},
        {u"V"_s, u"Liikevaihtotili"_s, u"Sales account"_s},
    }};
    return table;
}

struct Code {
    QString code, caption;
};

const QList<Code>& finnishCodes() {
    static const QList<Code> table{
        {u"MYYNTI"_s, u"MYYNTI Normaali alv"_s},
        {u"MYYNTI2"_s, u"MYYNTI2 Alennettu alv"_s},
        {u"MYYNTI3"_s, u"MYYNTI3 Alennettu alv"_s},
        {u"OSTOT"_s, u"OSTOT Normaali alv"_s},
        {u"OSTOT2"_s, u"OSTOT2 Alennettu alv"_s},
        {u"OSTOT3"_s, u"OSTOT3 Alennettu alv"_s},
        {u"201"_s, u"201 Alv velka"_s},
        {u"205"_s, u"205 Vero EU-ostoista"_s},
        {u"210"_s, u"210 Tavaramyynti EU-maihin"_s},
        {u"211"_s, u"211 Tavaraostot EU-maista"_s},
        {u"301"_s, u"301 Alv velka"_s},
        {u"305"_s, u"305 Vero EU-tavaraostoista"_s},
        {u"306"_s, u"306 Vero EU-palveluostoista"_s},
        {u"309"_s, u"309 0-verokannan liikevaihto"_s},
        {u"310"_s, u"310 Tavaratuonti EU:n ulkopuolelta"_s},
        {u"311"_s, u"311 Tavaramyynti EU-maihin"_s},
        {u"312"_s, u"312 Palvelumyynti EU-maihin"_s},
        {u"313"_s, u"313 Tavaraostot EU-maista"_s},
        {u"314"_s, u"314 Palveluostot EU-maista"_s},
        {u"318"_s, u"318 Vero rak.palv. ostoista"_s},
        {u"319"_s, u"319 Rak.palv. myynti"_s},
        {u"320"_s, u"320 Rak.palv. ostot"_s},
        {u"MYYNTIM"_s, u"MYYNTIM marg.veroll."_s},
        {u"MYYNTI2M"_s, u"MYYNTI2M marg.veroll."_s},
        {u"MYYNTI3M"_s, u"MYYNTI3M marg.veroll."_s},
        {u"OSTOTM"_s, u"OSTOTM marg.veroll."_s},
        {u"OSTOT2M"_s, u"OSTOT2M marg.veroll."_s},
        {u"OSTOT3M"_s, u"OSTOT3M marg.veroll."_s},
        {u"331"_s, u"331 Marg.verosaatava"_s},
        {u"332"_s, u"332 Marg.verosaatava"_s},
        {u"333"_s, u"333 Marg.verosaatava"_s},
    };
    return table;
}

const QList<Code>& englishCodes() {
    static const QList<Code> table{
        {u"100"_s, u"100 Sales, Zero rated"_s},
        {u"S1"_s, u"S1 - Sales, Standard rate"_s},
        {u"S2"_s, u"S2 - Sales, Reduced rate"_s},
        {u"S3"_s, u"S3 - Sales, Reduced rate 2"_s},
        {u"P1"_s, u"P1 - Purchases, Standard rate"_s},
        {u"P2"_s, u"P2 - Purchases, Reduced rate"_s},
        {u"P3"_s, u"P3 - Purchases, Reduced rate 2"_s},
        {u"VO1"_s, u"VO1 - Output VAT Standard rate"_s},
        {u"VO2"_s, u"VO2 - Output VAT Reduced rate"_s},
        {u"VO3"_s, u"VO3 - Output VAT Reduced rate 2"_s},
        {u"VOE"_s, u"VOE - Output VAT on EU Purchases"_s},
        {u"VI1"_s, u"VI1 - Input VAT Standard rate"_s},
        {u"VI2"_s, u"VI2 - Input VAT Reduced rate"_s},
        {u"VI3"_s, u"VI3 - Input VAT Reduced rate 2"_s},
        {u"SEU"_s, u"SEU - Sales to EU countries"_s},
        {u"PEU"_s, u"PEU - Purchases from EU"_s},
    };
    return table;
}

// The lists as the drop-downs offer them; an empty entry separates the sets.
const QStringList& finnishList() {
    static const QStringList items{
        QString(),
        u"MYYNTI Normaali alv"_s,
        u"MYYNTI2 Alennettu alv"_s,
        u"MYYNTI3 Alennettu alv"_s,
        u"OSTOT Normaali alv"_s,
        u"OSTOT2 Alennettu alv"_s,
        u"OSTOT3 Alennettu alv"_s,
        QString(),
        u"301 Alv velka"_s,
        u"304 Vero tavaraost. EU:n ulkop."_s,
        u"305 Vero EU-tavaraostoista"_s,
        QString(),
        u"309 0-verokannan liikevaihto"_s,
        u"310 Tavaratuonti EU:n ulkopuolelta"_s,
        u"311 Tavaramyynti EU-maihin"_s,
        u"312 Palvelumyynti EU-maihin"_s,
        u"313 Tavaraostot EU-maista"_s,
        u"314 Palveluostot EU-maista"_s,
        QString(),
        u"318 Vero rak.palv. ostoista"_s,
        u"319 Rak.palv. myynti"_s,
        u"320 Rak.palv. ostot"_s,
        QString(),
        u"MYYNTIM marg.veroll."_s,
        u"MYYNTI2M marg.veroll."_s,
        u"MYYNTI3M marg.veroll."_s,
        QString(),
        u"OSTOTM marg.veroll."_s,
        u"OSTOT2M marg.veroll."_s,
        u"OSTOT3M marg.veroll."_s,
        QString(),
        u"331 Marg.verosaatava"_s,
        u"332 Marg.verosaatava2"_s,
        u"333 Marg.verosaatava3"_s,
    };
    return items;
}

const QStringList& englishList() {
    static const QStringList items{
        u"-"_s,
        u"S1 - Sales, Standard rate VAT"_s,
        u"S2 - Sales, Reduced rate VAT"_s,
        u"S3 - Sales, Reduced rate 2 VAT"_s,
        QString(),
        u"P1 - Purchases, Standard rate VAT"_s,
        u"P2 - Purchases, Reduced rate VAT"_s,
        u"P3 - Purchases, Reduced rate 2 VAT"_s,
        QString(),
        u"VO1 - All Output and Input VAT"_s,
        QString(),
        u"VO1 - Output VAT Standard rate VAT"_s,
        u"VO2 - Output VAT Reduced rate VAT"_s,
        u"VO3 - Output VAT Reduced rate 2 VAT"_s,
        QString(),
        u"VOE - Output VAT on EU Purchases"_s,
        QString(),
        u"VI1 - Input VAT Standard rate"_s,
        u"VI2 - Input VAT Reduced rate"_s,
        u"VI3 - Input VAT Reduced rate 2"_s,
        QString(),
        u"SEU - Sales to EU"_s,
        u"PEU - Purchases from EU"_s,
    };
    return items;
}

// The code of a list item or caption the tables hold: the Finnish items
// name their code before the first blank, the English ones before " - ".
QString codeOfKnownCaption(const QString& caption, bool english) {
    for (const Code& c : english ? englishCodes() : finnishCodes())
        if (c.caption == caption) return c.code;
    for (const QString& item : english ? englishList() : finnishList()) {
        if (item.isEmpty() || item != caption || item == u"-"_s) continue;
        return english ? item.section(u" - "_s, 0, 0).trimmed() : item.section(u' ', 0, 0);
    }
    return {};
}

}  // namespace

QString usageCaption(const platform::Value& stored, bool english) {
    const QString code = stored.isNull() ? QString() : stored.toText().trimmed();
    for (const Usage& u : usages())
        if (u.code == code) return english ? u.english : u.finnish;
    return {};
}

QString usageCode(const QString& caption) {
    const QString text = caption.trimmed();
    for (const Usage& u : usages())
        if (text == u.finnish || text == u.english) return u.code;
    return u"0"_s;
}

QString accountCodeCaption(const platform::Value& stored, bool english) {
    if (stored.isNull()) return {};
    const QString code = stored.toText();
    if (english && code.isEmpty()) return {};
    for (const Code& c : english ? englishCodes() : finnishCodes())
        if (c.code == code) return c.caption;
    return code;
}

QString accountCode(const QString& caption, bool english) {
    const QString text = caption.trimmed();
    if (text.isEmpty() || text == u"-"_s) return {};
    if (const QString known = codeOfKnownCaption(text, english); !known.isEmpty()) return known;
    if (english) return core::EnnenErotinta(text, u"-"_s).trimmed();
    static const QRegularExpression leadingNumber(u"^\\s*0*[1-9]"_s);
    const QString first4 = text.left(4);
    if (leadingNumber.match(first4).hasMatch()) return first4.trimmed();
    return core::EnnenErotinta(text, u" "_s).trimmed();
}

QString usageList(bool english) {
    QStringList items{u"-"_s};
    for (const Usage& u : usages()) items << (english ? u.english : u.finnish);
    return items.join(u'\t');
}

QString accountCodeList(bool english) {
    return (english ? englishList() : finnishList()).join(u'\t');
}

}  // namespace kx::bookkeeping
