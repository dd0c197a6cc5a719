/*
 * Decides for each input whether it reaches the game, changes what holds the game, or asks the
 * display to act. take() sorts inputs by source (key, text, pad, page); the handlers change hold_
 * themselves, and the returned HoldEffect leaves ending, choosing and removing to the caller. Two
 * flags link one call to later ones: swallow_text_ lets a key drop the text that follows it, and
 * guide_over_pause_ remembers a pause beneath the guide or the list. A key must therefore be given
 * before the text it types.
 */
#include "display/holds.h"

// The order must follow HoldInput exactly, for nothing but the position ties a name to its input.
// The array's size comes from count_, so an entry too many does not compile, but one left out
// leaves a null at the end.
const char* const kHoldInputNames[static_cast<int>(HoldInput::count_)] = {
    "key-pause",    "key-p",          "key-guide",  "key-escape",   "key-modifier", "key-other",
    "key-up",       "key-window",     "text",       "pad-start",    "pad-back",     "pad-guide",
    "pad-a",        "pad-b",          "pad-other",  "resume",       "ask-end",      "answered",
    "hidden",       "shown",          "live",       "key-enter",    "offer",        "key-list",
    "key-arrow-up", "key-arrow-down", "key-delete", "key-yes",      "told",         "key-watch",
    "pad-up",       "pad-down",       "pad-x",      "pause-toggle",
};

// The repeat flag matters to keys alone; pad buttons, text and the page's inputs are taken as
// fresh each time.
HoldEffect Holds::take(HoldInput input, bool repeat) {
    switch (input) {
        case HoldInput::key_pause:
        case HoldInput::key_p:
        case HoldInput::key_guide:
        case HoldInput::key_escape:
        case HoldInput::key_modifier:
        case HoldInput::key_enter:
        case HoldInput::key_list:
        case HoldInput::key_arrow_up:
        case HoldInput::key_arrow_down:
        case HoldInput::key_delete:
        case HoldInput::key_yes:
        case HoldInput::key_watch:
        case HoldInput::key_other: return take_key(input, repeat);
        case HoldInput::key_up:
        // The flag belongs to the last key only: were it left standing after a key that typed
        // nothing, it would eat the text of a later one.
        case HoldInput::key_window: swallow_text_ = false; return HoldEffect::none;
        case HoldInput::text: return take_text();
        case HoldInput::pad_start:
        case HoldInput::pad_back:
        case HoldInput::pad_guide:
        case HoldInput::pad_a:
        case HoldInput::pad_b:
        case HoldInput::pad_up:
        case HoldInput::pad_down:
        case HoldInput::pad_x:
        case HoldInput::pad_other: return take_pad(input);
        case HoldInput::resume:
        case HoldInput::ask_end:
        case HoldInput::answered:
        case HoldInput::hidden:
        case HoldInput::shown:
        case HoldInput::live:
        case HoldInput::offer:
        case HoldInput::told:
        case HoldInput::pause_toggle:
        case HoldInput::count_: break;
    }
    return take_page(input);
}

HoldEffect Holds::take_key(HoldInput input, bool repeat) {
    swallow_text_ = false;
    const bool modifier = input == HoldInput::key_modifier;
    // Without a list F2 is a key like any other.
    if (input == HoldInput::key_list && !offers_.list) input = HoldInput::key_other;
    // F2 is taken here only from these four holds. Under the guide it goes nowhere, under the
    // pad's question it answers no, and in the list itself it closes the list.
    if (input == HoldInput::key_list && !repeat &&
        (hold_ == Hold::play || hold_ == Hold::paused || hold_ == Hold::offer ||
         hold_ == Hold::told)) {
        // False after an offer or a told sign too, so closing the list then leads to play and the
        // sign does not come back.
        guide_over_pause_ = hold_ == Hold::paused;
        hold_ = Hold::list;
        swallow_text_ = true;
        return HoldEffect::none;
    }
    switch (hold_) {
        case Hold::list: return take_list_key(input, repeat);
        case Hold::list_asking:
            swallow_text_ = true;
            // Repeats are passed over so that the Delete which opened the question, still held
            // down, does not answer it with no.
            if (modifier || repeat) return HoldEffect::none;
            hold_ = Hold::list;
            return input == HoldInput::key_yes || input == HoldInput::key_enter
                       ? HoldEffect::list_remove_yes
                       : HoldEffect::list_removal_answered;
        case Hold::offer:
        case Hold::told: {
            // The key that takes or declines the offer, or takes the sign away, and its text go
            // nowhere.
            if (modifier) return HoldEffect::none;
            // A repeating Enter does not take the offer; it puts it away like any other key.
            const bool take = hold_ == Hold::offer && input == HoldInput::key_enter && !repeat;
            hold_ = Hold::play;
            swallow_text_ = true;
            return take ? HoldEffect::take_offer : HoldEffect::none;
        }
        case Hold::asking:
            // A key answers the pad's question with no.
            if (!modifier) hold_ = Hold::play;
            swallow_text_ = true;
            return HoldEffect::none;
        case Hold::guide:
            // F1 leaves the switch and reaches toggle_guide() through take_key_in_play(), which
            // hides the guide.
            if (input == HoldInput::key_guide) break;
            // Every other key goes nowhere while the guide is shown; Esc hides it.
            if (input == HoldInput::key_escape && !repeat) hide_guide();
            swallow_text_ = true;
            return HoldEffect::none;
        case Hold::paused:
        case Hold::play: break;
    }
    return take_key_in_play(input, repeat);
}

