// The report values of the current company and the change of accounting
// period with its remembered choice.

#include "bookkeeping/companies/report_values.h"
#include "bookkeeping/journal/voucher_check.h"
#include "companies_fixture.h"
#include "core/ini_settings.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class ReportValues : public kx::test::CompanyFolder {};

TEST_F(ReportValues, LargestAccountByTextAndLastMonthOfTheLatestVoucher) {
    db = company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
    EXPECT_EQ(bk::ViimeinenTositePvm(db, false), QString());
    db.execute(u"INSERT INTO Tilit (Tilinumero) VALUES ('999')"_s);
    db.execute(u"INSERT INTO Tilit (Tilinumero) VALUES ('1000')"_s);
    EXPECT_EQ(bk::MaxTilinumero(db, false), u"999"_s);
    entry(db, -1, 1, u"1910"_s, 0, u"2024-12-31"_s);  // a marker row never counts
    EXPECT_EQ(bk::ViimeinenTositePvm(db, false), QString());
    const struct {
        const char* date;
        const char* value;
    } cases[] = {{"2023-05-03", "DATE(2023,5,31)"}, {"2024-02-14", "DATE(2024,2,29)"},
                 {"2024-04-01", "DATE(2024,4,30)"}};
    for (const auto& c : cases) {
        entry(db, 1, 1, u"1910"_s, 0, QString::fromUtf8(c.date));
        EXPECT_EQ(bk::ViimeinenTositePvm(db, false), QString::fromUtf8(c.value));
    }
    EXPECT_EQ(bk::TilivuodenAlkuPvm(db, false), u"1.1.2024"_s);
    db.execute(u"DELETE FROM Tilit"_s);
    EXPECT_EQ(bk::MaxTilinumero(db, false), QString());
}

TEST_F(ReportValues, PeriodChangeRemembersTheChoiceAndEscapeCancels) {
    for (int year : {2022, 2023, 2024}) company(u"KP01%1.MDB"_s.arg(year), u"Yksi Oy"_s, year);
    const QString ini = folder.file(u"kx.ini"_s);
    const QString current = folder.file(u"KP012023.MDB"_s);
    int offeredCurrent = -2;
    int size = 0;
    auto pick = [&](int choice) {
        return [&, choice](const QList<bk::PeriodEntry>& list, int cur) {
            offeredCurrent = cur;
            size = static_cast<int>(list.size());
            return choice;
        };
    };
    bk::PeriodChange c = bk::TilikaudenVaihto(current, false, ini, {}, pick(2));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(offeredCurrent, 1);
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(c.path, folder.file(u"KP012024.MDB"_s));
    QString path = ini, section = u"LastSelectedYear"_s;
    EXPECT_EQ(kx::core::LueAsetus(path, section, u"01"_s), u"2024"_s);
    for (int choice : {1, -1}) {  // the current period again; Escape
        c = bk::TilikaudenVaihto(current, false, ini, {}, pick(choice));
        EXPECT_FALSE(c.changed);
        EXPECT_EQ(c.path, current);
    }
    QFile::remove(folder.file(u"KP012022.MDB"_s));
    QFile::remove(folder.file(u"KP012024.MDB"_s));
    prompts.clear();
    c = bk::TilikaudenVaihto(current, false, ini, u"2023"_s, pick(0));
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(c.path, current);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Yhtiön tilikausi '2023'."_s));
}

TEST_F(ReportValues, EntryDatesInsideTheAccountingYearPass) {
    const struct {
        const char* date;
        const char* from;
        const char* to;
        bool ok;
    } cases[] = {
        {"15.12.2024", "202401", "202412", true}, {"2.1.2025", "202401", "202412", false},
        {"1.7.2024", "202407", "202506", true},   {"30.6.2025", "202407", "202506", true},
        {"30.6.2024", "202407", "202506", false}, {"1.7.2025", "202407", "202506", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        prompts.clear();
        EXPECT_EQ(bk::TarkistaTositePvm(QString::fromUtf8(c.date), QString::fromUtf8(c.from),
                                        QString::fromUtf8(c.to)),
                  c.ok);
        if (c.ok) {
            EXPECT_TRUE(prompts.shown().empty());
        } else {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.last().prompt,
                      u"Tositteen päiväys tai tilivuoden rajaus virheellinen.\r\n\r\nTositteen "
                      "päiväys: "_s + QString::fromUtf8(c.date) + u"\r\nTilivuosi rajattu ajalle: "_s +
                          QString::fromUtf8(c.from) + u"-"_s + QString::fromUtf8(c.to));
        }
    }
}

}  // namespace
