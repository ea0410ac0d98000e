#pragma once

// Text comparison and pattern matching as the program's SQL expects them:
// letter case is ignored, å, ä and ö are letters of their own that sort
// after z (a < z < å < ä < ö), and other accented letters sort beside their
// base letter. Used by the JETTEXT collation and by the Like function.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace kx::platform::db::jet {

// The two comparison levels of one character. Texts compare first by their
// primary weights; only when those are all equal do the secondary weights
// (accents) decide. Case is on neither level, so "äiti" equals "ÄITI".
struct CharWeight {
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    bool operator==(const CharWeight&) const = default;
};

CharWeight weightOf(char32_t c);

// <0, 0, >0 as the collation orders the two UTF-8 texts.
int compareText(const char* a, int aLength, const char* b, int bLength);
int compareText(QStringView a, QStringView b);

// One element of a Like pattern as written: * any run of characters, ?
// one character, # one digit, [abc] [a-z] [!a-z] one character of (or
// outside) the list, and a "]" right after "[" or "[!" closes an empty list.
struct LikeElement {
    enum Kind { Literal, AnyChar, Digit, AnyRun, Set } kind = Literal;
    char32_t literal = 0;
    bool negated = false;
    struct Range {
        char32_t low, high;
        bool single;  // one character, not a range written with "-"
    };
    std::vector<Range> ranges;
};
// nullopt for a pattern that is not well formed (an unclosed "[").
std::optional<std::vector<LikeElement>> parseLikePattern(QStringView pattern);

// Jet's Like: * any run of characters, ? one character, # one digit,
// [abc] [a-z] one character of the list, [!a-z] one character outside it.
// Case-insensitive with the same folding as the collation. compile() gives
// nullopt for a pattern that is not well formed (an unclosed "[").
class LikePattern {
  public:
    static std::optional<LikePattern> compile(QStringView pattern);
    bool matches(QStringView text) const;

  private:
    // One entry of a [list]: a range of letters by primary weight (a-z), or
    // a single character matched on both levels.
    struct Range {
        std::uint32_t low, high;
        CharWeight exact;
        bool single;
    };
    struct Element {
        enum Kind { Literal, AnyChar, Digit, AnyRun, Set } kind;
        CharWeight literal;
        bool negated = false;
        std::vector<Range> ranges;
    };
    bool elementMatches(const Element& e, char32_t c) const;
    std::vector<Element> elements_;
};

}  // namespace kx::platform::db::jet
