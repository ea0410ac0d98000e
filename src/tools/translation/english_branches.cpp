#include "tools/translation/english_branches.h"

#include "core/translation.h"
#include "tools/translation/source_scan.h"

#include <QDir>
#include <QFile>

namespace kx::tools {

namespace {

constexpr int kHarvestRows = 1000;
const QString kEnglish = QStringLiteral("englishTexts()");

// The quoted texts of a stretch of source, character literals left out.
QStringList literalsOf(const QString& text) {
    QStringList out;
    qsizetype open = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (open < 0 && c == u'\'') {
            // A character literal: '"', '\"', 'x'.
            const qsizetype close = text.indexOf(u'\'', i + (i + 1 < text.size() && text[i + 1] == u'\\' ? 3 : 2));
            if (close > i && close - i <= 3) {
                i = close;
                continue;
            }
        }
        if (c != u'"' || isEscaped(text, i)) continue;
        if (open < 0) {
            open = i;
        } else {
            out << text.mid(open + 1, i - open - 1);
            open = -1;
        }
    }
    return out;
}

// Braces opened minus closed, outside literals.
int braceBalance(const QString& line) {
    int balance = 0;
    bool inLiteral = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"' && !isEscaped(line, i)) inLiteral = !inLiteral;
        else if (!inLiteral && line[i] == u'{') ++balance;
        else if (!inLiteral && line[i] == u'}') --balance;
    }
    return balance;
}

bool showsMessage(const QString& statement) { return statement.contains(QLatin1String("MsgBox(")); }

void addTexts(const QString& stretch, QStringList& out) {
    for (const QString& literal : literalsOf(stretch)) {
        const QString text = SpecialTrim(literal);
        if (text.size() > 1) out << text;
    }
}

// The first branch of a conditional expression starting at the '?' at index
// at: up to the ':' of the same nesting level that is not part of "::".
QString firstBranch(const QString& source, qsizetype at) {
    int nesting = 0;
    bool inLiteral = false;
    for (qsizetype i = at + 1; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == u'"' && !isEscaped(source, i)) inLiteral = !inLiteral;
        if (inLiteral) continue;
        if (c == u'(' || c == u'[' || c == u'{') ++nesting;
        else if (c == u')' || c == u']' || c == u'}' || c == u';') {
            if (nesting == 0) return source.mid(at + 1, i - at - 1);
            --nesting;
        } else if (c == u':' && nesting == 0) {
            const bool scope = (i + 1 < source.size() && source[i + 1] == u':') || source[i - 1] == u':';
            if (!scope) return source.mid(at + 1, i - at - 1);
        }
    }
    return source.mid(at + 1);
}

QString withoutComments(const QString& source) {
    QStringList lines = source.split(u'\n');
    for (QString& line : lines)
        if (line.trimmed().startsWith(QLatin1String("//"))) line.clear();
    return lines.join(u'\n');
}

}  // namespace

QStringList englishBranchTexts(const QString& source, bool messagesOnly) {
    QStringList out;
    const QString text = withoutComments(QString(source).remove(u'\r'));

    // The branches of if (... englishTexts()) { ... } else.
    const QStringList lines = text.split(u'\n');
    int first = -1, depth = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (first < 0) {
            if (line.startsWith(QLatin1String("if (")) && line.contains(kEnglish) &&
                !line.contains(u'?') && braceBalance(line) > 0) {
                first = i + 1;
                depth = braceBalance(line);
            }
            continue;
        }
        if (depth == 1 && line.startsWith(u'}') && line.contains(QLatin1String("else"))) {
            for (int k = first; k < i; ++k)
                if (!messagesOnly || showsMessage(lines[k])) addTexts(lines[k], out);
            first = -1;
            continue;
        }
        depth += braceBalance(line);
        if (depth <= 0) first = -1;  // a branch without an else has no Finnish side
    }

    // The first branch of englishTexts() ? ... : ...
    for (qsizetype at = text.indexOf(kEnglish); at >= 0; at = text.indexOf(kEnglish, at + 1)) {
        qsizetype q = at + kEnglish.size();
        while (q < text.size() && text[q].isSpace()) ++q;
        if (q >= text.size() || text[q] != u'?') continue;
        if (messagesOnly) {
            qsizetype start = at;
            while (start > 0 && text[start - 1] != u';' && text[start - 1] != u'{' &&
                   text[start - 1] != u'}')
                --start;
            if (!showsMessage(text.mid(start, q - start) + firstBranch(text, q))) continue;
        }
        addTexts(firstBranch(text, q), out);
    }
    return out;
}

int LueUKTekstit(const QString& source, TranslatorTable& table, const QString& module,
                 bool messagesOnly) {
    const int known = table.dataRowCount();
    int appended = 0;
    for (const QString& text : englishBranchTexts(source, messagesOnly)) {
        int probe = 0;
        if (known > 0 && kx::core::TranslFind(text, table, TranslatorTable::kFi, known, probe) > 0)
            continue;
        TranslatorTable::Row row;
        row[TranslatorTable::kFi - 1] = text;
        row[TranslatorTable::kModul - 1] = module;
        table.appendRow(row);
        table.changed = true;
        ++appended;
    }
    return appended;
}

int harvestEnglishBranches(const QString& folder, const QStringList& files,
                           TranslatorTable& table, bool messagesOnly) {
    int appended = 0;
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        appended += LueUKTekstit(QString::fromUtf8(file.readAll()), table, name, messagesOnly);
    }
    JarjestaRivit(table);
    Pakkaa_Engl(table);
    if (table.gridRowCount() < kHarvestRows) table.setGridRowCount(kHarvestRows);
    return appended;
}

}  // namespace kx::tools
