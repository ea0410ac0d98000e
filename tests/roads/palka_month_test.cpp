// The payroll kind's month of work: windows a user opens to look and closes
// again, employees begun and left, a file's new person given a tax card, a
// pay made after the employee register was looked through.

#include "invariants.h"
#include "month.h"
#include "palka_road.h"

using namespace Qt::Literals::StringLiterals;
using kx::payroll::Palkkaformi;
using kx::test::click;
namespace answer = kx::platform::ui::answer;

using PalkaMonth = kx::test::AMonth<kx::test::palka::PalkaRoad>;

TEST_F(PalkaMonth, WindowsOpenedAndClosedUntouchedWriteNothing) {
    ASSERT_TRUE(start(u"PALKA_kuukausi"_s)) << toldSoFar().toStdString();
    for (const QStringList& menu : {QStringList{u"Perustiedot"_s, u"Palkansaajat"_s},
                                    QStringList{u"Perustiedot"_s, u"Palkkalajit"_s}})
        ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched(menu));
    kx::test::expectRoadInvariants(prompts());
}

// "uusi" after the last employee used to leave an empty employee behind when
// the window was closed; an employee without a name is stored only when the
// user says so.
TEST_F(PalkaMonth, ANewEmployeeLeftUntouchedOrNamelessIsNotStored) {
    ASSERT_TRUE(start(u"PALKA_uusi"_s)) << toldSoFar().toStdString();
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Palkansaajat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"HenkiloNro", u"1"_s}, {"Nimi", u"Aalto Aino"_s}, {"Sotu", u"010190-123M"_s}});
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    closeFront();
    EXPECT_EQ(rows(u"SELECT HenkiloNro, Nimi, Sotu FROM Palkansaajat"_s),
              QStringList{u"1.00|Aalto Aino|010190-123M"_s})
        << toldSoFar().toStdString();

    w = openRegister({u"Perustiedot"_s, u"Palkansaajat"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"Lahiosoite", u"Esimerkkikatu 1"_s}});
    prompts().answer(answer::No);   // not stored without a name
    prompts().answer(answer::Yes);  // closed unsaved
    closeFront();
    EXPECT_TRUE(wasTold(u"puuttuu.\n\nTallennetaanko tiedot silti?"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkansaajat"_s), u"1.00"_s) << toldSoFar().toStdString();

    // A refused identity code used to leave the new employee to be stored
    // without one, and without a number, as the window closed: nothing was
    // asked. He now has the next number, and closing asks about the code.
    w = openRegister({u"Perustiedot"_s, u"Palkansaajat"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    EXPECT_EQ(text(w, u"HenkiloNro"_s), u"2"_s);
    prompts().clear();
    prompts().answer(answer::Ok);  // "Henkilötunnus virheellinen"
    typeAll(w, {{"Nimi", u"Berg Bertta"_s}, {"Sotu", u"010190-1231"_s}});
    EXPECT_TRUE(wasTold(u"Henkilötunnus virheellinen"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"Sotu"_s), QString());
    prompts().answer(answer::No);   // not stored without the code
    prompts().answer(answer::Yes);  // closed unsaved
    closeFront();
    EXPECT_TRUE(wasTold(u"Henkilötunnus puuttuu.\n\nTallennetaanko tiedot silti?"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Suljetaanko tallentamatta tietoja."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkansaajat"_s), u"1.00"_s) << toldSoFar().toStdString();

    // With the code typed right he is stored with it and his number.
    w = openRegister({u"Perustiedot"_s, u"Palkansaajat"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"Nimi", u"Berg Bertta"_s}, {"Sotu", u"150285-456X"_s}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT HenkiloNro, Nimi, Sotu FROM Palkansaajat ORDER BY HenkiloNro"_s),
              (QStringList{u"1.00|Aalto Aino|010190-123M"_s, u"2.00|Berg Bertta|150285-456X"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A pay-row file of a person the company does not know yet, without a tax
// card: the import adds the employee and asks the card in one grid, where it
// is typed, before any pay is made.
TEST_F(PalkaMonth, ANewPersonOfAnImportedFileGetsTheTaxCardTypedInOneGrid) {
    ASSERT_TRUE(start(u"PALKA_tuonti"_s)) << toldSoFar().toStdString();
    kx::payroll::imports::frmPalkkojenTuonti1* import =
        importFile(u"uusi_tekija.csv"_s,
                   payDayText + u";010190-123M;Aalto Aino;100;Kuukausipalkka;;;1;3000;;;;\r\n"_s);
    ASSERT_NE(import, nullptr) << toldSoFar().toStdString();

    bool typed = false;
    // A new company has no pay date yet: the import says where it is set,
    // and it is typed there.
    prompts().answer(answer::Ok);  // "Palkkojen muodostus. … Jatketaanko?"
    click(import->cmdSaveToDB);
    EXPECT_TRUE(
        wasTold(u"Merkitse maksupäivä kohdassa 'Perustiedot' / 'Palkanmaksun aloitustiedot'."_s))
        << toldSoFar().toStdString();
    EXPECT_FALSE(typed);
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Palkanmaksun aloitustiedot"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Maksupv", payDayText},
                {"Kuukausi", u"1"_s},
                {"Veropaivia", u"30"_s},
                {"Tyopaivia", u"21"_s},
                {"Ajalta", payDay.toString(u"MM/yyyy"_s)},
                {"Kausi_pv1", monthStart},
                {"Kausi_pv2", monthEnd}});
    closeFront();

    saveImportTypingTheCard(import, &typed, "palka_road_tax_cards.png");
    ASSERT_TRUE(typed) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Verokortit tallennettu 1 kpl."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Nimi, Veromuoto, Perusprosentti, Lisaprosentti, Tuloraja FROM "
                   "Palkansaajat"_s),
              QStringList{u"Aalto Aino|KIINTEÄ TULORAJA|18.00|38.00|30000.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkat"_s), u"0.00"_s);

    // With the card in place, the same save makes the pay.
    prompts().answer(answer::Ok);
    click(import->cmdSaveToDB);
    EXPECT_TRUE(wasTold(u"Uusia palkkoja 1 kpl"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkat"_s), u"1.00"_s);
    closeWindowFrame(import);
    kx::test::expectRoadInvariants(prompts());
}

// A pay showed an employee's account as "FI10 1234 5600 0002 07" and the pay
// made after the employee register had been looked through as
// "FI1012345600000207". The register had written only the start dates its
// first opening brings up to date (the new pay kept the machine form of the
// account). Opened again and closed untouched it writes nothing, and the new
// pay keeps the account as the register and the older pays show it.
TEST_F(PalkaMonth, APayMadeAfterTheEmployeeRegisterShowsTheAccountAsTheRegisterDoes) {
    ASSERT_TRUE(startOnDemo(u"PALKA_tilit"_s)) << toldSoFar().toStdString();
    const kx::test::Content before = kx::test::contentOf(kx::core::TietokantaPolku);
    ASSERT_NO_FATAL_FAILURE(choose({u"Perustiedot"_s, u"Palkansaajat"_s}));
    ASSERT_NO_FATAL_FAILURE(closeFront());
    for (const QString& change :
         kx::test::changesBetween(before, kx::test::contentOf(kx::core::TietokantaPolku))
             .split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(change.startsWith(u"Palkansaajat "_s)) << change.toStdString();
    EXPECT_EQ(one(u"SELECT Pankkitili FROM Palkansaajat WHERE Nimi = 'Berg Bertta'"_s),
              u"FI10 1234 5600 0002 07"_s);
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Perustiedot"_s, u"Palkansaajat"_s}));

    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    auto* slip = front<Palkkaformi>();
    ASSERT_NE(slip, nullptr) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "uusi"));
    typeIntoBox(slip->Combo1[0]->lineEdit(), u"Berg Bertta\n"_s);
    EXPECT_EQ(slip->Text1[2]->text(), u"FI10 1234 5600 0002 07"_s) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "tallenna"));
    closeFront();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkat WHERE Nimi = 'Berg Bertta' AND TiliNro = "
                  "'FI10 1234 5600 0002 07'"_s),
              u"2.00"_s)
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkat WHERE TiliNro = 'FI1012345600000207'"_s),
              u"0.00"_s);
    kx::test::expectRoadInvariants(prompts());
}
