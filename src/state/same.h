// Whether two arrays of integers hold the same values, for the checks that run every tick (kept
// answers against their inputs, shown values against the live ones): every pair is compared,
// without stopping at the first difference, so that the compiler compares several at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename A, typename B, size_t N>
bool same_values(const std::array<A, N>& a, const std::array<B, N>& b) {
    static_assert(std::is_integral_v<A> && std::is_integral_v<B>);
    if constexpr (std::is_same_v<A, B>) {
        using Bits = std::make_unsigned_t<A>;
        Bits differ = 0;
        for (size_t i = 0; i < N; ++i)
            differ =
                static_cast<Bits>(differ | (static_cast<Bits>(a[i]) ^ static_cast<Bits>(b[i])));
        return differ == 0;
    } else {
        // Compared as 32-bit values, as the game compares a 16-bit cache with a 32-bit value.
        uint32_t differ = 0;
        for (size_t i = 0; i < N; ++i)
            differ |=
                static_cast<uint32_t>(static_cast<int32_t>(a[i]) ^ static_cast<int32_t>(b[i]));
        return differ == 0;
    }
}
