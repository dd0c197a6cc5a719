// The keyboard: the keys of the old machine, and kbhit and getch reading them one code at a time.
// An extended key reads as 0 followed by its scan code; the other keys read as their one code.
// The displays fill a bounded queue with their keys; the run's key source (the session) hands
// them, or a script's, to kbhit and getch. The keys and the two reads are the game's (keys.h);
// here are the keys' script names, the queue and the source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"

// Every named key with its name in key scripts, where it has one (the others are written as
// their codes, ext:N for an extended key).
struct NamedKey {
    Key key;
    const char* script_name;
};
inline constexpr NamedKey kNamedKeys[] = {
    {kKeyEsc, "esc"},      {kKeyPlus, "plus"},     {kKeyMinus, "minus"},  {kKeyUp, "up"},
    {kKeyDown, "down"},    {kKeyLeft, "left"},     {kKeyRight, "right"},  {kKeyK, "k"},
    {kKeyE, "e"},          {kKeyQ, "q"},           {kKeySpace, "space"},  {kKeyEnter, "enter"},
    {kKeyBackspace, {}},   {kKeyTab, {}},          {kKeyHome, {}},        {kKeyEnd, {}},
    {kKeyPageUp, {}},      {kKeyPageDown, {}},     {kKeyInsert, {}},      {kKeyDelete, {}},
    {function_key(1), {}}, {function_key(2), {}},  {function_key(3), {}}, {function_key(4), {}},
    {function_key(5), {}}, {function_key(6), {}},  {function_key(7), {}}, {function_key(8), {}},
    {function_key(9), {}}, {function_key(10), {}},
};

// The key's name in key scripts, or null where it has none.
constexpr const char* key_script_name(Key key) {
    for (const NamedKey& n : kNamedKeys)
        if (n.script_name && n.key == key) return n.script_name;
    return nullptr;
}
// The key a script name stands for; nothing for a word that names no key.
constexpr std::optional<Key> key_of_script_name(std::string_view name) {
    for (const NamedKey& n : kNamedKeys)
        if (n.script_name && name == n.script_name) return n.key;
    return std::nullopt;
}

// The key a typed character gives (the window and the page take text alike): its code page 437
// byte; nothing for a control character or one the code page lacks.
inline std::optional<Key> typed_key(uint32_t code_point) {
    const int code = cp437_code(code_point);
    if (code < 0x20 || code == 0x7F) return std::nullopt;
    return plain_key(static_cast<uint8_t>(code));
}

// Keys waiting to be read. A key that does not fit is dropped; pushing never blocks.
class KeyQueue {
  public:
    static constexpr size_t kCapacity = 64;

    bool push(Key key) {
        if (size_ == kCapacity) return false;
        keys_[(head_ + size_) % kCapacity] = key;
        ++size_;
        return true;
    }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    Key pop() {
        const Key k = keys_[head_];
        head_ = (head_ + 1) % kCapacity;
        --size_;
        return k;
    }
    void clear() { head_ = size_ = 0; }

  private:
    std::array<Key, kCapacity> keys_{};
    size_t head_ = 0, size_ = 0;
};

// Where kbhit and getch take whole keys from: an object of the source's own and two calls on it.
// Plain function pointers rather than virtual calls: the keyboard names nothing of the session
// that feeds it.
struct KeySource {
    void* owner = nullptr;
    // Whether a key is waiting; never blocks.
    bool (*key_ready)(void* owner) = nullptr;
    // The next key, waiting for one when none is there.
    Key (*take_key)(void* owner) = nullptr;
};

// The source of the keys from now on; none (no owner): no key waits and getch reads Esc. The scan
// code of an extended key half read is dropped.
void set_key_source(const KeySource& source);
// The owner of the source now, or null.
const void* key_source_owner();
