// The bounded reader's loop over pieces of the test's own: the cap and the one byte past it, the
// pieces as they come, a taker that stops, a failed read and a taker out of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "host/bounded_read.h"

namespace {

// A file of `size` bytes ('k'), read in pieces of at most `piece` bytes; the reads past
// fail_after bytes fail.
struct Source {
    size_t size;
    size_t piece;
    size_t fail_after = SIZE_MAX;
    size_t given = 0;
    std::vector<size_t> asked = {};

    long long read(char* into, size_t want, std::string& why) {
        asked.push_back(want);
        if (given >= fail_after) {
            why = "Input/output error";
            return -1;
        }
        const size_t n = std::min({want, piece, size - given});
        std::fill(into, into + n, 'k');
        given += n;
        return static_cast<long long>(n);
    }
};

TEST(BoundedReadRules, NoMoreThanTheCapAndOneByteIsHandedOn) {
    struct Case {
        const char* name;
        size_t size;
        size_t piece;
        size_t handed;
    };
    const std::vector<Case> cases = {
        {"empty", 0, 1 << 16, 0},
        {"small, in odd pieces", 100'000, 777, 100'000},
        {"the cap exactly", kMaxInputBytes, 1 << 16, kMaxInputBytes},
        {"one byte past the cap", kMaxInputBytes + 1, 1 << 16, kMaxInputBytes + 1},
        {"far past the cap", kMaxInputBytes * 3, 1 << 16, kMaxInputBytes + 1},
        {"far past, in odd pieces", kMaxInputBytes * 2, 40'000, kMaxInputBytes + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source source{c.size, c.piece};
        size_t handed = 0;
        size_t pieces = 0;
        bool all_k = true;
        std::string why;
        const bool ok = read_pieces(
            [&](char* into, size_t want, std::string& w) { return source.read(into, want, w); },
            [&](std::string_view piece) {
                handed += piece.size();
                ++pieces;
                all_k = all_k && piece.find_first_not_of('k') == std::string_view::npos;
                return true;
            },
            why);
        EXPECT_TRUE(ok) << why;
        EXPECT_EQ(handed, c.handed);
        EXPECT_TRUE(all_k);
        EXPECT_EQ(pieces, (c.handed + c.piece - 1) / c.piece);
        // Never asked for more than a piece, nor past the byte after the cap.
        for (const size_t want : source.asked) EXPECT_LE(want, size_t{1} << 16);
        EXPECT_LE(source.given, kMaxInputBytes + 1);
    }
}

TEST(BoundedReadRules, TheTakerStopsTheReadingAndFailuresAreTold) {
    struct Case {
        const char* name;
        size_t fail_after;
        size_t stop_after_pieces;
        bool throws;
        bool ok;
        std::string why;
        size_t pieces;
    };
    const std::vector<Case> cases = {
        {"the taker has enough", SIZE_MAX, 2, false, true, "", 2},
        {"a read fails", 250, SIZE_MAX, false, false, "Input/output error", 3},
        {"the taker is out of memory", SIZE_MAX, SIZE_MAX, true, false, "not enough memory", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source source{1000, 100, c.fail_after};
        size_t pieces = 0;
        std::string why;
        const bool ok = read_pieces(
            [&](char* into, size_t want, std::string& w) { return source.read(into, want, w); },
            [&](std::string_view) {
                ++pieces;
                if (c.throws) throw std::bad_alloc();
                return pieces < c.stop_after_pieces;
            },
            why);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(pieces, c.pieces);
    }
}

}  // namespace
