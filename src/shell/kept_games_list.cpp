#include "shell/kept_games_list.h"

#include <algorithm>
#include <utility>

#include "host/record_file.h"
#include "shell/games_command.h"

namespace {

// No replay while a game runs in this process: a replay plays through the same platform (its
// drawing, its random numbers, its keys) as the game shown. A record without a summary line that
// the cache does not know shows '?' here, and is not kept as such (--games replays it).
ReplayedSummary no_replay(const ContinuedRecord&) { return {std::nullopt, true}; }

}  // namespace

bool held_by_another_run(const std::string& path) {
    RecordFile file;
    std::string ignored;
    // One that cannot be opened is no game held: taking it tells why.
    if (!file.open_existing(path, RecordFile::Links::refuse, ignored)) return false;
    return !file.lock();
}

bool can_go_on_with(const PastGame& game) {
    return !game.saved.finished && game.condition == RecordCondition::read && game.past_title;
}

std::optional<std::string> KeptGamesList::take_chosen() { return std::exchange(chosen_, {}); }

int KeptGamesList::open_list() {
    const std::string folder = state_folder();
    std::string ignored;
    games_ = folder.empty() || check_state_folder(folder, ignored) != FolderCheck::fit
                 ? std::vector<PastGame>{}
                 : past_games(folder, no_replay);
    lines_.clear();
    for (const PastGame& game : games_) {
        const std::array<std::string, 8> row = games_row(game);
        ListLine line{{row[0], row[1], row[3], row[4], row[5]}, nullptr};
        if (game.saved.path == playing_)
            line.mark = texts_->list_playing;
        else if (!game.saved.finished && held_by_another_run(game.saved.path))
            line.mark = texts_->list_held;
        lines_.push_back(std::move(line));
    }
    return static_cast<int>(lines_.size());
}

const Screen& KeptGamesList::sign(int chosen, bool asking) {
    draw_game_list(sign_, *texts_, lines_, chosen, asking);
    return sign_;
}

bool KeptGamesList::remove(int row) {
    if (row < 0 || static_cast<size_t>(row) >= games_.size()) return false;
    const PastGame& game = games_[static_cast<size_t>(row)];
    if (game.saved.path == playing_ || game.number == 0) return false;
    std::string ignored;  // held by another window, or gone: the list tells how it stands
    std::optional<GameToRemove> taken = take_game_to_remove(game.number, no_replay, ignored);
    // The number names the same record still (numbers are given once).
    const bool removed =
        taken && taken->game.saved.path == game.saved.path && remove_taken_game(*taken, ignored);
    open_list();
    return removed;
}

bool KeptGamesList::take(int row) {
    if (row < 0 || static_cast<size_t>(row) >= games_.size()) return false;
    const PastGame& game = games_[static_cast<size_t>(row)];
    if (game.saved.path == playing_ || !can_go_on_with(game)) return false;
    // Held by another window, now or since the list was read: refused, and marked so.
    if (held_by_another_run(game.saved.path)) {
        lines_[static_cast<size_t>(row)].mark = texts_->list_held;
        return false;
    }
    chosen_ = game.saved.path;
    watch_ = false;
    return true;
}

bool KeptGamesList::watch(int row) {
    if (row < 0 || static_cast<size_t>(row) >= games_.size()) return false;
    const PastGame& game = games_[static_cast<size_t>(row)];
    // A watch only reads the record, as --watch does beside the window that plays it: a game held
    // by another window is watched as far as its record has come. One still at its title screen
    // has nothing to show (the one being played there is dropped as it is saved).
    if (game.condition != RecordCondition::read || !game.past_title) return false;
    chosen_ = game.saved.path;
    watch_ = true;
    return true;
}
