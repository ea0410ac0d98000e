#include "invoicing/bankfiles/ktl.h"

#include "invoicing/bankfiles/reference_fields.h"
#include "platform/windows1252.h"

namespace kx::invoicing::bankfiles {

namespace {

using detail::Kentta;
using detail::KenttaKuvaus;

// The payment record (kinds "3" and "5").
constexpr KenttaKuvaus kMaksutietue[] = {
    {sarake::Tietue, 1, 1, Kentta::Sellaisenaan},
    {sarake::Pankkitili, 2, 14, Kentta::Sellaisenaan},
    {sarake::Kirjauspv, 16, 6, Kentta::Paivays},
    {sarake::Maksupv, 22, 6, Kentta::Paivays},
    {sarake::ArkTunnus, 28, 16, Kentta::Sellaisenaan},
    {sarake::Viite, 44, 20, Kentta::Viite},
    {sarake::Nimi, 64, 14, Kentta::Nimi},
    {sarake::Maksu, 78, 10, Kentta::Sentit},
    {sarake::Oikaisu, 88, 1, Kentta::Sellaisenaan},
    {sarake::Palaute, 89, 2, Kentta::Sellaisenaan},
};
constexpr int kSummanLoppu = 87;

}  // namespace

LukuTulos lueKtlTiedosto(const QByteArray& bytes, const QString& path, const QLocale& locale) {
    LukuTulos tulos;
    const QStringList lines = tekstinRivit(platform::decodeWindows1252(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.startsWith(u'3') && !line.startsWith(u'5')) continue;
        LukuOngelma ongelma{path, static_cast<int>(i + 1), line, {}};
        // A record cut before its amount would book a payment of nothing.
        if (line.size() < kSummanLoppu) {
            ongelma.odotettiin =
                QStringLiteral("maksutietue, jossa summa merkeissä 78-87 (rivillä %1 merkkiä)")
                    .arg(line.size());
            tulos.ongelmat.push_back(ongelma);
            continue;
        }
        Viitemaksu rivi;
        if (!detail::leikkaaTietue(line, kMaksutietue, locale, rivi, ongelma.odotettiin)) {
            tulos.ongelmat.push_back(ongelma);
            continue;
        }
        tulos.rivit.push_back(std::move(rivi));
    }
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
