#include "runtime/web_database.h"

#include "core/context.h"
#include "core/server_sql.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "platform/value.h"
#include "runtime/http_client.h"

#include <QApplication>
#include <QCursor>
#include <limits>
#include <vector>

namespace kx::runtime {

namespace {

// The hourglass while a request is out; the normal pointer again whatever
// happens.
class BusyPointer {
  public:
    BusyPointer() : shown_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (shown_) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer() {
        if (shown_) QApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    bool shown_;
};

// The pieces of a text after each marker, with the closing marker taken out.
QStringList piecesAfter(const QString& text, const QString& open, const QString& close) {
    QStringList parts = text.split(open);
    parts.removeFirst();
    for (QString& part : parts) part.remove(close);
    return parts;
}

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

QString blanksEscaped(QString text) { return text.replace(u' ', QStringLiteral("%20")); }

const QString kSqlKey = QStringLiteral("&sql=");

}  // namespace

QString queryValueEncode(const QString& value) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char byte : value.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (kept) {
            out += QChar(c);
        } else {
            out += u'%';
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 15]);
        }
    }
    return out;
}

QString phpKysely() {
    return QStringLiteral("?uid=") + queryValueEncode(PhpKayttaja) + QStringLiteral("&pwd=") +
           queryValueEncode(PhpSalasana) + QStringLiteral("&db=") + queryValueEncode(PhpTietokanta);
}

std::optional<QString> webServiceAddress(const QString& address) {
    const QString a = address.trimmed();
    if (a.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) return a;
    if (a.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)) {
        // The request carries the user name and the password in its query;
        // over plain http anyone on the way could read them.
        platform::ui::MsgBox(
            core::englishEdition()
                ? QStringLiteral("The web database address %1 uses plain http. The requests carry "
                                 "the user name and the password, so only an https address is "
                                 "accepted.")
                      .arg(a)
                : QStringLiteral("Verkkotietokannan osoite %1 käyttää salaamatonta "
                                 "http-yhteyttä. Kyselyt lähettävät käyttäjätunnuksen ja "
                                 "salasanan, joten vain https-osoite kelpaa.")
                      .arg(a),
            platform::ui::style::Exclamation);
        return std::nullopt;
    }
    return QStringLiteral("https://") + a;
}

QStringList answerTables(const QString& answer) {
    return piecesAfter(answer, QStringLiteral("<table>"), QStringLiteral("</table>"));
}

QStringList tableRows(const QString& table) {
    QStringList rows = piecesAfter(table, QStringLiteral("<tr>"), QStringLiteral("</tr>"));
    for (QString& row : rows) row = trimBlanks(row);
    return rows;
}

QStringList rowCells(const QString& row) {
    return piecesAfter(row, QStringLiteral("<td>"), QStringLiteral("</td>"));
}

QString firstRow(const QStringList& tables) {
    if (tables.isEmpty()) return {};
    const QStringList rows = tableRows(tables[0]);
    return rows.isEmpty() ? QString() : rows[0];
}

QString recordFormPath(const QString& afterScript) {
    const qsizetype at = afterScript.indexOf(kSqlKey);
    if (at < 0) return PhpTiedosto + blanksEscaped(afterScript);
    const qsizetype statementStart = at + kSqlKey.size();
    return PhpTiedosto + blanksEscaped(afterScript.left(statementStart)) +
           queryValueEncode(afterScript.mid(statementStart));
}

WebConnection currentWebConnection() {
    return {PhpOsoite, PhpTiedosto, PhpKayttaja, PhpSalasana, PhpTietokanta};
}

QString rowFormPath(const QString& statement) {
    return rowFormPath(currentWebConnection(), statement);
}

QString rowFormPath(const WebConnection& c, const QString& statement) {
    QString script = blanksEscaped(c.script);
    script.replace(u'#', QStringLiteral("%23"));
    return script + QStringLiteral("?sql=") + queryValueEncode(statement) +
           QStringLiteral("&uid=") + queryValueEncode(c.user) + QStringLiteral("&pwd=") +
           queryValueEncode(c.password) + QStringLiteral("&db=") + queryValueEncode(c.database);
}

QString sendToWebService(const QString& path) { return sendToWebService(PhpOsoite, path); }

QString sendToWebService(const QString& host, const QString& path) {
    const std::optional<QString> address = webServiceAddress(host);
    if (!address) return {};
    // The client puts one "/" between the address and the path itself.
    qsizetype start = 0;
    while (start < path.size() && path[start] == u'/') ++start;
    return GetFromServer(*address, path.mid(start));
}

