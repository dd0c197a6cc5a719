// Helpers for end-to-end tests: run the program, read its files.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What the program prints on standard output when a game ends.
extern const char* const kFarewell;

struct RunResult {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the program with these arguments, standard input empty.
RunResult run_porssipeli(const std::vector<std::string>& args);

// A fresh directory for one test's files.
std::string temp_dir(const std::string& name);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);
// The files in a directory, names only.
std::vector<std::string> list_dir(const std::string& dir);

nlohmann::json read_json(const std::string& path);
// The colour of a palette index as 0xRRGGBB; 0xFFFFFFFF for an index outside the palette.
uint32_t palette_colour(uint8_t index);
// The 640x480 palette indexes of a PNG screenshot, as RGB triples turned back into indexes;
// empty when the file is not a 640x480 image.
std::vector<uint8_t> read_png_indexes(const std::string& path);
