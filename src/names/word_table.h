// Word tables and how the name generators read them. A uniform table of N rows is read at row
// (random number mod N); a banded table draws (random number mod M) and takes the word of the
// band it falls in. Names are built by appending words to a fixed text field; the longest word
// of a table is known at compile time, so each generator can check that its longest name fits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// One band of a banded table: the word taken for every draw up to and including `last`.
template <size_t Capacity>
struct BandedWord {
    int32_t last;
    Cp437<Capacity> word;
};

// The longest word of a table, in code page 437 bytes.
template <size_t Capacity, size_t N>
constexpr size_t longest_word(const Cp437<Capacity> (&table)[N]) {
    size_t most = 0;
    for (const auto& word : table)
        if (word.size() > most) most = word.size();
    return most;
}

template <size_t Capacity, size_t N>
constexpr size_t longest_word(const BandedWord<Capacity> (&table)[N]) {
    size_t most = 0;
    for (const auto& band : table)
        if (band.word.size() > most) most = band.word.size();
    return most;
}

// Bands must start at 0 and follow each other without a gap; the draw is modulo the last band's
// end plus one.
template <size_t Capacity, size_t N>
constexpr bool bands_in_order(const BandedWord<Capacity> (&table)[N]) {
    for (size_t i = 1; i < N; ++i)
        if (table[i].last <= table[i - 1].last) return false;
    return table[0].last >= 0;
}

// Draws one random number and returns the word of its row.
template <size_t Capacity, size_t N>
const char* uniform_word(const Cp437<Capacity> (&table)[N]) {
    return table[random_mod(static_cast<int32_t>(N))].c_str();
}

// Draws one random number and returns the word of its band.
template <size_t Capacity, size_t N>
const char* banded_word(const BandedWord<Capacity> (&table)[N]) {
    const int32_t r = random_mod(table[N - 1].last + 1);
    for (const auto& band : table)
        if (r <= band.last) return band.word.c_str();
    return table[N - 1].word.c_str();
}

// Appends text to the zero-terminated text in field. A text that would not fit is cut so that
// the field stays terminated; the generators' compile-time checks keep that from happening.
template <size_t Size>
void append_text(std::array<char, Size>& field, const char* text) {
    size_t end = 0;
    while (end + 1 < Size && field[end] != '\0') ++end;
    for (; end + 1 < Size && *text != '\0'; ++end, ++text) field[end] = *text;
    field[end] = '\0';
}
