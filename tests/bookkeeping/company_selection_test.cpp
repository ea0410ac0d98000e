// The company window in its selection form: hidden columns, the current
// company's row preselected, Enter choosing a row, and the choice making
// that database current with its period remembered.

#include "bookkeeping/companies/KPitoYhtiot.h"
#include "companies_fixture.h"
#include "core/company.h"
#include "core/ini_settings.h"
#include "common/typing.h"
#include "dispatch/openers.h"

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
    EXPECT_EQ(prompts.last().style, kx::platform::ui::style::Information);  // done, not a warning

    // A file that does not open leaves the previous one current.
    QFile broken(folder.file(u"KP052024.MDB"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no database");
    broken.close();
    EXPECT_FALSE(bk::valitseYhtio({u"KP052024.MDB"_s, {}, {}, u"05"_s, {}}, folder.path(),
                                  folder.file(u"kx.ini"_s)));
    EXPECT_EQ(kx::core::TietokantaPolku, path);
}

// Regression: "Uusi malli" numbered templates up to 999, a full folder
// answered nothing at all, and neither button asked its own confirmation or
// reported what it had made. Each case clicks a button on a chosen row and
// checks the messages in order and the file made.
TEST_F(CompanySelection, NewTemplatesAndCompaniesAreNumberedConfirmedAndReported) {
    namespace answer = kx::platform::ui::answer;
    company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
    db = kx::platform::db::Database();
    company(u"MALLI001.MDB"_s, u"Malliyhtiö 001"_s, 2024);
    company(u"MALLI005.MDB"_s, u"Malliyhtiö 005"_s, 2024);
    kx::core::TyoKansio = folder.path();
    const QString year = QString::number(QDate::currentDate().year());
    struct Case {
        const char* listedTemplate;  // an extra template in the folder, or none
        int row;                     // the source row
        bool asTemplate;
        const char* made;            // the file expected, or "" for none
        QStringList prompts;         // the messages shown, in order
    } cases[] = {
        {"", 0, true, "MALLI006.MDB",
         {u"Luodaan tietokanta uutta malliyhtiötä varten. Tilikartta avataan 'Demo Oy':n vuoden "
          "2024' tilikartan mukaisena.\n\nUuden malliyhtiön nimi = Malliyhtiö 006\n"
          "Yhtiönumero = 006\nTietokanta = MALLI006.MDB\n\n\nJatketaanko?"_s,
          u"Tietokanta uutta yhtiötä varten muodostettu.\n\nYhtiönumero = 006\nTietokanta = "_s +
              folder.file(u"MALLI006.MDB"_s)}},
        {"", 1, true, "MALLI007.MDB",
         {u"Luodaan tietokanta uutta malliyhtiötä varten. Tilikartta avataan 'Malliyhtiö 001':n "
          "tilikartan mukaisena.\n\nUuden yhtiön nimi = Malliyhtiö 007\nYhtiönumero = 007\n"
          "Tietokanta = MALLI007.MDB\n1. tilivuosi = "_s + year + u"\n\nJatketaanko?"_s,
          u"Tietokanta uutta yhtiötä varten muodostettu.\n\nYhtiönumero = 007\nTietokanta = "_s +
              folder.file(u"MALLI007.MDB"_s)}},
        {"MALLI099.MDB", 1, true, "",
         {u"Suurin käytössä oleva malliyhtiön numero on 99. Uusia malliyhtiöitä ei voi "
          "tallentaa."_s}},
        {"", 1, false, "KP022026.MDB",
         {u"Anna uuden yhtiön 1. tilivuosi."_s, u"Anna uuden yhtiön nimi."_s,
          u"Luodaan tietokanta uutta yhtiötä varten. Tilikartta avataan 'Malliyhtiö 001' "
          "tilikartan mukaisena.\n\nUuden yhtiön nimi = Uusi Oy\nYhtiönumero = 02\nTietokanta = "
          "KP022026.MDB\n1. tilivuosi = 2026\n\nJatketaanko?"_s,
          u"Tietokanta uutta yhtiötä varten muodostettu.\n\nYhtiönumero = 02\nTietokanta = "_s +
              folder.file(u"KP022026.MDB"_s)}},
    };
    for (const Case& c : cases) {
        if (*c.listedTemplate) company(QString::fromLatin1(c.listedTemplate), u"Malli"_s, 2024);
        bk::KPitoYhtiot w(false, nullptr, true);
        w.setRows(bk::HaeYhtiolista(folder.path(), false), path);
        ASSERT_TRUE(kx::test::activate(w));
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        // The row of the source: the company first, the templates after it.
        w.Spread1->selectRow(c.row);
        prompts.clear();
        if (!c.asTemplate) {
            prompts.type(u"2026"_s);
            prompts.type(u"Uusi Oy"_s);
        }
        prompts.answer(answer::Yes);
        kx::test::click(c.asTemplate ? w.Command3D7 : w.Command3D1);
        QStringList shown;
        for (const auto& p : prompts.shown()) shown << p.prompt;
        SCOPED_TRACE(c.made);
        EXPECT_EQ(shown, c.prompts);
        const QStringList after = QDir(folder.path()).entryList(QDir::Files);
        if (*c.made) {
            ASSERT_TRUE(QFileInfo::exists(folder.file(QString::fromLatin1(c.made))));
            EXPECT_EQ(w.Spread1->item(w.Spread1->currentRow(), 0)->text(),
                      QString::fromLatin1(c.made));
            EXPECT_EQ(after.size(), before.size() + 1);
        } else {
            EXPECT_EQ(after, before);
        }
    }
    // The template keeps the chart with its balances 0 and names itself.
    kx::platform::db::Database made = kx::platform::db::Database::open(folder.file(u"MALLI006.MDB"_s));
    EXPECT_EQ(rows(made, u"SELECT [Yhtiön nimi], [Kausi (Vuosi)] FROM [Määrittelyt]"_s),
              QStringList{u"Malliyhtiö 006|"_s + year});
    EXPECT_EQ(totals(made, u"1910"_s), u"0|0|0|0"_s);
}

// A folder whose every database is gone still makes a company: the kind's
// standard chart is its source.
TEST_F(CompanySelection, AnEmptyListMakesTheCompanyFromTheStandardChart) {
    kx::core::TyoKansio = folder.path();
    kx::core::OhjelmaKoodi = u"KIRJA"_s;
    bk::KPitoYhtiot w(false, nullptr, true);
    w.setRows(bk::HaeYhtiolista(folder.path(), false), {});
    ASSERT_TRUE(kx::test::activate(w));
    ASSERT_EQ(w.Spread1->rowCount(), 0);
    prompts.type(u"2026"_s);
    prompts.type(u"Alku Oy"_s);
    prompts.answer(kx::platform::ui::answer::Yes);
    kx::test::click(w.Command3D1);
    const QString file = folder.file(u"KP012026.MDB"_s);
    ASSERT_TRUE(QFileInfo::exists(file)) << prompts.last().prompt.toStdString();
    kx::platform::db::Database made = kx::platform::db::Database::open(file);
    EXPECT_EQ(rows(made, u"SELECT [Yhtiön nimi], [Tilivuoden alkupv], [Tilivuoden päättpv] FROM "
                         "[Määrittelyt]"_s),
              QStringList{u"Alku Oy|2026-01-01|2026-12-31"_s});
    EXPECT_EQ(rows(made, u"SELECT AlvPros FROM Tilit WHERE Tilinumero = '3010'"_s),
              QStringList{u"13.5"_s});
}

}  // namespace