bool testWebServiceLogin() {
    const QString answer = sendToWebService(PhpTiedosto + PhpKysely + kSqlKey);
    return answer.contains(QStringLiteral("connect ok"), Qt::CaseInsensitive);
}

bool phpHaeRivi(const QString& statement, QStringList& cells) {
    return phpHaeRivi(currentWebConnection(), statement, cells);
}

bool phpHaeRivi(const WebConnection& connection, const QString& statement, QStringList& cells) {
    BusyPointer busy;
    try {
        if (statement.trimmed().isEmpty()) return false;
        const QString answer =
            sendToWebService(connection.host, rowFormPath(connection, statement));
        if (answer.trimmed().isEmpty()) return false;
        const QStringList tables = answerTables(answer);
        if (tables.size() < 2) return false;
        const QString row = firstRow(tables);
        if (row.isEmpty()) return false;
        QStringList out;
        for (const QString& cell : rowCells(row)) out << core::SiistiTeksti(cell);
        cells = out;
        return true;
    } catch (...) {
        return false;
    }
}

bool phpHaeKaikkiRivit(const WebConnection& connection, const QString& statement,
                       QList<QStringList>& rows) {
    BusyPointer busy;
    try {
        if (statement.trimmed().isEmpty()) return false;
        const QString answer =
            sendToWebService(connection.host, rowFormPath(connection, statement));
        const QStringList tables = answerTables(answer);
        if (tables.size() < 2) return false;
        QList<QStringList> out;
        for (const QString& row : tableRows(tables[0])) {
            if (row.isEmpty()) continue;
            QStringList cells;
            for (const QString& cell : rowCells(row)) cells << core::SiistiTeksti(cell);
            out << cells;
        }
        rows = out;
        return true;
    } catch (...) {
        return false;
    }
}

bool phpHaeRivit(const QString& statement, int& count) {
    return phpHaeRivit(currentWebConnection(), statement, count);
}

bool phpHaeRivit(const WebConnection& connection, const QString& statement, int& count) {
    BusyPointer busy;
    try {
        if (statement.trimmed().isEmpty()) return false;
        const QString answer =
            sendToWebService(connection.host, rowFormPath(connection, statement));
        if (answer.trimmed().isEmpty()) return false;
        const QString row = firstRow(answerTables(answer));
        if (row.isEmpty()) return false;
        const QStringList cells = rowCells(row);
        if (cells.size() != 2) return false;
        const std::optional<platform::Money> number =
            platform::Money::parse(core::SiistiTeksti(cells[1]));
        if (!number) return false;
        const std::int64_t whole = platform::Value(*number).toInt();
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return false;
        count = static_cast<int>(whole);
        return true;
    } catch (...) {
        return false;
    }
}

bool phpTaytaLomake(WebServiceForm& form, const QString& afterScript) {
    BusyPointer busy;
    bool filled = false;
    try {
        const QString answer = sendToWebService(recordFormPath(afterScript));
        const QStringList tables = answerTables(answer);
        if (tables.size() < 2) return false;

        const QString row = firstRow(tables);
        if (!row.isEmpty()) {
            const QStringList cells = rowCells(row);
            // A cell beyond the listed columns has no control to go to.
            for (qsizetype i = 0; i < cells.size() && i < form.fieldListCount(); ++i) {
                const int index = form.fieldListItemData(int(i));
                if (form.setBoundText(index, core::SiistiTeksti(cells[i]))) filled = true;
            }
        }

        const QStringList infoRows = tableRows(tables[1]);
        for (qsizetype r = 0; r < infoRows.size(); ++r) {
            if (infoRows[r].isEmpty()) continue;
            const QStringList cells = rowCells(infoRows[r]);
            for (qsizetype c = 0; c < cells.size(); ++c)
                form.setFieldInformation(int(r), int(c + 1), cells[c]);
        }
    } catch (...) {
        // What was filled stays filled; the result says whether anything was.
    }
    return filled;
}

namespace {

// The words of the outer statement, at bracket depth 0 and outside quotes and
// bracketed names, in upper case with their positions. A subquery's WHERE or
// ORDER BY is inside brackets and never counts.
struct OuterWord {
    qsizetype start;
    QString upper;
};

std::vector<OuterWord> outerWords(const QString& sql) {
    std::vector<OuterWord> words;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // A quote doubled inside the text stands for itself.
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'[') {
            while (i < n && sql[i] != u']') ++i;
            ++i;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            if (depth > 0) --depth;
            ++i;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_')) ++i;
            if (depth == 0) words.push_back({start, sql.mid(start, i - start).toUpper()});
        } else {
            ++i;
        }
    }
    return words;
}

}  // namespace

