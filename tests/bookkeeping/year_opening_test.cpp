// The next accounting year made from KP012024 and the chart's balances
// carried over: recomputed closings, the "E" and "T" accounts, the company
// record's new bounds, the refusals, and a failure after the copy.

#include "bookkeeping/companies/year_opening.h"
#include "companies_fixture.h"

#include <QFileInfo>
#include "platform/error.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace answer = kx::platform::ui::answer;

namespace {

// Each test starts from a closed KP012024.MDB whose path is in old and whose digest is in
// oldDigest. The entries come in pairs that cancel out, 300 and 120, so the year's result is -300
// + 120 = -180.
class YearOpening : public kx::test::CompanyFolder {
  public:
    // KP012024 with a year's entries, a stale stored balance on 1910 and an
    // opening balance on the sales account.
    void SetUp() override {
        CompanyFolder::SetUp();
        auto d = company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
        entry(d, 1, 1, u"1910"_s, 300);
        entry(d, 1, 2, u"3000"_s, -300);
        entry(d, 2, 1, u"4000"_s, 120);
        entry(d, 2, 2, u"1910"_s, -120);
        // A wrong stored balance: if the opening copied Saldo instead of adding up the entries,
        // 4711 would turn up in the new year in place of 1180.
        d.execute(u"UPDATE Tilit SET Saldo = 4711 WHERE Tilinumero = '1910'"_s);
        d.execute(u"UPDATE Tilit SET Avaussaldo = 25 WHERE Tilinumero = '3000'"_s);
        d.close();
        // The connection is dropped before the digest is taken, so the digest describes the file
        // after its last write and a later difference comes from the code under test.
        db = kx::platform::db::Database();
        old = folder.file(u"KP012024.MDB"_s);
        oldDigest = digest(old);
    }
    QString old;
    QByteArray oldDigest;
};

TEST_F(YearOpening, NextYearCarriesRecomputedClosingsAndLeavesTheOldFileAlone) {
    const bk::YearOpening r = bk::SeuraavanVuodenAvaus(old);
    ASSERT_TRUE(r.done) << r.failure.toStdString();
    EXPECT_EQ(QFileInfo(r.newPath).fileName(), u"KP012025.MDB"_s);
    EXPECT_EQ(digest(old), oldDigest);
    auto d = kx::platform::db::Database::open(r.newPath);
    EXPECT_TRUE(rows(d, u"SELECT * FROM Päiväkirja"_s).isEmpty());
    // The new record moves a year ahead, while KpPvm1 and KpPvm2 receive the bounds of the year
    // that was closed.
    EXPECT_EQ(rows(d, u"SELECT [Kausi (Vuosi)], [Kausi otsikoissa], [Tilivuoden alkupv], "
                      "[Tilivuoden päättpv], Kirjausvuosi, KpPvm1, KpPvm2 FROM [Määrittelyt]"_s),
              QStringList{u"2025|2025|2025-01-01|2025-12-31|2025|2024-01-01|2024-12-31"_s});
    // 1910: 1000 + 300 - 120; the result 180 goes to "E" (-500 - 180).
    EXPECT_EQ(rows(d, u"SELECT Tilinumero, Avaussaldo, Ed_kausi, Saldo FROM Tilit ORDER BY "
                      "Tilinumero"_s),
              (QStringList{u"1910|1180|1180|1180"_s, u"2250|-680|-500|-680"_s,
                           u"2370|0|-180|0"_s, u"3000|25|-300|0"_s, u"4000|0|120|0"_s}));
    // The name with the tilde belongs to a working copy, which must not be left behind after a
    // success any more than after a failure.
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"~KP012025.MDB"_s)));
    const QStringList shown = promptTexts();
    EXPECT_TRUE(shown.contains(u"Kirjanpidon seuraavan vuoden tilinavaus valmis.  Vuoden 2025 "
                               "tilit avattu."_s));
    EXPECT_TRUE(shown.contains(
        u"Taseen ja tuloslaskelman tiedot siirretty tilivuodelta 2024 vuodelle 2025."_s));
    // Both notes tell what was done: the information icon, not a warning.
    for (const auto& p : prompts.shown())
        if (p.prompt.startsWith(u"Kirjanpidon seuraavan vuoden tilinavaus valmis"_s) ||
            p.prompt.startsWith(u"Taseen ja tuloslaskelman tiedot siirretty"_s))
            EXPECT_EQ(p.style, kx::platform::ui::style::Information) << p.prompt.toStdString();
}

