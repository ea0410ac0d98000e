#include "invoicing/bankfiles/tito.h"

#include "invoicing/bankfiles/reference_fields.h"
#include "platform/windows1252.h"

namespace kx::invoicing::bankfiles {

namespace {

using detail::Kentta;
using detail::KenttaKuvaus;

// The basic transaction record T10: booking date 31-36, value date 37-42,
// payment date 43-48, the payer's whole name 109-143; column 2 comes from
// the T00 record.
constexpr KenttaKuvaus kT10[] = {
    {sarake::Tietue, 7, 6, Kentta::Sellaisenaan}, {sarake::Kirjauspv, 31, 6, Kentta::Paivays},
    {sarake::Maksupv, 43, 6, Kentta::Paivays},    {sarake::ArkTunnus, 13, 18, Kentta::Sellaisenaan},
    {sarake::Viite, 160, 20, Kentta::Viite},      {sarake::Nimi, 109, 35, Kentta::Nimi},
    {sarake::Maksu, 88, 19, Kentta::Sentit},
};
constexpr int kArvopaiva = 37;
constexpr int kVahimmaispituus = 188;

// Positions 4-6 read as a number, as far as they are digits.
int tietueenPituus(const QString& line) {
    const QString field = line.mid(3, 3).trimmed();
    int value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

LukuTulos lueTitoTiedosto(const QByteArray& bytes, const QString& path, const QLocale& locale,
                          int* t10Lukumaara) {
    LukuTulos tulos;
    int t10 = 0;
    QString tili;
    const QStringList lines = tekstinRivit(platform::decodeWindows1252(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.startsWith(QStringLiteral("T00"))) {
            tili = line.mid(9, 14).trimmed();
            continue;
        }
        if (!line.startsWith(QStringLiteral("T10"))) continue;
        ++t10;
        if (tietueenPituus(line) < kVahimmaispituus || line.size() < kVahimmaispituus) continue;
        // The transaction code: "1" and the characters sorting before it.
        if (line.at(48) > u'1') continue;
        Viitemaksu rivi;
        LukuOngelma ongelma{path, static_cast<int>(i + 1), line, {}};
        if (!detail::leikkaaTietue(line, kT10, locale, rivi, ongelma.odotettiin)) {
            tulos.ongelmat.push_back(ongelma);
            continue;
        }
        rivi.solu(sarake::Pankkitili) = tili;
        const QString arvopv = line.mid(kArvopaiva - 1, 6);
        rivi.arvopv = MuotoilePvm(arvopv);
        tulos.rivit.push_back(std::move(rivi));
    }
    if (t10Lukumaara) *t10Lukumaara = t10;
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
