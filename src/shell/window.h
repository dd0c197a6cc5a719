// The display for a run without --headless (the window, or in the web build the page's canvas),
// and what the window's title shows of the game.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "display/display.h"
#include "display/game_facts.h"
#include "display/tell_line.h"
#include "display/title_source.h"
#include "platform/screen.h"
#include "run/run_record.h"
#include "run/watch.h"
#include "shell/guide_text.h"
#include "shell/options.h"
#include "state/game_state.h"
#include "state/play_state.h"

// The window's title from the speed and the date of the game in play, read from its record when
// the window asks, and a warning once the game's key record can no longer be written. On a first
// start it ends with where help is. Its words are those of the language.
class GameStatus final : public WindowTitleSource {
  public:
    GameStatus(const GameState& g, const PlayState& play, const char* hint = nullptr,
               const RunRecord* record = nullptr, Language language = Language::finnish)
        : g_(g), play_(play), hint_(hint), record_(record), language_(language) {}
    void write_title(char* out, size_t size, const WindowFacts& facts) const override;
    // The title's words in another language, and its hint (if it shows one) in it.
    void set_language(Language language, const char* hint) {
        language_ = language;
        if (hint_) hint_ = hint;
    }

  private:
    const GameState& g_;
    const PlayState& play_;
    const char* hint_;
    const RunRecord* record_;
    Language language_;
};

// The window's title while a record is watched: the watching speed and the date of the watched
// game, read when the window asks.
class WatchTitle final : public WindowTitleSource {
  public:
    WatchTitle(const PlayState& play, const Watch& watch, Language language = Language::finnish)
        : play_(play), watch_(watch), language_(language) {}
    void write_title(char* out, size_t size, const WindowFacts& facts) const override;
    void set_language(Language language) { language_ = language; }

  private:
    const PlayState& play_;
    const Watch& watch_;
    Language language_;
};

// The facts of the game in play for a page that reads it aloud, read from its record when the
// display asks.
class GameFactsReader final : public GameFactsSource {
  public:
    GameFactsReader(const GameState& g, const PlayState& play) : g_(g), play_(play) {}
    bool question_waiting() const override;
    void write_facts(GameFacts& out) const override;

  private:
    const GameState& g_;
    const PlayState& play_;
};

// What the window does beside the picture: its title, and whether it waits hidden until a
// continued game's replay is over.
struct WindowDuties {
    const WindowTitleSource* title = nullptr;
    bool hidden = false;
    // The signs in the user's language; a first start also shows where help is in fullscreen.
    const SignTexts* signs = nullptr;
    bool first_start = false;
    // A record watched: the guide tells the watch's keys.
    bool watching = false;
    // A saved game offered over the title screen, with what it came to (UTF-8, or null).
    bool offer = false;
    const char* offer_facts = nullptr;
    // A game to continue was asked for and none was found: the title screen says that a new game
    // begins.
    bool no_saved_game = false;
    // F2 lists the kept games over the picture, to go on with one of them.
    bool game_list = false;
    // And the list is shown at once, over the title screen (--games --window).
    bool list_at_start = false;
    // The writer of the window's lines for the player (a screenshot saved, a scale that does not
    // fit): the shell's own, so that they come as its other lines do.
    TellLine tell = nullptr;
    // The run's ending when the display is lost where the run cannot end by itself (inside one of
    // the window's waits for the display): it writes what the run leaves and ends the process.
    void (*end_run)() = nullptr;
    // The game's facts, for a page that reads the game aloud (the web build's display).
    const GameFactsSource* facts = nullptr;
};

// The size of the window's icon, drawn by the game's draw_icon.
inline constexpr int kWindowIconSize = 64;

// The window, with the game's icon drawn into screen (which the game's initgraph clears again)
// and the signs it lays over the picture drawn into screens of their own, or null with the reason
// in error when no window can be opened.
std::unique_ptr<Display> open_window_display(const Options& options, const WindowDuties& duties,
                                             Screen& screen, std::string& error);
// Whether this build's window can offer a saved game at the start (the page keeps its own).
bool window_offers_saved_games();

// The game being played, marked in F2's list and never chosen there; empty: none.
void list_playing(const std::string& path);
// The kept game chosen in F2's list, to go on with or to watch (W), once; none when none was.
struct ListedGame {
    std::string path;
    bool watch = false;
};
std::optional<ListedGame> take_listed_game();

// The window's signs drawn again in their screens in other words (F9's other language), the
// display told: its guide, pause sign, question and the sign of no saved game, and its
// screenshot's notice.
void retell_window(Display& display, const WindowDuties& duties);

// The other of the two languages.
constexpr Language other_language(Language language) {
    return language == Language::english ? Language::finnish : Language::english;
}