QString joinConditionToOuterWhere(const QString& statement, const QString& condition) {
    if (condition.trimmed().isEmpty()) return statement;
    // In brackets, so an OR in the condition cannot take over the
    // statement's own comparison with the current key.
    const QString joined = u'(' + condition + u')';
    const std::vector<OuterWord> words = outerWords(statement);
    for (const OuterWord& w : words) {
        if (w.upper != u"WHERE") continue;
        const qsizetype after = w.start + 5;
        return statement.left(after) + u' ' + joined + QStringLiteral(" AND") +
               statement.mid(after);
    }
    // No condition of its own: the extra one becomes the statement's WHERE,
    // before the first clause that follows the tables.
    static const QStringList following = {QStringLiteral("GROUP"), QStringLiteral("HAVING"),
                                          QStringLiteral("ORDER"), QStringLiteral("LIMIT"),
                                          QStringLiteral("UNION")};
    for (const OuterWord& w : words) {
        if (!following.contains(w.upper)) continue;
        return statement.left(w.start) + QStringLiteral("WHERE ") + joined + u' ' +
               statement.mid(w.start);
    }
    return statement + QStringLiteral(" WHERE ") + joined;
}

std::optional<QString> webNavigationStatement(const WebServiceForm& form, WebNavigation step,
                                              const QString& condition) {
    QString statement = form.recordSource();
    QString comparison = QStringLiteral(">0");
    if (step != WebNavigation::First && step != WebNavigation::Last) {
        // The keys of this kind are numbers; anything else must not become
        // part of the statement.
        QString key;
        try {
            key = core::keyLiteral(form.currentKey(), QStringLiteral("4"));
        } catch (const platform::Error&) {
            return std::nullopt;
        }
        const bool forward = step == WebNavigation::Next || step == WebNavigation::NextMatching;
        comparison = (forward ? QStringLiteral(">") : QStringLiteral("<")) + key;
    }
    QString order;
    switch (step) {
        case WebNavigation::First:
        case WebNavigation::Next:
        case WebNavigation::NextMatching:
            order = QStringLiteral("asc limit 1");
            break;
        case WebNavigation::Last:
        case WebNavigation::Previous:
            order = QStringLiteral("DESC LIMIT 1");
            break;
        case WebNavigation::PreviousMatching:
            order = QStringLiteral("desc limit 1");
            break;
    }
    if (step == WebNavigation::NextMatching || step == WebNavigation::PreviousMatching)
        statement = joinConditionToOuterWhere(statement, condition);
    statement.replace(QStringLiteral("<previous_next>"), comparison);
    statement.replace(QStringLiteral("<asc_desc>"), order);
    return statement;
}

namespace {

bool navigate(WebServiceForm& form, WebNavigation step, const QString& condition = {}) {
    const std::optional<QString> statement = webNavigationStatement(form, step, condition);
    if (!statement) return false;
    return phpTaytaLomake(form, PhpKysely + kSqlKey + *statement);
}

}  // namespace

void phpEnsimmainen(WebServiceForm& form) { navigate(form, WebNavigation::First); }
void phpViimeinen(WebServiceForm& form) { navigate(form, WebNavigation::Last); }
void phpEdellinen(WebServiceForm& form) { navigate(form, WebNavigation::Previous); }
void phpSeuraava(WebServiceForm& form) { navigate(form, WebNavigation::Next); }

bool phpSeuraavaEhdolla(WebServiceForm& form, const QString& condition) {
    return navigate(form, WebNavigation::NextMatching, condition);
}

bool phpEdellinenEhdolla(WebServiceForm& form, const QString& condition) {
    return navigate(form, WebNavigation::PreviousMatching, condition);
}

void phpYhdistaKentat(WebServiceForm& form) {
    static const QStringList boundKinds = {QStringLiteral("Text1"), QStringLiteral("TextMemo1"),
                                           QStringLiteral("Combo1"), QStringLiteral("Check1")};
    for (int index = 0; index < form.controlCount(); ++index) {
        if (!boundKinds.contains(form.controlName(index))) continue;
        const QString field = form.controlDataField(index);
        if (field.isEmpty()) continue;
        const QString wanted = field.toLower();
        for (int entry = 0; entry < form.fieldListCount(); ++entry) {
            if (form.fieldListText(entry).toLower() != wanted) continue;
            form.setFieldListItemData(entry, index);
            break;
        }
    }
}

}  // namespace kx::runtime
