#include "invoicing/bankfiles/factoring_window.h"

#include <QLineEdit>

namespace kx::invoicing {

LaSaatavaRah::LaSaatavaRah(QWidget* parent)
    : BankFileWindow(QStringLiteral("LaSaatavaRah"),
                     QStringLiteral("Laskusaatavarahoitus-aineiston luonti"),
                     QStringLiteral("Laskusaatavat - siirtotiedoston sisältö"), parent) {
    // Label, maximum length, row and column of each definition box.
    const struct {
        const char* label;
        int maxLength, row, column;
    } boxes[] = {{"Kansio/tiedosto", 50, 0, 0},  {"Myyjän y-tunnus", 17, 1, 0},
                 {"Sopimusnumero", 6, 2, 0},     {"Rahayksikkö", 3, 0, 1},
                 {"Rah.yhtiön tunnus", 2, 1, 1}, {"Salasana", 6, 2, 1},
                 {"Sovellustunnus", 4, 3, 0},    {"Siirtoluettelon nro", 6, 4, 0}};
    for (int i = 0; i < 8; ++i) {
        Text0[i] = addDefinition(QString::fromUtf8(boxes[i].label), boxes[i].row, boxes[i].column);
        Text0[i]->setMaxLength(boxes[i].maxLength);
    }
    Text0[3]->setReadOnly(true);
    Text0[5]->setEchoMode(QLineEdit::Password);
}

void LaSaatavaRah::Form_Load() {
    const RahoitusMaarittelyt m = LueRahoitusAsetukset();
    const QString values[] = {m.tiedostonimi,  m.ytunnus,  m.sopimusnumero,  m.rahayksikko,
                              m.rahoitusyhtio, m.salasana, m.sovellustunnus, m.siirtoluettelonro};
    for (int i = 0; i < 8; ++i) Text0[i]->setText(values[i]);
}

void LaSaatavaRah::Form_Unload() { TallennaRahoitusAsetukset(maarittelyt()); }

RahoitusMaarittelyt LaSaatavaRah::maarittelyt() const {
    RahoitusMaarittelyt m;
    m.tiedostonimi = Text0[0]->text();
    m.ytunnus = Text0[1]->text();
    m.sopimusnumero = Text0[2]->text();
    m.rahayksikko = Text0[3]->text();
    m.rahoitusyhtio = Text0[4]->text();
    m.salasana = Text0[5]->text();
    m.sovellustunnus = Text0[6]->text();
    m.siirtoluettelonro = Text0[7]->text();
    return m;
}

void LaSaatavaRah::build(bool naytaVain) {
    runBuild([&](Database& db) {
        RahoitusAjo ajo;
        ajo.maarittelyt = maarittelyt();
        ajo.rajaus = selection_;
        ajo.naytaVain = naytaVain;
        const RahoitusTulos tulos = MuodostaRahoitusaineisto(db, ajo);
        // The code in upper case and a raised number stay in their boxes.
        Text0[4]->setText(tulos.rahoitusyhtio);
        Text0[7]->setText(tulos.siirtoluettelonro);
        fileName_ = tulos.tiedosto;
        return tulos.teksti;
    });
}

}  // namespace kx::invoicing
