#include "invoicing/bankfiles/ktl.h"

#include "invoicing/bankfiles/reference_fields.h"
#include "platform/windows1252.h"

namespace kx::invoicing::bankfiles {

namespace {

using detail::Kentta;
using detail::KenttaKuvaus;

// The payment record (kinds "3" and "5"): the payer's name is 12 characters,
// followed by the currency code (76) and the name's source (77).
constexpr KenttaKuvaus kMaksutietue[] = {
    {sarake::Tietue, 1, 1, Kentta::Sellaisenaan},
    {sarake::Pankkitili, 2, 14, Kentta::Sellaisenaan},
    {sarake::Kirjauspv, 16, 6, Kentta::Paivays},
    {sarake::Maksupv, 22, 6, Kentta::Paivays},
    {sarake::ArkTunnus, 28, 16, Kentta::Sellaisenaan},
    {sarake::Viite, 44, 20, Kentta::Viite},
    {sarake::Nimi, 64, 12, Kentta::Nimi},
    {sarake::Maksu, 78, 10, Kentta::Sentit},
    {sarake::Oikaisu, 88, 1, Kentta::Sellaisenaan},
    {sarake::Palaute, 89, 2, Kentta::Sellaisenaan},
};
constexpr int kSummanLoppu = 87;
constexpr int kRahayksikko = 76;  // "1" euro; a blank in files that leave it out

// The totals record 9: count (2-7) and amount in cents (8-18) of the
// reference payments, count (19-24) and amount (25-35) of the corrections,
// and the count of the failed direct debits (36-40), which files of the
// older layout leave blank.
struct Summat {
    qint64 maksuLkm = 0;
    Money maksut;
    qint64 oikaisuLkm = 0;
    Money oikaisut;
    qint64 epaonnistuneet = 0;
    Money epaonnistuneetSumma;  // not in the record: the older layout counts them as payments
};
constexpr int kPalautekoodi = 90;  // a direct debit's feedback: "0" or a blank when it succeeded

std::optional<qint64> numerot(const QString& line, int alku, int pituus) {
    const QString field = line.mid(alku - 1, pituus);
    if (field.size() != pituus) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString lkmJaSumma(qint64 lkm, Money summa) {
    return QStringLiteral("%1 kpl %2").arg(lkm).arg(summa.toText(2));
}

// What is wrong with a totals record against the records read before it;
// empty when they agree.
QString summatietueenOngelma(const QString& line, const Summat& luettu) {
    const auto maksuLkm = numerot(line, 2, 6);
    const auto maksut = numerot(line, 8, 11);
    const auto oikaisuLkm = numerot(line, 19, 6);
    const auto oikaisut = numerot(line, 25, 11);
    if (!maksuLkm || !maksut || !oikaisuLkm || !oikaisut)
        return QStringLiteral(
            "summatietue, jossa maksujen lukumäärä (2-7) ja summa (8-18) sekä oikaisujen "
            "lukumäärä (19-24) ja summa (25-35) numeroina");
    // The failed direct debits have a count of their own; where the file
    // leaves it blank they are counted with the payments.
    Summat verrattava = luettu;
    std::optional<qint64> epaonnistuneet;
    if (!line.mid(35, 5).trimmed().isEmpty()) {
        epaonnistuneet = numerot(line, 36, 5);
        if (!epaonnistuneet)
            return QStringLiteral(
                "summatietue, jossa epäonnistuneiden suoraveloitusten lukumäärä (36-40) numeroina");
    } else {
        verrattava.maksuLkm += luettu.epaonnistuneet;
        verrattava.maksut += luettu.epaonnistuneetSumma;
        verrattava.epaonnistuneet = 0;
    }
    const Money tietueenMaksut = Money::fromCents(*maksut);
    const Money tietueenOikaisut = Money::fromCents(*oikaisut);
    if (*maksuLkm == verrattava.maksuLkm && tietueenMaksut == verrattava.maksut &&
        *oikaisuLkm == verrattava.oikaisuLkm && tietueenOikaisut == verrattava.oikaisut &&
        epaonnistuneet.value_or(0) == verrattava.epaonnistuneet)
        return {};
    return QStringLiteral(
               "summatietue, joka täsmää tiedoston tapahtumiin: tietueessa maksut %1, oikaisut "
               "%2, epäonnistuneet %3 kpl; luettu maksut %4, oikaisut %5, epäonnistuneet %6 kpl. "
               "Tiedostoa ei kirjata.")
        .arg(lkmJaSumma(*maksuLkm, tietueenMaksut), lkmJaSumma(*oikaisuLkm, tietueenOikaisut))
        .arg(epaonnistuneet.value_or(0))
        .arg(lkmJaSumma(verrattava.maksuLkm, verrattava.maksut),
             lkmJaSumma(verrattava.oikaisuLkm, verrattava.oikaisut))
        .arg(verrattava.epaonnistuneet);
}

}  // namespace

LukuTulos lueKtlTiedosto(const QByteArray& bytes, const QString& path, const QLocale& locale) {
    LukuTulos tulos;
    Summat luettu;
    const QStringList lines = tekstinRivit(platform::decodeWindows1252(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        LukuOngelma ongelma{path, static_cast<int>(i + 1), line, {}};
        if (line.startsWith(u'9')) {
            // A totals record without figures gives nothing to compare.
            if (line.mid(1, 34).trimmed().isEmpty()) continue;
            ongelma.odotettiin = summatietueenOngelma(line, luettu);
            if (!ongelma.odotettiin.isEmpty()) {
                tulos.ongelmat.push_back(ongelma);
                tulos.estaaKirjauksen = true;
            }
            continue;
        }
        if (!line.startsWith(u'3') && !line.startsWith(u'5')) continue;
        // A record cut before its amount would book a payment of nothing.
        if (line.size() < kSummanLoppu) {
            ongelma.odotettiin =
                QStringLiteral("maksutietue, jossa summa merkeissä 78-87 (rivillä %1 merkkiä)")
                    .arg(line.size());
            tulos.ongelmat.push_back(ongelma);
            continue;
        }
        const QChar rahayksikko = line.at(kRahayksikko - 1);
        if (rahayksikko != u'1' && rahayksikko != u' ') {
            ongelma.odotettiin =
                QStringLiteral("merkissä 76 rahayksikön koodi 1 (euro), tietueessa \"%1\"")
                    .arg(rahayksikko);
            tulos.ongelmat.push_back(ongelma);
            continue;
        }
        Viitemaksu rivi;
        if (!detail::leikkaaTietue(line, kMaksutietue, locale, rivi, ongelma.odotettiin)) {
            tulos.ongelmat.push_back(ongelma);
            continue;
        }
        // A correction cancels the payment of its archive id and reference:
        // it is booked as that payment's negative.
        const QChar palaute = line.size() >= kPalautekoodi ? line.at(kPalautekoodi - 1) : u' ';
        if (rivi.solu(sarake::Oikaisu) == QStringLiteral("1")) {
            ++luettu.oikaisuLkm;
            luettu.oikaisut += rivi.maara;
            rivi.maara = -rivi.maara;
            rivi.solu(sarake::Maksu) = pelkkaLuku(rivi.maara, locale);
        } else if (line.startsWith(u'5') && palaute != u'0' && palaute != u' ') {
            ++luettu.epaonnistuneet;
            luettu.epaonnistuneetSumma += rivi.maara;
        } else {
            ++luettu.maksuLkm;
            luettu.maksut += rivi.maara;
        }
        tulos.rivit.push_back(std::move(rivi));
    }
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
