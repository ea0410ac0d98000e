// A month walked in the water and district-heating kinds, the steps where
// what the user typed was lost or shown wrong: the company form's RF box,
// the meters' totals after their billing rows are typed, a refused lower
// reading in the reading window, and typing over a value a box already holds.

#include "metered_road.h"

#include "register/fields/column_behaviours.h"

#include <QAction>
#include <QPointer>

#include <functional>
#include <string_view>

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

// A meter's totals are the sums of its billing rows, shown in the meter
// register and in the generation window's meter list. They were computed
// only by a price change or an estimate review, so after the rows were typed
// the meter showed 0 and the generation window 0,00.
TEST_F(MeteredRoad, AMetersTotalsFollowItsBillingRowsAsTheyAreTyped) {
    for (const QString& kind : kMeteredKinds) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(start(kind + u"_summat"_s)) << toldSoFar().toStdString();
        // 50 × 2,40 = 120,00 + VAT 25,5 % 30,60 = 150,60.
        ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
        EXPECT_EQ(one(u"SELECT Al_veroton, Alv, Yhteensa FROM Mittarit"_s),
                  u"120.00|30.60|150.60"_s)
            << toldSoFar().toStdString();
        // A second row of 12,50 × 2,40 = 30,00 + 7,65 = 37,65 on the same meter.
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s});
        ASSERT_NE(w, nullptr);
        pressButton(w, u"uusi"_s);
        typeAll(w, {{"MaksulajiID", u"VESI"_s}, {"Maara", u"12,5"_s}});
        EXPECT_EQ(text(w, u"Yhteensa"_s), u"37,65"_s);
        closeFront();
        EXPECT_EQ(one(u"SELECT Al_veroton, Alv, Yhteensa FROM Mittarit"_s),
                  u"150.00|38.25|188.25"_s)
            << toldSoFar().toStdString();

        w = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, u"Al_veroton"_s), u"150,00"_s);
        EXPECT_EQ(text(w, u"Alv"_s), u"38,25"_s);
        EXPECT_EQ(text(w, u"Yhteensa"_s), u"188,25"_s);
        closeFront();

        choose({u"Laskutus"_s, u"Laskujen muodostus"_s});
        auto* g = front<kx::invoicing::metered::Vesilaskut>();
        ASSERT_NE(g, nullptr) << toldSoFar().toStdString();
        ASSERT_GE(g->vaSpread1->rowCount(), 1);
        EXPECT_EQ((QStringList{g->vaSpread1->text(7, 1), g->vaSpread1->text(8, 1),
                               g->vaSpread1->text(9, 1)}),
                  (QStringList{u"150,00"_s, u"38,25"_s, u"188,25"_s}));
        closeWindow(g);
        kx::test::expectRoadInvariants(prompts());
        closeProgram();
    }
}

