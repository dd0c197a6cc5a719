// The holds of a display that plays live: what keeps the game from running on although nothing
// ended it (a pause, the guide shown, a question whether to end, a hidden tab), what a key or a
// pad's button does under each, and which sign is laid over the picture. The window and the
// page's worker ask it; it knows no window system, only inputs named by what they mean.
//
// The rules: Pause (and P in the window) pause the game; the next key or button of the game ends
// the pause and does nothing else, nor does the text it types; the window's own keys keep it. F1
// (the pad's Guide) shows and hides the guide, over a pause too, which it then closes back into;
// while it is shown every other key goes nowhere, Esc (the pad's B or Back) hides it. The offer of
// a saved game, laid over the title screen before its first key: Enter (the pad's A) takes it,
// any other key or button declines it, and neither reaches the game; a modifier or a window key
// leaves it standing. A sign that tells something over the title screen (no saved game: a new
// game begins) stands as the offer does, and any key or button takes it away and goes nowhere,
// Enter too. F2 opens the list of kept games over the title screens or play (an offer or a sign
// gives way to it), a pause kept under it: Up and Down (the pad's d-pad, its left stick) move in
// it, Enter (the pad's A) chooses, W (the pad's X) watches the chosen game, Delete asks whether to
// remove the row (k, y or Enter, the pad's A: yes; any other key no, back to the list), Esc or F2
// again (the pad's B or Back) close it; every other key goes nowhere. The pad's Back asks whether
// to end, where there is a question: A answers yes (the game gets Esc), any other button or key no.
// Two covers hold the game whatever the hold, and leave it as it was when they go: a hidden tab,
// and the page's own question whether to end, whose keys the page takes itself.
#pragma once

#include <cstdint>

enum class Hold : uint8_t {
    play,         // nothing holds the game
    paused,       // Pause, P, the pad's Start, or play going live after a replay
    guide,        // the guide is shown over the picture
    asking,       // the pad's question whether to end the game
    offer,        // a saved game offered over the title screen
    list,         // the list of kept games is shown over the picture
    list_asking,  // the list asks whether to remove the row chosen
    told,         // a sign tells something over the title screen
};

// What is laid over the picture for the hold.
enum class HoldSign : uint8_t { none, pause, guide, question, offer, list, list_question, told };

// An input as the holds see it.
enum class HoldInput : uint8_t {
    key_pause,     // the Pause key; the page's pause control too
    key_p,         // P, which pauses in the window and types nothing
    key_guide,     // F1
    key_escape,    // Esc
    key_modifier,  // Shift, Ctrl, Alt, the locks: they end nothing
    key_other,     // any other key, the game's or not
    key_up,        // a key let go
    key_window,    // the window's own keys, which no hold stops (fullscreen, picture, screenshot)
    text,          // text typed by a key (the window has it apart from the key)
    pad_start,
    pad_back,
    pad_guide,
    pad_a,
    pad_b,
    pad_other,  // any other button of the pad
    resume,     // the page's pause control, while paused
    ask_end,    // the page asks whether to end (a cover)
    answered,   // the page's question is answered (the page hands on the answer's key)
    hidden,     // the tab is hidden
    shown,      // and seen again
    live,       // play goes on live after a replay: held until the next key
    key_enter,  // Enter: takes an offer, else any other key
    offer,      // a saved game is offered: held until the next key
    key_list,   // F2: the list of kept games
    key_arrow_up,
    key_arrow_down,
    key_delete,
    key_yes,    // k or y: the list's question answered yes
    told,       // a sign tells something over the title screen: held until the next key
    key_watch,  // W: the list's game watched
    pad_up,     // the pad's d-pad (or its left stick) up and down: other buttons but in the list
    pad_down,
    pad_x,         // the pad's X: the list's W
    pause_toggle,  // the page's pause button: a pause ends, else as the Pause key
    count_,        // how many there are
};

// What becomes of the input.
enum class HoldEffect : uint8_t {
    none,         // taken by the holds, or nothing to do
    to_game,      // the key, text or button goes to the game as it would with nothing held
    end_game,     // the game gets Esc (the pad's question answered yes, or Back without one)
    take_offer,   // the offer is taken: the display ends this run for the saved game
    list_up,      // the list's choice moves up a row
    list_down,    // and down
    list_choose,  // Enter on the list: the display goes on with the row chosen where it can
    list_remove,  // Delete on the list: the display asks whether to remove the row
    list_removal_answered,  // the list's question answered (no) or given up: back to the list
    list_remove_yes,        // and answered yes: the display removes the row where it can
    list_watch,             // W on the list: the display watches the row's game where it can
};

// The input's names for the page, indexed by HoldInput.
extern const char* const kHoldInputNames[static_cast<int>(HoldInput::count_)];

class Holds {
  public:
    // What there is to show: without a guide F1 does nothing, without a question Back ends the
    // game at once.
    struct Offers {
        bool guide = false;
        bool end_question = false;
        bool list = false;  // F2's list of kept games
    };

    Holds() = default;
    explicit Holds(Offers offers) : offers_(offers) {}

    // Takes the input; repeat: a key held down repeating, which starts and toggles nothing.
    HoldEffect take(HoldInput input, bool repeat = false);
    // Every hold ends at once: the run goes on without them (closed, a signal).
    void release();
    // F2's list offered from now on, or not (a watch in the window offers none).
    void offer_list(bool list) { offers_.list = list; }

    Hold hold() const { return hold_; }
    bool hidden() const { return hidden_; }
    bool page_asking() const { return page_asking_; }
    // Whether the game is held: by a hold or a cover.
    bool held() const { return hold_ != Hold::play || hidden_ || page_asking_; }
    // Paused, the guide or the list shown over the pause included.
    bool paused() const {
        return hold_ == Hold::paused ||
               ((hold_ == Hold::guide || hold_ == Hold::list) && guide_over_pause_);
    }
    HoldSign sign() const;
    // The text of the last key goes nowhere: the window drops the text that follows it.
    bool swallow_text() const { return swallow_text_; }

  private:
    HoldEffect take_key(HoldInput input, bool repeat);
    HoldEffect take_text();
    HoldEffect take_pad(HoldInput input);
    HoldEffect take_page(HoldInput input);
    // A key while the list is shown.
    HoldEffect take_key_in_play(HoldInput input, bool repeat);
    HoldEffect take_list_key(HoldInput input, bool repeat);
    // F1 or the pad's Guide: the guide shown over what holds now, or hidden back into it.
    void toggle_guide();
    void hide_guide();

    Offers offers_;
    Hold hold_ = Hold::play;
    bool hidden_ = false;  // covers
    bool page_asking_ = false;
    bool swallow_text_ = false;
    // The guide or the list was opened in a pause, which it closes back into.
    bool guide_over_pause_ = false;
};
