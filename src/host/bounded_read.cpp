#include "host/bounded_read.h"

#include <algorithm>
#include <new>

bool read_pieces(const ReadPiece& read_piece, const std::function<bool(std::string_view)>& take,
                 std::string& why) {
    char piece[1 << 16];
    size_t handed = 0;
    try {
        // One byte past the cap is asked for, so that a file far too long shows as such.
        while (handed <= kMaxInputBytes) {
            const size_t want = std::min(sizeof piece, kMaxInputBytes + 1 - handed);
            const long long n = read_piece(piece, want, why);
            if (n < 0) return false;
            if (n == 0) break;
            handed += static_cast<size_t>(n);
            if (!take(std::string_view(piece, static_cast<size_t>(n)))) break;
        }
    } catch (const std::bad_alloc&) {
        why = "not enough memory";
        return false;
    }
    return true;
}