// Playing or paused: F1 and Pause hold the game, a key ends a pause and does nothing else, P
// pauses; every other key is the game's.
HoldEffect Holds::take_key_in_play(HoldInput input, bool repeat) {
    const bool modifier = input == HoldInput::key_modifier;
    // F1 and Pause are looked at before the pause is, or they would end it as other keys do. So F1
    // in a pause opens the guide over it, and Pause in a pause leaves it standing.
    if (input == HoldInput::key_guide) {
        if (!repeat) toggle_guide();
        return HoldEffect::none;
    }
    if (input == HoldInput::key_pause) {
        if (!repeat) hold_ = Hold::paused;
        return HoldEffect::none;
    }
    if (hold_ == Hold::paused) {
        // The key that ends the pause, and the text it types, go nowhere.
        if (!modifier) {
            hold_ = Hold::play;
            swallow_text_ = true;
        }
        return HoldEffect::none;
    }
    if (input == HoldInput::key_p) {
        if (!repeat) hold_ = Hold::paused;
        swallow_text_ = true;
        return HoldEffect::none;
    }
    return HoldEffect::to_game;
}

// The arrows let repeats through, so a held arrow keeps moving the choice; the keys that choose,
// watch, remove or close act on a fresh press only. Choosing and watching leave hold_ at the list,
// and what follows is the caller's.
HoldEffect Holds::take_list_key(HoldInput input, bool repeat) {
    swallow_text_ = true;
    switch (input) {
        case HoldInput::key_arrow_up: return HoldEffect::list_up;
        case HoldInput::key_arrow_down: return HoldEffect::list_down;
        case HoldInput::key_enter: return repeat ? HoldEffect::none : HoldEffect::list_choose;
        case HoldInput::key_watch: return repeat ? HoldEffect::none : HoldEffect::list_watch;
        case HoldInput::key_delete:
            if (repeat) return HoldEffect::none;
            hold_ = Hold::list_asking;
            return HoldEffect::list_remove;
        case HoldInput::key_escape:
        case HoldInput::key_list:
            if (!repeat) hide_guide();
            return HoldEffect::none;
        default: return HoldEffect::none;
    }
}

// The flag is used up by one text. For example, P in play sets paused and the flag; the "p" that
// follows is dropped here and the pause stands. Without the flag that same text would end the
// pause just begun.
HoldEffect Holds::take_text() {
    if (swallow_text_) {
        swallow_text_ = false;
        return HoldEffect::none;
    }
    // Text alone ends a pause too (and declines an offer); while the guide is shown it goes
    // nowhere.
    if (hold_ == Hold::paused || hold_ == Hold::offer || hold_ == Hold::told) {
        hold_ = Hold::play;
        return HoldEffect::none;
    }
    return hold_ == Hold::guide || hold_ == Hold::list || hold_ == Hold::list_asking
               ? HoldEffect::none
               : HoldEffect::to_game;
}

