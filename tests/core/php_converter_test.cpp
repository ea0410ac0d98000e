// The developers' source converter, case by case: a procedure's text in the
// program's own source language and the first PHP version it gives.

#include "core/php_converter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Case {
    const char* what;
    const char* source;  // lines joined with CR LF
    const char* php;     // each line ends with CR LF
};

const Case kCases[] = {
    {"a statement gets its semicolon, a string join becomes a dot",
     "Teksti = \"Hei \" & Nimi", "teksti = 'hei ' . nimi;\r\n"},
    {"a declared variable with @ becomes a $ variable everywhere; the declaration a comment",
     "Dim Summa@\r\nSumma = 1\r\nX = Summa + 2",
     "//dim $summa\r\n$summa = 1;\r\nx = $summa + 2;\r\n"},
    {"a one-letter counter with its type character is not converted",
     "Dim i%\r\ni% = 1", "//dim i%\r\ni% = 1;\r\n"},
    {"a name that ends a longer word followed by a blank is converted inside it",
     "Dim Summa$\r\nKokoSumma = 1", "//dim $summa\r\nkoko$summa = 1;\r\n"},
    {"an array or typed declaration is left to the hand finishing",
     "Dim Taulu(10) As String\r\nTaulu(1) = \"a\"",
     "//dim taulu(10) as string\r\n$taulu[1] = \"a\";\r\n"},
    {"if, elseif, else and end if become braces; = in a condition ==",
     "If A = 1 Then\r\n  B = 2\r\nElseIf A = 2 Then\r\nElse\r\nEnd If",
     "if (a == 1) {\r\n  b = 2;\r\nelseif (a == 2) {\r\n} else {\r\n}\r\n"},
    {"a trailing comment keeps the code without a semicolon, four blanks before it",
     "X = 1 ' yksi", "x = 1;    // yksi\r\n"},
    {"a comment line stays a comment", "' Laskee summan", "// laskee summan\r\n"},
    {"a procedure head and end become comments from the first column only",
     "Function Laske() As Long\r\n  Sub Sisalla()\r\nEnd Function",
     "//function laske() as long;\r\n  sub sisalla();\r\n//end function;\r\n"},
    {"exit function and exit sub return", "Exit Function\r\nExit Sub", "return;\r\nreturn;\r\n"},
    {"the log routine gets parentheses", "TextToLog \"Valmis\"", "texttolog('valmis');\r\n"},
    {"a message box keeps its message only", "MsgBox \"Valmis\", vbInformation, \"Otsikko\"",
     "$msgbox = \"valmis\";\r\n"},
    {"a resize becomes a comment with a second apostrophe in its keyword",
     "ReDim Taulu(5)", "//re//dim taulu(5)\r\n"},
    {"the line-break constant and several statements on a line",
     "A = \"x\" & vbCrLf: B = 2", "a = 'x' . PHP_EOL; b = 2;\r\n"},
};

TEST(PhpConverter, TurnsEachKindOfLineIntoItsFirstPhpVersion) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kx::core::phpVersionOf(QString::fromUtf8(c.source)), QString::fromUtf8(c.php));
    }
}

TEST(PhpConverter, ReadsLinesEndedWithLineFeedsAlone) {
    EXPECT_EQ(kx::core::phpVersionOf(u"Dim Summa@\nSumma = 1"_s),
              kx::core::phpVersionOf(u"Dim Summa@\r\nSumma = 1"_s));
}

}  // namespace
