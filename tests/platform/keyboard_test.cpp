// The key table (one entry a key, each script name once), kbhit and getch
// reading keys as codes, and the key queue: first in, first out, bounded, and a key that does
// not fit is dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace {

Key nth_key(size_t n) { return Key{n % 3 == 0, static_cast<uint8_t>(n % 251)}; }

TEST(KeyTable, NoTwoEntriesAlike) {
    std::set<int> codes;
    std::set<int> numbers;
    std::set<std::string> names;
    for (const NamedKey& n : kNamedKeys) {
        const int code = (n.key.extended ? 1000 : 0) + n.key.code;
        EXPECT_TRUE(codes.insert(code).second) << code;
        EXPECT_TRUE(numbers.insert(key_number(n.key)).second) << key_number(n.key);
        if (n.script_name) {
            EXPECT_TRUE(names.insert(n.script_name).second) << n.script_name;
        }
    }
}

// Hands out the keys it was given, one at a time.
class ListSource final {
  public:
    explicit ListSource(std::vector<Key> keys) : keys_(std::move(keys)) {}
    KeySource source() {
        return {this, [](void* s) { return static_cast<ListSource*>(s)->key_waiting(); },
                [](void* s) { return static_cast<ListSource*>(s)->next_key(); }};
    }
    bool key_waiting() { return next_ < keys_.size(); }
    Key next_key() { return keys_.at(next_++); }

  private:
    std::vector<Key> keys_;
    size_t next_ = 0;
};

// One key as the game reads it in a tick: one code, or 0 and the scan code.
int read_as_the_game_does() {
    if (!kbhit()) return -1;
    const int code = getch();
    if (code != 0) return code;
    EXPECT_TRUE(kbhit()) << "the scan code waits after the 0";
    return 256 + getch();
}

TEST(Keyboard, EveryNamedKeyReadsAsItsNumber) {
    std::vector<Key> keys;
    for (const NamedKey& n : kNamedKeys) keys.push_back(n.key);
    ListSource source(keys);
    set_key_source(source.source());
    for (const Key& key : keys) EXPECT_EQ(read_as_the_game_does(), key_number(key)) << key.code;
    EXPECT_EQ(read_as_the_game_does(), -1);
    set_key_source({});
}

TEST(Keyboard, ANewSourceDropsAHalfReadKeyAndWithoutOneGetchReadsEsc) {
    ListSource source({kKeyRight});
    set_key_source(source.source());
    EXPECT_EQ(getch(), 0);
    // A new source drops the scan code of the extended key half read.
    set_key_source({});
    EXPECT_FALSE(kbhit());
    EXPECT_EQ(getch(), kKeyEsc.code);
    EXPECT_EQ(key_source_owner(), nullptr);
}

TEST(KeyQueue, KeysComeOutInTheOrderTheyWentIn) {
    KeyQueue q;
    EXPECT_TRUE(q.empty());
    const Key keys[] = {Key{false, 'k'}, kKeyUp, kKeyEsc, Key{false, '+'}, kKeyRight};
    for (const Key& k : keys) EXPECT_TRUE(q.push(k));
    EXPECT_EQ(q.size(), std::size(keys));
    for (const Key& k : keys) EXPECT_EQ(q.pop(), k);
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
