// The pure routines of the in-house billing: company names in comparison
// form with their similarities, and the product-code strings with their
// annual-fee line texts.

#include "billing_test_support.h"
#include "core/locale_settings.h"
#include "tools/billing/billing_settings.h"
#include "tools/billing/name_matching.h"
#include "tools/billing/product_codes.h"

#include <gtest/gtest.h>

using namespace kx::tools::billing;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(BillingNames, ComparisonFormsAndSimilarities) {
    struct Case {
        QString a, b;        // b empty: a's comparison form is checked against form
        QString form;        // a's comparison form
        QString similarity;  // SimilarityIndex(a, b) as shown
    };
    const Case cases[] = {
        {u"Oy Qwerty Ab"_s, {}, u"QWERTY"_s, {}},
        {u"Qwerty Tmi"_s, {}, u"QWERTY"_s, {}},
        {u"Tmi Qwerty"_s, {}, u"QWERTY"_s, {}},
        {u"Xx Oy Yy"_s, {}, u"XXYY"_s, {}},
        {u"Xx & Yy (Zz) Oy"_s, {}, u"XXYYZZ"_s, {}},
        {u"OY AB Qwerty"_s, {}, u"QWERTY"_s, {}},
        {u"AB OY Qwerty"_s, {}, u"OYQWERTY"_s, {}},
        {u"TMI"_s, {}, u"TMI"_s, {}},
        {u"Oyj Qwerty"_s, {}, u"OYJQWERTY"_s, {}},
        {u"Tmi Tmi Qwerty"_s, {}, u"QWERTY"_s, {}},
        {u"A-b_c/d.e;f"_s, {}, u"ABCDEF"_s, {}},
        {u""_s, u""_s, u""_s, u"1.000"_s},
        {u"abc"_s, u""_s, u"ABC"_s, u"0.000"_s},
        {u"QWERTY"_s, u"qwertz"_s, u"QWERTY"_s, u"0.833"_s},
        {u"flaw"_s, u"lawn"_s, u"FLAW"_s, u"0.500"_s},
        {u" qwerty "_s, u"QWERTY"_s, u"QWERTY"_s, u"1.000"_s},
        {u"ABCDEFGH"_s, u"ABCDEFGX"_s, u"ABCDEFGH"_s, u"0.875"_s},
        {u"ABCDEFG"_s, u"ABCDEFX"_s, u"ABCDEFG"_s, u"0.857"_s},
    };
    kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toStdString());
        QStringList list{u"index 0"_s, c.a};
        cleanStrings(list);
        EXPECT_EQ(list[0], u"index 0"_s);
        EXPECT_EQ(list[1], c.form);
        if (!c.similarity.isEmpty()) {
            EXPECT_EQ(similarityText(SimilarityIndex(c.a, c.b)), c.similarity);
        }
    }
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(similarityText(SimilarityIndex(u"flaw"_s, u"lawn"_s)), u"0,500"_s);
    kx::core::setUserLocale(std::nullopt);
}

TEST(BillingNames, DistanceAndMinimum) {
    EXPECT_EQ(LevenshteinDistance(u"kitten"_s, u"sitting"_s), 3);
    EXPECT_EQ(LevenshteinDistance(u""_s, u"abc"_s), 3);
    EXPECT_EQ(LevenshteinDistance(u"Abc"_s, u"abc"_s), 1);  // letter case counts
    EXPECT_EQ(Min3(3, 1, 2), 1);
    EXPECT_EQ(Min3(2, 2, 5), 2);
    EXPECT_EQ(Min3(4, 5, -1), -1);
}

TEST(BillingNames, BestMatchKeepsTheFirstOfEqualsAndTheCallersFloor) {
    const QStringList names{{}, u"QWERTZ"_s, u"QWERTX"_s, u"ASDF"_s};
    QString name = u"Oy Qwerty Ab"_s;
    QString best;
    double similarity = 0;
    int index = 0;
    findSimilarName(name, names, best, similarity, index);
    EXPECT_EQ(name, u"QWERTY"_s);  // the caller's name is now its comparison form
    EXPECT_EQ(best, u"QWERTZ"_s);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(similarity, 1 - 1.0 / 6, 1e-12);

    QString floorName = u"qwerty"_s;
    QString untouched = u"kept"_s;
    double floor = 0.9;
    int kept = 7;
    findSimilarName(floorName, names, untouched, floor, kept);
    EXPECT_EQ(untouched, u"kept"_s);
    EXPECT_EQ(floor, 0.9);
    EXPECT_EQ(kept, 7);

    QString alone = u"Xx Oy"_s;
    findSimilarName(alone, QStringList{}, untouched, floor, kept);
    EXPECT_EQ(alone, u"XX"_s);
    EXPECT_EQ(kept, 7);
}

// Words of the same lengths as the shipped ones, so that the 100-character
// fall-backs fall at the same codes.
BillingSettings testWords() {
    BillingSettings s = kx::test::billingTestWords();
    const BillingSettings shipped = loadBillingSettings(billingSettingsFile());
    EXPECT_EQ(s.programsWord.size(), shipped.programsWord.size());
    EXPECT_EQ(s.editionP.size(), shipped.editionP.size());
    EXPECT_EQ(s.editionQ.size(), shipped.editionQ.size());
    EXPECT_EQ(s.editionT.size(), shipped.editionT.size());
    for (const QChar letter : u"KLPOVWJS"_s)
        EXPECT_EQ(s.modules[letter].size(), shipped.modules[letter].size()) << letter.toLatin1();
    return s;
}

