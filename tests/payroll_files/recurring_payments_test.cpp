// The recurring-payments salary file: its records byte for byte, the
// account field, and the checks that stop the build.

#include "payroll/files/recurring_payments.h"
#include "core/iban.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::files::accountField;
using payroll::files::buildRecurringPayments;
using payroll::files::RecurringPay;
using payroll::files::RecurringPayer;
using payroll::files::writeBankFile;
using platform::Money;

RecurringPayer payer() { return {u"1234567-8"_s, u"Testi Oy"_s, {}, u"EURO"_s}; }

std::vector<RecurringPay> twoPays() {
    return {
        {*Money::parse(u"5.25"), u"FI21 1234 5600 0007 85"_s, u"Äijälä Matti"_s, u"010170-123A"_s},
        {*Money::parse(u"1.00"), u"123456-785"_s, u"Abcdefghijklmnopqrstuvwxyz"_s, {}},
        // Nothing to pay: left out before its (missing) account is looked at.
        {Money(), {}, u"Nolla Niilo"_s, u"020280-2222"_s},
    };
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Written by hand from the record layout, one piece a field.
TEST(RecurringPayments, FileMatchesTheLayoutByteForByte) {
    const auto built =
        buildRecurringPayments(twoPays(), QDate(2025, 3, 28), payer(), &core::TarkistaPankkitili);
    ASSERT_TRUE(built.ok) << built.message.toStdString();
    EXPECT_EQ(built.count, 2);
    EXPECT_EQ(built.totalCents, 625);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"maksu.1"_s);
    writeBankFile(path, built.text);
    const QByteArray expected =
        QByteArray("1") + "250328" + "  " + "12345600000785" + "1234567-8" + "10" + "00000000525" +
        "[ij{l{ Matti       " + "010170-123A" + "     " + "\r\n" + "1" + "250328" + "  " +
        "12345600000785" + "1234567-8" + "10" + "00000000100" + "Abcdefghijklmnopqrs" +
        "           " + "     " + "\r\n" + "4" + "250328" + "Testi Oy        " + "1234567-8" +
        "10" + "00000000625" + "1" + "                  " + "000002" + "          " + "\r\n";
    EXPECT_EQ(readAll(path), expected);
    for (const QByteArray& line : expected.split('\n'))
        if (!line.isEmpty()) {
            EXPECT_EQ(line.size(), 81);  // 80 and the CR
        }
}

TEST(RecurringPayments, ClosingRecordTakesPayerNameCurrencyAndAssigner) {
    RecurringPayer p = payer();
    p.name = u"Kaksikymmentä Merkki"_s;  // 20 characters: the last 4 go
    p.currency = u"markka"_s;
    p.assignerInfo = u"ABC"_s;
    const auto built =
        buildRecurringPayments(twoPays(), QDate(2025, 3, 28), p, &core::TarkistaPankkitili);
    ASSERT_TRUE(built.ok);
    const QString closing = built.text.split(u"\r\n"_s).last();
    EXPECT_EQ(closing.size(), 80);
    EXPECT_EQ(closing.mid(7, 16), u"Kaksikymmentä Me"_s);
    EXPECT_EQ(closing.mid(45, 1), u"0"_s);
    EXPECT_EQ(closing.mid(70), u"ABC       "_s);
}

TEST(RecurringPayments, NoPayToBePaidGivesOnlyTheClosingRecord) {
    const std::vector<RecurringPay> none{{*Money::parse(u"-3"), u"123456-785"_s, u"X"_s, {}}};
    const auto built =
        buildRecurringPayments(none, QDate(2025, 3, 28), payer(), &core::TarkistaPankkitili);
    ASSERT_TRUE(built.ok);
    EXPECT_EQ(built.count, 0);
    EXPECT_FALSE(built.text.contains(u"\r\n"_s));
}

// A Finnish IBAN fills the 14 characters with its machine form; a foreign
// one, a rejected or an empty account cannot fill the field.
TEST(RecurringPayments, AccountFieldFromTheCheckedAccount) {
    const struct {
        QString checked, field;
    } cases[] = {
        {u"12345600000785"_s, u"12345600000785"_s},
        {u"FI2112345600000785"_s, u"12345600000785"_s},
        {u"DE89370400440532013000"_s, {}},
        {u"VIRHE"_s, {}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accountField(c.checked), c.field) << c.checked.toStdString();
}

TEST(RecurringPayments, BadOrMissingAccountStopsNamingTheEarner) {
    const struct {
        QString account, message;
    } cases[] = {
        {u"DE89370400440532013000"_s,
         u"Saajan tili (Ulkomaa Uuno Pitkänimi Oy DE89370400440532013000) virheellinen.\n\nKeskeytys"_s},
        {{}, u"Saajan tili (Ulkomaa Uuno Pitkänimi Oy)  puuttuu.\n\nKeskeytys"_s},
    };
    for (const auto& c : cases) {
        const std::vector<RecurringPay> pays{
            {*Money::parse(u"10"), c.account, u"Ulkomaa Uuno Pitkänimi Oy"_s, {}}};
        const auto built =
            buildRecurringPayments(pays, QDate(2025, 3, 28), payer(), &core::TarkistaPankkitili);
        EXPECT_FALSE(built.ok);
        EXPECT_EQ(built.message, c.message);
    }
}

}  // namespace
}  // namespace kx::test
