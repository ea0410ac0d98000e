// The pay slip window's frame of the tax period and the number of a new
// pay, on the demo payroll company: the frame names the shown pay's period
// and shows that pay's figures only, and a new pay is never given the
// number of a pay another workstation adds at the same moment.

#include "common/grid_typing.h"
#include "common/key_steps.h"
#include "common/typing.h"
#include "demo_company.h"
#include "payroll/pay_math.h"
#include "payroll/pay_store.h"
#include "payroll/window/palkkaformi.h"
#include "payroll/withholding.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace kx::payroll;
using kx::platform::Money;
using kx::platform::Value;
namespace ui = kx::platform::ui;

namespace {

class PaySlipPeriod : public kx::test::DemoPayrollCompany {
  protected:
    PaySlipPeriod() : DemoPayrollCompany(QLocale(QLocale::Finnish, QLocale::Finland)) {}
    void TearDown() override {
        window.reset();
        DemoPayrollCompany::TearDown();
    }
    bool openWindow() {
        window = std::make_unique<Palkkaformi>();
        if (!window->open()) return false;
        window->resize(1300, 900);
        if (!kx::test::activate(*window)) return false;
        // As its opener does once the window is shown in the main window.
        window->Form_Activate();
        return true;
    }
    void clickTool(const char* key) {
        kx::test::click(
            window->Toolbar1->widgetForAction(window->button(QString::fromLatin1(key))));
    }
    QStringList frame() const {
        QStringList boxes;
        for (QLineEdit* box : window->TextVerolaskenta) boxes << box->text();
        return boxes;
    }
    static QString sum(const char* amount) {
        return formatSum(*Money::parse(QString::fromLatin1(amount)));
    }

    ui::ScriptedPrompts prompts;
    std::unique_ptr<Palkkaformi> window;
};

const QString kCaption = u"Ennakonpidätyksen laskentaperusteet laskentakaudelta"_s;

}  // namespace

// Regression: the frame never named the period, kept the limit and the tax
// parts of a pay calculated earlier on screen under another pay, and showed
// the previous pay's sums for a new pay.
TEST_F(PaySlipPeriod, TheFrameNamesThePeriodAndShowsTheFiguresOfThePayOnScreen) {
    ASSERT_TRUE(openWindow());
    ASSERT_EQ(window->Text1[0]->text(), u"2"_s);
    // Berg's pay of 31.10.2025, cumulative from the start of the year.
    EXPECT_EQ(window->Frame5->title(), kCaption + u" 1.1.2025 - 31.10.2025"_s);
    EXPECT_EQ(frame(), (QStringList{sum("3200"), sum("0"), sum("800"), u"31"_s, {}, {}, {}}));

    // The calculation fills in the limit and the tax parts.
    clickTool("laske");
    EXPECT_EQ(window->Frame5->title(), kCaption + u" 1.1.2025 - 31.10.2025"_s);
    for (int i = 4; i < 7; ++i) EXPECT_FALSE(frame()[i].isEmpty()) << i;

    // Aalto's pay: its own sums, and nothing of Berg's calculation.
    clickTool("edellinen");
    ASSERT_EQ(window->Text1[0]->text(), u"1"_s);
    EXPECT_EQ(window->Frame5->title(), kCaption + u" 1.1.2025 - 31.10.2025"_s);
    EXPECT_EQ(frame(), (QStringList{sum("3000"), sum("0"), sum("600"), u"31"_s, {}, {}, {}}));

    // A new pay, dated by the start data, has no figures yet: not those of
    // the last pay, from which it is added.
    clickTool("viimeinen");
    ASSERT_EQ(window->Text1[0]->text(), u"2"_s);
    ASSERT_EQ(frame()[0], sum("3200"));
    clickTool("uusi");
    ASSERT_GT(window->Text1[0]->text().toInt(), 2);
    ASSERT_EQ(window->Text3[0]->text(), u"28.11.2025"_s);
    EXPECT_EQ(window->Frame5->title(), kCaption + u" 28.11.2025"_s);
    EXPECT_EQ(frame(), (QStringList{sum("0"), sum("0"), sum("0"), u"0"_s, {}, {}, {}}));
}

