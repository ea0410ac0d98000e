#include "platform/db/jet_text.h"

#include <QChar>
#include <array>
#include <cstring>

namespace kx::platform::db::jet {

namespace {

// Letters get their upper-case code times eight, so that the three Finnish
// letters fit between Z and the punctuation that follows it in the code
// table, and every other character keeps its code order.
constexpr std::uint32_t kStep = 8;
constexpr std::uint32_t kZ = 'Z' * kStep;
constexpr std::uint32_t kARing = kZ + 1;       // Å
constexpr std::uint32_t kADiaeresis = kZ + 2;  // Ä
constexpr std::uint32_t kODiaeresis = kZ + 3;  // Ö

CharWeight computeWeight(char32_t c) {
    if (c >= 'a' && c <= 'z') return {std::uint32_t(c - 'a' + 'A') * kStep, 0};
    if (c >= 'A' && c <= 'Z') return {std::uint32_t(c) * kStep, 0};
    switch (c) {
        case U'å':
        case U'Å':
            return {kARing, 0};
        case U'ä':
        case U'Ä':
            return {kADiaeresis, 0};
        case U'æ':
        case U'Æ':
            return {kADiaeresis, 1};  // sorted as Ä in Finnish
        case U'ö':
        case U'Ö':
            return {kODiaeresis, 0};
        case U'ø':
        case U'Ø':
            return {kODiaeresis, 1};  // sorted as Ö in Finnish
        case U'ü':
        case U'Ü':
            return {'Y' * kStep, 1};  // sorted as Y in Finnish
        case U'ß':
            return {'S' * kStep, 1};
        default:
            break;
    }
    if (c < 0x10000) {
        const QChar q{char16_t(c)};
        if (q.isLetter()) {
            // Accented Latin letters sort beside their base letter; the
            // accent only breaks ties, so é follows e but is not equal to it.
            if (q.decompositionTag() == QChar::Canonical) {
                QString d = q.decomposition();
                if (!d.isEmpty()) {
                    char16_t base = d.at(0).toUpper().unicode();
                    if (base >= 'A' && base <= 'Z') {
                        char16_t lower = q.toLower().unicode();
                        return {std::uint32_t(base) * kStep, std::uint32_t(lower)};
                    }
                }
            }
            return {std::uint32_t(q.toUpper().unicode()) * kStep, 0};
        }
    }
    return {std::uint32_t(c) * kStep, 0};
}

struct WeightTable {
    std::array<CharWeight, 0x250> table{};
    WeightTable() {
        for (char32_t c = 0; c < table.size(); ++c) table[c] = computeWeight(c);
    }
};

const WeightTable& weightTable() {
    static const WeightTable t;
    return t;
}

// Reads one code point of UTF-8; a malformed byte stands for itself so that
// the order stays total whatever the bytes are.
char32_t nextCodePoint(const unsigned char* s, int length, int& i) {
    unsigned char b = s[i++];
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra > length) return b;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char n = s[i + k];
        if ((n & 0xC0) != 0x80) return b;
        c = (c << 6) | (n & 0x3F);
    }
    i += extra;
    return c;
}

