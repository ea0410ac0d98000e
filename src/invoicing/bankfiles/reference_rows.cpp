#include "invoicing/bankfiles/reference_rows.h"

#include "core/iban.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/windows1252.h"

namespace kx::invoicing::bankfiles {

QString LukuOngelma::teksti() const {
    // An XML file may be one long line: the start of it is enough to find it.
    constexpr qsizetype kShown = 160;
    const QString raw =
        raakaRivi.size() > kShown ? raakaRivi.left(kShown) + QStringLiteral("...") : raakaRivi;
    return QStringLiteral("Tiedosto %1, rivi %2: odotettiin %3\n%4")
        .arg(tiedosto)
        .arg(rivi)
        .arg(odotettiin, raw);
}

QString ongelmaTeksti(const std::vector<LukuOngelma>& ongelmat) {
    QStringList parts;
    for (const LukuOngelma& o : ongelmat) parts << o.teksti();
    return parts.join(QStringLiteral("\n\n"));
}

QString muodonNimi(Tiedostomuoto muoto) {
    switch (muoto) {
        case Tiedostomuoto::Xml:
            return QStringLiteral("XML");
        case Tiedostomuoto::Tito:
            return QStringLiteral("TITO");
        case Tiedostomuoto::Ktl:
            return QStringLiteral("KTL");
        case Tiedostomuoto::MuuOp:
            return QStringLiteral("MUU/OP");
        case Tiedostomuoto::Ei:
            break;
    }
    return {};
}

QStringList tekstinRivit(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

Tiedostomuoto TunnistaMuoto(const QByteArray& bytes, const QString& path) {
    // A UTF-8 byte-order mark is no character of the first line: an XML
    // file saved by an editor that writes one is still XML.
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    const QStringList lines = tekstinRivit(platform::decodeWindows1252(body));
    const bool csvName = path.toLower().endsWith(QStringLiteral(".csv"));
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString& a = lines.at(i++);
        if (a.left(6).toLower() == QStringLiteral("<?xml ")) return Tiedostomuoto::Xml;
        // The file ends after line A: there is no pair to test, and nothing
        // is read.
        if (i >= lines.size()) return Tiedostomuoto::Ei;
        const QString& b = lines.at(i++);
        if (core::SiistiTeksti(b).isEmpty() && i >= lines.size()) break;
        if (b.startsWith(u'T') && a.startsWith(QStringLiteral("T00"))) return Tiedostomuoto::Tito;
        // A file of direct debits only is a reference-payment file all the same.
        if (a.startsWith(u'0') && (b.startsWith(u'3') || b.startsWith(u'5')))
            return Tiedostomuoto::Ktl;
        if (csvName) return Tiedostomuoto::MuuOp;
    }
    return Tiedostomuoto::MuuOp;
}

QString MuotoilePvm(const QString& pvm) {
    return pvm.mid(4, 2) + u'.' + pvm.mid(2, 2) + u'.' + pvm.mid(0, 2);
}

QString PoistaEtunollat(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u'0') ++i;
    return text.mid(i);
}

void MuotoileViite(QString& viite) {
    if (viite.startsWith(QStringLiteral("RF"))) {
        QStringList groups;
        for (qsizetype i = 0; i < viite.size(); i += 4) groups << viite.mid(i, 4);
        viite = groups.join(u' ');
        return;
    }
    const qsizetype n = viite.size();
    if (n < 6 || n > 20) return;
    QStringList groups;
    qsizetype end = n;
    while (end > 5) {
        groups.prepend(viite.mid(end - 5, 5));
        end -= 5;
    }
    groups.prepend(viite.left(end));
    viite = groups.join(u' ');
}

QString viiteNumeroina(const QString& field) {
    QString digits;
    for (const QChar c : field) {
        if (c == u' ') continue;
        if (!c.isDigit() || c.unicode() > 127) break;
        digits += c;
    }
    const QString significant = PoistaEtunollat(digits);
    return significant.isEmpty() ? QStringLiteral("0") : significant;
}

QString pelkkaLuku(Money amount, const QLocale& locale) {
    QString text = amount.toText(4);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    text.replace(u'.', locale.decimalPoint());
    return text;
}

std::optional<Money> turvallinenSumma(QStringView text) {
    try {
        return Money::parse(text);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

QString tilinAvain(const QString& account) {
    QString t = account.trimmed().toUpper();
    t.remove(u' ');
    if (t.isEmpty()) return t;
    if (t.startsWith(QStringLiteral("FI")) && t.size() == 18) return t.mid(4);
    if (core::isDomesticAccount(t)) {
        const QString machine = core::TilinumeroKonekieliseksi(t);
        if (!machine.isEmpty() && machine != core::kAccountError) return machine;
    }
    t.remove(u'-');
    return t;
}

QString kaksiDesimaalia(Money amount, const QLocale& locale) {
    QString text = amount.toText(2);
    text.replace(u'.', locale.decimalPoint());
    return text;
}

}  // namespace kx::invoicing::bankfiles
