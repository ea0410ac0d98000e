#include "payroll/classification.h"

#include "payroll/pay_math.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {

int sumFor(const QString& verollisuus, const QString& laskentatapa, const QString& tulolaji,
           bool* known) {
    static const QSet<QString> benefits = {u"ASUNTOETU"_s,       u"VAPAA AUTOETU"_s,
                                           u"AUTON KÄYTTÖETU"_s, u"RAVINTOETU"_s,
                                           u"PUHELINETU"_s,      u"MUU LUONTOISETU"_s};
    static const QSet<QString> allowances = {u"KOKOPÄIVÄRAHA"_s, u"OSAPÄIVÄRAHA"_s,
                                             u"ULKOMAAN PÄIVÄRAHA"_s, u"ATERIAKORVAUS"_s};
    static const QSet<QString> otherFree = {u"MUU VEROTON"_s, u"MUU VEROTON KORVAUS"_s,
                                            u"VERONAL KUST KORVAUS"_s};
    const bool taxFreeBenefitType = tulolaji == u"363" || tulolaji == u"341";
    *known = true;
    if (verollisuus == u"RAHAPALKKA") return sum::Brutto;
    if (benefits.contains(verollisuus))
        return laskentatapa == u"VEROTON LUONTOISETU" && taxFreeBenefitType
                   ? sum::VerotonLuontoisetu
                   : sum::Luontaisetu;
    if (verollisuus == u"MATKAKORVAUS" || verollisuus == u"KILOMETRIKORVAUS") return sum::KmKorvaus;
    if (allowances.contains(verollisuus)) return sum::Paivaraha;
    if (otherFree.contains(verollisuus)) return taxFreeBenefitType ? -1 : sum::MuuVeroton;
    if (verollisuus == u"VÄH.ENNEN ENN.PID") return sum::VahEnnenEnnPid;
    if (verollisuus == u"MUU PIDÄTYS") return sum::MuuPidatys;
    if (verollisuus == u"SAATU PÄIVÄRAHA") return sum::KelaPaivaraha;
    if (verollisuus == u"PERUSTEETON") return sum::MuuVeroton;
    *known = false;
    return sum::Brutto;
}

}  // namespace

Classified classifyRows(const std::vector<PayRow>& rows, const PayTypes& types, Money sotuMaksuPros,
                        std::vector<PayMessage>& messages) {
    Classified out;
    for (const PayRow& row : rows) {
        if (row.hidden) continue;
        const auto it = types.find(row.palkkalajiNro);
        const PayType type = it != types.end() ? it->second : PayType{};
        bool known = true;
        const int index = sumFor(type.verollisuus, type.laskentatapa, row.tulolaji, &known);
        if (index == sum::KelaPaivaraha) {
            out.kelaPaivarahaRivi = true;
            if (sotuMaksuPros.isZero())
                messages.push_back(
                    {u"Tarkista, että palkassa, johon on merkitty saatua Kela-päivärahaa on "
                     u"merkitty "
                     "sv-maksuprosentti.\r\n\r\nSv-maksun vähennys lasketaan palkkaan merkityn "
                     "sv-maksuprosentin perusteella."_s,
                     {},
                     Icon::Information});
        }
        if (!known)
            messages.push_back(
                {u"Palkkalaji = '"_s + row.palkkalajiNro + u"' "_s + type.palkkalaji +
                     u"\n\nPalkkalajin verollisuutta/verottomuutta osoittava merkintä puuttuu. "
                     u"Tarkista "
                     "palkkalajien tiedot. Virheellinen palkkaerä lasketaan tässä näytössä "
                     "verollisiin "
                     "palkkoihin. Korjaa palkkalajin numero tai sulje näyttö, korjaa palkkalajin "
                     "tieto, "
                     "palaa takaisin samalle näytölle ja paina laske-painiketta. Jos korjausta ei "
                     "tehdä "
                     "palkkatieto jää virheelliseksi ja tulostuu virheellisenä raportteihin. "_s,
                 u"Palkkojen laskenta"_s, Icon::Information});
        if (row.amount.trimmed().isEmpty()) continue;
        const std::optional<Money> amount = readAmount(row.amount);
        if (!amount) {
            messages.push_back(
                {u"Numeroarvo "_s + row.amount + u" virheellinen!"_s, {}, Icon::Exclamation});
            out.badAmount = true;
            continue;
        }
        if (index >= 0) out.sums[index] += *amount;
        if (type.laskentatapa == u"LOMARAHA") out.sums[sum::Lomaraha] += *amount;
    }
    return out;
}

}  // namespace kx::payroll
