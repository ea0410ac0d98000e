// A new company or template made from a selected database, and the deletion
// of a database to its backup name.

#include "bookkeeping/companies/company_admin.h"
#include "companies_fixture.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class CompanyAdmin : public kx::test::CompanyFolder {};

TEST_F(CompanyAdmin, ANewCompanyKeepsTheChartAndNoByteOfTheSourceJournal) {
    auto source = company(u"KP012024.MDB"_s, u"Lähde Oy"_s, 2024, true);
    for (int i = 0; i < 200; ++i)
        source.execute(u"INSERT INTO Päiväkirja (Tosite, Rivi, Tili, Selite, [Vienti mk]) VALUES "
                       "(?, 1, '1910', ?, 10)"_s,
                       {i + 1, u"SALAINENSELITE%1"_s.arg(i)});
    source.execute(u"UPDATE Tilit SET Debet = 2000, Saldo = 3000, ED_TAMMI = 5"_s);
    source.close();
    db = kx::platform::db::Database();
    const bk::NewDatabase made = bk::luoTietokanta(folder.path(), u"KP012024.MDB"_s,
                                                   u"KP022025.MDB"_s, u"Uusi Oy"_s, u"2025"_s,
                                                   false);
    ASSERT_TRUE(made.done) << made.failure.toStdString();
    QFile f(made.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("SALAINENSELITE"));
    EXPECT_FALSE(bytes.contains("Lähde Oy"));
    auto d = kx::platform::db::Database::open(made.path);
    EXPECT_TRUE(rows(d, u"SELECT * FROM Päiväkirja"_s).isEmpty());
    EXPECT_EQ(rows(d, u"SELECT COUNT(*), SUM(Debet), SUM(Saldo), SUM(ED_TAMMI) FROM Tilit"_s),
              QStringList{u"5|0|0|0"_s});
    EXPECT_EQ(rows(d, u"SELECT [Yhtiön nimi], [Kausi (Vuosi)], [Kausi otsikoissa], "
                      "[Tilivuoden alkupv], [Tilivuoden päättpv] FROM [Määrittelyt]"_s),
              QStringList{u"Uusi Oy|2025|2025|2025-01-01|2025-12-31"_s});
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"~KP022025.MDB"_s)));
    // An existing target is refused; a stop leaves no file.
    EXPECT_TRUE(bk::luoTietokanta(folder.path(), u"KP012024.MDB"_s, u"KP022025.MDB"_s, {}, u"2025"_s,
                                  false)
                    .failure.startsWith(u"Löytyi tiedosto: KP022025.MDB."_s));
    const bk::NewDatabase stopped = bk::luoTietokanta(
        folder.path(), u"KP012024.MDB"_s, u"MALLI001.MDB"_s, u"Malliyhtiö 001"_s, u"2026"_s,
        false, [] { return true; });
    EXPECT_TRUE(stopped.cancelled);
    // Each table treated is told before it is, for the status panel.
    QStringList told;
    ASSERT_TRUE(bk::luoTietokanta(folder.path(), u"KP012024.MDB"_s, u"KP032025.MDB"_s, u"Kolmas Oy"_s,
                                  u"2025"_s, false, {}, [&told](const QString& t) { told << t; })
                    .done);
    EXPECT_TRUE(told.contains(u"Päiväkirja"_s, Qt::CaseInsensitive)) << told.join(u' ').toStdString();
    EXPECT_TRUE(told.contains(u"Tilit"_s, Qt::CaseInsensitive)) << told.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"MALLI001.MDB"_s)));
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"~MALLI001.MDB"_s)));
}

TEST_F(CompanyAdmin, ANewEnglishCompanyGetsItsAccountingPeriodToo) {
    make(u"BOOKK"_s, u"TEMPLATE001.MDB"_s);
    db = kx::platform::db::Database();
    const bk::NewDatabase made = bk::luoTietokanta(folder.path(), u"TEMPLATE001.MDB"_s,
                                                   u"BK012025.MDB"_s, u"New Ltd"_s, u"2025"_s,
                                                   true);
    ASSERT_TRUE(made.done) << made.failure.toStdString();
    auto d = kx::platform::db::Database::open(made.path);
    EXPECT_EQ(rows(d, u"SELECT CompanyName, Period, PeriodDate1, AccPeriod1, AccPeriod2 FROM "
                      "Company"_s),
              QStringList{u"New Ltd|2025|2025-01-01|2025-01-01|2025-12-31"_s});
}

TEST_F(CompanyAdmin, DeletionKeepsABackupAndRefusesTheCurrentFile) {
    company(u"kp012024.mdb"_s, u"Yksi"_s, 2024, true);
    db = kx::platform::db::Database();
    company(u"KP022024.MDB"_s, u"Kaksi"_s, 2024);
    company(u"KP032024.MDB"_s, u"Kolme"_s, 2024);
    EXPECT_TRUE(bk::poistaTietokanta(folder.path(), u"KP012024.MDB"_s, path)
                    .startsWith(u"Tietokanta KP012024.MDB on valittuna."_s));
    EXPECT_TRUE(QFileInfo::exists(path));
    {
        QFile empty(folder.file(u"KP022024.bak"_s));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        QFile older(folder.file(u"KP032024.bak"_s));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("old backup");
    }
    for (const char* f : {"KP022024.MDB", "KP032024.MDB"}) {
        const QString file = QString::fromUtf8(f);
        const QByteArray before = digest(folder.file(file));
        EXPECT_EQ(bk::poistaTietokanta(folder.path(), file, path), QString());
        EXPECT_FALSE(QFileInfo::exists(folder.file(file)));
        EXPECT_EQ(digest(folder.file(file.left(9) + u"bak"_s)), before);
    }
    company(u"KP042024.MDB"_s, u"Neljä"_s, 2024);
    auto held = kx::platform::db::Database::open(folder.file(u"KP042024.MDB"_s),
                                                 {.exclusive = true});
    EXPECT_TRUE(bk::poistaTietokanta(folder.path(), u"KP042024.MDB"_s, path)
                    .startsWith(u"Tietokanta KP042024.MDB on käytössä."_s));
}

}  // namespace
