#include "payroll/help_texts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kx::payroll {

QString maksueraOhje() {
    const QStringList paragraphs{
        u"MAKSUERÄN NUMEROINTI"_s,
        u"Saman maksupäivän ensimmäinen maksuerä on 1 ja toinen saman päivän maksuerä on 2. "
        "Jos maksetaan tunti- ja kuukausipalkat samana päivänä, niin molemmat voi maksaa samassa "
        "erässä."_s,
        u"PERUSTEETON ETU - TULOLAJIKOODIT"_s,
        u"Palkanlaskennassa merkitään palkan erittelyriville palkkalaji, esimerkiksi: "
        "2=Tuntipalkka ja tulolajin koodiksi merkitään 201=Aikapalkka. Tulolajikoodin perään "
        "kirjoitetaan ilman välilyöntiä perusteettoman edun tulolajikoodi on 359. Tulolajikoodi "
        "-kohtaan tulee siten 6-numeroinen koodi, aikapalkan tapauksessa koodi: 201359."_s,
        u"PERUSTEETON ETU - KORVAAVA ILMOITUS"_s,
        u"Jos havaitset liikaa maksetun palkan tai vastaavan perusteettoman palkkaerän vasta "
        "tulorekisteri-ilmoituksen lähettämisen jälkeen, niin tee korjaus alkuperäiseen "
        "palkkaan. Avaa sen jälkeen tulorekisteri-ikkuna ja mitätöi lähetetty palkkaerä "
        "(Painike: 'Mitätöi') sekä lähetä korjattu palkkaerä uudelleen (Painike 'Lähetä "
        "ilmoitus')."_s,
        u"PERUSTEETON ETU - TAKAISINPERINTÄ NETTONA"_s,
        u"Takaisinperintä merkitään palkanlaskennassa 6-numeroisella koodilla, jossa on "
        "tulolajikoodi ja takaisinperittävän erän koodi 512. Siten aikapalkan tapauksessa "
        "tulolaji-kohtaan merkitään 201512. Koodi 512 ei ole tulolajikoodi, vaan "
        "palkanlaskentaohjelmassa käytettävä takaisinperinnän apukoodi.Taisinperintä on "
        "palkkarivillä palkkaa vähentävä negatiivinen luku, joka vaikuttaa alentavasti "
        "ennakonpidätykseen, työeläkemaksuun, työttömyysvakutusmaksuun ja ay-jäsenmaksuun."_s,
        u"Merkitse vain yksi takaisinperittävä erä yhteen palkkaan ja merkitse perusteettoman "
        "erän palkanmaksupäivä kohtaan 'TP Maksupäivä' ja perintään kohdistuva ennakonpidätys "
        "kohtaan 'TP Enn.pid e'."_s,
        u"PERUSTEETON ETU - TAKAISINPERINTÄ BRUTTONA"_s,
        u"Jos perusteeton etu peritään takaisin maksuvuoden verotuksen valmistumisen jälkeen, "
        "niin ilmoitus takaisinperinnästä on tehtävä tulorekisterin asiointipalvelussa."_s};
    return paragraphs.join(u"\r\n\r\n"_s);
}

QString vakuutuspoikkeusOhje() {
    const QString sv = u"Ei kuulu Suomen sosiaaliturvan piiriin - "_s;
    const QString ev = u"Ei vakuuttamisvelvollisuutta - "_s;
    const std::pair<QString, bool> lines[] = {
        {u"Merkitse koodit 1 - 11. Koodit 1 6 ja 11 yksin. Koodit 2-5 ja 5-10 yksi tai useampia "
         "välilyönnillä erotettuna."_s,
         true},
        {u"Vakuuttamisen poikkeustilanteen tyyppi"_s, true},
        {u"1 "_s + ev +
             u"sairausvakuutus, työeläkevakuutus, työtapaturma- ja ammattitautivakuutus sekä "
             "työttömyysvakuutus"_s,
         false},
        {u"2 "_s + ev + u"sairausvakuutus"_s, false},
        {u"3 "_s + ev + u"työeläkevakuutus"_s, false},
        {u"4 "_s + ev + u"työtapaturma- ja ammattitautivakuutus"_s, false},
        {u"5 "_s + ev + u"työttömyysvakuutus"_s, true},
        {u"6 "_s + sv +
             u"työeläkevakuutus, työtapaturma- ja ammattitautivakuutus, työttömyysvakuutus sekä "
             "sairausvakuutus "_s,
         false},
        {u"7 "_s + sv + u"työeläkevakuutus"_s, false},
        {u"8 "_s + sv + u"työtapaturma- ja ammattitautivakuutus"_s, false},
        {u"9 "_s + sv + u"työttömyysvakuutus"_s, false},
        {u"10 "_s + sv + u"sairausvakuutus"_s, true},
        {u"11 Vapaaehtoinen vakuuttaminen Suomessa - työeläkevakuutus"_s, false}};
    QString text;
    for (const auto& [line, gap] : lines) {
        text += line + u"\r\n"_s;
        if (gap) text += u"\r\n"_s;
    }
    return text;
}

QString startDataPaymentDateMissing() {
    return QStringLiteral("Palkanmaksun aloitustiedoista puuttuu maksupäivä. Merkitse maksupäivä "
                          "kohdassa 'Perustiedot' / 'Palkanmaksun aloitustiedot'.\r\n\r\n"
                          "Keskeytys!");
}

}  // namespace kx::payroll
