// The TyEL report records: monthly and annual byte for byte, the summary
// rows, the insurance-number warnings and the sums that cannot be reported.

#include "payroll/files/tyel_records.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::files::buildTyelReport;
using payroll::files::TyelEmployee;
using payroll::files::TyelInput;
using payroll::files::TyelKind;
using platform::Money;

std::vector<TyelEmployee> employees() {
    return {
        {u"Virtanen Ville"_s, u"010170-123A"_s, QDate(2020, 2, 1), {}, {}, *Money::parse(u"5.25")},
        {u"Nolla Niilo"_s, u"020280-2222"_s, {}, QDate(2024, 12, 31), u"3"_s, Money()},
        {u"Aalto"_s,
         u"030390-333B"_s,
         QDate(2019, 1, 7),
         QDate(2024, 11, 30),
         {},
         *Money::parse(u"1234.5")},
    };
}

QByteArray blanks(int n) { return QByteArray(n, ' '); }

QByteArray written(const QString& text) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tyel.txt"_s);
    payroll::files::writeTyelFile(path, text);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Written by hand from the record layout, one piece a field.
TEST(TyelRecords, MonthlyReportByteForByte) {
    const auto built =
        buildTyelReport({TyelKind::Monthly, u"2025"_s, 5, u"12-3456789"_s}, employees());
    ASSERT_TRUE(built.ok) << built.message.toStdString();
    const QByteArray expected = "K" + QByteArray(" 12-3456789") + "010170-123A" + blanks(5) +
                                "Virtanen,Ville" + blanks(38) + "\r\n" + "L" + "2" + blanks(6) +
                                "2025" + "000000525" + blanks(25) + "05" + blanks(31) + "3" +
                                "\r\n" + "K" + " 12-3456789" + "030390-333B" + blanks(5) +
                                "Aalto," + blanks(46) + "\r\n" + "L" + "2" + blanks(6) + "2025" +
                                "000123450" + blanks(25) + "05" + blanks(31) + "3";
    EXPECT_EQ(written(built.text), expected);
    ASSERT_EQ(built.rows.size(), 2u);  // the zero sum is skipped
    EXPECT_EQ(built.rows[1].name, u"Aalto,"_s + QString(46, u' '));
    EXPECT_EQ(built.total, *Money::parse(u"1239.75"));
}

TEST(TyelRecords, AnnualReportByteForByte) {
    const auto built =
        buildTyelReport({TyelKind::Annual, u"2024"_s, 0, u"12-3456789"_s}, employees());
    ASSERT_TRUE(built.ok) << built.message.toStdString();
    const QByteArray insurance = "12-3456789 ";
    const QByteArray expected =
        "A" + insurance + "010170-123A" + blanks(5) + "Virtanen,Ville" + blanks(38) + "\r\n" + "B" +
        "2" + "010220" + "2024" + "000000525" + blanks(9) + blanks(6) + " " + blanks(42) + "1" +
        "\r\n" + "A" + insurance + "020280-2222" + blanks(5) + "Nolla,Niilo" + blanks(41) + "\r\n" +
        "B" + "5" + blanks(6) + "2024" + "000000000" + blanks(9) + "311224" + "3" + blanks(42) +
        "1" + "\r\n" + "A" + insurance + "030390-333B" + blanks(5) + "Aalto," + blanks(46) +
        "\r\n" + "B" + "5" + "070119" + "2024" + "000123450" + blanks(9) + "301124" + "1" +
        blanks(42) + "1";
    EXPECT_EQ(written(built.text), expected);
    EXPECT_EQ(built.rows.size(), 3u);
}

TEST(TyelRecords, InsuranceNumberWarnings) {
    const struct {
        TyelKind kind;
        QString number, warning;
    } cases[] = {
        {TyelKind::Annual,
         {},
         u"Vuositilityksen vakuutusnumero puuttuu. Tallenna tieto yhtiötietoihin."_s},
        {TyelKind::Monthly,
         {},
         u"Kuukausitilityksen vakuutusnumero puuttuu. Tallenna tieto yhtiötietoihin."_s},
        {TyelKind::Annual, u"123456789"_s,
         u"Vuositilityksen vakuutusnumero on virheellinen. Korjaa tieto yhtiötietoihin."_s},
        {TyelKind::Monthly, u"123456789"_s,
         u"Kuukausitilityksen vakuutusnumero on virheellinen. Korjaa tieto yhtiötietoihin."_s},
        {TyelKind::Annual, u"12-3456789"_s, {}},
        {TyelKind::Monthly, u"12345-6789"_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payroll::files::tyelInsuranceWarning(c.kind, c.number), c.warning)
            << c.number.toStdString();
}

TEST(TyelRecords, CaptionsOfTheReport) {
    EXPECT_EQ(payroll::files::tyelCaption({TyelKind::Monthly, u"2025"_s, 5, {}}),
              u"TyEL-ilmoitus 05/2025"_s);
    EXPECT_EQ(payroll::files::tyelCaption({TyelKind::Annual, u"2024"_s, 0, {}}),
              u"TyEL vuosi-ilmoitus 2024"_s);
}

// A sum the nine-digit field cannot hold is refused, not written cut.
TEST(TyelRecords, NegativeAndTenMillionSumsAreRefused) {
    for (const auto& [sum, shown] :
         {std::pair{u"-50"_s, u"-50,00"_s}, {u"10000000"_s, u"10000000,00"_s}}) {
        auto list = employees();
        list[2].earnings = *Money::parse(sum);
        const auto built = buildTyelReport({TyelKind::Annual, u"2024"_s, 0, u"12-3456789"_s}, list);
        EXPECT_FALSE(built.ok);
        EXPECT_EQ(built.message, u"Palkansaajan Aalto TyEL-ansio "_s + shown +
                                     u" ei sovi ilmoitukseen: sallittu 0,00 - 9999999,99."_s);
    }
    auto largest = employees();
    largest[2].earnings = *Money::parse(u"9999999.99");
    EXPECT_TRUE(buildTyelReport({TyelKind::Annual, u"2024"_s, 0, u"12-3456789"_s}, largest).ok);
}

// The report follows the pay calculation's upper age, not a fixed 67.
TEST(TyelRecords, UpperAgeByTheBirthYear) {
    const QDate paid(2025, 5, 31);
    const struct {
        int age;
        QString sotu;
        bool reported;
    } cases[] = {
        {67, u"010157-123A"_s, true},  // born 1957: upper age 68
        {68, u"010157-123A"_s, false},
        {68, u"010160-123A"_s, true},  // born 1960: 69
        {69, u"010160-123A"_s, false},
        {69, u"010165-123A"_s, true},  // born 1965: 70
        {70, u"010165-123A"_s, false},
        {16, u"010109A123A"_s, false},  // below the youngest age
        {17, u"010108A123A"_s, true},
        {0, u"010160-123A"_s, false},  // age unknown
        {40, {}, false},               // no identity code: no upper age
    };
    for (const auto& c : cases)
        EXPECT_EQ(payroll::files::reportedUnderTyel(c.age, c.sotu, paid), c.reported)
            << c.age << " " << c.sotu.toStdString();
}

}  // namespace
}  // namespace kx::test
