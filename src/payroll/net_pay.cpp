#include "payroll/net_pay.h"

#include "payroll/pay_math.h"

namespace kx::payroll {

Money netPay(const PaySums& s) {
    return s[sum::Brutto] - s[sum::Ennakonpidatys] - s[sum::AYJasenmaksu] + s[sum::Paivaraha] +
           s[sum::KmKorvaus] + s[sum::MuuVeroton] - s[sum::Elakevakuutus] - s[sum::Lisaelakemaksu] -
           s[sum::TyottVakuutus] - s[sum::MuuPidatys];
}

std::optional<Money> netPayFromShown(const ShownSums& shown) {
    Money total;
    const std::pair<const QString*, int> terms[] = {
        {&shown.brutto, 1},         {&shown.ennakonpidatys, -1}, {&shown.ayJasenmaksu, -1},
        {&shown.paivaraha, 1},      {&shown.kmKorvaus, 1},       {&shown.muuVeroton, 1},
        {&shown.elakevakuutus, -1}, {&shown.lisaelakemaksu, -1}, {&shown.tyottVakuutus, -1},
        {&shown.muuPidatys, -1}};
    for (const auto& [text, sign] : terms) {
        const std::optional<Money> v = readAmount(*text);
        if (!v) return std::nullopt;
        total += sign > 0 ? *v : -*v;
    }
    // An empty box of the benefits counts as none (older pays never had it).
    if (!shown.verotonLuontoisetu.trimmed().isEmpty()) {
        const std::optional<Money> benefits = readAmount(shown.verotonLuontoisetu);
        if (!benefits) return std::nullopt;
        total -= *benefits;
    }
    return total;
}

}  // namespace kx::payroll