template <typename NextA, typename NextB>
int compareWith(NextA nextA, NextB nextB) {
    int secondary = 0;
    for (;;) {
        auto a = nextA();
        auto b = nextB();
        if (!a && !b) return secondary;
        if (!a) return -1;
        if (!b) return 1;
        CharWeight wa = weightOf(*a);
        CharWeight wb = weightOf(*b);
        if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
        if (secondary == 0 && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
}

}  // namespace

CharWeight weightOf(char32_t c) {
    const auto& t = weightTable().table;
    if (c < t.size()) return t[c];
    return computeWeight(c);
}

int compareText(const char* a, int aLength, const char* b, int bLength) {
    auto ua = reinterpret_cast<const unsigned char*>(a);
    auto ub = reinterpret_cast<const unsigned char*>(b);
    // Plain ASCII is the common case: compare folded bytes directly.
    int n = aLength < bLength ? aLength : bLength;
    int i = 0;
    while (i < n) {
        unsigned char x = ua[i], y = ub[i];
        if (x >= 0x80 || y >= 0x80) {
            // A character written with the same bytes on both sides weighs the
            // same on both levels: step over it without decoding the rest
            // (names sharing a prefix such as "Mäki" are compared often).
            if (x != y) break;
            int ja = i, jb = i;
            nextCodePoint(ua, aLength, ja);
            nextCodePoint(ub, bLength, jb);
            if (ja != jb || std::memcmp(ua + i, ub + i, std::size_t(ja - i)) != 0) break;
            i = ja;
            continue;
        }
        ++i;
        if (x == y) continue;
        std::uint32_t px = weightOf(x).primary, py = weightOf(y).primary;
        if (px != py) return px < py ? -1 : 1;
    }
    if (i == n) {
        if (aLength == bLength) return 0;
        return aLength < bLength ? -1 : 1;
    }
    // The prefix compared equal on both levels and ends on a character
    // boundary, so decoding on from i is exact.
    int ia = i, ib = i;
    auto nextA = [&]() -> std::optional<char32_t> {
        if (ia >= aLength) return std::nullopt;
        return nextCodePoint(ua, aLength, ia);
    };
    auto nextB = [&]() -> std::optional<char32_t> {
        if (ib >= bLength) return std::nullopt;
        return nextCodePoint(ub, bLength, ib);
    };
    return compareWith(nextA, nextB);
}

int compareText(QStringView a, QStringView b) {
    QByteArray ua = a.toUtf8();
    QByteArray ub = b.toUtf8();
    return compareText(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

std::optional<std::vector<LikeElement>> parseLikePattern(QStringView pattern) {
    std::vector<LikeElement> out;
    const std::u32string cps = pattern.toString().toStdU32String();
    const size_t n = cps.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = cps[i];
        LikeElement e;
        if (c == U'*') {
            if (!out.empty() && out.back().kind == LikeElement::AnyRun) continue;
            e.kind = LikeElement::AnyRun;
        } else if (c == U'?') {
            e.kind = LikeElement::AnyChar;
        } else if (c == U'#') {
            e.kind = LikeElement::Digit;
        } else if (c == U'[') {
            size_t close = i + 1;
            // A "]" right after "[" or "[!" is taken as the closing one: an
            // empty list matches nothing.
            while (close < n && cps[close] != U']') ++close;
            if (close >= n) return std::nullopt;
            size_t j = i + 1;
            e.kind = LikeElement::Set;
            if (j < close && cps[j] == U'!') {
                e.negated = true;
                ++j;
            }
            while (j < close) {
                if (j + 2 < close && cps[j + 1] == U'-') {
                    e.ranges.push_back({cps[j], cps[j + 2], false});
                    j += 3;
                } else {
                    e.ranges.push_back({cps[j], cps[j], true});
                    ++j;
                }
            }
            i = close;
        } else {
            e.literal = c;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<LikePattern> LikePattern::compile(QStringView pattern) {
    const auto parsed = parseLikePattern(pattern);
    if (!parsed) return std::nullopt;
    LikePattern p;
    for (const LikeElement& raw : *parsed) {
        Element e{};
        e.kind = static_cast<Element::Kind>(raw.kind);
        e.negated = raw.negated;
        if (raw.kind == LikeElement::Literal) e.literal = weightOf(raw.literal);
        for (const LikeElement::Range& r : raw.ranges)
            e.ranges.push_back(
                r.single ? Range{0, 0, weightOf(r.low), true}
                         : Range{weightOf(r.low).primary, weightOf(r.high).primary, {}, false});
        p.elements_.push_back(std::move(e));
    }
    return p;
}

bool LikePattern::elementMatches(const Element& e, char32_t c) const {
    switch (e.kind) {
        case Element::Literal:
            return weightOf(c) == e.literal;
        case Element::AnyChar:
            return true;
        case Element::Digit:
            return c >= U'0' && c <= U'9';
        case Element::AnyRun:
            return false;
        case Element::Set: {
            CharWeight w = weightOf(c);
            bool in = false;
            for (const Range& r : e.ranges) {
                if (r.single ? w == r.exact : (w.primary >= r.low && w.primary <= r.high)) {
                    in = true;
                    break;
                }
            }
            return in != e.negated;
        }
    }
    return false;
}

bool LikePattern::matches(QStringView text) const {
    const std::u32string t = text.toString().toStdU32String();
    const size_t n = t.size(), m = elements_.size();
    size_t ti = 0, pi = 0;
    size_t star = SIZE_MAX, mark = 0;
    // Every element but "*" takes exactly one character, so one remembered
    // "*" is enough to backtrack: the match is linear in practice.
    while (ti < n) {
        if (pi < m && elements_[pi].kind == Element::AnyRun) {
            star = pi++;
            mark = ti;
        } else if (pi < m && elementMatches(elements_[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (star != SIZE_MAX) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < m && elements_[pi].kind == Element::AnyRun) ++pi;
    return pi == m;
}

}  // namespace kx::platform::db::jet
