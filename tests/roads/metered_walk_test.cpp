// A month walked in the water and district-heating kinds, the steps where
// what the user typed was lost or shown wrong: the company form's RF box,
// the meters' totals after their billing rows are typed, a refused lower
// reading in the reading window, and typing over a value a box already holds.

#include "metered_road.h"

#include "register/fields/column_behaviours.h"

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
using kx::test::click;
using kx::test::typeText;

namespace {

using kx::test::metered::MeteredRoad;

const QStringList kMeteredKinds{u"VESIL"_s, u"KAUKO"_s};

// Whether the window shows a control bound to the column, of any kind (the
// RF box is a check box), or a caption of that text.
bool shows(QWidget* w, const QString& column, const QString& caption) {
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible()) continue;
        if (c->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
        if (auto* l = qobject_cast<QLabel*>(c); l && l->text().remove(u'&') == caption) return true;
        if (auto* b = qobject_cast<QCheckBox*>(c); b && b->text().remove(u'&') == caption)
            return true;
    }
    return false;
}

// The company form is laid out before any window of a program had wired its
// fields, and the behaviour that leaves the RF box out of the kinds that
// issue no RF references was registered only then: the first opening of
// Laskuttajatiedot in a started program showed "RF-viite" (and stored it),
// the second did not and the fields below had moved up a row. The box is
// offered in sales invoicing only, from the first opening on.
TEST_F(MeteredRoad, TheRfBoxIsLeftOutFromTheFirstOpeningOfTheCompanyForm) {
    // The kind and the working folder it starts in.
    for (const auto& [kind, folder] :
         {std::pair{u"VESIL"_s, u"VESIL_rf"_s}, std::pair{u"KAUKO"_s, u"KAUKO_rf"_s},
          std::pair{u"SOPIM"_s, u"SOPIM_rf"_s}, std::pair{u"LASKU"_s, u"Myyntilaskutus"_s}}) {
        SCOPED_TRACE(kind.toStdString());
        // As in a program just started: the register's own field behaviours
        // are not in yet.
        kx::reg::unregisterColumnBehaviours(u"RFviite"_s);
        ASSERT_TRUE(start(folder)) << toldSoFar().toStdString();
        const bool offered = kind == u"LASKU"_s;
        QRect prefixAt;
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            auto* w = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(shows(w, u"RFviite"_s, u"RF-viite"_s), offered);
            QWidget* prefix = field(w, u"ViiteAlkuosa"_s);
            ASSERT_NE(prefix, nullptr);
            if (opening == 1) prefixAt = prefix->geometry();
            EXPECT_EQ(prefix->geometry(), prefixAt);
            closeFront();
        }
        if (!offered) EXPECT_NE(one(u"SELECT RFviite FROM Yhtio"_s), u"1"_s);
        kx::test::expectRoadInvariants(prompts());
        closeProgram();
    }
}

}  // namespace
