#include "tools/translation/source_scan.h"

#include "core/translation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace kx::tools {

namespace {

constexpr int kChunkLimit = 10000;

bool belowBlank(QChar c) { return c.unicode() < u' '; }

// A quote inside a character literal ('"' or '\"') opens nothing.
bool isCharLiteralQuote(const QString& text, qsizetype at) {
    if (at >= 1 && text[at - 1] == u'\'' && at + 1 < text.size() && text[at + 1] == u'\'')
        return true;
    return at >= 2 && text[at - 1] == u'\\' && text[at - 2] == u'\'';
}

// The line around index at, without the characters below "!" at its ends;
// lineEnd is the index of the first character below the blank at or after at
// (the text's length when there is none).
QString lineAround(const QString& text, qsizetype at, qsizetype& lineEnd) {
    qsizetype from = at;
    while (from > 0 && !belowBlank(text[from - 1])) --from;
    lineEnd = at;
    while (lineEnd < text.size() && !belowBlank(text[lineEnd])) ++lineEnd;
    QString line = text.mid(from, lineEnd - from);
    return SiistiReunat(line);
}

bool rejectedByDeleteList(const QString& candidate, const QString& deleteListText) {
    if (deleteListText.isEmpty()) return false;
    const QStringList entries = deleteListText.split(QStringLiteral("\r\n"));
    if (std::any_of(entries.begin(), entries.end(), [&](const QString& e) {
            return e.compare(candidate, Qt::CaseInsensitive) == 0;
        }))
        return true;
    return candidate.toUpper() == candidate || candidate.toLower() == candidate;
}

}  // namespace

bool isEscaped(const QString& text, qsizetype at) {
    qsizetype backslashes = 0;
    while (at - 1 - backslashes >= 0 && text[at - 1 - backslashes] == u'\\') ++backslashes;
    return backslashes % 2 == 1;
}

const QStringList& lineStartExclusions() {
    static const QStringList words = {
        "Open", "SendKeys", "CMDialog1.FileName", "CMDialog1.DefaultExt", "CMDialog1.Filter",
        "SetWindowParameters", "SaveWindowParameters", "TextEditFile", "AsciiFFamily",
        "AsciiFStyle", "AsciiSymbol", "FontName", "LinkTopic", "Declare", "WriteINIString",
        "Icon", "Name", "Attribute VB_Name", "Object ", "Picture", "Bindings", "SpreadDesigner",
        "Connect", "ImageList", "ImageKey", "Key", "'",
        // The C++ forms of comments and declarations.
        "//", "#include", "static_assert"};
    return words;
}

const QStringList& lineContentExclusions() {
    static const QStringList words = {
        "GetINIString", ".Tag", ".ReportFileName", "LueAsetukset", "VieAsetukset", ".Name",
        "LueAlue$", "GetINIString$", "gstConnectString", "FindFirst", "SELECT", "WHERE", "YEAR",
        "MONTH", "ORDER BY"};
    return words;
}

bool EtsiTekstista(ScanText& scan) {
    for (qsizetype i = scan.caret + 1; i < scan.text.size(); ++i) {
        if (scan.text[i] == u'"') {
            scan.caret = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool SiirraLiteraali(ScanText& scan, TranslatorTable& table, const QString& module,
                     const QString& deleteListText) {
    const QString& text = scan.text;
    const qsizetype q = scan.caret;
    if (isCharLiteralQuote(text, q) || isEscaped(text, q)) {
        scan.caret = static_cast<int>(q + 1);
        return false;
    }
    qsizetype c = -1;
    for (qsizetype p = q + 1; p < text.size(); ++p) {
        if (text[p] == u'"' && !isEscaped(text, p)) {
            c = p;
            break;
        }
        if (belowBlank(text[p])) {
            scan.caret = static_cast<int>(p + 2);
            return false;
        }
    }
    if (c < 0) c = text.size();
    const QString candidate = text.mid(q + 1, c - q - 1).trimmed();
    scan.caret = static_cast<int>(c + 2);

    if (candidate.size() < 2) return false;
    if (rejectedByDeleteList(candidate, deleteListText)) return false;
    if (candidate.startsWith(u'\\') || candidate.startsWith(u'*') || candidate.startsWith(u'.'))
        return false;
    if (candidate.startsWith(u'&') && candidate.endsWith(u';')) return false;
    if (EiKirjaimia(candidate)) return false;

    qsizetype lineEnd = 0;
    const QString line = lineAround(text, q, lineEnd);
    const QString lineStart = line.trimmed().toUpper();
    for (const QString& word : lineStartExclusions()) {
        if (lineStart.startsWith(word.toUpper())) {
            scan.caret = static_cast<int>(lineEnd + 2);
            return false;
        }
    }
    const QString upperLine = line.toUpper();
    for (const QString& word : lineContentExclusions())
        if (upperLine.contains(word.toUpper())) return false;

    int probe = 0;
    const int searched = std::min(table.hakuRiveja, table.dataRowCount());
    if (searched > 0 &&
        kx::core::TranslFind(candidate, table, TranslatorTable::kFi, searched, probe) > 0)
        return false;

    TranslatorTable::Row row;
    row[TranslatorTable::kFi - 1] = candidate;
    row[TranslatorTable::kUk - 1] = candidate;
    row[TranslatorTable::kCa - 1] = candidate;
    row[TranslatorTable::kModul - 1] = module;
    table.appendRow(row);
    table.changed = true;
    return true;
}

int harvestChunk(const QString& chunk, TranslatorTable& table, const QString& module,
                 const QString& deleteListText) {
    ScanText scan{chunk, 0};
    int appended = 0;
    while (scan.caret < scan.text.size() && EtsiTekstista(scan))
        if (SiirraLiteraali(scan, table, module, deleteListText)) ++appended;
    return appended;
}

int SiirraTekstit(const QString& path, TranslatorTable& table, const QString& module,
                  const QString& deleteListText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString chunk;
    int appended = 0;
    while (!in.atEnd()) {
        chunk += in.readLine() + QStringLiteral("\r\n");
        if (chunk.size() > kChunkLimit) {
            appended += harvestChunk(chunk, table, module, deleteListText);
            chunk.clear();
        }
    }
    appended += harvestChunk(chunk, table, module, deleteListText);
    LajitteleTaulukko(table);
    PoistaKaksoiskappaleet(table, TranslatorTable::kFi);
    return appended;
}

QStringList projectFiles(const QString& sourceFolder) {
    QStringList result;
    const QDir root(sourceFolder);
    QDirIterator it(sourceFolder, {QStringLiteral("CMakeLists.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) result << root.relativeFilePath(it.next());
    result.sort();
    return result;
}

QStringList projectSources(const QString& projectFile) {
    // The translation tools and the built-in translation table are never harvested.
    static const QStringList skipped = {"translator_table.cpp", "translator_table.h",
                                        "source_scan.cpp",      "source_scan.h",
                                        "translator_window.cpp", "translator_window.h",
                                        "terminology_editor.cpp", "terminology_editor.h"};
    const QDir folder = QFileInfo(projectFile).dir();
    QStringList result;
    QDirIterator it(folder.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!skipped.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive))
            result << folder.relativeFilePath(path);
    }
    result.sort();
    return result;
}

}  // namespace kx::tools
