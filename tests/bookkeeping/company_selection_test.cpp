// The company window in its selection form: hidden columns, the current
// company's row preselected, Enter choosing a row, and the choice making
// that database current with its period remembered.

#include "bookkeeping/companies/KPitoYhtiot.h"
#include "companies_fixture.h"
#include "core/company.h"
#include "core/ini_settings.h"

#include <QKeyEvent>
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
}

}  // namespace