// Regression: a company file the database engine could not open ended the
// administration list there without a word, so the companies after it were
// missing. The list names the file and asks; Yes goes on without it.
TEST_F(CompanySelection, TheAdministrationListNamesAFileThatDoesNotOpen) {
    namespace answer = kx::platform::ui::answer;
    company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
    db = kx::platform::db::Database();
    QFile broken(folder.file(u"KP022024.MDB"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no database");
    broken.close();
    company(u"KP032024.MDB"_s, u"Kolmas Oy"_s, 2024);
    db = kx::platform::db::Database();
    kx::core::TyoKansio = folder.path();
    bk::registerCompanySelection();
    const struct {
        bool english;
        int answer;
        QString question, title;
    } cases[] = {
        {false, answer::Yes,
         u"Tiedosto/tietokanta KP022024.MDB ei toimi tietokoneessa olevilla tietokannan "
         "käsittelyohjelmilla. Tätä tietokantaa ei voi käyttää.\n\nJatketaanko?"_s,
         u"Kirjanpidon yhtiöiden/tietokantojen luettelo"_s},
        {true, answer::No, u"Cannot open database KP022024.MDB.\n\nContinue?"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        kx::core::OhjelmaKoodi = c.english ? u"BOOKK"_s : u"KIRJA"_s;
        kx::core::setEdition(c.english ? u"UK"_s : u"FI"_s);
        if (c.english) {
            make(u"BOOKK"_s, u"BK012024.MDB"_s, false);
            QFile::copy(folder.file(u"KP022024.MDB"_s), folder.file(u"BK022024.MDB"_s));
        }
        prompts.clear();
        prompts.answer(c.answer);
        kx::dispatch::findOpener(u"HaeYhtiolista"_s)->open(kx::dispatch::OpenRequest{});
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt,
                  c.english ? QString(c.question).replace(u"KP02"_s, u"BK02"_s) : c.question);
        EXPECT_EQ(prompts.last().style & 0xF, kx::platform::ui::style::YesNo);
        EXPECT_EQ(prompts.last().style & 0xF0, kx::platform::ui::style::Exclamation);
        if (!c.title.isEmpty()) EXPECT_EQ(prompts.last().title, c.title);
    }
    kx::core::setEdition(u"FI"_s);
}
