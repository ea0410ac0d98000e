/*
 * Splits Jet script text into statements and runs them against a database, or builds a whole
 * database file that way. Text read from disk goes through readScript, splitJetScript cuts it into
 * statements and include entries, and runStatements executes them in order, calling itself for
 * each include. The transaction is opened once in runJetScript, so included scripts run inside the
 * same one. Errors are rethrown with the script name and line, and buildDatabaseFromScript removes
 * its unfinished file when one passes through.
 */
#include "platform/db/schema_script.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/workspace.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cstdio>

namespace kx::platform::db {

namespace {

// The line without its "--" comment; quotes ('text', [name], "name") are
// followed across lines so a "--" inside them stays.
QString withoutComment(const QString& line, QChar& openQuote) {
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside a quote everything is copied, "--" included. A doubled quote such as 'it''s'
        // closes and reopens at once, so the state comes out right without a special case.
        if (openQuote != QChar()) {
            out += c;
            if (c == openQuote) openQuote = QChar();
            continue;
        }
        if (c == u'-' && i + 1 < line.size() && line[i + 1] == u'-') break;
        if (c == u'\'' || c == u'"') openQuote = c;
        if (c == u'[') openQuote = u']';
        out += c;
    }
    return out;
}

QString readScript(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) throwDbError(DbMessage::FileNotFound, {path});
    QByteArray bytes = in.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString script = decode(bytes);
    if (decode.hasError())
        throwDbError(DbMessage::ScriptFailed, daoerr::ConversionError,
                     {path, QStringLiteral("1"), QStringLiteral("not UTF-8 text")});
    return script;
}

// The outermost script runs at depth 0 and included ones at 1 to 8; an include met at depth 8 is
// refused. This also ends a script that includes itself.
constexpr int kMaxIncludeDepth = 8;

void runStatements(Database& db, const QString& script, const QString& fileName,
                   const QString& folder, int depth) {
    for (const ScriptStatement& s : splitJetScript(script)) {
        if (!s.include.isEmpty()) {
            const QString line = QString::number(s.line);
            // Without a folder there is nothing to resolve a relative name against, so a script
            // run from bare text cannot include others.
            if (folder.isEmpty() || depth >= kMaxIncludeDepth)
                throwDbError(DbMessage::ScriptFailed, daoerr::InvalidArgument,
                             {fileName, line, s.include});
            const QString path = QDir(folder).filePath(s.include);
            QString included;
            try {
                included = readScript(path);
            } catch (const Error& e) {
                // A script that cannot be read is reported at the include line that named it. The
                // recursive call stays outside this try, so an error in an included script keeps
                // that script's own name and line and is not wrapped again.
                throwDbError(DbMessage::ScriptFailed, e.number(), {fileName, line, e.text()});
            }
            runStatements(db, included, QFileInfo(path).fileName(), QFileInfo(path).absolutePath(),
                          depth + 1);
            continue;
        }
        try {
            db.execute(s.text);
        } catch (const Error& e) {
            throwDbError(DbMessage::ScriptFailed, e.number(),
                         {fileName, QString::number(s.line), e.text()});
        }
    }
}

}  // namespace

std::vector<ScriptStatement> splitJetScript(const QString& script) {
    std::vector<ScriptStatement> out;
    QString text = script;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(u'\n');
    QString current;
    int start = 0;
    QChar openQuote;
    static const QRegularExpression include(QStringLiteral(R"(^\s*--\s*include\s+(\S.*?)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An include counts only between statements. In the middle of a statement or an open quote
        // the same line is an ordinary comment or text.
        if (current.trimmed().isEmpty() && openQuote == QChar()) {
            if (const auto m = include.match(lines[i]); m.hasMatch()) {
                out.push_back({QString(), int(i) + 1, m.captured(1)});
                continue;
            }
        }
        QString line = withoutComment(lines[i], openQuote);
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        if (current.trimmed().isEmpty() && line.trimmed().isEmpty()) continue;
        if (current.trimmed().isEmpty()) {
            current.clear();
            start = int(i) + 1;
        }
        // Only a ";" that ends the line outside quotes closes a statement. "a; -- note" ends one,
        // because the comment and blanks are already gone, while "a; b;" on one line stays a
        // single statement "a; b".
        const bool ends = openQuote == QChar() && line.endsWith(u';');
        if (ends) line.chop(1);
        current += line + u'\n';
        if (ends) {
            // A lone ";" leaves only a line break in current and so yields no statement.
            if (!current.trimmed().isEmpty()) out.push_back({current.trimmed(), start, QString()});
            current.clear();
        }
    }
    // The last statement may lack its ";".
    if (!current.trimmed().isEmpty()) out.push_back({current.trimmed(), start, QString()});
    return out;
}

void runJetScript(Database& db, const QString& script, const QString& fileName,
                  const QString& folder) {
    Transaction tx;
    runStatements(db, script, fileName, folder, 0);
    tx.commit();
}

void buildDatabaseFromScript(const QString& scriptPath, const QString& outputPath) {
    const QString script = readScript(scriptPath);

    const QString temporary = QStringLiteral("%1.tmp-%2").arg(outputPath).arg(::getpid());
    QFile::remove(temporary);
    try {
        Database db = Database::create(temporary);
        runJetScript(db, script, QFileInfo(scriptPath).fileName(),
                     QFileInfo(scriptPath).absolutePath());
        db.close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // rename() replaces an existing output in one step, where QFile::rename would refuse. Both
    // names lie in the same folder, so the file never has to cross file systems.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(outputPath).constData()) != 0) {
        QFile::remove(temporary);
        throwDbError(DbMessage::CannotOpen, {outputPath});
    }
}

}  // namespace kx::platform::db
