/*
 * Checks a text buffer that grows by a fixed chunk, through its visible state: the text, its
 * length and its capacity. Appending, inserting and replacing may enlarge the buffer, removing
 * leaves it alone, and clearing or minimizing gives space back. Bad arguments are expected to
 * raise a platform error with a set number and to leave the builder as it was. Positions count
 * from zero when editing but from one when searching.
 */
#include "runtime/string_builder.h"

#include "common/test_support.h"
#include "platform/error.h"

#include <functional>

#include <gtest/gtest.h>

using kx::runtime::cStringBuilder;

namespace {

// Answers 0 when nothing was thrown, so a missing error can't pass for 5 or 9. An exception of
// another type isn't caught here and fails the test.
int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kx::platform::Error& e) {
        return e.number();
    }
    return 0;
}

cStringBuilder builderWith(const QString& text) {
    cStringBuilder builder;
    builder.Append(text);
    return builder;
}

}  // namespace

TEST(StringBuilder, ANewInstanceHoldsNothingAndAllocatesNothing) {
    const cStringBuilder builder;
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capacity(), 0);
    EXPECT_EQ(builder.ChunkSize(), 8192);
    EXPECT_EQ(builder.toString(), QString());
}

// One character over a chunk costs a whole further chunk: 8193 characters take 2 * 8192 = 16384.
// The character after a full second chunk brings 24576, where doubling would have given 32768.
TEST(StringBuilder, GrowsInWholeChunksNeverByDoubling) {
    cStringBuilder builder;
    builder.Append(u"ab");
    EXPECT_EQ(builder.Length(), 2);
    EXPECT_EQ(builder.Capacity(), 8192);

    cStringBuilder big;
    big.Append(QString(8193, u'x'));
    EXPECT_EQ(big.Capacity(), 16384);
    big.Append(QString(8191, u'y'));  // exactly fills the second chunk
    EXPECT_EQ(big.Capacity(), 16384);
    big.Append(u"z");
    EXPECT_EQ(big.Capacity(), 24576);
    EXPECT_EQ(big.Length(), 16385);
    EXPECT_EQ(big.toString(), QString(8193, u'x') + QString(8191, u'y') + u'z');
}

TEST(StringBuilder, ChunkSizeIsTheGrowthStep) {
    cStringBuilder builder;
    builder.setChunkSize(1000);
    builder.Append(u"a");
    EXPECT_EQ(builder.Capacity(), 1000);
    EXPECT_EQ(builder.ChunkSize(), 1000);
}

// A refused size leaves the former one in force, here the default 8192.
TEST(StringBuilder, AChunkSizeThatCouldNeverGrowTheBufferIsRefused) {
    cStringBuilder builder;
    EXPECT_EQ(errorNumberOf([&] { builder.setChunkSize(0); }), 5);
    EXPECT_EQ(errorNumberOf([&] { builder.setChunkSize(-8); }), 5);
    EXPECT_EQ(builder.ChunkSize(), 8192);
}

// An empty append must not allocate even the first chunk, so the capacity is still 0 after it.
TEST(StringBuilder, AppendingTheEmptyTextChangesNothing) {
    cStringBuilder builder;
    builder.Append(QString());
    EXPECT_EQ(builder.Capacity(), 0);
    builder.AppendByVal(QStringLiteral("ab"));
    builder.Append(QString());
    EXPECT_EQ(builder.toString(), u"ab");
}

// An empty line still gets its line break, which is why two breaks stand between the words.
TEST(StringBuilder, AppendNLAddsCrLf) {
    cStringBuilder builder;
    builder.AppendNL(u"one");
    builder.AppendNL(u"");
    builder.Append(u"two");
    EXPECT_EQ(builder.toString(), u"one\r\n\r\ntwo");
}

// 9000 characters need two chunks, and a shorter text keeps both. Assigning the empty text is a
// case of its own: it releases the buffer and brings the capacity to 0.
TEST(StringBuilder, TheStringReplacesTheTextAndKeepsALargerBuffer) {
    cStringBuilder builder;
    builder.Append(QString(9000, u'x'));
    builder.setTheString(u"abc");
    EXPECT_EQ(builder.toString(), u"abc");
    EXPECT_EQ(builder.Length(), 3);
    EXPECT_EQ(builder.Capacity(), 16384);
    builder.setTheString(u"");
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capacity(), 0);
    EXPECT_EQ(builder.toString(), QString());
}

TEST(StringBuilder, ClearReleasesTheBufferButKeepsTheChunkSize) {
    cStringBuilder builder;
    builder.setChunkSize(100);
    builder.Append(QString(250, u'x'));
    builder.Clear();
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capacity(), 0);
    EXPECT_EQ(builder.ChunkSize(), 100);
    builder.Append(u"y");
    EXPECT_EQ(builder.toString(), u"y");
}