// A reading below the previous one answered "Ei" (a mistyped reading) is not
// stored; the date typed for it just before used to stay stored with reading
// 0, and the grid showed the date with 0,00. Nothing of a refused reading
// stays, the date typed for it stays on the screen (it once went with the
// reading, and the right reading was then stored without a date), and the
// right reading typed beside it is stored with it.
TEST_F(MeteredRoad, ARefusedLowerReadingLeavesNoReadingBehindAndKeepsItsDate) {
    ASSERT_TRUE(start(u"VESIL_lukema"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
    auto* w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"MittariID", u"1001"_s}, {"EdPaivays", u"30.11.2026"_s}, {"EdLukema", u"3400"_s}});
    closeFront();
    ASSERT_EQ(rows(u"SELECT EdLukema, Paivays, Lukema FROM Lukemat"_s),
              QStringList{u"3400.00|-|0.00"_s})
        << toldSoFar().toStdString();

    choose({u"Laskutus"_s, u"Mittarilukemien syöttö"_s});
    auto* r = front<kx::invoicing::metered::MittLukemat>();
    ASSERT_NE(r, nullptr) << toldSoFar().toStdString();
    ASSERT_EQ(r->vaSpread1->rowCount(), 1);
    reach(r);
    prompts().answer(answer::No);  // not a changed meter: a mistyped reading
    kx::test::clickCell(*r->vaSpread1, 7, 1);
    typeText(u"28.12.2026\t3390\t"_s);
    EXPECT_TRUE(wasTold(u"Ei: lukema on virheellinen eikä sitä tallenneta."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(r->vaSpread1->text(7, 1), u"28.12.2026"_s);
    EXPECT_EQ(r->vaSpread1->text(8, 1), QString());
    EXPECT_EQ(rows(u"SELECT EdLukema, Lukema, Kulutus FROM Lukemat"_s),
              QStringList{u"3400.00|0.00|0.00"_s})
        << toldSoFar().toStdString();
    // The date waits on the screen for its reading; stored alone, it was
    // one more open period of the meter.
    EXPECT_EQ(date(u"SELECT Paivays FROM Lukemat"_s), QDate());

    kx::test::clickCell(*r->vaSpread1, 8, 1);
    typeText(u"3450\t"_s);
    EXPECT_EQ(r->vaSpread1->text(9, 1), u"50,00"_s);
    closeWindow(r);
    EXPECT_EQ(rows(u"SELECT EdLukema, Lukema, Kulutus FROM Lukemat"_s),
              QStringList{u"3400.00|3450.00|50.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(date(u"SELECT Paivays FROM Lukemat"_s), QDate(2026, 12, 28));
    kx::test::expectRoadInvariants(prompts());
}

// The form's own way to the same fault: a reading below the previous one
// answered "Ei" was not stored, but the date typed for it stayed in its box
// and went into the record, with reading 0, when the window was closed; the
// next balancing would bill from 0. Nothing of the refused reading stays, on
// a new record and on a stored one alike.
TEST_F(MeteredRoad, ARefusedLowerReadingInTheFormLeavesNoDateBehindOnClose) {
    ASSERT_TRUE(start(u"VESIL_lukemalom"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored record" : "new record");
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_NE(w, nullptr);
        if (stored)
            ASSERT_EQ(text(w, u"MittariID"_s), u"1001"_s);
        else
            typeAll(w, {{"MittariID", u"1001"_s},
                        {"EdPaivays", u"30.11.2026"_s},
                        {"EdLukema", u"3400"_s}});
        prompts().answer(answer::No);  // not a changed meter: a mistyped reading
        typeAll(w, {{"Paivays", u"28.12.2026"_s}, {"Lukema", u"3390"_s}});
        EXPECT_TRUE(wasTold(u"Ei: lukema on virheellinen eikä sitä tallenneta."_s))
            << toldSoFar().toStdString();
        EXPECT_EQ(text(w, u"Paivays"_s), QString());
        closeFront();
        EXPECT_EQ(rows(u"SELECT EdLukema, Paivays, Lukema FROM Lukemat"_s),
                  QStringList{u"3400.00|-|0.00"_s})
            << toldSoFar().toStdString();
    }
    kx::test::expectRoadInvariants(prompts());
}

// The same refused reading left by the other ways out of the record: the
// record buttons, Ctrl+PageDown or Ctrl+PageUp, F9's list and back, each to
// the other meter's reading. Nothing of it is stored, on a record with no
// reading yet and on one with a reading, whether it was refused as its box
// was left or the user went straight from the box to the other record. Left
// by Ctrl+PageDown from its box, the reading was stored unasked; refused, a
// consumption of minus the previous reading stayed, and on a record with a
// reading the date typed for the refused one.
TEST_F(MeteredRoad, ARefusedLowerReadingLeavesNothingBehindWhenTheRecordIsLeft) {
    ASSERT_TRUE(start(u"VESIL_lukemasiirto"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
    ASSERT_NO_FATAL_FAILURE(typeTwoMetersReadings(u"500"_s, u"520"_s));
    kx::reg::RegisterWindow* w = nullptr;
    const QString readings =
        u"SELECT MittariID, EdLukema, Format(Paivays, 'd.m.yyyy'), Lukema, "
        "Kulutus FROM Lukemat ORDER BY MittariID"_s;
    const QStringList untouched{u"1001.00|3400.00|-|0.00|0.00"_s,
                                u"1002.00|500.00|15.12.2026|520.00|20.00"_s};
    ASSERT_EQ(rows(readings), untouched) << toldSoFar().toStdString();

    const QString refusal = u"Ei: lukema on virheellinen eikä sitä tallenneta."_s;
    const auto timesTold = [this](const QString& text) {
        int n = 0;
        for (const auto& shown : prompts().shown()) n += shown.prompt.contains(text) ? 1 : 0;
        return n;
    };
    // Each way out, to the next record from the first and to the one before
    // from the last.
    struct Way {
        const char* name;
        std::function<void(kx::reg::RegisterWindow*, bool forward)> leave;
    };
    const Way ways[] = {
        {"the record button",
         [](kx::reg::RegisterWindow* w, bool forward) {
             ASSERT_NO_FATAL_FAILURE(pressButton(w, forward ? u"seuraava"_s : u"edellinen"_s));
         }},
        {"Ctrl+PageDown or Ctrl+PageUp",
         [](kx::reg::RegisterWindow*, bool forward) {
             kx::test::press(forward ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
         }},
        {"F9's list and back",
         [](kx::reg::RegisterWindow*, bool) {
             kx::test::press(Qt::Key_F9);
             kx::test::press(Qt::Key_F9);
         }},
    };
    struct Record {
        const char* name;
        const char* button;  // that shows it
        const char* meter;
        const char* lower;  // a reading below its previous one
    };
    const Record records[] = {{"a record with no reading yet", "ensimmainen", "1001", "3390"},
                              {"a record with a reading", "viimeinen", "1002", "490"}};
    for (const Record& record : records)
        for (const Way& way : ways)
            for (const bool refusedFirst : {true, false}) {
                SCOPED_TRACE(record.name);
                SCOPED_TRACE(way.name);
                SCOPED_TRACE(refusedFirst ? "refused as its box was left" : "left from its box");
                w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
                ASSERT_NE(w, nullptr);
                ASSERT_NO_FATAL_FAILURE(pressButton(w, QString::fromLatin1(record.button)));
                ASSERT_EQ(text(w, u"MittariID"_s), QString::fromLatin1(record.meter));
                const QString storedDate = text(w, u"Paivays"_s);
                const int before = timesTold(refusal);
                // The stored record is released for editing first.
                QAction* lock = w->button(u"lukitse"_s);
                ASSERT_NE(lock, nullptr);
                if (lock->isChecked()) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
                prompts().dropAnswers();
                typeAll(w, {{"Paivays", u"28.12.2026"_s}});
                prompts().answer(answer::No);  // not a changed meter: a mistyped reading
                const QString lower = QString::fromLatin1(record.lower);
                ASSERT_NO_FATAL_FAILURE(
                    typeInto(w, u"Lukema"_s, refusedFirst ? lower + u"\t"_s : lower));
                EXPECT_EQ(timesTold(refusal), before + (refusedFirst ? 1 : 0))
                    << toldSoFar().toStdString();
                if (refusedFirst) EXPECT_EQ(text(w, u"Paivays"_s), storedDate);
                prompts().answer(answer::No);
                ASSERT_NO_FATAL_FAILURE(way.leave(w, record.meter == std::string_view("1001")));
                // Left from its box, the reading is asked about as the record goes.
                EXPECT_EQ(timesTold(refusal), before + 1) << toldSoFar().toStdString();
                EXPECT_EQ(rows(readings), untouched) << toldSoFar().toStdString();
                closeFront();
                EXPECT_EQ(rows(readings), untouched) << toldSoFar().toStdString();
            }
    kx::test::expectRoadInvariants(prompts());
}

// A reading row of the readings grid is stored with its date and reading
// together or not at all. The date typed into Uusi pvm was written as the
// cell was left, so a reading refused after it ("1270,O", or a lower reading
// answered Ei) or never typed left a row dated 31.01.2027 with no reading,
// and the close went without a word. The date now waits on the screen for
// its reading, and the close asks while it waits; Ei goes back to the
// reading, and the reading typed then is stored with its date.
TEST_F(MeteredRoad, TheReadingsGridStoresADateOnlyWithItsReadingOnEveryRoad) {
    struct Case {
        const char* what;
        const char* typed;     // into Uusi pvm, Tab, then Uusi lukema of K-202 (last 52)
        QList<int> answers;    // to what the typing and the close ask, in turn
        bool asked;            // "Suljetaanko tallentamatta tietoja."
        const char* thenRead;  // typed on after Ei, with Tab, where it left the user; none: closed
        const char* stored;    // Paivays|Lukema of the row at the end
    };
    const Case cases[] = {
        {"a refused key, closed Kyllä",
         "31.01.2027\t1270,O",
         {answer::Ok, answer::Yes},
         true,
         nullptr,
         "-|-"},
        {"a refused key, closed Ei",
         "31.01.2027\t1270,O",
         {answer::Ok, answer::No},
         true,
         "0",
         "2027-01-31|1270.00"},
        {"a lower reading, Ei, closed Kyllä",
         "31.01.2027\t50\t",
         {answer::No, answer::Yes},
         true,
         nullptr,
         "-|-"},
        {"a lower reading, Ei, closed Ei",
         "31.01.2027\t50\t",
         {answer::No, answer::No},
         true,
         "1270",
         "2027-01-31|1270.00"},
        {"a lower reading of three decimals, Ei, closed Kyllä",
         "31.01.2027\t51,125\t",
         {answer::No, answer::Yes},
         true,
         nullptr,
         "-|-"},
        {"a date alone, closed Kyllä", "31.01.2027\t", {answer::Yes}, true, nullptr, "-|-"},
        {"a date and its reading", "31.01.2027\t1270\t", {}, false, nullptr, "2027-01-31|1270.00"},
        {"a reading left in its cell",
         "31.01.2027\t1270",
         {},
         false,
         nullptr,
         "2027-01-31|1270.00"},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startOnDemo(u"KAUKO_lukupaiva"_s + QString::number(++folder)))
            << toldSoFar().toStdString();
        choose({u"Laskutus"_s, u"Mittarilukemien syöttö"_s});
        QPointer<kx::invoicing::metered::MittLukemat> r =
            front<kx::invoicing::metered::MittLukemat>();
        ASSERT_TRUE(r) << toldSoFar().toStdString();
        int row = 0;
        for (int i = 1; i <= r->vaSpread1->rowCount(); ++i)
            if (r->vaSpread1->text(2, i) == u"K-202"_s) row = i;
        ASSERT_GT(row, 0);
        const QString stored =
            u"SELECT Format(Paivays, 'yyyy-mm-dd'), Lukema FROM Lukemat "
            "WHERE MittariID = 2 AND Laskutettu = 0"_s;
        ASSERT_EQ(rows(stored), QStringList{u"-|-"_s});
        reach(r);
        prompts().clear();
        for (const int a : c.answers) prompts().answer(a);
        kx::test::clickCell(*r->vaSpread1, 7, row);
        typeText(QString::fromLatin1(c.typed));
        // A lower reading is named with its own decimals, at least two, not
        // with the four a district-heating reading keeps ("50,0000").
        const QString typed = QString::fromLatin1(c.typed);
        for (const auto& [reading, told] :
             {std::pair{u"\t50\t"_s,
                        u"Uusi lukema 50,00 on pienempi kuin edellinen lukema 52,00 "
                        "(mittari K-202)"_s},
              std::pair{u"\t51,125\t"_s,
                        u"Uusi lukema 51,125 on pienempi kuin edellinen lukema "
                        "52,00 (mittari K-202)"_s}})
            if (typed.endsWith(reading)) EXPECT_TRUE(wasTold(told)) << toldSoFar().toStdString();
        // Nothing is stored while the reading is missing or refused.
        if (QString::fromLatin1(c.stored) == u"-|-"_s || c.thenRead)
            EXPECT_EQ(rows(stored), QStringList{u"-|-"_s}) << toldSoFar().toStdString();
        closeWindow(r);
        EXPECT_EQ(wasTold(u"Suljetaanko tallentamatta tietoja."_s), c.asked)
            << toldSoFar().toStdString();
        EXPECT_EQ(bool(r), c.thenRead != nullptr) << toldSoFar().toStdString();
        if (r && c.thenRead) {
            // Back at the reading, its date still beside it.
            EXPECT_EQ(r->vaSpread1->text(7, row), u"31.01.2027"_s);
            EXPECT_EQ(r->vaSpread1->activeColumn(), 8);
            prompts().clear();
            reach(r);
            // A reading kept in its cell is typed on where its text ends.
            for (auto* editor : r->vaSpread1->findChildren<QLineEdit*>())
                if (editor->isVisible()) {
                    click(editor);
                    kx::test::press(Qt::Key_End);
                }
            typeText(QString::fromLatin1(c.thenRead) + u"\t"_s);
            closeWindow(r);
            EXPECT_FALSE(wasTold(u"Suljetaanko tallentamatta tietoja."_s))
                << toldSoFar().toStdString();
            EXPECT_FALSE(r) << toldSoFar().toStdString();
        }
        prompts().dropAnswers();
        EXPECT_EQ(rows(stored), QStringList{QString::fromLatin1(c.stored)})
            << toldSoFar().toStdString();
        kx::test::expectRoadInvariants(prompts());
        delete r;  // left open only by a case that failed
        closeProgram();
    }
}

// A click into a box that holds a value, then the keys: the value typed
// replaces what the box held. The click used to put the caret inside the old
// text, the keys went in among its digits, and "100,40" typed over an
// automatically filled 100,40 was stored as 100,10 without a word.
TEST_F(MeteredRoad, TypingIntoAFilledBoxReplacesItsValue) {
    ASSERT_TRUE(start(u"VESIL_kirjoitus"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
    struct Case {
        QStringList menu;
        const char* column;
        QString before;  // what the box holds, filled by the program or typed
        QString typed;
        QString shown;  // what the box shows once left
        QString sql;    // what is stored then
        QString stored;
    };
    const QList<Case> cases{// 2,40 + 25,5 %: the price with VAT filled in as 3,01, typed again.
                            {{u"Perustiedot"_s, u"Tuotteet"_s},
                             "Yks_hinta",
                             u"3,01"_s,
                             u"3,01"_s,
                             u"3,01"_s,
                             u"SELECT Round(Yks_hinta, 2) FROM Tuotteet"_s,
                             u"3.01"_s},
                            {{u"Perustiedot"_s, u"Asiakkaat"_s},
                             "Postinro",
                             u"40200"_s,
                             u"40250"_s,
                             u"40250"_s,
                             u"SELECT Postinro FROM Asiakk"_s,
                             u"40250"_s},
                            {{u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s},
                             "Maara",
                             u"50,00"_s,
                             u"60"_s,
                             u"60,00"_s,
                             u"SELECT Maara FROM Laskutusrivit"_s,
                             u"60.00"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        auto* w = openRegister(c.menu);
        ASSERT_NE(w, nullptr);
        if (w->button(u"lukitse"_s)->isChecked())
            ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
        const QString column = QString::fromLatin1(c.column);
        auto* box = qobject_cast<QLineEdit*>(field(w, column));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->text(), c.before);
        reach(box);
        // Into the middle of the text, as a user clicks.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        QApplication::processEvents();
        typeText(c.typed + u"\t"_s);
        EXPECT_EQ(text(w, column), c.shown);
        closeFront();
        EXPECT_EQ(one(c.sql), c.stored) << toldSoFar().toStdString();
    }
    kx::test::expectRoadInvariants(prompts());
}

// A reference prefix takes a number length with it: without one the invoice
// number alone makes the reference, and the prefix typed did nothing without
// a word (1001 gave 10016 with "Viite alkuun" 100). The form says so when the
// prefix is left, and with the length the reference is the prefix, the
// number filled to the length and the check digit: 100 1001 9.
TEST_F(MeteredRoad, AReferencePrefixWithoutANumberLengthIsToldAndWithItMakesTheReference) {
    ASSERT_TRUE(start(u"VESIL_viite"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
    auto* w = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    typeInto(w, u"ViiteAlkuosa"_s, u"100\t"_s);
    EXPECT_TRUE(
        wasTold(u"Viitteen alku- ja loppuosa tulevat viitteeseen vain, kun numeron "
                "pituus on annettu"_s))
        << toldSoFar().toStdString();
    prompts().clear();
    typeInto(w, u"ViiteLaskuNroPituus"_s, u"4\t"_s);
    EXPECT_TRUE(prompts().shown().empty()) << toldSoFar().toStdString();
    closeFront();
    EXPECT_EQ(one(u"SELECT ViiteAlkuosa, ViiteLaskuNroPituus FROM Yhtio"_s), u"100|4.00"_s);
    ASSERT_NO_FATAL_FAILURE(typeReading());
    ASSERT_NO_FATAL_FAILURE(generateInvoices());
    EXPECT_EQ(one(u"SELECT Pankkiviite FROM Laskut"_s).remove(u' '), u"10010019"_s);
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