TEST_F(YearOpening, TheNewBoundsFollowTheOldRecord) {
    {
        // The inner block closes this connection before the opening starts to read the same file.
        auto d = kx::platform::db::Database::open(old);
        d.execute(u"UPDATE [Määrittelyt] SET [Tilivuoden alkupv] = #07/01/2023#, "
                  "[Tilivuoden päättpv] = #06/30/2024#"_s);
    }
    const bk::YearOpening r = bk::SeuraavanVuodenAvaus(old);
    ASSERT_TRUE(r.done);
    auto d = kx::platform::db::Database::open(r.newPath);
    EXPECT_EQ(rows(d, u"SELECT [Tilivuoden alkupv], [Tilivuoden päättpv], KpPvm1, KpPvm2 FROM "
                      "[Määrittelyt]"_s),
              QStringList{u"2024-07-01|2025-06-30|2023-07-01|2024-06-30"_s});
}

TEST_F(YearOpening, RefusalsAndFailuresLeaveTheOldYearCurrent) {
    const struct {
        const char* name;
        const char* current;  // the file the opening starts from
        const char* step;     // a failure injected after this step, or ""
        bool cancel;
        const char* message;  // the start of the one message shown
    } cases[] = {
        {"template", "MALLI001.MDB", "", false, "Yhtiön tietokanta 'MALLI001.MDB'."},
        {"11 characters", "KP0120241.MDB", "", false, "Yhtiön tietokantanimi on virheellinen"},
        {"existing target", "KP012024.MDB", "", false, "Kirjanpidon seuraavan vuoden tilinavaus.\r\n"},
        {"cancelled", "KP012024.MDB", "", true, "Kirjanpidon seuraavan vuoden tilinavaus.  Uusi"},
        {"failure after the copy", "KP012024.MDB", "copy", false, "levy täynnä"},
        {"failure after the carry-over", "KP012024.MDB", "carry", false, "levy täynnä"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString current = folder.file(QString::fromUtf8(c.current));
        // The template and the overlong name exist only as copies of the old year, so the name is
        // the one thing that can cause their refusal.
        if (!QFileInfo::exists(current)) QFile::copy(old, current);
        const QString existing = folder.file(u"KP012025.MDB"_s);
        // Clears the target left by an earlier case; otherwise a later one could be refused for
        // the wrong reason.
        QFile::remove(existing);
        if (QByteArray(c.name) == "existing target") {
            QFile f(existing);
            f.open(QIODevice::WriteOnly);
            // A single byte is enough to make the target count as existing. The next test shows
            // that an empty file does not.
            f.write("x");
        }
        prompts.clear();
        if (c.cancel) prompts.answer(answer::Cancel);
        const QString step = QString::fromUtf8(c.step);
        // The opening reports each step by name, and throwing at "copy" or "carry" acts as a full
        // disk at that point.
        const bk::YearOpening r = bk::SeuraavanVuodenAvaus(current, [&](const QString& s) {
            if (s == step) throw kx::platform::Error(61, u"levy täynnä"_s);
        });
        EXPECT_FALSE(r.done);
        EXPECT_EQ(digest(old), oldDigest);
        EXPECT_FALSE(QFileInfo::exists(folder.file(u"~KP012025.MDB"_s)));
        // Where the failure came after the copy, a half-made year would otherwise stand under its
        // final name and block the next attempt. The one exception is the file the test itself put
        // there.
        if (QByteArray(c.name) != "existing target") EXPECT_FALSE(QFileInfo::exists(existing));
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_TRUE(prompts.shown().back().prompt.startsWith(QString::fromUtf8(c.message)))
            << prompts.shown().back().prompt.toStdString();
    }
}

TEST_F(YearOpening, AnEmptyTargetIsReplaced) {
    QFile f(folder.file(u"kp012025.mdb"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(bk::SeuraavanVuodenAvaus(old).done);
    // The lower-case file must be found as the target although the new year is written as
    // KP012025.MDB. Where file names are case-sensitive, two files for the same year could
    // otherwise remain.
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"kp012025.mdb"_s)));
}

