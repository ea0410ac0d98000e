#include "payroll/payslip/garnishment.h"

#include "payroll/payslip/row_defaults.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kx::payroll::payslip {

namespace {

struct Band {
    int twiceMultiple;  // the band's upper threshold as 2 × (multiple of P)
    std::int64_t rateRaw;
    const char16_t* label;  // the second message line's label of the band below this threshold
    int rateDecimals;
};

// The threshold of each band as twice its multiple of P, so that 4.5P and 5.5P
// compare exactly: N ≤ k/2 · P  ⇔  2N ≤ k · P.
constexpr Band kBands[] = {
    {4, 6667, u"Suojaosuus = ", 4},       // P ≤ N ≤ 2P
    {8, 3333, u"2*Suojaosuus = ", 4},     // 2P < N ≤ 4P
    {9, 3600, u"4*Suojaosuus = ", 2},     // 4P < N ≤ 4.5P
    {10, 3900, u"4,5*Suojaosuus = ", 2},  // 4.5P < N ≤ 5P
    {11, 4200, u"5*Suojaosuus = ", 2},    // 5P < N ≤ 5.5P
    {12, 4600, u"5,5*Suojaosuus = ", 2},  // 5.5P < N ≤ 6P
    {0, 5000, u"6*Suojaosuus = ", 2},     // N > 6P
};
// The lower threshold of each band as twice its multiple of P (the label's amount).
constexpr int kLowerTwice[] = {2, 4, 8, 9, 10, 11, 12};

}  // namespace

int taxDaysFromText(QStringView text) { return payTypeNumber(text).value_or(0); }

Garnishment computeGarnishment(const GarnishmentInput& in, const QLocale& locale) {
    Garnishment out;
    if (!in.maksupv.isValid()) return out;
    const auto amount = [&](Money m) { return m.format(locale, 2); };
    const Money p = in.suojaosuus * in.veropaivia;
    const Money n = in.net;
    out.outcome = GarnishmentOutcome::NotWritten;

    if (p.raw() == 0) {
        // Without a protected share every net pay would fall in one band by
        // accident; say what is missing instead of guessing.
        QStringList missing;
        if (in.suojaosuus.raw() == 0) missing << u"palkansaajan suojaosuus"_s;
        if (in.veropaivia == 0) missing << u"veropäivät"_s;
        out.message = u"Ulosottoa ei laskettu: "_s + missing.join(u" ja "_s) +
                      (missing.size() > 1 ? u" puuttuvat."_s : u" puuttuu."_s) +
                      u"\n\nNettopalkka = "_s + amount(n);
        return out;
    }
    if (n < p) {
        out.message = u"Nettopalkka ei ylitä suojaosuutta.\n\nNettopalkka = "_s + amount(n) +
                      u"\nSuojaosuus = "_s + amount(p);
        return out;
    }
    std::size_t band = 0;
    while (kBands[band].twiceMultiple != 0 && n * 2 > p * kBands[band].twiceMultiple) ++band;
    const int year = in.maksupv.year();
    if (year < 2008 || (year == 2008 && band > 1)) {
        out.message = u"Ulosottoa ei laskettu: maksupäivälle "_s +
                      locale.toString(in.maksupv, u"d.M.yyyy"_s) +
                      u" ei ole ulosoton laskentasääntöä.\n\nNettopalkka = "_s + amount(n) +
                      u"\nSuojaosuus = "_s + amount(p);
        return out;
    }
    const Band& b = kBands[band];
    out.outcome = GarnishmentOutcome::Written;
    out.rate = Money::fromRaw(b.rateRaw);
    const Money multiple = (p * kLowerTwice[band]).dividedBy(2, platform::Rounding::HalfEven);
    const QString rate = out.rate.format(locale, b.rateDecimals);
    out.message = u"Nettopalkka = "_s + amount(n) + u"\n"_s + QString::fromUtf16(b.label) +
                  amount(multiple) + u"\nUlosotto = "_s + rate;
    if (band == 0) {
        out.base = n - p;
        out.message += u" * ("_s + amount(n) + u" - "_s + amount(p) + u")"_s;
    } else {
        out.base = n;
        out.message += u" * "_s + amount(n);
    }
    return out;
}

}  // namespace kx::payroll::payslip
