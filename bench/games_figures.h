// The list of past games (--games) over a state folder of the bench's own: 100 records of an
// hour's play each with their summary lines, and 100 short ones without (made before records had
// summaries), listed first (each replayed once into the cache) and then again (from the cache).
// Each figure is the wall time of the program's whole run.
#pragma once

#include <string>

struct GamesFigures {
    std::string missing;             // why nothing was measured; empty when it was
    double summed_ms = -1;           // 100 records with summary lines
    double first_unsummed_ms = -1;   // 100 without, the first listing: every one replayed
    double cached_unsummed_ms = -1;  // the same again, from the cache
};

GamesFigures measure_games(const std::string& binary);