// Regression: "uusi" added the pay and then read the greatest number
// outside any transaction, so a pay another workstation added in between
// became this window's pay. Another workstation here adds pays as fast as
// it can while pays are added; each new pay is the one written.
TEST_F(PaySlipPeriod, ANewPayNeverTakesTheNumberOfAPayAddedElsewhereMeanwhile) {
    std::atomic<bool> stop{false};
    std::atomic<int> added{0};
    std::thread other([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            return;
        // Its writes wait for no disk, so it never keeps the lock for long.
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        // It rests a moment after each try, whether it got the write lock
        // or found it taken.
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                continue;
            if (sqlite3_exec(db,
                             "INSERT INTO Palkat (HenkiloId, Maksupv) VALUES (999, '2025-01-01')",
                             nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
                ++added;
            else
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    });
    while (added < 5) std::this_thread::yield();
    int wrong = 0;
    QString failure;
    try {
        for (int i = 0; i < 150; ++i) {
            const std::int64_t id = addEmptyPay(database, QDate(2025, 2, 1));
            if (!one(u"SELECT HenkiloId FROM Palkat WHERE PalkkaId = ?"_s, {Value(id)}).isNull())
                ++wrong;
        }
    } catch (const kx::platform::Error& e) {
        failure = e.text();
    }
    stop = true;
    other.join();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_GT(added.load(), 5);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkat WHERE HenkiloId IS NULL AND Maksupv = ?"_s,
                  {Value(QDate(2025, 2, 1))})
                  .toInt(),
              150);
}

// A pay whose earner had no tax card, neither a withholding method nor a
// percentage, was withheld nothing without a word: 10 h at 15,00 paid out
// 137,71, and the salary file, the earnings report and the periodic return
// all left the tax out. Without a card the law's rate is withheld, 60 % of
// wages and 13 % of a work compensation, and the window names the earner;
// a card of 0 % (a method given) stays 0.
TEST_F(PaySlipPeriod, APayWithoutATaxCardIsWithheldTheLawsRateAndTheEarnerIsNamed) {
    database.execute(
        u"INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus, "
        "Laskentatapa, Laskentaperuste, Tulolaji) VALUES (90, '900', 'Työkorvaus tunnit', "
        "'RAHAPALKKA', 'TUNTIPALKKA', 1, '336 Työkorvaus')"_s);
    const struct Case {
        const char* name;
        const char* card;  // Veromuoto, Perusprosentti, Lisaprosentti
        const char* payType;
        const char* brutto;
        const char* withheld;
        bool told;
    } cases[] = {
        {"Kortiton Kalle", "NULL, NULL, NULL", "110", "150", "90.00", true},
        {"Nollakortti Noora", "'KUMULATIIVINEN', 0, 0", "110", "150", "0.00", false},
        {"Korvauksen Kaisa", "NULL, NULL, NULL", "900", "150", "19.50", true},
        // Tax-free allowances alone: nothing to withhold, nothing to say.
        {"Kilometrin Kimmo", "NULL, NULL, NULL", "310", "0", "0.00", false},
    };
    int id = 50;
    for (const Case& c : cases)
        database.execute(
            u"INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu, "
            "Elmperinta, Veromuoto, Perusprosentti, Lisaprosentti) VALUES (%1, %1, "
            "'%2', '150190-123N', 'TYEL', %3)"_s.arg(++id)
                .arg(QString::fromUtf8(c.name), QString::fromLatin1(c.card)));
    ASSERT_TRUE(openWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        clickTool("uusi");
        const std::int64_t pay = window->Text1[0]->text().toLongLong();
        kx::test::click(window->Combo1[0]->lineEdit());
        kx::test::press(Qt::Key_A, Qt::ControlModifier);
        kx::test::typeText(name + u'\n');
        ASSERT_EQ(window->Combo1[0]->currentText(), name);
        kx::test::clickCell(*window->Grid1, 4, 1);
        kx::test::playSteps({QString::fromLatin1(c.payType) + u"\t\t\t\t\t10\t15\t"_s});
        prompts.clear();
        clickTool("laske");
        EXPECT_EQ(one(u"SELECT Brutto FROM Palkat WHERE PalkkaId = ?"_s, {Value(pay)}).toMoney(),
                  *Money::parse(QString::fromLatin1(c.brutto)));
        EXPECT_EQ(
            one(u"SELECT Ennakonpidatys FROM Palkat WHERE PalkkaId = ?"_s, {Value(pay)}).toMoney(),
            *Money::parse(QString::fromLatin1(c.withheld)));
        EXPECT_EQ(window->Text2[4]->text(), sum(c.withheld));
        bool told = false;
        for (const auto& m : prompts.shown())
            if (m.prompt == noTaxCardMessage({name})) told = m.title == u"Verolaskenta"_s;
        EXPECT_EQ(told, c.told);
    }
    EXPECT_TRUE(noTaxCardMessage({u"Kortiton Kalle"_s})
                    .startsWith(u"Ilman verokorttia (Verolask.tapa, Peruspros ja Lisäpros "
                                "puuttuvat): Kortiton Kalle.\r\n\r\nIlman verokorttia "
                                "ennakonpidätys on 60 % palkasta ja 13 % työkorvauksesta."_s));
}
