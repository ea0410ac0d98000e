#include "tools/translation/terminology.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace kx::tools {

namespace {

const QStringList kFileHeaders = {"ENG", "DEU", "FIN", "FRA", "ITA", "SPA", "SVE"};

bool hasText(const TerminologyRow& row) {
    return std::any_of(row.begin(), row.end(), [](const QString& c) { return !c.isEmpty(); });
}

}  // namespace

QStringList terminologyHeaders() {
    QStringList shown = kFileHeaders;
    shown[1] = QStringLiteral("GER");
    return shown;
}

Terminology terminologyOf(const kx::core::TranslationTable& table) {
    Terminology rows;
    for (int r = 1; r <= table.rowCount(); ++r) {
        TerminologyRow row;
        for (int c = 0; c < kx::core::TranslationTable::kColumns; ++c) row[c] = table.text(c + 1, r);
        rows.push_back(row);
    }
    return rows;
}

void sortForSearch(Terminology& rows) {
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& r) { return !hasText(r); }),
               rows.end());
    std::stable_sort(rows.begin(), rows.end(), [](const TerminologyRow& a, const TerminologyRow& b) {
        return kx::core::TranslSearchKey(a[0]) < kx::core::TranslSearchKey(b[0]);
    });
}

void saveTerminology(const QString& path, Terminology rows) {
    sortForSearch(rows);
    QByteArray out = kFileHeaders.join(u'\t').toUtf8() + '\n';
    for (const TerminologyRow& row : rows) {
        QStringList cells(row.begin(), row.end());
        for (QString& c : cells) c.replace(u'\t', u' ').replace(u'\n', u' ').remove(u'\r');
        out += cells.join(u'\t').toUtf8() + '\n';
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw kx::platform::Error(75, QStringLiteral("Tiedostoa %1 ei voi kirjoittaa.").arg(path));
}

void exportTerminology(Terminology rows) {
    sortForSearch(rows);
    kx::core::setTranslationTable(kx::core::TranslationTable(std::move(rows)));
}

int searchTerminology(const Terminology& rows, int column, int start, const QString& text,
                      bool continued) {
    const int n = static_cast<int>(rows.size());
    if (text.isEmpty() || n == 0 || column < 1 || column > kx::core::TranslationTable::kColumns)
        return start;
    const QString key = text.toLower();
    auto next = [n](int r) { return r >= n ? 1 : r + 1; };
    int r = continued ? next(start) : start;
    // Every data row is tested at most once; the start row only at the beginning.
    for (int tested = 0; tested <= n; ++tested) {
        if (r >= 1 && r <= n && rows[r - 1][column - 1].toLower().contains(key)) return r;
        r = next(r);
        if (r == start) break;
    }
    return start;
}

const QStringList& stringFunctionPatterns() {
    // Our own text functions, as QString spells them, besides the old ones.
    static const QStringList patterns = {
        "CHR(",  "DIR(",   "Format$(", "HEX(",     "INPUT(",  "LCASE(",  "Left$(",
        "LTrim$(", "Mid$(", "Right$(", "RTrim$(", "SPACE(",  "STR(",    "STRING(",
        "Trim$(", "Ucase(", "CURDIR(", "Ucase$(",  ".left(",  ".mid(",   ".right(",
        ".trimmed(", ".arg(", "QString::number("};
    return patterns;
}

std::vector<StringFunctionHit> stringFunctionCalls(const QString& source, const QString& file) {
    std::vector<StringFunctionHit> hits;
    for (QString line : QString(source).remove(u'\r').split(u'\n')) {
        line = line.trimmed().toUpper();
        if (line.startsWith(u'\'') || line.startsWith(QLatin1String("//"))) continue;
        for (const QString& pattern : stringFunctionPatterns()) {
            const qsizetype p = line.indexOf(pattern.toUpper()) + 1;  // from 1, 0 when absent
            if (p <= 1) continue;
            const QChar before = line[p - 2];
            if (before == u' ' || before == u'(') continue;
            if (p >= 3 && line.mid(p - 3, 2) == QLatin1String("IN")) continue;
            hits.push_back({line, pattern, file});
        }
    }
    return hits;
}

std::vector<StringFunctionHit> listStringFunctionCalls(const QString& folder,
                                                       const QStringList& files) {
    std::vector<StringFunctionHit> hits;
    for (const QString& name : files) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const auto more = stringFunctionCalls(QString::fromUtf8(f.readAll()), name);
        hits.insert(hits.end(), more.begin(), more.end());
    }
    return hits;
}

}  // namespace kx::tools
