#include "dispatch/report_command.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/db/catalogue.h"
#include "platform/db/jet_parser.h"
#include "platform/db/jet_tokenizer.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace db = platform::db;
namespace jet = platform::db::jet;
namespace report = platform::report;
using platform::Money;
using platform::Value;

namespace {

const QStringList& reportWords() {
    static const QStringList words = {u"REPORT"_s,
                                      u"REPORT VIITE"_s,
                                      u"REPORTTOFILE"_s,
                                      u"REPORT VIIVAKOODI"_s,
                                      u"REPORT PAYMENT_BALANCE_INVOICE_DATE"_s,
                                      u"REPORT MAKSUTILANNE-TOIMITUSPÄIVÄ"_s,
                                      u"REPORT MAKSUTILANNE-OSTOPÄIVÄ"_s,
                                      u"REPORT KIRJAUSKAUSI"_s,
                                      u"REPORT PERIOD"_s,
                                      u"REPORT FINVOICE"_s,
                                      u"REPORT FINVOICE-SVEA"_s,
                                      u"REPORT POSTITUSPALVELU"_s,
                                      u"REPORT APIX"_s,
                                      u"REPORT SÄHKÖPOSTI"_s};
    return words;
}

struct ConditionRefusal {
    QString reason;
};

bool english() { return core::englishEdition(); }

QString tr(const QString& finnish, const QString& englishText) {
    return english() ? englishText : finnish;
}

// "Table.Column" of a column the database has; the reason otherwise.
void requireColumn(const db::Database& database, const QString& tableColumn) {
    const qsizetype dot = tableColumn.indexOf(u'.');
    if (dot <= 0 || dot == tableColumn.size() - 1)
        throw ConditionRefusal{
            tr(u"kenttä '"_s + tableColumn + u"' ei ole muotoa taulu.kenttä"_s,
               u"the field '"_s + tableColumn + u"' is not of the form table.field"_s)};
    if (!db::fieldDef(database, tableColumn.left(dot), tableColumn.mid(dot + 1)))
        throw ConditionRefusal{tr(u"tietokannassa ei ole kenttää "_s + tableColumn,
                                  u"the database has no field "_s + tableColumn)};
}

// The line's part for a key, as the row lines are read.
QString part(const QString& line, const QString& key) {
    return core::HaeToimintoParametri(line, key);
}

enum class LineKind { TextRow, DateRow, NumberRow, CodeListRow, Select, Formula, Where, Other };

LineKind kindOf(const QString& line) {
    const QString upper = line.toUpper();
    if (upper.startsWith(u"SELECTSTRING")) return LineKind::TextRow;
    if (upper.startsWith(u"SELECTDATE")) return LineKind::DateRow;
    if (upper.startsWith(u"SELECTNUM")) return LineKind::NumberRow;
    if (upper.startsWith(u"SELECTCOMBO")) return LineKind::CodeListRow;
    if (upper.startsWith(u"SELECT")) return LineKind::Select;
    if (upper.startsWith(u"FORMULA")) return LineKind::Formula;
    if (upper.startsWith(u"WHERE")) return LineKind::Where;
    return LineKind::Other;
}

QString joinAnd(const QString& a, const QString& b) { return a.isEmpty() ? b : a + u" And "_s + b; }

void readValueRow(ReportCommand& c, const QString& line, LineKind kind,
                  const db::Database& database) {
    static const QHash<LineKind, QString> keys = {{LineKind::TextRow, u"SELECTSTRING"_s},
                                                 {LineKind::DateRow, u"SELECTDATE"_s},
                                                 {LineKind::NumberRow, u"SELECTNUM"_s}};
    CriteriaRow row;
    row.field = part(line, keys.value(kind));
    if (row.field.contains(u'.')) requireColumn(database, row.field);
    const QString alias = part(line, u"ALIAS"_s);
    row.caption = core::TranslReportText(alias.isEmpty() ? row.field : alias);
    row.kind = kind == LineKind::TextRow   ? RowKind::Text
               : kind == LineKind::DateRow ? RowKind::Date
                                           : RowKind::Number;
    c.rows << row;
}

// The one value list of the command: a second code-list row that finds no
// values keeps the first one's.
void fillValueList(QStringList& list, const CodeListSource& source) {
    if (source.codeList == u"DBTABLE") {
        QStringList values;
        core::HaeArvolista(source.tableColumn, values);
        if (!values.isEmpty()) list = values;
        return;
    }
    core::HaeKoodit(source.codeList, list);
}

void readCodeListRow(ReportCommand& c, const QString& line, const db::Database& database,
                     QStringList& valueList) {
    CriteriaRow row;
    if (!line.contains(u"C="_s)) {
        // Takes its place without being set up.
        c.rows << row;
        return;
    }
    if (c.codeListRows.size() >= kCodeListRows) throw ConditionRefusal{};
    row.field = part(line, u"SELECTCOMBO"_s);
    if (row.field.contains(u'.')) requireColumn(database, row.field);
    CodeListSource source{part(line, u"C"_s), QString()};
    if (source.codeList == u"DBTABLE") {
        source.tableColumn = part(line, u"FIELD"_s);
        requireColumn(database, source.tableColumn);
    }
    const QString alias = part(line, u"ALIAS"_s);
    row.caption = core::TranslReportText(alias.isEmpty() ? source.codeList : alias);
    row.kind = RowKind::Text;
    row.codeList = true;
    row.range = false;
    fillValueList(valueList, source);
    c.codeListRows << c.rows.size();
    c.comboValues << valueList;
    c.rows << row;
}

void readSelectLine(ReportCommand& c, const QString& value, const db::Database& database) {
    report::RunContext context;
    context.db = database;
    // Checked as the report will get it: a trailing " and" cut and doubled
    // braces single.
    QString formula = core::SiistiTeksti(value);
    if (formula.size() > 4 && formula.right(4).toLower() == u" and") formula.chop(4);
    formula.replace(u"{{"_s, u"{"_s).replace(u"}}"_s, u"}"_s);
    try {
        report::toSqlCondition(formula, formulaTables(formula), context);
    } catch (const platform::Error& e) {
        throw ConditionRefusal{e.text()};
    }
    c.kiinteaValinta = joinAnd(c.kiinteaValinta, value);
}

void readWhereLine(ReportCommand& c, const QString& value, const db::Database& database) {
    report::SqlCondition bound;
    try {
        bound = boundWhereCondition(value, database);
    } catch (const CommandRefused& r) {
        throw ConditionRefusal{r.message};
    }
    c.kiinteaEhto = joinAnd(c.kiinteaEhto, value);
    if (c.kiinteaEhtoSql.jetSql.isEmpty()) {
        c.kiinteaEhtoSql = bound;
    } else {
        c.kiinteaEhtoSql.jetSql = u"("_s + c.kiinteaEhtoSql.jetSql + u") AND ("_s + bound.jetSql +
                                  u')';
        c.kiinteaEhtoSql.parameters << bound.parameters;
    }
}

void readSortFields(ReportCommand& c, const QString& commandText) {
    for (const QString& key : {u"SORTFIELD"_s, u"SORTFIELD2"_s}) {
        QString field = core::HaeAsetusArvo(commandText, key);
        if (field.isEmpty()) continue;
        c.lajittelukentat << core::MuodostaLajittelukentta(field);
    }
}

bool isAllowedWord(const jet::Token& t) {
    static const QStringList words = {u"AND"_s, u"OR"_s,   u"NOT"_s,  u"IS"_s,    u"NULL"_s,
                                      u"IN"_s,  u"LIKE"_s, u"TRUE"_s, u"FALSE"_s, u"BETWEEN"_s};
    return t.type == jet::TokenType::Word && words.contains(t.text.toUpper());
}

bool isAllowedSymbol(const jet::Token& t) {
    static const QStringList symbols = {u"="_s, u"<>"_s, u"<"_s, u">"_s, u"<="_s, u">="_s,
                                        u"("_s, u")"_s,  u","_s, u"+"_s, u"-"_s,  u"*"_s,
                                        u"/"_s, u"&"_s};
    return t.type == jet::TokenType::Symbol && symbols.contains(t.text);
}

Value numberValue(const QString& written) {
    if (const auto exact = Money::parse(written)) {
        if (!written.contains(u'.') && !written.contains(u'e', Qt::CaseInsensitive))
            return Value(exact->raw() / Money::kScale);
        return Value(*exact);
    }
    return Value(written.toDouble());
}

}  // namespace

