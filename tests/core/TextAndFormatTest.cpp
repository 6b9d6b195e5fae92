/*
 * Checks numbered-placeholder formatting, the UTF-8 helpers and the seeded random generator. No
 * fixture is shared: the calls work on their arguments or on a generator local to the test.
 * Formatting and text results are compared with literals, while the random tests compare
 * generators built from equal seeds or bound what one generator yields, so no particular drawn
 * number is pinned down.
 */
#include <gtest/gtest.h>

#include "core/Format.h"
#include "core/Random.h"
#include "core/Text.h"

using namespace eng;

TEST(Format, FillsNumberedPlaceholders) {
    EXPECT_EQ(Format("Spawned shells: Level={0}, Live={1}, Blank={2}{3}", 2, 3, 1, ""),
              "Spawned shells: Level=2, Live=3, Blank=1");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    // Just argument 0 exists here, so {5} has nothing to show and {x} is no number; both stay in
    // the output as written instead of vanishing or failing.
    EXPECT_EQ(Format("{0} and {5} and {x}", 1), "1 and {5} and {x}");
    EXPECT_EQ(Format("{0}", 0.25f), "0.25");
    // 0.1f widened to double is about 0.100000001, so the digits must be chosen for float
    // precision to read 0.1.
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", -7), "-7");
}

TEST(Format, WritesWholeNumbersInFull) {
    EXPECT_EQ(Format("{0} {1} {2} {3}", 200.0f, -300.0f, 180.0f, 1000.0), "200 -300 180 1000");
    EXPECT_EQ(Format("{0} {1}", 123456.5f, -89.25), "123456.5 -89.25");
    EXPECT_EQ(Format("{0} {1}", 1e20f, 1e-7f), "1e+20 1e-07");
}

TEST(Text, CountsUtf16UnitsAndWhiteSpace) {
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("正在清理现场"), 6u);
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);  // outside the basic plane: a surrogate pair
    EXPECT_EQ(Utf16Prefix("新的一轮", 2), "新的");
    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the \x80 escape.
    EXPECT_EQ(Utf16Prefix("a\xF0\x9F\x98\x80" "b", 2), "a");  // never splits a pair
    EXPECT_TRUE(IsNullOrWhiteSpace(""));
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t\n"));
    EXPECT_TRUE(IsNullOrWhiteSpace("\xE3\x80\x80"));  // ideographic space
    EXPECT_FALSE(IsNullOrWhiteSpace(" 。"));
    std::string s;
    AppendUtf8(s, U'金');
    std::size_t i = 0;
    EXPECT_EQ(DecodeUtf8(s, i), U'金');
    EXPECT_EQ(i, s.size());
    std::string broken = "\xE4\xB8";  // cut short
    i = 0;
    EXPECT_EQ(DecodeUtf8(broken, i), char32_t(0xFFFD));
    // The index moves past the broken bytes too, which is what lets a decoding loop reach the end
    // of malformed text.
    EXPECT_EQ(i, broken.size());
}

TEST(Text, PrintablePrefixEscapesAndCuts) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t max;
        std::string shown;
    };
    // The length 7 in the NUL case makes std::string keep the bytes behind the NUL; built from the
    // bare pointer, the text would stop at "re".
    const Case cases[] = {
        {"plain", "LiveShell", 40, "LiveShell"},
        {"Chinese kept whole", "守门人", 40, "守门人"},
        {"cut after the limit", "abcdefgh", 5, "abcde..."},
        {"exactly the limit", "abcde", 5, "abcde"},
        {"a NUL does not end it", std::string("re\0load", 7), 40, "re\\x00load"},
        {"control characters", "a\nb\tc\rd\x1b", 40, "a\\nb\\tc\\rd\\x1b"},
        {"backslash", "a\\b", 40, "a\\\\b"},
        {"malformed bytes", "\xff\xfe" "ok", 40, "\\xff\\xfeok"},
        {"a cut-short sequence", "ab\xE4\xB8", 40, "ab\\xe4\\xb8"},
        {"cut counts code points", "新的一轮开始", 4, "新的一轮..."},
        {"a huge text", std::string(10'000'000, 'x'), 40, std::string(40, 'x') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintablePrefix(c.text, c.max), c.shown);
    }
}

TEST(Random, IsReproducibleFromItsSeed) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, StaysInItsRanges) {
    Random r(7);
    int seen[5] = {};
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen[v + 2]++;
        float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // 5000 draws over five values average 1000 each, so 800 leaves a fifth of slack. The seed is
    // fixed, so the counts are the same on each run.
    for (int n : seen) EXPECT_GT(n, 800);  // roughly uniform
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed interval gives back its first bound.
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, ShuffleIsTheDescendingFisherYates) {
    // Replays the same draws by hand: for i from n-1 down to 1, j in 0..i, swap.
    std::vector<int> items{0, 1, 2, 3, 4, 5};
    std::vector<int> expected = items;
    Random shuffler(99), replay(99);
    shuffler.Shuffle(items);
    // Range excludes its upper bound, so i + 1 lets an item stay in place. Six items take five
    // draws, with bounds 6 down to 2.
    for (int i = 5; i >= 1; --i) std::swap(expected[i], expected[replay.Range(0, i + 1)]);
    EXPECT_EQ(items, expected);
}