HoldEffect Holds::take_pad(HoldInput input) {
    if (hold_ == Hold::offer || hold_ == Hold::told) {
        const bool take = hold_ == Hold::offer && input == HoldInput::pad_a;
        hold_ = Hold::play;
        return take ? HoldEffect::take_offer : HoldEffect::none;
    }
    // The list is back before the effect is returned, so the caller removes the row, or not, with
    // the list already showing.
    if (hold_ == Hold::list_asking) {
        hold_ = Hold::list;
        return input == HoldInput::pad_a ? HoldEffect::list_remove_yes
                                         : HoldEffect::list_removal_answered;
    }
    // Not over the list: toggle_guide() would set guide_over_pause_ anew from a hold that is not
    // paused, and a pause kept under the list would be lost.
    if (input == HoldInput::pad_guide && hold_ != Hold::list) {
        toggle_guide();
        return HoldEffect::none;
    }
    switch (hold_) {
        case Hold::list_asking:  // answered above
        case Hold::list:
            if (input == HoldInput::pad_a) return HoldEffect::list_choose;
            if (input == HoldInput::pad_x) return HoldEffect::list_watch;
            if (input == HoldInput::pad_up) return HoldEffect::list_up;
            if (input == HoldInput::pad_down) return HoldEffect::list_down;
            if (input == HoldInput::pad_b || input == HoldInput::pad_back) hide_guide();
            return HoldEffect::none;
        case Hold::guide:
            if (input == HoldInput::pad_b || input == HoldInput::pad_back) hide_guide();
            return HoldEffect::none;
        case Hold::asking:
            hold_ = Hold::play;
            // The hold is already play here, so the Esc that the game gets on a yes finds nothing
            // holding it.
            return input == HoldInput::pad_a ? HoldEffect::end_game : HoldEffect::none;
        case Hold::offer:
        case Hold::told:
        case Hold::paused:
            // As with a key, the button that ends the pause does nothing else.
            hold_ = Hold::play;
            return HoldEffect::none;
        case Hold::play: break;
    }
    if (input == HoldInput::pad_start) {
        hold_ = Hold::paused;
        return HoldEffect::none;
    }
    if (input == HoldInput::pad_back) {
        // Reached only in play: in a pause, Back has ended the pause above and asks nothing.
        if (!offers_.end_question) return HoldEffect::end_game;
        hold_ = Hold::asking;
        return HoldEffect::none;
    }
    return HoldEffect::to_game;
}

HoldEffect Holds::take_page(HoldInput input) {
    switch (input) {
        case HoldInput::resume:
            // A resume that comes when the game is not paused changes nothing, so it cannot close
            // a guide or a list.
            if (hold_ == Hold::paused) hold_ = Hold::play;
            break;
        // Decided here, where the hold is known: the page's word of it may be a moment old, and
        // a second press of its button would pause again.
        case HoldInput::pause_toggle:
            // Goes the way of a fresh Pause key, so the other holds treat it as one: play becomes
            // paused, an offer is declined, and the guide or the list stays.
            if (hold_ != Hold::paused) return take_key(HoldInput::key_pause, false);
            hold_ = Hold::play;
            break;
        case HoldInput::ask_end: page_asking_ = true; break;
        case HoldInput::answered: page_asking_ = false; break;
        // The covers are flags beside hold_, not values of it: a paused game whose tab is hidden
        // and seen again is still paused.
        case HoldInput::hidden: hidden_ = true; break;
        case HoldInput::shown: hidden_ = false; break;
        // Back under the pause sign: the player finds the day before it runs on.
        case HoldInput::live:
            hold_ = Hold::paused;
            guide_over_pause_ = false;
            break;
        case HoldInput::offer:
            // Laid over play only; under any other hold the offer is dropped, not kept for later.
            if (hold_ == Hold::play) hold_ = Hold::offer;
            break;
        case HoldInput::told:
            if (hold_ == Hold::play) hold_ = Hold::told;
            break;
        default: break;
    }
    return HoldEffect::none;
}

// Opening notes whether a pause lies beneath: paused, F1, F1 ends in paused again, while play, F1,
// F1 ends in play.
void Holds::toggle_guide() {
    if (hold_ == Hold::guide) {
        hide_guide();
    } else if (offers_.guide) {
        guide_over_pause_ = hold_ == Hold::paused;
        hold_ = Hold::guide;
    }
}

// Closes the list as well, since both keep the pause beneath them in the same flag.
void Holds::hide_guide() {
    hold_ = guide_over_pause_ ? Hold::paused : Hold::play;
    guide_over_pause_ = false;
}

// Clears the hold and the pause beneath it, but not the covers: held() stays true while the tab is
// hidden or the page is asking.
void Holds::release() {
    hold_ = Hold::play;
    guide_over_pause_ = false;
}

// Follows hold_ alone: the covers have no sign here, and a guide over a pause gives the guide's
// sign although paused() is true.
HoldSign Holds::sign() const {
    switch (hold_) {
        case Hold::guide: return HoldSign::guide;
        case Hold::asking: return HoldSign::question;
        case Hold::paused: return HoldSign::pause;
        case Hold::offer: return HoldSign::offer;
        case Hold::list: return HoldSign::list;
        case Hold::list_asking: return HoldSign::list_question;
        case Hold::told: return HoldSign::told;
        case Hold::play: break;
    }
    return HoldSign::none;
}
