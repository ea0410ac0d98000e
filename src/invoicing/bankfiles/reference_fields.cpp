#include "invoicing/bankfiles/reference_fields.h"

#include "core/fixed_width.h"

namespace kx::invoicing::bankfiles::detail {

namespace {

QString paikat(const KenttaKuvaus& k) {
    return QStringLiteral("%1-%2").arg(k.alku).arg(k.alku + k.pituus - 1);
}

bool numeroita(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The field without blanks and its leading sign.
QString ilmanEtumerkkia(const QString& field) {
    QString text = field;
    text.remove(u' ');
    if (text.startsWith(u'+') || text.startsWith(u'-')) text.remove(0, 1);
    return text;
}

// Cents with blanks ignored and an optional leading sign; nullopt when
// anything else is there or no digit is, or the amount lies beyond the
// money range.
std::optional<Money> sentit(const QString& field) {
    QString text = field;
    text.remove(u' ');
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    if (!numeroita(text)) return std::nullopt;
    while (text.size() > 1 && text.startsWith(u'0')) text.remove(0, 1);
    // Beyond the money range: no payment a bank sends.
    if (text.size() > 16) return std::nullopt;
    const Money m = Money::fromCents(text.toLongLong());
    return negative ? -m : m;
}

}  // namespace

bool leikkaaTietue(const QString& line, std::span<const KenttaKuvaus> kentat, const QLocale& locale,
                   Viitemaksu& rivi, QString& odotettiin) {
    for (const KenttaKuvaus& k : kentat) {
        const QString field = line.mid(k.alku - 1, k.pituus);
        QString& cell = rivi.solu(k.sarake);
        switch (k.tyyppi) {
            case Kentta::Sellaisenaan:
                cell = field;
                break;
            case Kentta::Paivays:
                if (field.size() != 6 || !numeroita(field)) {
                    odotettiin =
                        QStringLiteral("merkeissä %1 päiväys VVKKPP numeroina").arg(paikat(k));
                    return false;
                }
                cell = MuotoilePvm(field);
                break;
            case Kentta::Viite:
                cell = viiteNumeroina(field);
                break;
            case Kentta::Nimi:
                cell = core::MuunnaSkandit(field, 0);
                break;
            case Kentta::Sentit: {
                const std::optional<Money> amount = sentit(field);
                if (!amount) {
                    odotettiin =
                        numeroita(ilmanEtumerkkia(field))
                            ? QStringLiteral("merkeissä %1 summa, joka mahtuu rahasummaksi")
                                  .arg(paikat(k))
                            : QStringLiteral("merkeissä %1 summa sentteinä numeroina")
                                  .arg(paikat(k));
                    return false;
                }
                rivi.maara = *amount;
                cell = pelkkaLuku(*amount, locale);
                break;
            }
        }
    }
    return true;
}

}  // namespace kx::invoicing::bankfiles::detail