TEST(BillingCodes, CanonicalForms) {
    struct Case {
        QString input;
        int count;
        QString result;
    };
    const Case cases[] = {
        {u"YQKL"_s, 0, u"YPLK"_s},        {u"QLK"_s, 0, u"PLK"_s},
        {u"TQLK"_s, 0, u"TLK"_s},         {u"YPLKb"_s, 0, u"YPLKb"_s},
        {u"YPLLKK"_s, 0, u"YPLK"_s},      {u"YPLK YL"_s, 0, u"YPLK"_s},
        {u"YPLK YL"_s, 2, u"YPLKb"_s},    {u"YPLK LT"_s, 12, u"YPLK"_s},
        {u"PLK YTLKO"_s, 0, u"YTLKPO"_s}, {u"YPLK YTO"_s, 0, u"YTLKPO"_s},
        {u"QLK TLK"_s, 0, u"TLK"_s},      {u"ypl"_s, 0, u""_s},
        {u"S-VK"_s, 0, u"S-VK"_s},        {u" YPLK "_s, 0, u"YPLK"_s},
        {u"YPLK LP"_s, 27, u"YPLK"_s},    {u"YP-LK9"_s, 0, u"YPLK"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        QString text = c.input;
        EXPECT_EQ(MaaritaTuotteet(text, c.count), c.result);
        EXPECT_EQ(text, c.input.trimmed());
    }
}

TEST(BillingCodes, LineTextsAndTheirFallBacks) {
    const BillingSettings words = testWords();
    struct Case {
        QString code;
        QString text;
        int firstFormLength;  // of the full form, -1 when not checked
    };
    const Case cases[] = {
        {u"YPLK"_s, u"Mabrinto ohjelmis Tilinpitoa + Myyntiää, ALFA-MAXI-painos vuosihinta 2018"_s, -1},
        {u"YTLKPOV"_s,
         u"Mabrinto ohjelmis Tilinpitoa + Myyntiää + Palkka + Hanki + Hyllyjä, Toimistopaino "
         "vuosihinta 2018"_s,
         97},
        {u"YQLKPOJ"_s,
         u"Mabrinto ohjelmis Tilinpitoa+Myyntiää+Palkka+Hanki+Jäsenluettelot BETAS-painos "
         "vuosihinta 2018"_s,
         103},
        {u"YPLKPOVWJS"_s, u"Mabrinto ohjelmis ALFA-MAXI-painos vuosihinta 2018"_s, -1},
        {u"YP"_s, u""_s, -1},
        {u"S-VK"_s, u"Mabrinto ohjelmis Tilinpitoa + Hyllyjä,  vuosihinta 2018"_s, -1},
        {u"YPP"_s, u"Mabrinto ohjelmis Palkka, ALFA-MAXI-painos vuosihinta 2018"_s, -1},
    };
    const QString year = u"2018"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(VuosimaksuNimike(c.code, year, words), c.text);
        if (c.firstFormLength == 97) {
            EXPECT_EQ(c.text.size(), 97);
        }
    }
    // The 103-character first form of YQLKPOJ is what made it fall back.
    const QString first = u"Mabrinto ohjelmis Tilinpitoa + Myyntiää + Palkka + Hanki + Jäsenluettelot, "
                          "BETAS-painos vuosihinta 2018"_s;
    EXPECT_EQ(first.size(), 103);
    // A text of exactly 100 characters keeps its form: a words set one
    // character longer in the edition puts YTLKPOV's 97 at 100.
    BillingSettings longer = words;
    longer.editionT = u"Toimistopainos1X"_s;
    const QString exact = VuosimaksuNimike(u"YTLKPOV"_s, year, longer);
    EXPECT_EQ(exact.size(), 100);
    EXPECT_TRUE(exact.contains(u" + "_s));
    longer.editionT += u'Z';
    EXPECT_FALSE(VuosimaksuNimike(u"YTLKPOV"_s, year, longer).contains(u" + "_s));
}

TEST(BillingCodes, ShippedWordsGiveTheVendorsTexts) {
    const BillingSettings shipped = loadBillingSettings(billingSettingsFile());
    EXPECT_EQ(VuosimaksuNimike(u"YPLK"_s, u"2018"_s, shipped),
              u"Kalvento ohjelmat Kirjanpito + Laskutus, VERTO-MAX-versio vuosimaksu 2018"_s);
    EXPECT_EQ(shipped.prices.size(), 10u);
    EXPECT_EQ(shipped.prices[0].column, u"N"_s);
    EXPECT_EQ(shipped.prices[6].column, u"T"_s);
    EXPECT_EQ(shipped.prices[7].column, u"V"_s);
    EXPECT_FALSE(shipped.vendorBusinessId.isEmpty());
    // Without the file the program has no company, edition or program names.
    const BillingSettings bare = loadBillingSettings(u"/ei/ole.ini"_s);
    EXPECT_TRUE(bare.programsWord.isEmpty());
    EXPECT_TRUE(bare.editionP.isEmpty());
    EXPECT_TRUE(bare.modules.isEmpty());
    EXPECT_TRUE(bare.skipList.isEmpty());
    EXPECT_TRUE(bare.vendorGenitive.isEmpty());
    EXPECT_EQ(bare.basePriceP, u"79"_s);
}

}  // namespace
