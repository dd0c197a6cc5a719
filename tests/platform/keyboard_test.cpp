// The key queue: first in, first out, bounded, and a key that does not fit is dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "platform/keyboard.h"

namespace {

Key nth_key(size_t n) { return Key{n % 3 == 0, static_cast<uint8_t>(n % 251)}; }

TEST(KeyQueue, KeysComeOutInTheOrderTheyWentIn) {
    KeyQueue q;
    EXPECT_TRUE(q.empty());
    const Key keys[] = {Key{false, 'k'}, kKeyUp, kKeyEsc, Key{false, '+'}, kKeyRight};
    for (const Key& k : keys) EXPECT_TRUE(q.push(k));
    EXPECT_EQ(q.size(), std::size(keys));
    for (const Key& k : keys) {
        EXPECT_EQ(q.front(), k);
        EXPECT_EQ(q.pop(), k);
    }
    EXPECT_TRUE(q.empty());
}

TEST(KeyQueue, AKeyThatDoesNotFitIsDroppedAndTheRestKeepTheirOrder) {
    KeyQueue q;
    for (size_t i = 0; i < KeyQueue::kCapacity; ++i) ASSERT_TRUE(q.push(nth_key(i)));
    EXPECT_FALSE(q.push(kKeyEsc));
    EXPECT_FALSE(q.push(kKeyDown));
    EXPECT_EQ(q.size(), KeyQueue::kCapacity);
    for (size_t i = 0; i < KeyQueue::kCapacity; ++i) ASSERT_EQ(q.pop(), nth_key(i)) << i;
    EXPECT_TRUE(q.empty());
    // Room again once keys have been read.
    EXPECT_TRUE(q.push(kKeyEsc));
    EXPECT_EQ(q.pop(), kKeyEsc);
}

// Reading and writing in turns carries the queue around its storage many times over.
TEST(KeyQueue, OrderHoldsAcrossManyRoundsOfItsStorage) {
    KeyQueue q;
    size_t pushed = 0, popped = 0;
    for (int round = 0; round < 50; ++round) {  // the queue grows by one key a round
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(q.push(nth_key(pushed++)));
        for (int i = 0; i < 4; ++i) ASSERT_EQ(q.pop(), nth_key(popped++));
    }
    EXPECT_EQ(q.size(), 50u);
    while (!q.empty()) ASSERT_EQ(q.pop(), nth_key(popped++));
    EXPECT_EQ(popped, pushed);
}

TEST(KeyQueue, ClearDropsEveryWaitingKey) {
    KeyQueue q;
    q.push(kKeyLeft);
    q.push(kKeyRight);
    q.clear();
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.size(), 0u);
    q.push(kKeyUp);
    EXPECT_EQ(q.pop(), kKeyUp);
}

// Typed text becomes keys alike in the window and on the page.
TEST(TypedKey, PrintableCharactersAsTheirCodePageBytesOthersNothing) {
    const struct {
        uint32_t code_point;
        int code;  // -1: no key
    } cases[] = {
        {' ', ' '}, {'a', 'a'}, {'+', '+'}, {0x00E4, 0x84}, {0x00D6, 0x99}, {0x00E5, 0x86},
        {'\t', -1}, {'\r', -1}, {0x1B, -1}, {0x7F, -1},     {0x20AC, -1},   {0x1F600, -1},
    };
    for (const auto& c : cases) {
        const std::optional<Key> key = typed_key(c.code_point);
        if (c.code < 0) {
            EXPECT_FALSE(key) << c.code_point;
        } else {
            EXPECT_EQ(key, (Key{false, static_cast<uint8_t>(c.code)})) << c.code_point;
        }
    }
}

}  // namespace
