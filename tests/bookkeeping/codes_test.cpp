// The usage and account codes of an account as the chart grid shows them
// and as the save reads them back.

#include "bookkeeping/chart/codes.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Value;
namespace bk = kx::bookkeeping;

// Checks that a code without a known caption, such as 307 or XYZ, is shown as it is, so an
// unfamiliar code is not lost when the chart is saved.
TEST(AccountCodes, StoredCodesShowTheirCaptionsOrThemselves) {
    struct Case {
        Value stored;
        bool english;
        QString caption;
    };
    const Case cases[] = {
        {u"301"_s, false, u"301 Alv velka"_s},
        {u"304"_s, false, u"304"_s},  // offered by the list, without a caption
        {u"306"_s, false, u"306 Vero EU-palveluostoista"_s},
        {u"332"_s, false, u"332 Marg.verosaatava"_s},
        {u"307"_s, false, u"307"_s},
        {Value(), false, QString()},
        {u"100"_s, true, u"100 Sales, Zero rated"_s},
        {u"S1"_s, true, u"S1 - Sales, Standard rate"_s},
        {u""_s, true, QString()},
        {u"XYZ"_s, true, u"XYZ"_s},
    };
    for (const Case& c : cases) {
        const QString caption = bk::accountCodeCaption(c.stored, c.english);
        EXPECT_EQ(caption, c.caption) << c.stored.toText().toStdString();
        // Every caption shown comes back as the stored code.
        if (!c.stored.isNull() && !c.stored.toText().isEmpty()) {
            // Null and empty text are left out because both show an empty caption, from which the
            // save could not tell which of them was stored.
            EXPECT_EQ(bk::accountCode(caption, c.english), c.stored.toText())
                << caption.toStdString();
        }
    }
}

TEST(AccountCodes, ListItemsAndTypedTextGiveTheirCode) {
    struct Case {
        QString caption;
        bool english;
        QString code;
    };
    // The code is the text before the first space, whatever caption follows: the list's wording
    // for VO1 differs from the caption the grid shows and still gives VO1. "3072 oma koodi" must
    // give 3072 and not the shorter 307. A lone "-" is the empty choice and gives no code.
    const Case cases[] = {
        {u"332 Marg.verosaatava2"_s, false, u"332"_s},
        {u"MYYNTI Normaali alv"_s, false, u"MYYNTI"_s},
        {u"304 Vero tavaraost. EU:n ulkop."_s, false, u"304"_s},
        {u"3072 oma koodi"_s, false, u"3072"_s},
        {u"OMA"_s, false, u"OMA"_s},
        {u""_s, false, u""_s},
        {u"S1 - Sales, Standard rate VAT"_s, true, u"S1"_s},
        {u"VO1 - All Output and Input VAT"_s, true, u"VO1"_s},
        {u"SEU - Sales to EU"_s, true, u"SEU"_s},
        {u"-"_s, true, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bk::accountCode(c.caption, c.english), c.code) << c.caption.toStdString();
}

TEST(UsageCodes, CaptionsAndCodesBothWays) {
    // These stored values all show as an empty cell, and an empty cell is read back as 0, so a
    // stored 1 or X becomes 0 at the next save.
    for (const char* none : {"1", "0", "X", ""})
        EXPECT_EQ(bk::usageCaption(QString::fromLatin1(none), false), QString()) << none;
    EXPECT_EQ(bk::usageCaption(Value(), true), QString());
    EXPECT_EQ(bk::usageCaption(u"E"_s, false), u"Ed. tilik. tulos"_s);
    EXPECT_EQ(bk::usageCaption(u"E"_s, true), u"Prev. period earnings"_s);
    // usageCode is not told the language, so it has to know the Finnish and the English captions
    // alike.
    EXPECT_EQ(bk::usageCode(u"Tilikauden tulos"_s), u"T"_s);
    EXPECT_EQ(bk::usageCode(u"Sales account"_s), u"V"_s);
    EXPECT_EQ(bk::usageCode(u"-"_s), u"0"_s);
    EXPECT_EQ(bk::usageCode(QString()), u"0"_s);
}

TEST(CodeLists, ItemsInOrderWithTheirFirstItems) {
    const QStringList fi = bk::accountCodeList(false).split(u'\t');
    const QStringList en = bk::accountCodeList(true).split(u'\t');
    // The Finnish list starts with an empty item, which the split keeps and the 34 includes; the
    // English one starts with "-" instead.
    EXPECT_EQ(fi.size(), 34);
    EXPECT_EQ(fi.first(), QString());
    EXPECT_EQ(fi.last(), u"333 Marg.verosaatava3"_s);
    EXPECT_EQ(en.size(), 23);
    EXPECT_EQ(en.first(), u"-"_s);
    // Code 100 has a caption for accounts that already carry it, but the list does not offer it
    // for new choices.
    EXPECT_FALSE(en.contains(u"100 Sales, Zero rated"_s));
    EXPECT_EQ(bk::usageList(false), u"-\tEd. tilik. tulos\tTilikauden tulos\tLiikevaihtotili"_s);
}