bool isReportCommandWord(const QString& upperCaseWord) {
    return reportWords().contains(upperCaseWord);
}

bool isDeliveryCommandWord(const QString& w) {
    return w == u"REPORT FINVOICE" || w == u"REPORT POSTITUSPALVELU" || w == u"REPORT APIX" ||
           w == u"REPORT SÄHKÖPOSTI" || w == u"REPORT FINVOICE-SVEA";
}

QString reportFileOf(const QString& commandText) {
    return core::HaeAsetusArvo(commandText, u"ReportFile"_s).toUpper();
}

int reportVariableValue(const QString& text) {
    const Money prefix = Money::parsePrefix(text.trimmed(), nullptr, u'.');
    const std::int64_t whole = prefix.rounded(0, platform::Rounding::HalfEven).raw() / Money::kScale;
    if (whole < -32768 || whole > 32767)
        throw platform::Error(platform::errc::Overflow, u"Overflow"_s);
    return int(whole);
}

QStringList formulaTables(const QString& formula) {
    static const QRegularExpression field(u"\\{([^{}@.;]+)\\.[^{};]+\\}"_s);
    QStringList tables;
    auto it = field.globalMatch(formula);
    while (it.hasNext()) {
        const QString table = it.next().captured(1).trimmed();
        bool known = false;
        for (const QString& t : tables) known = known || t.compare(table, Qt::CaseInsensitive) == 0;
        if (!known) tables << table;
    }
    return tables;
}

