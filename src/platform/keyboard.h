// The keyboard: a bounded queue of key events, read one code at a time. An extended key reads as
// 0 followed by its scan code (up 72, left 75, right 77, down 80, ...); Esc, Enter and Backspace
// are the plain codes 27, 13 and 8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"

struct Key {
    bool extended = false;
    uint8_t code = 0;
    bool operator==(const Key&) const = default;
};

inline constexpr Key kKeyEsc{false, 27};
inline constexpr Key kKeyUp{true, 72};
inline constexpr Key kKeyDown{true, 80};
inline constexpr Key kKeyLeft{true, 75};
inline constexpr Key kKeyRight{true, 77};

// The key a typed character gives (the window and the page take text alike): its code page 437
// byte; nothing for a control character or one the code page lacks.
inline std::optional<Key> typed_key(uint32_t code_point) {
    const int code = cp437_code(code_point);
    if (code < 0x20 || code == 0x7F) return std::nullopt;
    return Key{false, static_cast<uint8_t>(code)};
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
    Key front() const { return keys_[head_]; }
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
