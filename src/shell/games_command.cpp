/*
 * Lists the kept games as a text table or removes one of them, and tells the outcome on stdout.
 * games_program calls run_games_command, which goes one of two ways, the removal or the list, and
 * ends with words to print or with a refusal in error. row_of gathers a game's cells from small
 * helpers, and the removal's sentence uses the same helpers, so both describe a game alike. Cells
 * are in code page 437, while the removal's words stay in UTF-8 until they are printed.
 */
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

// games_row's type and the heading row in games_table also have eight cells. An entry left out of
// kAlign would compile and silently mean left.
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

// What the game came to, in the table's columns: its date, the player's wealth and place.
std::array<std::string, 3> came_to(const PastGame& game) {
    // A summary wins over the record's condition. The date is copied into a string, so the local
    // buffer may end with this block.
    if (const auto& s = game.summary) {
        char date[kDateTextSize];
        write_date(date, s->date);
        return {date, std::to_string(s->wealth), std::to_string(s->place)};
    }
    // Never in play, or a record that does not read or replay.
    const char* none = game.condition == RecordCondition::read && !game.past_title ? "-" : "?";
    return {none, none, none};
}

// Finished or not, or why an unfinished game cannot be continued.
const char* finished_of(const PastGame& game) {
    // Tested before the condition, so a finished game says yes even when its record is damaged.
    if (game.saved.finished) return "yes";
    switch (game.condition) {
        case RecordCondition::read: break;
        case RecordCondition::damaged: return "damaged";
        case RecordCondition::unreadable: return "unreadable";
    }
    return "no";
}

std::string number_of(const PastGame& game) {
    return game.number == 0 ? "?" : std::to_string(game.number);
}

Row row_of(const PastGame& game) {
    Row row;
    row[0] = number_of(game);
    row[1] = started_of(game.saved.path);
    row[2] = local_time_text(game.saved.modified);
    const std::array<std::string, 3> result = came_to(game);
    // Fills cells 3, 4 and 5, so came_to's order must stay that of the headings Date, Wealth,
    // Place.
    std::copy(result.begin(), result.end(), row.begin() + 3);
    if (game.summary && game.summary->won) row[7] = game.summary->winner.data();
    row[6] = finished_of(game);
    return row;
}

// The game as --remove names it, in UTF-8: "game 2 (started 2026-01-01 09:00, 2.1.2000,
// wealth 73165)".
std::string named_game(const PastGame& game) {
    // Only a game with a summary has these cells used below, so the marks "-" and "?" never get
    // into the sentence.
    const std::array<std::string, 3> result = came_to(game);
    std::string what = "game " + number_of(game) + " (started " +
                       cp437_to_utf8(started_of(game.saved.path).c_str());
    if (game.summary)
        what += ", " + result[0] + ", wealth " + result[1];
    else if (game.condition != RecordCondition::read)
        what += std::string(", ") + finished_of(game);
    else if (!game.past_title)
        what += ", never in play";
    return what + ")";
}

// Removes game number; on a terminal (unless --yes) an unfinished game only after a yes. The
// line of what was removed, or the refusal's in error.
int remove_game(const Options& options, std::string& text, std::string& error) {
    // The caller has made sure that remove_game holds a number. The one object taken here is
    // described, asked about and then removed.
    std::optional<GameToRemove> taken =
        take_game_to_remove(*options.remove_game, replay_summary, error);
    if (!taken) return 2;
    const std::string what = named_game(taken->game);
    // With stdin or stdout redirected there is no question, and an unfinished game is removed as
    // with --yes.
    const bool ask =
        !options.yes && !taken->game.saved.finished && is_terminal(stdin) && is_terminal(stdout);
    if (ask && !removal_confirmed(what, stdin, stdout)) {
        error = what + " is kept";
        return 1;
    }
    if (!remove_taken_game(*taken, error)) return 2;
    text = utf8_to_cp437("removed " + what + ": " + printable(taken->game.saved.path) + "\n");
    return 0;
}

}  // namespace

std::array<std::string, 8> games_row(const PastGame& game) { return row_of(game); }

bool removal_confirmed(const std::string& what, std::FILE* in, std::FILE* out) {
    const std::string question = "remove " + what + ", an unfinished game? [y/N] ";
    console_print(utf8_to_cp437(question).c_str(), out);
    // The question has no line end, so a buffered stream could hold it back while fgets already
    // waits.
    std::fflush(out);
    char answer[64];
    // The end of input counts as a no; the line end closes the question's line.
    if (!std::fgets(answer, sizeof answer, in)) {
        console_print("\n", out);
        return false;
    }
    std::string word(answer);
    // Only the end is trimmed: "YES \r\n" becomes "YES" and then "yes", but " y" is a no. A bare
    // Enter leaves an empty word, also a no.
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r' || word.back() == ' '))
        word.pop_back();
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word == "y" || word == "yes";
}

std::string games_table(const std::vector<PastGame>& games) {
    std::vector<Row> rows{
        {"#", "Started", "Last played", "Date", "Wealth", "Place", "Finished", "Winner"}};
    for (const PastGame& game : games) rows.push_back(row_of(game));
    // The headings are measured as a row too, so no column is narrower than its heading. Bytes
    // count as characters because code page 437 has one byte for each.
    std::array<size_t, kColumns> width{};
    for (const Row& row : rows)
        for (size_t c = 0; c < kColumns; ++c) width[c] = std::max(width[c], row[c].size());
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (size_t c = 0; c < kColumns; ++c) {
            // Never below zero, as width is the column's largest size. Under "Wealth", six wide,
            // "73165" gets one space before it.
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
        if (const int status = remove_game(options, text, error); status != 0) return status;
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
        // A missing folder is no error: it gives an empty list, the line "no games in" and status
        // 0.
        const std::vector<PastGame> games = check == FolderCheck::missing
                                                ? std::vector<PastGame>{}
                                                : past_games(folder, replay_summary);
        text = games.empty() ? utf8_to_cp437("no games in " + printable(folder) + "\n")
                             : games_table(games);
    }
    console_print(text.c_str(), stdout);
    // Output is buffered, so a failed write may show only at the flush; ferror also finds an
    // earlier one.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int games_program(const Options& options) {
    std::string error;
    const int status = run_games_command(options, error);
    // The text, not the status, decides whether something is told: a failed write to stdout
    // returns 1 without a line.
    return error.empty() ? status : report(stop(status, error));
}
