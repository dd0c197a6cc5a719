// Helpers for end-to-end tests: run the program, read its files.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// What the program prints on standard output when a game ends.
extern const char* const kFarewell;

struct RunResult {
    int status = -1;      // the exit status; -1 when the program did not exit (a signal killed it)
    int signal = 0;       // the signal that killed it, if one did
    std::string out;      // standard output
    std::string err;      // standard error
    long max_rss_kb = 0;  // the most memory the run held at once
};

// Runs the program with these arguments, standard input empty.
RunResult run_porssipeli(const std::vector<std::string>& args);

// How the standard streams of a run are set up: each a file read back into the result, or
// closed, or (stdout) a pipe whose reading end is already closed.
struct Streams {
    enum Kind { file, closed, broken_pipe };
    Kind out = file;
    Kind err = file;
    std::string dir;  // where the run is started; the test's own directory when empty
};
RunResult run_porssipeli(const std::vector<std::string>& args, const Streams& streams);

// A fresh directory for one test's files.
std::string temp_dir(const std::string& name);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);
// The files in a directory, names only.
std::vector<std::string> list_dir(const std::string& dir);
// The games' records (*.keys) in a state folder, names only: not the folder's own files beside
// them (its numbers, their hold, the summary cache).
std::vector<std::string> records_in_folder(const std::string& dir);

nlohmann::json read_json(const std::string& path);
// The colour of a palette index as 0xRRGGBB; 0xFFFFFFFF for an index outside the palette.
uint32_t palette_colour(uint8_t index);
// The 640x480 palette indexes of a PNG screenshot, by this file's own copy of the palette;
// empty when the file is not a 640x480 image.
std::vector<uint8_t> read_png_indexes(const std::string& path);

// The golden replays, as the table beside them (golden/replays.txt) lists them: "NAME<TAB>
// MAX_DAYS<TAB>what it plays", "-" for no --max-days; # begins a comment line.
struct Golden {
    std::string name;
    std::optional<uint64_t> max_days;  // none: the script ends the run
};
std::vector<Golden> read_goldens(const std::string& golden_dir);
// A golden replay in a test's name: its name.
void PrintTo(const Golden& g, std::ostream* os);

// The record a window leaves of a game of a few keys, closed in the middle of its second day.
extern const char* const kClosedMidDayRecord;

// The home every run of the test program has (HOME and the XDG folders point into it from before
// the first test): a fresh folder of the program's own, never the user's, so that no run reads or
// writes the user's games, settings or pictures. Tests that need a state folder of their own
// still set one (StateHome).
const std::string& own_home();

// While it lives, the games started keep their records in a state folder of the test's.
class StateHome {
  public:
    explicit StateHome(const std::string& folder);
    ~StateHome();
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

  private:
    std::string before_;
};
