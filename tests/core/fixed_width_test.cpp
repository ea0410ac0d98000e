/*
 * Checks the text helpers by fixed pairs of input and result: filling or cutting a text to a
 * width, swapping Scandinavian letters with ASCII punctuation, and dropping characters a set
 * lacks.
 */
#include "core/fixed_width.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace kx::core;

TEST(FixedWidth, RightAndLeftJustified) {
    EXPECT_EQ(TaytaVasemmalle("42", "0", 5), "00042");
    // A text that is too long loses its start here, so the last four characters stay;
    // TaytaOikealle below keeps the first ones instead.
    EXPECT_EQ(TaytaVasemmalle("123456", "0", 4), "3456");
    // A width of zero or less leaves the text whole instead of emptying it.
    EXPECT_EQ(TaytaVasemmalle("42", "0", 0), "42");
    EXPECT_EQ(TaytaVasemmalle("42", "0", -3), "42");
    EXPECT_EQ(TaytaVasemmalle("42", "0", 2), "42");
    EXPECT_EQ(TaytaOikealle("AB", " ", 4), "AB  ");
    EXPECT_EQ(TaytaOikealle("ABCDEF", " ", 3), "ABC");
    EXPECT_EQ(TaytaOikealle("AB", "xyz", 4), "ABxx");  // the fill's first character only
    EXPECT_EQ(TaytaVasemmalle("AB", "xyz", 4), "xxAB");
    EXPECT_EQ(TaytaOikealle("AB", "", 3), "AB ");  // no fill character: a blank
}

TEST(FixedWidth, ScandinavianLetterConversion) {
    EXPECT_EQ(MuunnaSkandit("k{vely", 0), "kävely");
    EXPECT_EQ(MuunnaSkandit("[|]^\\}~{", 0), "ÄöÅüÖåÜä");
    // DOS bytes as read with the Windows code page: 0x99 is the trade mark sign there.
    EXPECT_EQ(MuunnaSkandit(QString(QChar(0x2122)), 0), "Ö");
    EXPECT_EQ(MuunnaSkandit(QString(QChar(0x201E)) + QChar(0x0081) + QChar(0x008F), 0), "äüÅ");
    EXPECT_EQ(MuunnaSkandit("kävely", 1), "k{vely");
    EXPECT_EQ(MuunnaSkandit("Ü", 1), "~");
    EXPECT_EQ(MuunnaSkandit("ÄÖÅäöåüÜ", 1), "[\\]{|}^~");
}

TEST(FixedWidth, CharacterSetFilters) {
    EXPECT_EQ(SuodataPerusLatinaksi("Ärrä & Co; Öljy"), "[rr{  Co \\ljy");
    // With no counterpart in this set, ü is dropped, whereas SuodataAsciiksi turns it into u.
    EXPECT_EQ(SuodataPerusLatinaksi("Müller (1/2)"), "Mller (1/2)");
    EXPECT_EQ(SuodataAsciiksi("Müller-Lüdenscheid €"), "Muller-Ludenscheid ");
    EXPECT_EQ(SuodataAsciiksi("Åke Öhman: 12,5 ¦"), "Ake Ohman: 12,5 ");
}

}  // namespace
