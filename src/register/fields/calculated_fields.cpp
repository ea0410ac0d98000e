/*
 * Recalculates the fields that depend on a field the user has changed. EvaluateExpr finds the
 * definition lines reached from that field, directly or through other results, and puts them in an
 * order where operands come before the lines that use them. EvaluateExpr2 then joins one line's
 * tokens into an expression, evaluates it and formats the result by the target's type code.
 * Results go straight into the shared field map, where later lines read them, so the order decides
 * whether they see new or old values.
 */
#include "register/fields/calculated_fields.h"

#include "core/company.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/viite.h"
#include "platform/error.h"
#include "register/fields/expression.h"
#include "register/fields/type_codes.h"

#include <QDate>
#include <QSet>
#include <cmath>

namespace kx::reg {

namespace {

// In a table column, cell 1 is the target and the cells from 3 to 40 are the expression's tokens,
// ended early by the first empty one.
constexpr int kFirstToken = 3;
constexpr int kLastToken = 40;
const QDate kDayZero(1900, 1, 1);

bool filled(const CalculationTable& table, int index) {
    return table[index].size() > 1 && !table[index][1].isEmpty();
}

// The table ends at its first line without a target; lines after such a gap are not used.
int lineCount(const CalculationTable& table) {
    int n = 0;
    while (n < table.size() && filled(table, n)) ++n;
    return n;
}

// A row past the end of a short column reads as empty, which ends the token loops without a length
// check of their own.
QString cell(const QStringList& column, int row) { return row < column.size() ? column[row] : QString(); }

// The field number of a reference "[12]"; -1 when the brackets hold no
// whole number of the int range ("[2e22]", "[99999999999]"), which refers to
// no field instead of a number cast out of range.
int referencedField(const QString& token) {
    // "[12]" and "[12" both give 12, and blanks inside the brackets are dropped. Signs are refused
    // by the digit test, so "[-5]" gives -1 although toInt would take it.
    const qsizetype close = token.indexOf(u']');
    const QString inside = token.mid(1, close < 0 ? -1 : close - 1).trimmed();
    if (inside.isEmpty()) return -1;
    for (const QChar c : inside)
        if (c < u'0' || c > u'9') return -1;
    bool ok = false;
    const int number = inside.toInt(&ok);
    return ok ? number : -1;
}

// The fields a line's expression refers to.
QSet<int> operandsOf(const QStringList& column) {
    QSet<int> fields;
    for (int row = kFirstToken; row <= kLastToken; ++row) {
        const QString token = cell(column, row);
        if (token.isEmpty()) break;
        if (token.startsWith(u'[')) fields.insert(referencedField(token));
    }
    return fields;
}

// The target's field number; -1 when the definition named no field of the
// window (the name stayed in the table).
int targetOf(const QStringList& column) {
    bool ok = false;
    const int number = cell(column, 1).trimmed().toInt(&ok);
    return ok ? number : -1;
}

// A number with the decimals it needs and the user's decimal separator.
QString plainNumber(double value) {
    // 12.5 is first "12.5000000000" and then cut to "12.5". Requiring the point in the loop keeps
    // the zeros of a whole number, and a tiny negative value that ends as "-0" becomes "0".
    QString text = QString::number(value, 'f', 10);
    while (text.contains(u'.') && text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    if (text == u"-0") text = QStringLiteral("0");
    return text.replace(u'.', core::GetDecimalSeparator());
}

// Has no test for the point while cutting zeros: it relies on four decimals being written, so that
// 100.0000 stops at "100." and not at "1".
QString plainAmount(platform::Money amount) {
    QString text = amount.toText(4);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text.replace(u'.', core::GetDecimalSeparator());
}

// Keeps the sign apart from an operator before it: 5-[3] with field 3 at -2 becomes 5-(-2) and not
// 5--2.
QString bracketedIfNegative(const QString& number) {
    return number.startsWith(u'-') ? u'(' + number + u')' : number;
}

// missingDate tells that a date field held no readable date. Its text still goes into the
// expression, but a date or month result is then left blank.
struct Operand {
    QString text;
    bool missingDate = false;
};

Operand operandText(const CalcField& field) {
    switch (typeCodeOfField(field.tag).operand) {
    case OperandKind::DayNumber: {
        const QString trimmed = field.text.trimmed();
        const QDate date = core::parseDateText(trimmed);
        // 1 January 1900 is day 0, so 31 January 1900 becomes "30"; dateAfterDayZero turns such
        // numbers back into dates.
        if (date.isValid()) return {QString::number(kDayZero.daysTo(date))};
        return {trimmed, true};
    }
    case OperandKind::LeadingNumber:
        return {bracketedIfNegative(plainNumber(core::leadingNumber(field.text)))};
    case OperandKind::Amount:
        return {bracketedIfNegative(plainAmount(core::TekstiRahaksi(field.text)))};
    case OperandKind::NumericPart:
        return {core::NumeroOsa(field.text)};
    }
    return {};
}

// A half goes to the even digit, as on the invoice rows: a product's gross
// price of 15,00 at 13,5 % is 17,02 in the register and on its invoice row.
QString withDecimals(double value, int decimals) {
    // Amounts are rounded to four decimals at most and further places filled with zeros: 1.5 with
    // six decimals is "1.5000" and then "1.500000".
    const int held = std::min(decimals, 4);
    QString text =
        platform::Money::fromReal(value).rounded(held, platform::Rounding::HalfEven).toText(held);
    if (decimals > held) text += QString(decimals - held, u'0');
    text.replace(u'.', core::GetDecimalSeparator());
    // Zero is judged after the rounding, so 0.004 with two decimals is left blank. The separator
    // has to be the user's by now, as the text is read back as an amount.
    return core::TekstiRahaksi(text).isZero() ? QString() : text;
}

QString dateAfterDayZero(double days) {
    return kDayZero.addDays(static_cast<qint64>(std::round(days))).toString(core::GetShortDateFormat());
}

// The context's own functions come before the defaults, both for making the number and for
// choosing the RF form. An empty reference is not given the RF form.
QString reference(double value, const CalculationContext& context) {
    QString number = plainNumber(value);
    QString made;
    if (context.reference) {
        made = context.reference(number);
    } else {
        made = core::MuodostaViite(number);
    }
    const bool rf = context.rfReferences ? context.rfReferences() : core::HaeRFviite() == u"1";
    if (rf && !made.isEmpty()) made = core::MuodostaRFViite(made);
    return made;
}

}  // namespace

// Calculates one line, counted from 1, and writes its target. The target stays untouched when the
// line is out of range, names no known field, has no tokens or holds a malformed reference.
void EvaluateExpr2(int line, const CalculationTable& table, CalcFields& fields,
                   const CalculationContext& context) {
    if (line < 1 || line > table.size()) return;
    const QStringList& column = table[line - 1];
    const int targetNumber = targetOf(column);
    // Has to come before the indexing below, which would add an entry for a number not in the map.
    if (!fields.contains(targetNumber)) return;
    if (cell(column, kFirstToken).isEmpty()) return;
    CalcField& target = fields[targetNumber];
    const TypeCode& code = typeCodeOfField(target.tag);

    QString expression;
    bool textLine = false;
    bool missingDate = false;
    for (int row = kFirstToken; row <= kLastToken; ++row) {
        const QString token = cell(column, row);
        if (token.isEmpty()) break;
        if (token.startsWith(u'[')) {
            // A reference that names no field number refuses the line.
            if (referencedField(token) < 0) return;
            const auto found = fields.constFind(referencedField(token));
            // A well-formed reference to a field not in the map adds nothing, while the tokens
            // around it stay in the expression.
            if (found == fields.constEnd()) continue;
            const Operand operand = operandText(*found);
            missingDate = missingDate || operand.missingDate;
            expression += operand.text;
        } else if (token.startsWith(u'\'')) {
            // A quoted token replaces what has been gathered so far and makes the line plain text,
            // which is written without being evaluated.
            expression = token.mid(1, token.size() - 2).remove(u'\'');
            textLine = true;
        } else {
            expression += token;
        }
    }

    const QString old = target.text;
    // The changed mark is set only when the text differs and is never cleared here, so an earlier
    // mark stays.
    auto write = [&](const QString& text) {
        target.text = text;
        if (text != old) target.changed = true;
    };
    if (textLine) return write(expression);

    // Operands carry the user's decimal separator, so a comma is turned into the point before
    // evaluation.
    expression.replace(u',', u'.');
    // An empty operand between two multiplications counts as zero: 5*[7]*2 with nothing from field
    // 7 is 5**2, and becomes 5*0*2.
    expression.replace(QStringLiteral("**"), QStringLiteral("*0*"));
    const std::optional<double> value = evaluateExpression(expression);
    const double r = value.value_or(0.0);
    // A date computed from a missing date, or from nothing, is no date.
    const bool noDate = !value || missingDate;

    try {
        switch (code.result) {
        case ResultFormat::Date: {
            // The limits leave about 273 years on both sides of 1900 and keep wild results from
            // reaching the date arithmetic.
            if (noDate || r <= -100000 || r >= 100000) return write(QString());
            double days = r;
            // The point is looked for in the expression, not in the result: for this column 40*1.5
            // gives 60 and then day 59, though the result is whole.
            if (expression.contains(u'.') && target.column.compare(u"Erapv", Qt::CaseInsensitive) == 0)
                days -= 1;
            return write(dateAfterDayZero(days));
        }
        case ResultFormat::MonthYear:
            if (noDate || r <= -100000 || r >= 100000) return write(QString());
            return write(core::KuukausiVuosi(dateAfterDayZero(r)));
        case ResultFormat::Reference:
            return write(value ? reference(r, context) : QString());
        case ResultFormat::Untouched:
            return;
        case ResultFormat::CodeText:
            // A single token is copied without calculation, so a token 0012 keeps its leading
            // zeros.
            if (cell(column, kFirstToken + 1).isEmpty()) return write(expression);
            return write(platform::Money::fromReal(r).rounded(0).toText(0));
        case ResultFormat::WholeNumber:
            // An exact zero is left blank here, whereas a calculated code text shows it as "0".
            return write(r == 0.0 ? QString() : platform::Money::fromReal(r).rounded(0).toText(0));
        case ResultFormat::Amount:
            return write(withDecimals(r, code.digits));
        case ResultFormat::TwoDecimals:
            return write(withDecimals(r, 2));
        }
    } catch (const platform::Error&) {
        // A result beyond the amount range is no result.
        write(QString());
    }
}

// Returns the line numbers, counted from 1, in the order they were run, including lines that wrote
// nothing. The list is empty when the field is unknown or not marked as changed.
QVector<int> EvaluateExpr(int fieldNumber, const CalculationTable& table, CalcFields& fields,
                          const CalculationContext& context) {
    QVector<int> order;
    const auto changed = fields.constFind(fieldNumber);
    if (changed == fields.constEnd() || !changed->changed) return order;

    const int count = lineCount(table);
    QVector<QSet<int>> operands(count);
    QVector<int> targets(count);
    for (int k = 0; k < count; ++k) {
        operands[k] = operandsOf(table[k]);
        targets[k] = targetOf(table[k]);
    }
    // The lines reached from the changed field, through the targets of the
    // lines reached, to any depth.
    QVector<bool> affected(count, false);
    QSet<int> changedFields{fieldNumber};
    for (bool grew = true; grew;) {
        grew = false;
        for (int k = 0; k < count; ++k) {
            if (affected[k] || !operands[k].intersects(changedFields)) continue;
            affected[k] = true;
            changedFields.insert(targets[k]);
            grew = true;
        }
    }
    // A line waits for the affected lines whose targets it uses; when only
    // lines of a cycle remain, the first of them goes next.
    QVector<bool> done(count, false);
    // A line that uses its own target does not wait for itself. When several affected lines share
    // a target, a line using it waits for all of them.
    auto waiting = [&](int k) {
        for (int j = 0; j < count; ++j)
            if (j != k && affected[j] && !done[j] && operands[k].contains(targets[j])) return true;
        return false;
    };
    for (int remaining = static_cast<int>(std::count(affected.begin(), affected.end(), true));
         remaining > 0; --remaining) {
        int next = -1;
        // The search starts from the top each time, so lines that are ready run in table order.
        for (int k = 0; k < count && next < 0; ++k)
            if (affected[k] && !done[k] && !waiting(k)) next = k;
        for (int k = 0; k < count && next < 0; ++k)
            if (affected[k] && !done[k]) next = k;
        // Marked once and never taken again, so even the lines of a cycle run a single time and
        // the loop ends.
        done[next] = true;
        order << next + 1;
        EvaluateExpr2(next + 1, table, fields, context);
    }
    return order;
}

}  // namespace kx::reg
