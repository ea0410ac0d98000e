#include "payroll/payslip/row_defaults.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::payslip {

using platform::Rounding;

std::optional<int> payTypeNumber(QStringView cell) {
    qsizetype start = 0;
    while (start < cell.size() && (cell[start] == u' ' || cell[start] == u'\t')) ++start;
    // Only a plain decimal prefix counts: an exponent or a second point ends it.
    qsizetype end = start;
    if (end < cell.size() && (cell[end] == u'-' || cell[end] == u'+')) ++end;
    bool point = false;
    while (end < cell.size() && (cell[end].isDigit() || (cell[end] == u'.' && !point))) {
        if (cell[end] == u'.') point = true;
        ++end;
    }
    const QStringView prefix = cell.mid(start, end - start);
    qsizetype used = 0;
    Money value;
    try {
        value = Money::parsePrefix(prefix, &used, u'.');
    } catch (...) {
        return std::nullopt;
    }
    if (used == 0) return 0;
    const Money whole = value.rounded(0, Rounding::HalfEven);
    const std::int64_t units = whole.raw() / Money::kScale;
    if (units < -32768 || units > 32767) return std::nullopt;
    return static_cast<int>(units);
}

QString payTypeNotFoundMessage(int number) {
    const QString shown = number >= 0 ? u" "_s + QString::number(number) : QString::number(number);
    return u"Palkkalajia '"_s + shown + u"' ei löydy!"_s;
}

RowDefault rowDefault(const PayTypeMethod& type, const EmployeeWages& wages) {
    RowDefault out;
    out.quantity = Money::fromUnits(1);
    if (type.laskentatapa == u"KUUKAUSIPALKKA") {
        out.price = wages.kuukausipalkka;
    } else if (type.laskentatapa == u"TUNTIPALKKA") {
        out.price = wages.tuntipalkka;
    } else if (type.laskentatapa == u"PROSLISÄ") {
        out.price = wages.tuntipalkka.multipliedBy(type.laskentaperuste, Rounding::HalfEven)
                        .rounded(2, Rounding::HalfEven);
    } else if (type.laskentatapa == u"ULOSOTTO") {
        out.garnishment = true;
        out.quantity = Money();
    } else {
        out.price = type.laskentaperuste;
    }
    return out;
}

bool paidAtAverage(QStringView kta1) { return kta1 == u"KTA" || kta1 == u"KTA/VUOSILOMA"; }

Money averagedPrice(QStringView kta1, Money held, Money average) {
    if (kta1 == u"KTA") return average.multipliedBy(held, Rounding::HalfAwayFromZero).rounded(4);
    if (kta1 == u"KTA/VUOSILOMA") return average;
    return held;
}

}  // namespace kx::payroll::payslip
