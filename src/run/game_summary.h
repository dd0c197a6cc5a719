// What a record's game came to, kept in the record itself as a comment line beside the progress
// marks, so that the list of past games need not replay it:
//     # summary date=12.3.2001 wealth=123456 place=3 winner="Kalle Virtanen"
// Fields are NAME=VALUE set apart by single spaces, in any order; a value is a bare word, or a
// text in double quotes in which \" and \\ stand for " and \. Names are UTF-8, control
// characters left out. A reader ignores fields it does not know and needs date, wealth and place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/calendar.h"
#include "state/game_state.h"

struct GameSummary {
    Date date;           // the game's date as its clock shows it
    int64_t wealth = 0;  // the player's wealth
    int place = 0;       // the player's place among the investors, 1 = richest
    bool won = false;    // an investor won: the game is over
    std::array<char, kInvestorNameSize> winner{};  // the winner's name, code page 437
};

// Room for any summary line: the fields, and the name at its longest when every character
// takes three bytes and a quote before it.
inline constexpr size_t kSummaryLineSize = 160 + 4 * kInvestorNameSize;

// Writes the comment line, its line end included, into out (size bytes, at least
// kSummaryLineSize); returns its length. Allocates nothing.
size_t write_summary_line(const GameSummary& summary, char* out, size_t size);
// The fields of a summary line: what follows its "# summary ". Empty when a field it needs is
// missing or malformed.
std::optional<GameSummary> parse_summary_fields(std::string_view fields);
