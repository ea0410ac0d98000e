// The company window in its selection form: hidden columns, the current
// company's row preselected, Enter choosing a row, and the choice making
// that database current with its period remembered.

#include "bookkeeping/companies/KPitoYhtiot.h"
#include "companies_fixture.h"
#include "core/company.h"
#include "core/ini_settings.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QTableWidget>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class CompanySelection : public kx::test::CompanyFolder {};

TEST_F(CompanySelection, EnterChoosesTheRowAndTheChoiceBecomesCurrent) {
    company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024);
    company(u"KP032021.MDB"_s, u"Kolmas Oy"_s, 2021);
    company(u"KP032022.MDB"_s, u"Kolmas Oy"_s, 2022);
    const QString ini = folder.file(u"kx.ini"_s);
    const QList<bk::CompanyRow> rows = bk::ValitseYhtioLista(folder.path(), false, ini);
    for (bool english : {false, true}) {
        bk::KPitoYhtiot w(english);
        w.setRows(rows, folder.file(u"KP032021.MDB"_s));
        EXPECT_EQ(w.windowTitle(), english ? u"Select Company"_s : u"Yhtiön valinta"_s);
        EXPECT_TRUE(w.Spread1->isColumnHidden(0));
        EXPECT_TRUE(w.Spread1->isColumnHidden(2));
        EXPECT_FALSE(w.Spread1->isColumnHidden(4));
        EXPECT_FALSE(w.Panel3D2->isVisibleTo(&w));
        EXPECT_EQ(w.Spread1->currentRow(), 1);  // company 03, though 2022 is offered
        kx::test::keepPicture(w, english ? "company_select_en.png" : "company_select_fi.png",
                              QSize(300, 220));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        EXPECT_EQ(w.chosenFile(), u"KP032022.MDB"_s);
    }
    kx::core::TietokantaPolku = folder.file(u"KP012024.MDB"_s);
    EXPECT_TRUE(bk::valitseYhtio(rows[1], folder.path(), ini));
    EXPECT_EQ(kx::core::TietokantaPolku, folder.file(u"KP032022.MDB"_s));
    EXPECT_EQ(kx::core::NykyinenYhtio, u"Kolmas Oy"_s);
    QString path = ini, section = u"LastSelectedYear"_s;
    EXPECT_EQ(kx::core::LueAsetus(path, section, u"03"_s), u"2022"_s);
    EXPECT_FALSE(bk::valitseYhtio(rows[1], folder.path(), ini));  // already current
    // A remote-service user without access to company 01 cannot make it current.
    bk::CompanyAccess access;
    access.accessText = u"kp03"_s;
    prompts.clear();
    EXPECT_FALSE(bk::valitseYhtio(rows[0], folder.path(), ini, access));
    EXPECT_EQ(kx::core::TietokantaPolku, folder.file(u"KP032022.MDB"_s));
    EXPECT_EQ(prompts.last().prompt, u"Yhtiötietoja ei löydy tai käyttäjälle ei ole määritelty "
                                     "oikeuksia yhtiöihin."_s);
}

TEST_F(CompanySelection, TheAdministrationMakesDeletesAndOpensDatabases) {
    namespace answer = kx::platform::ui::answer;
    company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
    db = kx::platform::db::Database();
    company(u"MALLI001.MDB"_s, u"Malli"_s, 2024);
    kx::core::TyoKansio = folder.path();
    bk::KPitoYhtiot w(false, nullptr, true);
    w.setRows(bk::HaeYhtiolista(folder.path(), false), path);
    EXPECT_EQ(w.windowTitle(), u"Yhtiötietojen ylläpito"_s);
    EXPECT_FALSE(w.Spread1->isColumnHidden(0));
    EXPECT_TRUE(w.Panel3D2->isVisibleTo(&w));
    EXPECT_EQ(w.Spread1->currentRow(), 0);
    kx::test::keepPicture(w, "company_admin_fi.png", QSize(680, 260));
    {
        make(u"BOOKK"_s, u"BK012024.MDB"_s, false);
        bk::KPitoYhtiot en(true, nullptr, true);
        en.setRows(bk::HaeYhtiolista(folder.path(), true), path);
        EXPECT_EQ(en.windowTitle(), u"Company administration"_s);
        EXPECT_EQ(en.Command3D5->text(), u"&Edit"_s);
        EXPECT_EQ(en.Command3D5->toolTip(),
                  u"Edit company name and accounting period information"_s);
        EXPECT_EQ(en.Spread1->horizontalHeaderItem(0)->text(), u"File name"_s);
        ASSERT_EQ(en.Spread1->rowCount(), 1);
        EXPECT_EQ(en.Spread1->item(0, 4)->text(), u"Company 01"_s);
        kx::test::keepPicture(en, "company_admin_en.png", QSize(680, 260));
    }

    w.Spread1->selectRow(1);  // the template as source
    prompts.type(u"2026"_s);
    prompts.type(u"Toinen Oy"_s);
    prompts.answer(answer::Yes);
    w.Command3D1->click();
    ASSERT_EQ(w.Spread1->rowCount(), 3);
    EXPECT_EQ(w.Spread1->item(1, 0)->text(), u"KP022026.MDB"_s);
    EXPECT_EQ(w.Spread1->item(1, 4)->text(), u"Toinen Oy"_s);

    w.Spread1->selectRow(1);
    prompts.clear();
    prompts.answer(answer::Yes);
    prompts.answer(answer::Yes);
    w.Command3D2->click();
    EXPECT_EQ(w.Spread1->rowCount(), 2);
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"KP022026.bak"_s)));
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_TRUE(prompts.shown()[0].prompt.startsWith(u"Yhtiö: Toinen Oy\nTilikausi: 2026\n"_s));
    EXPECT_EQ(prompts.shown()[0].style & 0xF00, kx::platform::ui::style::DefaultButton2);
    EXPECT_EQ(prompts.last().prompt, u"Tietokanta/tiedosto: KP022026.MDB poistettu."_s);

    w.Spread1->selectRow(0);  // the current file is not deleted
    prompts.clear();
    w.Command3D2->click();
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Et voi poistaa käytössä olevaa tietokantaa."_s));
    EXPECT_EQ(w.Spread1->rowCount(), 2);

    w.Spread1->selectRow(1);  // the template is compacted after the question
    prompts.clear();
    prompts.answer(answer::Yes);
    w.Command3D3->click();
    EXPECT_EQ(prompts.last().prompt, u"Tietokannan 'MALLI001.MDB' huolto suoritettu."_s);

    // A file that does not open leaves the previous one current.
    QFile broken(folder.file(u"KP052024.MDB"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no database");
    broken.close();
    EXPECT_FALSE(bk::valitseYhtio({u"KP052024.MDB"_s, {}, {}, u"05"_s, {}}, folder.path(),
                                  folder.file(u"kx.ini"_s)));
    EXPECT_EQ(kx::core::TietokantaPolku, path);
}

}  // namespace
