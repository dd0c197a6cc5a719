// The wrapping helpers of the game's money: two's-complement wrap-around at the 32-bit edges and
// the 16-bit store, checked against literal results and against 64-bit arithmetic reduced by
// hand. Under UBSan a helper that overflowed in signed arithmetic would also stop the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "state/arith.h"

namespace {

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

struct Case {
    int32_t a, b, expected;
};

TEST(WrapAdd, WrapsAtThe32BitEdges) {
    const Case cases[] = {
        {1, 2, 3},
        {kMax, 1, kMin},
        {kMax, kMax, -2},
        {kMin, -1, kMax},
        {kMin, kMin, 0},
        {kMin, kMax, -1},
        {2000000000, 2000000000, -294967296},  // two large fortunes added
        {-5, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_add(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST(WrapSub, WrapsAtThe32BitEdges) {
    const Case cases[] = {
        {3, 5, -2},      {kMin, 1, kMax},  {kMax, -1, kMin},
        {0, kMin, kMin},  // -INT32_MIN does not exist: it wraps to itself
        {kMin, kMax, 1}, {kMax, kMin, -1}, {-2000000000, 2000000000, 294967296},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_sub(c.a, c.b), c.expected) << c.a << " - " << c.b;
}

TEST(WrapMul, KeepsTheLow32BitsOfTheProduct) {
    const Case cases[] = {
        {-7, 6, -42},
        {65536, 65536, 0},
        {46341, 46341, -2147479015},  // the first square past INT32_MAX
        {kMax, 2, -2},
        {kMin, -1, kMin},
        {kMin, 2, 0},
        {kMax, kMax, 1},
        {-1, -1, 1},
        {12, 200000000, -1894967296},  // a dozen shares at a price grown past reason
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_mul(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

TEST(Low16, KeepsTheLow16BitsAsASignedValue) {
    const struct {
        int32_t v;
        int16_t expected;
    } cases[] = {
        {0, 0},
        {32767, 32767},
        {32768, -32768},
        {65535, -1},
        {65536, 0},
        {65536 + 370, 370},
        {-1, -1},
        {-32768, -32768},
        {-32769, 32767},
        {0x12345678, 0x5678},
        {0x00018000, -32768},
        {kMax, -1},
        {kMin, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(low16(c.v), c.expected) << c.v;
}

// 64-bit arithmetic, reduced to its low 32 bits and read as two's complement by hand.
int32_t reduce(int64_t v) {
    const uint64_t low = static_cast<uint64_t>(v) & 0xffffffffu;
    return low >= 0x80000000u ? static_cast<int32_t>(static_cast<int64_t>(low) - 0x100000000)
                              : static_cast<int32_t>(low);
}

TEST(WrapHelpers, AgreeWith64BitArithmeticAroundEveryEdge) {
    std::vector<int32_t> values;
    for (int64_t edge : {int64_t{0}, int64_t{kMax}, int64_t{kMin}, int64_t{32767}, int64_t{-32768},
                         int64_t{65536}, int64_t{46341}})
        for (int64_t d = -3; d <= 3; ++d)
            if (edge + d >= kMin && edge + d <= kMax)
                values.push_back(static_cast<int32_t>(edge + d));
    for (int32_t a : values) {
        for (int32_t b : values) {
            const int64_t a64 = a, b64 = b;
            EXPECT_EQ(wrap_add(a, b), reduce(a64 + b64)) << a << " + " << b;
            EXPECT_EQ(wrap_sub(a, b), reduce(a64 - b64)) << a << " - " << b;
            // The product's low 32 bits from the operands' low 32 bits, so nothing overflows.
            const uint64_t product = (static_cast<uint64_t>(a64) & 0xffffffffu) *
                                     (static_cast<uint64_t>(b64) & 0xffffffffu);
            EXPECT_EQ(wrap_mul(a, b), reduce(static_cast<int64_t>(product & 0xffffffffu)))
                << a << " * " << b;
        }
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(a) & 0xffffu);
        EXPECT_EQ(low16(a), low >= 0x8000 ? low - 0x10000 : low) << a;
    }
}

}  // namespace
