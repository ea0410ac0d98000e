// The company files of the working folder: name tests, the next year's
// and the next free names, the administration and selection lists with
// their record defaults, the remembered period, remote users' access, and
// the period list of the current company.

#include "bookkeeping/companies/company_files.h"
#include "companies_fixture.h"
#include "core/ini_settings.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using kx::test::dataPath;
namespace bk = kx::bookkeeping;

namespace {

struct NameCase {
    const char* name;
    bool company, finnishTemplate, englishTemplate;
};

TEST(CompanyNames, NameTestsTakeTheFileNamePartInAnyCase) {
    const NameCase cases[] = {
        {"KP012021.MDB", true, false, false},     {"kp012021.mdb", true, false, false},
        {"/x/y/BK992024.mdb", true, false, false}, {"KP002021.MDB", false, false, false},
        {"KP011989.MDB", false, false, false},    {"KP01A021.MDB", false, false, false},
        {"KP0120211.MDB", false, false, false},   {"XY012021.MDB", false, false, false},
        {"MALLI001.MDB", false, true, false},     {"malli000.mdb", false, true, false},
        {"MALLI0A1.MDB", false, false, false},    {"TEMPLATE001.MDB", false, false, true},
        {"TEMPLATE01.MDB", false, false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bk::KantanimiOk(QString::fromUtf8(c.name)), c.company);
        EXPECT_EQ(bk::MallinimiOk(QString::fromUtf8(c.name), false), c.finnishTemplate);
        EXPECT_EQ(bk::MallinimiOk(QString::fromUtf8(c.name), true), c.englishTemplate);
    }
}

TEST(CompanyNames, NextYearNameByLength) {
    const struct {
        const char* current;
        const char* next;  // "" refused
    } cases[] = {
        {"KP012024.mdb", "KP012025.MDB"}, {"KP2009.mdb", "KP2010.MDB"}, {"KP99.mdb", "KP00.MDB"},
        {"KP05.mdb", "KP06.MDB"},         {"KP0120241.mdb", ""},       {"KP201.mdb", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        const bk::NextYearName n = bk::seuraavanVuodenNimi(QString::fromUtf8(c.current), false);
        EXPECT_EQ(n.name, QString::fromUtf8(c.next));
        EXPECT_EQ(n.ok(), *c.next != 0);
        if (!n.ok()) EXPECT_TRUE(n.failure.startsWith(u"Yhtiön tietokantanimi on virheellinen"_s));
    }
}

TEST(CompanyNames, NewCompanyYearsRunFrom2001To2099) {
    EXPECT_TRUE(bk::uudenYhtionVuosiOk(u"2001"_s));
    EXPECT_TRUE(bk::uudenYhtionVuosiOk(u"2099"_s));
    EXPECT_FALSE(bk::uudenYhtionVuosiOk(u"2000"_s));
    EXPECT_FALSE(bk::uudenYhtionVuosiOk(u"20a4"_s));
    EXPECT_FALSE(bk::uudenYhtionVuosiOk(u"2100"_s));
}

class CompanyFiles : public kx::test::CompanyFolder {
  public:
    void touch(const QString& name) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(CompanyFiles, FreeNumbersAndTemplates) {
    touch(u"KP012024.MDB"_s);
    touch(u"kp032024.mdb"_s);
    EXPECT_EQ(bk::vapaaYhtionimi(folder.path(), u"KP"_s, u"2025"_s), u"KP022025.MDB"_s);
    for (int c = 1; c <= 99; ++c) touch(u"KP%1"_s.arg(c, 2, 10, QLatin1Char('0')) + u"2024.MDB"_s);
    EXPECT_EQ(bk::vapaaYhtionimi(folder.path(), u"KP"_s, u"2025"_s), QString());
    EXPECT_EQ(bk::vapaaMallinimi(folder.path(), false), u"MALLI001.MDB"_s);
    touch(u"MALLI005.MDB"_s);
    EXPECT_EQ(bk::vapaaMallinimi(folder.path(), false), u"MALLI006.MDB"_s);
    touch(u"MALLI999.MDB"_s);
    EXPECT_EQ(bk::vapaaMallinimi(folder.path(), false), QString());
    EXPECT_EQ(bk::vapaaMallinimi(folder.path(), true), u"TEMPLATE001.MDB"_s);
}

TEST_F(CompanyFiles, AdministrationListWritesDefaultsAndSkipsOtherNames) {
    company(u"kp012021.mdb"_s, u"Demo Oy"_s, 2021);
    {
        auto d = make(u"KIRJA"_s, u"KP052022.MDB"_s, false);  // no record at all
    }
    company(u"MALLI001.MDB"_s, u"Malli"_s, 2024);
    for (const char* other : {"KP002021.MDB", "KP011989.MDB", "KP01A021.MDB"})
        make(u"KIRJA"_s, QString::fromUtf8(other), false);
    const QList<bk::CompanyRow> list = bk::HaeYhtiolista(folder.path(), false);
    const QList<bk::CompanyRow> expected = {
        {u"KP012021.MDB"_s, u"2021"_s, u"2021"_s, u"01"_s, u"Demo Oy"_s},
        {u"KP052022.MDB"_s, u"2022"_s, u"2022"_s, u"05"_s, u"Yhtiö 05"_s},
        {u"MALLI001.MDB"_s, {}, {}, {}, u"Malli"_s},
    };
    EXPECT_EQ(list, expected);
    auto d = kx::platform::db::Database::open(folder.file(u"KP052022.MDB"_s));
    EXPECT_EQ(rows(d, u"SELECT [Yhtiön nimi], [Kausi (Vuosi)], [Kausi otsikoissa] FROM "
                      "[Määrittelyt]"_s),
              QStringList{u"Yhtiö 05|2022|2022"_s});
}

TEST_F(CompanyFiles, SelectionOffersTheRememberedOrTheLatestPeriod) {
    for (int year : {2020, 2021, 2022}) company(u"KP01%1.mdb"_s.arg(year), u"Yksi Oy"_s, year);
    company(u"KP032021.MDB"_s, QString(), 2021);
    const QString ini = folder.file(u"kx.ini"_s);
    auto files = [&] {
        QStringList out;
        for (const bk::CompanyRow& r : bk::ValitseYhtioLista(folder.path(), false, ini))
            out << r.file + u":"_s + r.name;
        return out;
    };
    EXPECT_EQ(files(), (QStringList{u"KP012022.MDB:Yksi Oy"_s, u"KP032021.MDB:"_s}));
    bk::LastSelectedYear(ini, u"01"_s, u"2021"_s);
    EXPECT_EQ(files(), (QStringList{u"KP012021.MDB:Yksi Oy"_s, u"KP032021.MDB:"_s}));
    bk::LastSelectedYear(ini, u"01"_s, u"2019"_s);  // that file is gone
    EXPECT_EQ(files().value(0), u"KP012022.MDB:Yksi Oy"_s);
}

TEST_F(CompanyFiles, RemoteUsersSeeOnlyTheirCompanies) {
    for (const char* f : {"KP012024.MDB", "KP022024.MDB", "KP032024.MDB"})
        company(QString::fromUtf8(f), u"Oy"_s, 2024);
    QFile txt(folder.file(u"usersdatabases.txt"_s));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("[Databases]\nmaija=KP01,kp03\n");
    txt.close();
    const struct {
        bool remote;
        const char* user;
        int rows;
    } cases[] = {{true, "Maija", 2}, {true, "pekka", 0}, {false, "pekka", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        const bk::CompanyAccess a =
            bk::companyAccess(folder.path(), c.remote, QString::fromUtf8(c.user));
        EXPECT_EQ(bk::ValitseYhtioLista(folder.path(), false, {}, a).size(), c.rows);
    }
}

TEST_F(CompanyFiles, PeriodListOfTheCurrentCompanyOldestFirst) {
    company(u"KP012024.MDB"_s, u"Yksi Oy"_s, 2024);
    company(u"kp012022.mdb"_s, u"Yksi Oy"_s, 2022);
    company(u"KP012023.MDB"_s, u"Yksi Oy"_s, 2023);
    company(u"KP022023.MDB"_s, u"Kaksi Oy"_s, 2023);
    const QList<bk::PeriodEntry> list = bk::tilikaudet(folder.file(u"KP012023.MDB"_s), false);
    QStringList texts;
    for (const auto& e : list) texts << e.text + u"="_s + e.file;
    EXPECT_EQ(texts, (QStringList{u"Yksi Oy 2022=KP012022.MDB"_s, u"Yksi Oy 2023=KP012023.MDB"_s,
                                  u"Yksi Oy 2024=KP012024.MDB"_s}));
    EXPECT_TRUE(bk::tilikaudet(folder.file(u"TEMPLATE001.MDB"_s), true).isEmpty());
}

TEST_F(CompanyFiles, TheShippedDemoFolderListsDemoOyDemoLtdAndTheTemplates) {
    const QDir shipped(dataPath(u"demo/bookkeeping"_s));
    for (const QString& f : shipped.entryList({u"*.MDB"_s}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(f), folder.file(f)));
    const QList<bk::CompanyRow> fi = bk::HaeYhtiolista(folder.path(), false);
    ASSERT_EQ(fi.size(), 3);
    EXPECT_EQ(fi[0], (bk::CompanyRow{u"KP012024.MDB"_s, u"2024"_s, u"2024"_s, u"01"_s, u"Demo Oy"_s}));
    EXPECT_EQ(fi[1].file, u"KP012025.MDB"_s);
    EXPECT_EQ(fi[2], (bk::CompanyRow{u"MALLI001.MDB"_s, {}, {}, {}, u"Malliyhtiö 001"_s}));
    const QList<bk::CompanyRow> en = bk::HaeYhtiolista(folder.path(), true);
    ASSERT_EQ(en.size(), 2);
    EXPECT_EQ(en[0].file, u"BK012026.MDB"_s);
    EXPECT_EQ(en[0].name, u"Demo Ltd"_s);
    EXPECT_EQ(en[1].name, u"Template 001"_s);
    auto d = kx::platform::db::Database::open(folder.file(u"MALLI001.MDB"_s));
    EXPECT_EQ(rows(d, u"SELECT SUM(Avaussaldo), SUM(Saldo) FROM Tilit"_s), QStringList{u"0|0"_s});
    EXPECT_GT(rows(d, u"SELECT Tilinumero FROM Tilit"_s).size(), 30);
    // The template carries the chart and no journal; each demo period's
    // journal lies in its own accounting year.
    EXPECT_EQ(rows(d, u"SELECT COUNT(*) FROM [Päiväkirja]"_s), QStringList{u"0"_s});
    for (const QString& year : {u"2024"_s, u"2025"_s}) {
        SCOPED_TRACE(year.toStdString());
        auto demo = kx::platform::db::Database::open(folder.file(u"KP01"_s + year + u".MDB"_s));
        const QStringList range = rows(
            demo,
            u"SELECT COUNT(*), MIN(Year([Päiväys])), MAX(Year([Päiväys])) FROM [Päiväkirja]"_s);
        ASSERT_EQ(range.size(), 1);
        const QStringList f = range[0].split(u'|');
        ASSERT_EQ(f.size(), 3);
        EXPECT_EQ(f[0], u"31"_s);
        EXPECT_EQ(f[1], year);
        EXPECT_EQ(f[2], year);
    }
}

}  // namespace