// Valid positions run from 0 to the length inclusive, the last one meaning an append.
TEST(StringBuilder, InsertPutsTextBeforeAZeroBasedPosition) {
    struct Case {
        const char16_t* text;
        int index;
        const char16_t* piece;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"ab", 1, u"x", u"axb"},
        {u"ab", 0, u"xy", u"xyab"},
        {u"ab", 2, u"c", u"abc"},  // at the end: appends
        {u"", 0, u"a", u"a"},
    };
    for (const Case& c : cases) {
        cStringBuilder builder = builderWith(QString::fromUtf16(c.text));
        builder.Insert(c.index, QString::fromUtf16(c.piece));
        EXPECT_EQ(builder.toString(), QString::fromUtf16(c.expected)) << c.index;
        // Length is compared with the text handed out, so a count that missed the inserted piece
        // would show.
        EXPECT_EQ(builder.Length(), builder.toString().size());
    }
}

// The first chunk is exactly full, so three more characters make 7 and need a second chunk of 4.
// The tail "cd" has to move behind the new piece.
TEST(StringBuilder, InsertGrowsTheBufferWhenTheTextNoLongerFits) {
    cStringBuilder builder;
    builder.setChunkSize(4);
    builder.Append(u"abcd");
    builder.InsertByVal(2, QStringLiteral("XYZ"));
    EXPECT_EQ(builder.toString(), u"abXYZcd");
    EXPECT_EQ(builder.Capacity(), 8);
}

// For a text of two characters 2 is still accepted, so 3 is the first position past the end.
TEST(StringBuilder, InsertOutsideTheTextFailsWithError9AndChangesNothing) {
    cStringBuilder builder = builderWith(QStringLiteral("ab"));
    EXPECT_EQ(errorNumberOf([&] { builder.Insert(3, u"x"); }), 9);
    EXPECT_EQ(errorNumberOf([&] { builder.Insert(-1, u"x"); }), 9);
    EXPECT_EQ(builder.toString(), u"ab");
}

TEST(StringBuilder, RemoveTakesOutARunAndKeepsTheBuffer) {
    cStringBuilder builder = builderWith(QStringLiteral("abc"));
    builder.Remove(1, 1);
    EXPECT_EQ(builder.toString(), u"ac");
    EXPECT_EQ(builder.Capacity(), 8192);
    builder.Remove(0, 2);
    EXPECT_EQ(builder.toString(), QString());
}

// The run must lie wholly inside the three characters: 2 + 2 reaches past the end, and a start of
// 4 is refused even with nothing to remove.
TEST(StringBuilder, RemoveOutsideTheTextFailsWithError9AndChangesNothing) {
    struct Case {
        int index;
        int count;
    };
    for (const Case c : {Case{2, 2}, Case{4, 0}, Case{-1, 1}, Case{0, -1}}) {
        cStringBuilder builder = builderWith(QStringLiteral("abc"));
        EXPECT_EQ(errorNumberOf([&] { builder.Remove(c.index, c.count); }), 9)
            << c.index << "," << c.count;
        EXPECT_EQ(builder.toString(), u"abc");
    }
}

// 0 means not found, which is possible because found positions start at 1.
TEST(StringBuilder, FindAnswersOneBasedPositionsWithinTheTextOnly) {
    const cStringBuilder builder = builderWith(QStringLiteral("abcABC"));
    EXPECT_EQ(builder.Find(QStringLiteral("c")), 3);
    // The search starts behind the "c" at 3, and letter case counts by default, so the "C" at 6
    // doesn't match.
    EXPECT_EQ(builder.Find(QStringLiteral("c"), 4), 0);
    EXPECT_EQ(builder.Find(QStringLiteral("C"), 4), 6);
    EXPECT_EQ(builder.Find(QStringLiteral("ab"), 2, 1), 4);  // letter case ignored
    EXPECT_EQ(builder.Find(QStringLiteral("ab"), 2, 0), 0);
    // A start below 1 is taken as the beginning, and one past the end, as in the last check, finds
    // nothing; neither is an error.
    EXPECT_EQ(builder.Find(QStringLiteral("a"), -5), 1);
    // The blank tail of the buffer is not part of the text.
    const cStringBuilder short_ = builderWith(QStringLiteral("abc"));
    EXPECT_EQ(short_.Find(QStringLiteral("c ")), 0);
    EXPECT_EQ(short_.Find(QStringLiteral("c"), 10), 0);
}

TEST(StringBuilder, HeapMinimizeLeavesAtMostOneChunkSpare) {
    cStringBuilder builder;
    builder.setChunkSize(10);
    builder.Append(QString(35, u'x'));  // capacity 40
    builder.Remove(0, 30);              // 5 characters, 35 spare
    // 35 spare characters exceed one chunk of 10, so the buffer shrinks to the single chunk that 5
    // characters need. That leaves 5 spare, and the second call has nothing to do.
    builder.HeapMinimize();
    EXPECT_EQ(builder.Capacity(), 10);
    EXPECT_EQ(builder.toString(), QString(5, u'x'));
    builder.HeapMinimize();  // already at most one chunk spare
    EXPECT_EQ(builder.Capacity(), 10);

    // Without a buffer there is nothing to shrink, and the call must not allocate one.
    cStringBuilder cleared;
    cleared.Append(u"abc");
    cleared.Clear();
    cleared.HeapMinimize();
    EXPECT_EQ(cleared.Capacity(), 0);
}
