// A whole number written in decimal digits and nothing else, as the record's lines write them.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

// Reads all of text as a number of T; false for an empty text, other characters or one out of
// T's range.
template <typename T>
bool read_whole(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
