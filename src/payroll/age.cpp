#include "payroll/age.h"

#include "core/hetu_ytunnus.h"
#include "payroll/pay_rules.h"

namespace kx::payroll {

namespace {

const QString kTitle = QStringLiteral("Palkkojen laskenta");

std::optional<int> twoDigits(const QString& code, int at) {
    if (code.size() < at + 2) return std::nullopt;
    bool ok = false;
    const int v = code.mid(at, 2).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

int ageFrom(int paymentMonthKey, int birthMonthKey) {
    const int diff = paymentMonthKey - 1 - birthMonthKey;
    // Whole years rounded down, also for a birth after the payment month.
    return diff >= 0 ? diff / 100 : -((-diff + 99) / 100);
}

}  // namespace

AgeByMonth::AgeByMonth(const QString& sotu) : upper_(TyELYlaIkaraja(sotu)) {
    if (sotu.isEmpty()) return;
    const std::optional<int> yy = twoDigits(sotu, 4);
    const std::optional<int> mm = twoDigits(sotu, 2);
    if (!yy || !mm) return;
    known_ = true;
    yy_ = *yy;
    mm_ = *mm;
    century_ = sotu.size() > 6 ? core::hetuCentury(sotu.at(6)) : 0;
}

int AgeByMonth::at(int paymentMonthKey) const {
    if (!known_) return 0;
    int century = century_;
    if (century == 0) {
        // A birth date alone: the 1900s unless that makes the person older
        // than anyone still paid.
        century = 1900;
        if (ageFrom(paymentMonthKey, (century + yy_) * 100 + mm_) > 70) century = 2000;
    }
    return ageFrom(paymentMonthKey, (century + yy_) * 100 + mm_);
}

int IkaMaksupaivana(const QString& sotu, int paymentMonthKey, bool paymentDateValid,
                    std::vector<PayMessage>& messages, bool silent) {
    if (!paymentDateValid) {
        messages.push_back(
            {QStringLiteral("Palkanmaksupäivä virheellinen. Laskentaa ei voi suorittaa."), kTitle,
             Icon::Exclamation});
        return 0;
    }
    if (sotu.isEmpty()) {
        if (!silent)
            messages.push_back({QStringLiteral("Palkansaajan henkilötunnus puuttuu. Työtekijän "
                                               "eläkemaksua ja muita ikään perustuvia maksuja "
                                               "ei voi laskea."),
                                kTitle, Icon::Exclamation});
        return 0;
    }
    const AgeByMonth ages(sotu);
    if (!silent) {
        // The code is said to be invalid once at most.
        const bool wrongLength = sotu.size() != 6 && sotu.size() != 7;
        const bool noBirthMonth = !twoDigits(sotu, 4) || !twoDigits(sotu, 2);
        const bool noCentury = !noBirthMonth && sotu.size() != 6 &&
                               (sotu.size() <= 6 || core::hetuCentury(sotu.at(6)) == 0);
        if ((wrongLength && !core::HetuOk(sotu)) || noBirthMonth || noCentury)
            messages.push_back(
                {QStringLiteral("Palkansaajan henkilötunnus %1 on virheellinen. Tarkista, että "
                                "eläkemaksut ja muut ikään perustuva maksut tulevat oikein.")
                     .arg(sotu),
                 kTitle, Icon::Exclamation});
    }
    return ages.at(paymentMonthKey);
}

std::optional<int> TyELYlaIkaraja(const QString& sotu) {
    const std::optional<int> yy = twoDigits(sotu, 4);
    if (!yy) return std::nullopt;
    int century = sotu.size() > 6 ? core::hetuCentury(sotu.at(6)) : 0;
    if (century == 0) century = 1900;
    return tyelUpperAgeForBirthYear(century + *yy);
}

}  // namespace kx::payroll
