#include "runtime/json_text.h"

#include "core/tags.h"
#include "core/text.h"
#include "runtime/json_reader.h"

namespace kx::runtime {

QString HaeJsonKentta(const QString& jsonText, const QString& key) {
    const JsonValue root = ParseJson(jsonText);
    if (!root.isDictionary()) return QString();
    const JsonValue value = root.dictionary().value(key);
    if (!value.isText() && !value.isBool()) return QString();
    return core::SiistiTeksti(value.toText());
}

void JaaJsonTaulukko(const QString& jsonText, QStringList& parts) {
    int start = 1;
    QString array =
        core::HaeTagienValista(start, jsonText, QStringLiteral("["), QStringLiteral("]"));
    array.remove(u'[');
    array.remove(u']');
    array.replace(QStringLiteral("},{"), QStringLiteral("|"));
    array.remove(u'{');
    array.remove(u'}');
    if (array.isEmpty()) return;
    parts = array.split(u'|');
}

}  // namespace kx::runtime
