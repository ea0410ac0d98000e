#include "dispatch/report_criteria.h"

#include "core/date_entry.h"
#include "platform/money.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace report = platform::report;
using platform::Money;
using platform::Value;

namespace {

QString joined(const QList<CriteriaClause>& clauses, bool formula) {
    QStringList parts;
    for (const CriteriaClause& c : clauses) {
        if (formula)
            parts << u'{' + c.field + u"} "_s + c.op + u' ' + c.formulaLiteral;
        else
            parts << c.field + u' ' + c.op + u' ' + c.jetLiteral;
    }
    return parts.join(u" And "_s);
}

void normaliseDate(CriteriaBox& box) {
    if (box.text.isEmpty()) return;
    int errorNumber = 0;
    QString text = box.text.trimmed();
    const QString shown = core::PaivaysArvo(text, errorNumber);
    box.text = shown;
    if (shown.isEmpty()) {
        box.value = Value();
        return;
    }
    const QDate date = core::parseDateText(shown);
    box.formulaLiteral = report::formulaDate(date);
    box.jetLiteral = jetDateLiteral(date);
    box.value = Value(date);
}

// Reads a number from the start of the text as the program's number rows
// always have: blanks, tabs and line feeds anywhere are skipped, "." (or
// the regional separator) is the decimal point, and reading stops at the first character that cannot
// continue the number.
Money leadingNumber(const QString& text, const QLocale& locale) {
    QString packed;
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') packed += c;
    // A box shows its number with the regional separator, and reads it back
    // the same, so normalising a box twice never loses its decimals.
    const QString regional = locale.decimalPoint();
    if (regional != u"." && !packed.contains(u'.')) packed.replace(regional, u"."_s);
    return Money::parsePrefix(packed, nullptr, u'.');
}

void normaliseNumber(CriteriaBox& box, const QLocale& locale) {
    if (box.text == u"0") {
        box.formulaLiteral = box.jetLiteral = u"0"_s;
        box.value = Value(Money());
        return;
    }
    const Money number = leadingNumber(box.text, locale);
    if (number == Money()) {
        box.text.clear();
        box.formulaLiteral.clear();
        box.jetLiteral.clear();
        box.value = Value();
        return;
    }
    const QString plain = report::formulaNumber(number);
    box.formulaLiteral = box.jetLiteral = plain;
    box.text = QString(plain).replace(u'.', locale.decimalPoint());
    box.value = Value(number);
}

void normaliseText(CriteriaBox& box) {
    box.formulaLiteral = report::formulaText(box.text);
    box.jetLiteral = jetTextLiteral(box.text);
    box.value = Value(box.text);
}

void addClause(CriteriaClauses& to, const CriteriaRow& row, const QString& op,
               const CriteriaBox& box) {
    to.clauses << CriteriaClause{row.field, op, row.kind, box.formulaLiteral, box.jetLiteral,
                                 box.value};
}

// A box whose value could not be read gives no criterion.
bool gives(const CriteriaBox& box) { return !box.text.isEmpty() && !box.value.isNull(); }

void textRowClauses(const CriteriaRow& row, CriteriaClauses& to) {
    if (!row.field.contains(u'.')) return;
    const CriteriaBox& a = row.from;
    const CriteriaBox& b = row.to;
    if (a.text == b.text) {
        if (gives(a)) addClause(to, row, u"="_s, a);
        return;
    }
    if (gives(a)) addClause(to, row, u">="_s, a);
    if (gives(b)) addClause(to, row, u"<="_s, b);
}

}  // namespace

QString CriteriaClauses::formula() const { return joined(clauses, true); }

QString CriteriaClauses::jetText() const { return joined(clauses, false); }

report::SqlCondition CriteriaClauses::boundSql() const {
    report::SqlCondition sql;
    QStringList parts;
    for (const CriteriaClause& c : clauses) {
        const QString column = bracketedField(c.field);
        if (c.kind == RowKind::Date) {
            const QDate day = c.value.toDate();
            if (c.op == u"=") {
                parts << u"("_s + column + u" >= ? AND "_s + column + u" < ?)"_s;
                sql.parameters << Value(day) << Value(day.addDays(1));
            } else if (c.op == u"<=") {
                parts << column + u" < ?"_s;
                sql.parameters << Value(day.addDays(1));
            } else {
                parts << column + u' ' + c.op + u" ?"_s;
                sql.parameters << Value(day);
            }
            continue;
        }
        parts << column + u' ' + c.op + u" ?"_s;
        sql.parameters << c.value;
    }
    sql.jetSql = parts.join(u" AND "_s);
    return sql;
}

void normaliseBox(RowKind kind, CriteriaBox& box, const QLocale& locale) {
    switch (kind) {
        case RowKind::Date:
            normaliseDate(box);
            return;
        case RowKind::Number:
            normaliseNumber(box, locale);
            return;
        case RowKind::Text:
            normaliseText(box);
            return;
    }
}

bool isCriteriaDate(const QString& text) { return core::parseDateText(text).isValid(); }

CriteriaResults buildCriteria(const QList<CriteriaRow>& rows) {
    CriteriaResults r;
    bool anyCodeList = false;
    for (const CriteriaRow& row : rows) anyCodeList = anyCodeList || row.codeList;
    for (const CriteriaRow& row : rows) {
        // Code-list rows follow the text rows; a text row below one is not read.
        if (row.codeList) {
            if (anyCodeList) break;
            continue;
        }
        textRowClauses(row, r.textRows);
    }
    r.all = r.textRows;
    int k = -1;
    for (const CriteriaRow& row : rows) {
        if (!row.codeList) continue;
        ++k;
        if (!row.chosen.isEmpty() && row.field.contains(u'.')) {
            r.all.clauses << CriteriaClause{row.field,
                                            u"="_s,
                                            RowKind::Text,
                                            report::formulaText(row.chosen),
                                            jetTextLiteral(row.chosen),
                                            Value(row.chosen)};
        }
        if (k > 0) break;
    }
    return r;
}

QString jetDateLiteral(const QDate& date) {
    return u'#' + date.toString(u"MM/dd/yyyy"_s) + u'#';
}

QString jetTextLiteral(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\'';
}

QString bracketedField(const QString& field) {
    const qsizetype dot = field.indexOf(u'.');
    if (dot < 0) return u'[' + field + u']';
    return u'[' + field.left(dot) + u"].["_s + field.mid(dot + 1) + u']';
}

}  // namespace kx::dispatch
