#include "shell/games_command.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "host/console.h"
#include "host/quoting.h"
#include "host/record_names.h"
#include "shell/run_end.h"
#include "shell/summarize.h"

namespace {

constexpr size_t kColumns = 8;
using Row = std::array<std::string, kColumns>;
// Numbers stand to the right of their column.
enum class Align { left, right };
constexpr std::array<Align, kColumns> kAlign = {Align::right, Align::left,  Align::left,
                                                Align::left,  Align::right, Align::right,
                                                Align::left,  Align::left};

// When the game began, from its record's name; a name of another kind is shown as it is.
std::string started_of(const std::string& path) {
    const std::string began = began_text_of(path);
    if (!began.empty()) return began;
    const size_t slash = path.find_last_of("/\\");
    return utf8_to_cp437(printable(slash == std::string::npos ? path : path.substr(slash + 1)));
}

Row row_of(size_t number, const PastGame& game) {
    Row row;
    row[0] = std::to_string(number);
    row[1] = started_of(game.saved.path);
    row[2] = local_time_text(game.saved.modified);
    if (const auto& s = game.summary) {
        char date[kDateTextSize];
        write_date(date, s->date);
        row[3] = date;
        row[4] = std::to_string(s->wealth);
        row[5] = std::to_string(s->place);
        if (s->won) row[7] = s->winner.data();
    } else {
        // Never in play, or a record that does not read or replay.
        const char* none = game.readable && !game.past_title ? "-" : "?";
        row[3] = row[4] = row[5] = none;
    }
    row[6] = game.saved.finished ? "yes" : "no";
    return row;
}

}  // namespace

std::string games_table(const std::vector<PastGame>& games) {
    std::vector<Row> rows{
        {"#", "Started", "Last played", "Date", "Wealth", "Place", "Finished", "Winner"}};
    for (size_t i = 0; i < games.size(); ++i) rows.push_back(row_of(i + 1, games[i]));
    std::array<size_t, kColumns> width{};
    for (const Row& row : rows)
        for (size_t c = 0; c < kColumns; ++c) width[c] = std::max(width[c], row[c].size());
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (size_t c = 0; c < kColumns; ++c) {
            const std::string pad(width[c] - row[c].size(), ' ');
            if (c > 0) line += "  ";
            line += kAlign[c] == Align::right ? pad + row[c] : row[c] + pad;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        table += line + "\n";
    }
    return table;
}

int run_games_command(const Options& options, std::string& error) {
    std::string text;
    if (options.remove_game) {
        std::string line;
        if (!remove_past_game(*options.remove_game, line)) {
            error = line;
            return 2;
        }
        text = utf8_to_cp437(line + "\n");
    } else {
        const std::string folder = state_folder();
        if (folder.empty()) {
            error = no_state_folder();
            return 2;
        }
        std::string why;
        const FolderCheck check = check_state_folder(folder, why);
        if (check == FolderCheck::unfit) {
            error = why;
            return 2;
        }
        const std::vector<PastGame> games = check == FolderCheck::missing
                                                ? std::vector<PastGame>{}
                                                : past_games(folder, replay_summary);
        text = games.empty() ? utf8_to_cp437("no games in " + printable(folder) + "\n")
                             : games_table(games);
    }
    console_print(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int games_program(const Options& options) {
    std::string error;
    const int status = run_games_command(options, error);
    return error.empty() ? status : report(stop(status, error));
}