TEST_F(YearOpening, CarryOverAgainReadsLastYearAsItStandsAndAStopWritesNothing) {
    const bk::YearOpening r = bk::SeuraavanVuodenAvaus(old);
    ASSERT_TRUE(r.done);
    {
        auto d = kx::platform::db::Database::open(old);
        // Entered after the new year was made, so only a carry-over that reads the old file afresh
        // can see it: 1180 + 20 = 1200.
        entry(d, 3, 1, u"1910"_s, 20);
        entry(d, 3, 2, u"3000"_s, -20);
    }
    auto d = kx::platform::db::Database::open(r.newPath);
    d.execute(u"DELETE FROM Tilit WHERE Tilinumero = '4000'"_s);
    // Takes away the code that marks 2250 as the account for the result, so the second carry-over
    // has nowhere to post it. That is reported, yet the carry-over still completes.
    d.execute(u"UPDATE Tilit SET Käyttökoodi = '0' WHERE Tilinumero = '2250'"_s);
    d.close();
    prompts.clear();
    // The callback asks whether to stop and says yes at once. 1910 must then still show 1180,
    // although the old year already adds up to 1200.
    bk::CarryOver stopped = bk::SiirtoEdVuodelta(r.newPath, [] { return true; });
    EXPECT_TRUE(stopped.cancelled);
    d = kx::platform::db::Database::open(r.newPath);
    EXPECT_EQ(totals(d, u"1910"_s), u"1180|0|0|1180"_s);
    d.close();
    prompts.clear();
    const bk::CarryOver again = bk::SiirtoEdVuodelta(r.newPath);
    EXPECT_TRUE(again.done);
    EXPECT_TRUE(again.resultAccountMissing);
    EXPECT_TRUE(again.missingAccounts.isEmpty());  // 4000 is an income-statement account
    d = kx::platform::db::Database::open(r.newPath);
    EXPECT_EQ(totals(d, u"1910"_s), u"1200|0|0|1200"_s);
    EXPECT_TRUE(promptTexts().contains(u"Tilivuoden tulostiliä ei löydy!"_s));
}

}  // namespace

namespace {

// A carry-over that cannot start says why in the edition's words and writes
// nothing: a previous year's file that is not there is named, and a file
// whose name is no period's says that nothing can be carried into it.
TEST_F(YearOpening, ACarryOverThatCannotStartSaysWhyAndWritesNothing) {
    // Letters stand where the year's digits belong, so no previous year can be worked out from the
    // name.
    const QString odd = folder.file(u"KP01ABCD.MDB"_s);
    ASSERT_TRUE(QFile::copy(old, odd));
    struct Case {
        const char* edition;
        QString file;
        QString told;
        int icon;
    };
    // The year before KP012024 is 2023, and no such file was made. The path has no extension
    // because the messages are compared by their beginning only.
    const QString previous = QFileInfo(old).absolutePath() + u"/KP012023"_s;
    const Case cases[] = {
        {"FI", old, u"Tietokantaa "_s + previous, kx::platform::ui::style::Critical},
        {"UK", old, u"Database "_s + previous, kx::platform::ui::style::Critical},
        {"FI", odd, u"Tietokanta '"_s + odd + u"'. Edellisen vuoden tietoja ei voi sirtää."_s,
         kx::platform::ui::style::Exclamation},
        {"UK", odd, u"Database file 'KP01ABCD.MDB'. Cannot copy data to next accounting period."_s,
         kx::platform::ui::style::Exclamation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.file.toStdString());
        // The edition is a global that picks the language of the messages. It is set for each case
        // and put back to FI after the loop, so that later tests are not affected.
        kx::core::KieliKoodi = QString::fromLatin1(c.edition);
        const QByteArray before = digest(c.file);
        prompts.clear();
        const bk::CarryOver out = bk::SiirtoEdVuodelta(c.file);
        EXPECT_FALSE(out.done);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().prompt.startsWith(c.told)) << prompts.last().prompt.toStdString();
        // The style may carry more than the icon, so only its icon part is compared.
        EXPECT_EQ(kx::platform::ui::iconOf(prompts.last().style), c.icon);
        EXPECT_EQ(digest(c.file), before);
    }
    kx::core::KieliKoodi = u"FI"_s;
}

}  // namespace
