// The one reader of the files the run takes in, key scripts and the records of games: a piece at
// a time as they come (a pipe or FIFO too), handed to the caller, who holds what it needs of
// them; never more than a cap, so that a file far too long is known as such without being read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The cap of key scripts and records: more is no script of a game (a key in every pass of a whole
// year is some 100 MB only for a script made to be long).
inline constexpr size_t kMaxInputBytes = size_t{64} << 20;

// Hands the file to take piece by piece until its end, until take returns false, or once more
// than kMaxInputBytes came (at most kMaxInputBytes + 1 bytes are handed on, so a taker that
// counts sees the file is too long). A directory is refused. False with the reason in why, in the
// system's words ("not enough memory" when the taker could not hold what it takes); a false from
// take is no failure of the reading.
bool read_bounded(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& why);
// The same from a file already open (a record held under its lock), from where it stands.
bool read_bounded_from(int fd, const std::function<bool(std::string_view)>& take, std::string& why);

// The loop's one question to the system: the next piece of an open file, at most want bytes read
// into `into`. The count read, 0 at the file's end, or -1 with the reason in why.
using ReadPiece = std::function<long long(char* into, size_t want, std::string& why)>;
// The bounded loop of both readers above, over the pieces read_piece gives.
bool read_pieces(const ReadPiece& read_piece, const std::function<bool(std::string_view)>& take,
                 std::string& why);