report::SqlCondition boundWhereCondition(const QString& jetCondition, const db::Database& database) {
    const auto refuse = [](const QString& reason) { throw CommandRefused{reason}; };
    std::vector<jet::Token> tokens;
    try {
        tokens = jet::tokenize(jetCondition);
    } catch (const platform::Error& e) {
        refuse(e.text());
    }
    report::SqlCondition out;
    QStringList written;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const jet::Token& t = tokens[i];
        switch (t.type) {
            case jet::TokenType::End:
                break;
            case jet::TokenType::Text:
                written << u"?"_s;
                out.parameters << Value(t.text);
                break;
            case jet::TokenType::Number:
                written << u"?"_s;
                out.parameters << numberValue(t.text);
                break;
            case jet::TokenType::Date:
                written << u"?"_s;
                out.parameters << (t.date.seconds == 0
                                       ? Value(t.date.date)
                                       : Value(QDateTime(t.date.date,
                                                         QTime(0, 0).addSecs(t.date.seconds))));
                break;
            case jet::TokenType::Parameter:
                refuse(tr(u"ehdossa on parametri"_s, u"the condition holds a parameter"_s));
                break;
            case jet::TokenType::Symbol:
                if (!isAllowedSymbol(t))
                    refuse(tr(u"ehdossa ei voi olla merkkiä "_s, u"the condition cannot hold "_s) +
                           t.text);
                written << t.text;
                break;
            case jet::TokenType::Word:
            case jet::TokenType::Name: {
                if (isAllowedWord(t)) {
                    written << t.text.toUpper();
                    break;
                }
                const bool qualified = i + 2 < tokens.size() && tokens[i + 1].isSymbol(u".") &&
                                       tokens[i + 2].isName();
                if (!qualified || (i + 3 < tokens.size() && tokens[i + 3].isSymbol(u"(")))
                    refuse(tr(u"ehdossa voi olla vain kenttiä muodossa taulu.kenttä: "_s,
                              u"the condition can name only fields as table.field: "_s) +
                           t.text);
                const QString field = t.text + u'.' + tokens[i + 2].text;
                try {
                    requireColumn(database, field);
                } catch (const ConditionRefusal& r) {
                    refuse(r.reason);
                }
                written << bracketedField(field);
                i += 2;
                break;
            }
        }
    }
    out.jetSql = written.join(u' ');
    if (out.jetSql.isEmpty()) refuse(tr(u"ehto on tyhjä"_s, u"the condition is empty"_s));
    // The parser tells whether what is left is one well-formed condition.
    try {
        const auto dialect = jet::makeSqliteDialect(out.jetSql, nullptr);
        jet::Parser parser(out.jetSql, *dialect);
        parser.translate();
    } catch (const platform::Error& e) {
        refuse(e.text());
    }
    return out;
}

