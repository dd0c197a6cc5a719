// The words of the window's own signs, in one table for every place that shows them (the window
// now, the page later): the guide that F1 shows, the pause sign, the first start's hint, the
// pad's question, the notice of a screenshot. In Finnish where the user's locale is Finnish, in
// English otherwise; UTF-8.
#pragma once

#include <cstddef>

#include "state/language.h"

// The language of the messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty decides, as for any program, and where none is, the system's UI language (Windows');
// Finnish when it names Finnish ("fi", "fi_FI.UTF-8", ...).
Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang,
                              const char* system = nullptr);
// The same from the environment and the system.
Language user_language();

// A line of the guide: a heading, a line of text, or a key (or keys) and what it does.
struct GuideLine {
    enum Kind { heading, text, key } kind;
    const char* left;             // the heading, the text, or the key's name
    const char* right = nullptr;  // what the key does
};

struct SignTexts {
    const GuideLine* guide;
    size_t guide_lines;
    const GuideLine* watch_guide;  // the guide while a record is watched (--watch)
    size_t watch_guide_lines;
    const char* guide_end;          // the guide's last line: how to leave it
    const char* watch_guide_end;    // the same while a record is watched
    const char* pause;              // the line of the pause sign
    const char* hint;               // what a first start shows in the title bar: where help is
    const char* end_question;       // the pad's Back asks it before the game ends
    const char* end_answers;        // how the question is answered
    const char* record_end;         // the sign at a watched record's end
    const char* screenshot_saved;   // before the path of a screenshot saved (F12)
    const char* screenshot_failed;  // before why a screenshot was not saved
    // F10's way of showing the picture, told in the title bar: plain ASCII, as the title is where
    // the window system takes no UTF-8.
    const char* fill_rule;     // the picture fills the window by the rule
    const char* whole_pixels;  // the picture in whole pixels alone
    // The offer of a saved game over the title screen: its heading, the words before its wealth
    // and its place, and the keys.
    const char* offer_heading;
    const char* offer_wealth;
    const char* offer_place;
    const char* offer_keys;
    // The sign over the title screen where a game to continue was asked for and none was found:
    // what became of it, and the key that takes the sign away.
    const char* no_saved_game;
    const char* no_saved_game_keys;
    // F2's list of kept games: its heading, its keys, the marks of the game being played and of
    // one another window plays, and the line of a folder without games.
    const char* list_heading;
    const char* list_keys;
    const char* list_playing;
    const char* list_held;
    const char* list_none;
    const char* list_remove_question;  // Delete asks it of the row chosen
    // The list's column headings: number, started, date, wealth, place.
    const char* list_columns[5];
};

const SignTexts& sign_texts(Language language);
