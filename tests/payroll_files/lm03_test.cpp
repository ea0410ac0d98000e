// The LM03 salary payment file and the numbered file names the salary
// payment files share.

#include "payroll/files/lm03.h"
#include "core/iban.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::files::buildLm03;
using payroll::files::Lm03Pay;
using payroll::files::Lm03Payer;
using payroll::files::numberedFileName;
using payroll::files::writeBankFile;
using platform::Money;

Lm03Payer payer() {
    return {u"123456-785"_s, u"1234567-8"_s, u"Testi Oy"_s, {}, u"Palkka maaliskuu"_s, u"euro"_s};
}

std::vector<Lm03Pay> pays() {
    return {{*Money::parse(u"5.25"), u"FI2112345600000785"_s, u"Äijälä"_s},
            {*Money::parse(u"1.00"), u"123456-785"_s, u"Virtanen Ville"_s},
            {*Money::parse(u"0"), {}, u"Nolla Niilo"_s}};
}

const QDateTime kCreated(QDate(2025, 3, 14), QTime(9, 5));

QByteArray blanks(int n) { return QByteArray(n, ' '); }

// Written by hand from the record layout, one piece a field.
TEST(Lm03, FileMatchesTheLayoutByteForByte) {
    const auto built =
        buildLm03(pays(), QDate(2025, 3, 14), kCreated, payer(), &core::TarkistaPankkitili);
    ASSERT_TRUE(built.ok) << built.message.toStdString();
    EXPECT_EQ(built.count, 2);
    EXPECT_EQ(built.totalCents, 625);

    const QByteArray account = "12345600000785";
    const QByteArray message = "Palkka maaliskuu" + blanks(54);
    const QByteArray expected =
        "LM03" + QByteArray("00") + account + "1234567-8" + "250314" + "0905" + "1 " + "250314" +
        "Testi Oy" + blanks(27) + blanks(35) + blanks(17) + "1" + blanks(165) + "\r\n" + "LM03" +
        "10" + account + "[IJ[L[" + blanks(24) + blanks(40) + account + blanks(3) + "5" + message +
        blanks(2) + "250314" + "000000000525" + blanks(102) + "\r\n" + "LM03" + "10" + account +
        "VIRTANEN VILLE" + blanks(16) + blanks(40) + account + blanks(3) + "5" + message +
        blanks(2) + "250314" + "000000000100" + blanks(102) + "\r\n" + "LM03" + "90" + account +
        "1234567-8" + "250314" + "000002" + "0000000000625" + "000000" + "0000000000000" +
        "000000" + blanks(35) + blanks(17) + blanks(69) + blanks(100) + "\r\n" + "\r\n";

    QTemporaryDir dir;
    const QString path = dir.filePath(u"lm03.txt"_s);
    writeBankFile(path, built.text);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, expected);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 6);  // four records, the empty line, nothing after
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), 301);
}

TEST(Lm03, CurrencyCodeFromTheCurrencyText) {
    for (const auto& [text, code] :
         {std::pair{u"EURO"_s, u'1'}, {u"euro"_s, u'1'}, {QString(), u'0'}, {u"markka"_s, u'0'}}) {
        Lm03Payer p = payer();
        p.currency = text;
        const auto built =
            buildLm03(pays(), QDate(2025, 3, 14), kCreated, p, &core::TarkistaPankkitili);
        ASSERT_TRUE(built.ok);
        EXPECT_EQ(built.text.at(134), code) << text.toStdString();
    }
}

TEST(Lm03, NothingToPayKeepsBatchAndTotalRecords) {
    const auto built = buildLm03({{*Money::parse(u"-1"), u"123456-785"_s, u"X"_s}},
                                 QDate(2025, 3, 14), kCreated, payer(), &core::TarkistaPankkitili);
    ASSERT_TRUE(built.ok);
    EXPECT_EQ(built.count, 0);
    const QStringList records = built.text.split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].mid(35, 19), u"0000000000000000000"_s);
}

TEST(Lm03, StopsWithTheMessageOfTheFirstFault) {
    Lm03Payer badPayer = payer();
    badPayer.account = u"DE89370400440532013000"_s;
    Lm03Payer badId = payer();
    badId.businessId = u"12345678"_s;
    const std::vector<Lm03Pay> foreign{
        {*Money::parse(u"10"), u"DE89370400440532013000"_s, u"Äijälä"_s}};
    const std::vector<Lm03Pay> missing{{*Money::parse(u"10"), {}, u"Äijälä"_s}};
    const struct {
        Lm03Payer payer;
        std::vector<Lm03Pay> pays;
        QString message;
    } cases[] = {
        {badPayer, pays(), u"Laskuttajan tili DE89370400440532013000 virheellinen.\n\nKeskeytys"_s},
        {badId, pays(), u"Y-tunnus tunnus on virheellinen.\n\nKeskeytys"_s},
        {payer(), foreign,
         u"Saajan tili (ÄIJÄLÄ DE89370400440532013000) virheellinen.\n\nKeskeytys"_s},
        {payer(), missing, u"Saajan tili (ÄIJÄLÄ ) puuttuu.\n\nKeskeytys"_s},
    };
    for (const auto& c : cases) {
        const auto built =
            buildLm03(c.pays, QDate(2025, 3, 14), kCreated, c.payer, &core::TarkistaPankkitili);
        EXPECT_FALSE(built.ok);
        EXPECT_EQ(built.message, c.message);
    }
}

TEST(SalaryFileNames, NumberedNamesOfTheDay) {
    const QDate day(2025, 3, 15);
    const auto takenUpTo = [](int n) {
        return [n](const QString& name) { return name.right(1).toInt() <= n; };
    };
    EXPECT_EQ(numberedFileName(u"/tmp/palkat/"_s, day, takenUpTo(0)), u"/tmp/palkat/0315.1"_s);
    EXPECT_EQ(numberedFileName(u"/tmp/Palkat"_s, day, takenUpTo(3)), u"/tmp/Palkat0315.4"_s);
    EXPECT_EQ(numberedFileName(u"/tmp/palkat/"_s, day, takenUpTo(8)), u"/tmp/palkat/0315.9"_s);
    EXPECT_EQ(numberedFileName(u"/tmp/palkat/"_s, day, takenUpTo(9)), QString());
    EXPECT_EQ(numberedFileName(u"/tmp/lm03.txt"_s, day, takenUpTo(9)), u"/tmp/lm03.txt"_s);
}

}  // namespace
}  // namespace kx::test