QString refusedLineMessage(const QString& item, const QString& line, const QString& reason) {
    if (english())
        return u"The menu item '"_s + item + u"' has a line the report cannot take:"_s +
               u"\n\n"_s + line + (reason.isEmpty() ? QString() : u"\n\n"_s + reason);
    return u"Valikon kohdassa '"_s + item + u"' on rivi, jota raportti ei voi käyttää:"_s +
           u"\n\n"_s + line + (reason.isEmpty() ? QString() : u"\n\n"_s + reason);
}

ReportCommand readReportCommand(const QString& commandText, const QString& funktio,
                                const QString& itemCaption, const db::Database& database) {
    ReportCommand c;
    c.funktio = funktio.toUpper();
    c.raporttiTiedosto = reportFileOf(commandText);
    c.raporttiOtsikko = core::HaeAsetusArvo(commandText, u"ReportTitle"_s);
    for (int n = 0; n < 5; ++n)
        c.raporttiMuuttujat[n] = reportVariableValue(
            core::HaeAsetusArvo(commandText, u"ReportVariable%1"_s.arg(n + 1)));
    readSortFields(c, commandText);
    c.previewOnly = isDeliveryCommandWord(c.funktio);

    QStringList valueList{QString()};
    int rowLines = 0;
    for (const QString& raw : commandText.split(u'\r')) {
        const QString line = core::SiistiTeksti(raw);
        const LineKind kind = kindOf(line);
        try {
            switch (kind) {
                case LineKind::TextRow:
                case LineKind::DateRow:
                case LineKind::NumberRow:
                case LineKind::CodeListRow:
                    if (++rowLines > kCriteriaRows) {
                        throw CommandRefused{
                            english() ? u"The menu item '"_s + itemCaption +
                                            u"' has more than five criteria rows."_s
                                      : u"Valikon kohdassa '"_s + itemCaption +
                                            u"' on enemmän kuin viisi rajausriviä."_s};
                    }
                    if (kind == LineKind::CodeListRow)
                        readCodeListRow(c, line, database, valueList);
                    else
                        readValueRow(c, line, kind, database);
                    break;
                case LineKind::Select:
                    readSelectLine(c, line.mid(7), database);
                    break;
                case LineKind::Formula:
                    c.raporttiKaavat << line.mid(8);
                    break;
                case LineKind::Where:
                    readWhereLine(c, line.mid(6), database);
                    break;
                case LineKind::Other:
                    break;
            }
        } catch (const ConditionRefusal& r) {
            if (r.reason.isEmpty())
                throw CommandRefused{english() ? u"The menu item '"_s + itemCaption +
                                                     u"' has more than two code-list rows."_s
                                               : u"Valikon kohdassa '"_s + itemCaption +
                                                     u"' on enemmän kuin kaksi koodilistariviä."_s};
            throw CommandRefused{refusedLineMessage(itemCaption, line, r.reason)};
        }
    }
    c.viimeinenRivi = int(c.rows.size()) - 1;
    // A last row whose field names no column takes a single value.
    if (c.viimeinenRivi >= 0 && !c.rows.last().field.contains(u'.')) c.rows.last().range = false;
    return c;
}

}  // namespace kx::dispatch
