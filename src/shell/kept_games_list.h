// The kept games as F2's list shows them in the window: the state folder's games read anew each
// time it opens (the --games facts, newest first), the game being played and the games other
// windows hold marked, and the game chosen to go on with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/game_list.h"
#include "platform/screen.h"
#include "run/past_games.h"
#include "shell/guide_text.h"
#include "shell/overlays.h"

class KeptGamesList final : public GameList {
  public:
    // The words of the signs; they may change (F9) while the window lives.
    void use_texts(const SignTexts* texts) { texts_ = texts; }
    // The record of the game being played, marked and never chosen; empty: none.
    void set_playing(const std::string& path) { playing_ = path; }
    // The path of the game taken, once; empty when none was.
    std::optional<std::string> take_chosen();
    // Whether the game taken was chosen to be watched (W) rather than gone on with.
    bool chosen_to_watch() const { return watch_; }

    int open_list() override;
    const Screen& sign(int chosen, bool asking) override;
    bool take(int row) override;
    bool watch(int row) override;
    bool remove(int row) override;
    int rows() const override { return static_cast<int>(lines_.size()); }

  private:
    const SignTexts* texts_ = nullptr;
    std::string playing_;
    std::vector<PastGame> games_;
    std::vector<ListLine> lines_;
    std::optional<std::string> chosen_;
    bool watch_ = false;
    Screen sign_;
};

// Whether another run holds (locks) the record at path.
bool held_by_another_run(const std::string& path);
// Whether a listed game can be gone on with at all: unfinished, read whole, and got past the title.
bool can_go_on_with(const PastGame& game);
