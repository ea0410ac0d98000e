#include "register/definitions/definition_text.h"

#include "core/builtin_texts.h"
#include "core/context.h"
#include "core/files.h"
#include "core/text.h"

#include <QFile>
#include <cmath>

namespace kx::reg {

QString definitionKey(const QString& section, const QString& key) {
    if (section.isEmpty() || key.isEmpty()) return {};
    const qsizetype p = section.indexOf(key);
    if (p < 0) return {};
    if (p > 0 && section[p - 1] > u' ') return {};
    const qsizetype eq = section.indexOf(u'=', p + key.size());
    if (eq < 0) return {};
    qsizetype end = section.indexOf(u'\r', eq + 1);
    const qsizetype lf = section.indexOf(u'\n', eq + 1);
    // Files with LF line ends are read too.
    if (end < 0 || (lf >= 0 && lf < end)) end = lf;
    if (end < 0) end = section.size();
    return core::SiistiTeksti(section.mid(eq + 1, end - eq - 1));
}

int definitionNumber(const QString& value) {
    const double n = core::leadingNumber(value);
    if (!std::isfinite(n) || std::fabs(n) > 2.0e9) return 0;
    return static_cast<int>(std::nearbyint(n));  // the default mode rounds halves to even
}

QString FldVariantti(const QString& section, const QString& definitionName, const QString& vatMode,
                     const QString& programKind) {
    static const QStringList kinds{"SOPIM", "LASKU", "INVOI", "OSTOT", "VESIL", "KAUKO"};
    static const QStringList names{"ASIAKK2.FLD",   "LASKUT.FLD",       "TUOTTEET.FLD",
                                   "TILAUKSET.FLD", "INVOICES.FLD",     "PRODUCTS.FLD",
                                   "OSTOLASK.FLD",  "VARASTO_OSTOT.FLD"};
    if (!kinds.contains(programKind.toUpper())) return section;
    if (!names.contains(definitionName.toUpper())) return section;
    if (vatMode.isEmpty() || vatMode[0] <= u'1') return section;
    QString name = section;
    return name.replace(QStringLiteral("]"), vatMode.left(1) + u']');
}

QString PalvelinKentanNimi(const QString& column, int databaseKind) {
    if (databaseKind != 1) return column;
    QString out;
    out.reserve(column.size());
    for (const QChar c : column) {
        if (c == u'/' || c == u'-' || c == u' ') continue;
        if (c == u'ä' || c == u'å')
            out += u'a';
        else if (c == u'Ä' || c == u'Å')
            out += u'A';
        else if (c == u'ö')
            out += u'o';
        else if (c == u'Ö')
            out += u'O';
        else
            out += c;
    }
    return out;
}

namespace {
bool english(const QString& edition) { return edition.compare(u"UK", Qt::CaseInsensitive) == 0; }
}  // namespace

QString missingFileMessage(const QString& path, const QString& edition) {
    if (english(edition)) return QStringLiteral("Definition file not found.");
    return QStringLiteral("Tiedostoa '") + path + QStringLiteral("' ei löydy.\n\nKeskeytys!");
}

QString noColumnsMessage(const QString& edition) {
    if (english(edition)) return QStringLiteral("Definition file not found.");
    return QStringLiteral("Tietokenttien määrittelytietoja ei löydy.");
}

QString definitionErrorMessage(const QString& path, const QString& edition) {
    if (english(edition))
        return QStringLiteral("Error in window form definiton (") + path + QStringLiteral(").");
    return QStringLiteral("Näytön määrittely on virheellinen (") + path + QStringLiteral(").");
}

QString gridNameMessage(const QString& token, const QString& edition) {
    if (english(edition))
        return QStringLiteral("Error in row calculation field name (") + token +
               QStringLiteral(")!");
    return QStringLiteral("Rivitietojen laskentakentän nimi (") + token +
           QStringLiteral(") virheellinen!");
}

QString definitionPath(const QString& name) {
    const QString path = core::SovellusPolku(name);
    if (name.isEmpty() || name.contains(u'/')) return path;
    if (QFile::exists(core::resolveFileCase(path))) return core::resolveFileCase(path);
    const QString shipped =
        core::resolveFileCase(core::shippedDataFolder() + QStringLiteral("forms/") + name);
    if (QFile::exists(shipped)) return shipped;
    return path;
}

std::optional<QString> loadDefinitionText(const QString& path, const QString& programKind) {
    const QString kind = programKind.toUpper();
    if (kind == u"INVOI" || kind == u"BOOKK") {
        const QString builtIn = core::fldText(path);
        if (!builtIn.isEmpty()) return core::SiistiTeksti(builtIn);
    }
    if (!core::TiedostoOlemassa(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = core::SiistiTeksti(core::decodeTextBytes(file.readAll()));
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace kx::reg
