// The holds without a window: from each hold, what an input makes of the hold and of the input
// itself, as a table; then the text of a key that ended a pause, the covers (a hidden tab, the
// page's question) that hold the game and leave the hold as it was, and the signs.
#include "display/holds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using I = HoldInput;
using E = HoldEffect;

const Holds::Offers kAll{.guide = true, .end_question = true, .list = true};

// Holds in the hold asked for, reached as a player would.
Holds holds_in(Hold hold, Holds::Offers offers = kAll) {
    Holds h(offers);
    switch (hold) {
        case Hold::play: break;
        case Hold::paused: h.take(I::key_pause); break;
        case Hold::guide: h.take(I::key_guide); break;
        case Hold::asking: h.take(I::pad_back); break;
        case Hold::offer: h.take(I::offer); break;
        case Hold::told: h.take(I::told); break;
        case Hold::list: h.take(I::key_list); break;
        case Hold::list_asking:
            h.take(I::key_list);
            h.take(I::key_up);
            h.take(I::key_delete);
            break;
    }
    h.take(I::key_up);
    EXPECT_EQ(h.hold(), hold);
    return h;
}

struct Case {
    Hold from;
    I input;
    bool repeat;
    Hold to;
    E effect;
    bool swallow;  // the text that follows the key goes nowhere
};

std::string name_of(const Case& c) {
    return std::to_string(static_cast<int>(c.from)) + " + " +
           kHoldInputNames[static_cast<int>(c.input)] + (c.repeat ? " (repeat)" : "");
}

TEST(Holds, EachInputUnderEachHold) {
    constexpr Hold P = Hold::play, Z = Hold::paused, G = Hold::guide, A = Hold::asking,
                   O = Hold::offer, L = Hold::list, Q = Hold::list_asking, T = Hold::told;
    const Case cases[] = {
        // Play: the game's keys go to it; Pause, P, F1, Start and Back hold it.
        {P, I::key_other, false, P, E::to_game, false},
        {P, I::key_escape, false, P, E::to_game, false},
        {P, I::key_modifier, false, P, E::to_game, false},
        {P, I::text, false, P, E::to_game, false},
        {P, I::key_pause, false, Z, E::none, false},
        {P, I::key_pause, true, P, E::none, false},
        {P, I::key_p, false, Z, E::none, true},
        {P, I::key_p, true, P, E::none, true},
        {P, I::key_guide, false, G, E::none, false},
        {P, I::key_guide, true, P, E::none, false},
        {P, I::key_window, false, P, E::none, false},
        {P, I::pad_start, false, Z, E::none, false},
        {P, I::pad_back, false, A, E::none, false},
        {P, I::pad_guide, false, G, E::none, false},
        {P, I::pad_a, false, P, E::to_game, false},
        {P, I::pad_b, false, P, E::to_game, false},
        {P, I::pad_other, false, P, E::to_game, false},
        {P, I::resume, false, P, E::none, false},
        {P, I::pause_toggle, false, Z, E::none, false},
        {P, I::live, false, Z, E::none, false},
        {P, I::key_enter, false, P, E::to_game, false},
        {P, I::key_enter, true, P, E::to_game, false},
        {P, I::offer, false, O, E::none, false},
        // The offer of a saved game: Enter or A takes it, any other key, text or button declines
        // it, and none of them reaches the game; a modifier, a window key or a key let go leaves
        // it standing.
        {O, I::key_enter, false, P, E::take_offer, true},
        {O, I::key_enter, true, P, E::none, true},
        {O, I::key_other, false, P, E::none, true},
        {O, I::key_escape, false, P, E::none, true},
        {O, I::key_p, false, P, E::none, true},
        {O, I::key_pause, false, P, E::none, true},
        {O, I::key_guide, false, P, E::none, true},
        {O, I::key_modifier, false, O, E::none, false},
        {O, I::key_window, false, O, E::none, false},
        {O, I::key_up, false, O, E::none, false},
        {O, I::text, false, P, E::none, false},
        {O, I::pad_a, false, P, E::take_offer, false},
        {O, I::pad_b, false, P, E::none, false},
        {O, I::pad_start, false, P, E::none, false},
        {O, I::pad_back, false, P, E::none, false},
        {O, I::pad_guide, false, P, E::none, false},
        {O, I::offer, false, O, E::none, false},
        {O, I::told, false, O, E::none, false},
        // A sign over the title screen (no saved game): any key, text or button takes it away,
        // Enter and A too, and none of them reaches the game or takes anything; a modifier, a
        // window key or a key let go leaves it standing.
        {P, I::told, false, T, E::none, false},
        {T, I::key_enter, false, P, E::none, true},
        {T, I::key_enter, true, P, E::none, true},
        {T, I::key_other, false, P, E::none, true},
        {T, I::key_escape, false, P, E::none, true},
        {T, I::key_p, false, P, E::none, true},
        {T, I::key_pause, false, P, E::none, true},
        {T, I::key_guide, false, P, E::none, true},
        {T, I::key_modifier, false, T, E::none, false},
        {T, I::key_window, false, T, E::none, false},
        {T, I::key_up, false, T, E::none, false},
        {T, I::text, false, P, E::none, false},
        {T, I::pad_a, false, P, E::none, false},
        {T, I::pad_b, false, P, E::none, false},
        {T, I::pad_start, false, P, E::none, false},
        {T, I::pad_back, false, P, E::none, false},
        {T, I::pad_guide, false, P, E::none, false},
        {T, I::told, false, T, E::none, false},
        {T, I::offer, false, T, E::none, false},
        {Z, I::told, false, Z, E::none, false},
        // Paused: the key, text or button that ends it does nothing else; a modifier and the
        // window's own keys end nothing; F1 shows the guide over it.
        {Z, I::key_other, false, P, E::none, true},
        {Z, I::key_other, true, P, E::none, true},
        {Z, I::key_escape, false, P, E::none, true},
        {Z, I::key_p, false, P, E::none, true},
        {Z, I::key_modifier, false, Z, E::none, false},
        {Z, I::key_pause, false, Z, E::none, false},
        {Z, I::key_guide, false, G, E::none, false},
        {Z, I::key_guide, true, Z, E::none, false},
        {Z, I::key_window, false, Z, E::none, false},
        {Z, I::key_up, false, Z, E::none, false},
        {Z, I::text, false, P, E::none, false},
        {Z, I::pad_a, false, P, E::none, false},
        {Z, I::pad_start, false, P, E::none, false},
        {Z, I::pad_back, false, P, E::none, false},
        {Z, I::pad_guide, false, G, E::none, false},
        {Z, I::resume, false, P, E::none, false},
        // Pressed twice before the page hears of the first: paused, then on again.
        {Z, I::pause_toggle, false, P, E::none, false},
        {Z, I::key_enter, false, P, E::none, true},
        {Z, I::offer, false, Z, E::none, false},
        // The guide: every key goes nowhere; Esc, F1, B, Back and Guide hide it.
        {G, I::key_other, false, G, E::none, true},
        {G, I::key_pause, false, G, E::none, true},
        {G, I::pause_toggle, false, G, E::none, true},
        {G, I::key_p, false, G, E::none, true},
        {G, I::key_escape, false, P, E::none, true},
        {G, I::key_escape, true, G, E::none, true},
        {G, I::key_guide, false, P, E::none, false},
        {G, I::key_guide, true, G, E::none, false},
        {G, I::text, false, G, E::none, false},
        {G, I::pad_b, false, P, E::none, false},
        {G, I::pad_back, false, P, E::none, false},
        {G, I::pad_guide, false, P, E::none, false},
        {G, I::pad_a, false, G, E::none, false},
        {G, I::pad_start, false, G, E::none, false},
        // The pad's question: A ends the game, any other button or key says no.
        {A, I::pad_a, false, P, E::end_game, false},
        {A, I::pad_b, false, P, E::none, false},
        {A, I::pad_back, false, P, E::none, false},
        {A, I::pad_start, false, P, E::none, false},
        {A, I::pad_guide, false, G, E::none, false},
        {A, I::key_other, false, P, E::none, true},
        {A, I::key_escape, false, P, E::none, true},
        {A, I::key_guide, false, P, E::none, true},
        {A, I::key_pause, false, P, E::none, true},
        {A, I::key_modifier, false, A, E::none, true},
        {A, I::live, false, Z, E::none, false},
        {A, I::key_enter, false, P, E::none, true},
        {G, I::key_enter, false, G, E::none, true},
        {G, I::offer, false, G, E::none, false},
        // F2's list opens over play, a pause, an offer and a sign, and not over the guide or the
        // question; in it Up, Down, Enter and Delete are the list's, Esc, F2, B and Back close
        // it, and nothing else (the arrows and Delete included) reaches the game.
        {P, I::key_list, false, L, E::none, true},
        {P, I::key_list, true, P, E::to_game, false},
        {Z, I::key_list, false, L, E::none, true},
        {O, I::key_list, false, L, E::none, true},
        {T, I::key_list, false, L, E::none, true},
        {G, I::key_list, false, G, E::none, true},
        {A, I::key_list, false, P, E::none, true},
        {P, I::key_arrow_up, false, P, E::to_game, false},
        {P, I::key_delete, false, P, E::to_game, false},
        {Z, I::key_arrow_down, false, P, E::none, true},
        {L, I::key_arrow_up, false, L, E::list_up, true},
        {L, I::key_arrow_up, true, L, E::list_up, true},
        {L, I::key_arrow_down, false, L, E::list_down, true},
        {L, I::key_enter, false, L, E::list_choose, true},
        {L, I::key_enter, true, L, E::none, true},
        {L, I::key_delete, false, Q, E::list_remove, true},
        {L, I::key_delete, true, L, E::none, true},
        {L, I::key_escape, false, P, E::none, true},
        {L, I::key_escape, true, L, E::none, true},
        {L, I::key_list, false, P, E::none, true},
        {L, I::key_other, false, L, E::none, true},
        {L, I::key_p, false, L, E::none, true},
        {L, I::key_pause, false, L, E::none, true},
        {L, I::key_guide, false, L, E::none, true},
        {L, I::key_window, false, L, E::none, false},
        {L, I::text, false, L, E::none, false},
        {L, I::pad_a, false, L, E::list_choose, false},
        // W (the pad's X) watches the row's game; the d-pad moves the choice as Up and Down do.
        // Elsewhere W is the game's, and the d-pad and X are buttons like any other.
        {L, I::key_watch, false, L, E::list_watch, true},
        {L, I::key_watch, true, L, E::none, true},
        {L, I::pad_x, false, L, E::list_watch, false},
        {L, I::pad_up, false, L, E::list_up, false},
        {L, I::pad_down, false, L, E::list_down, false},
        {P, I::key_watch, false, P, E::to_game, false},
        {Z, I::key_watch, false, P, E::none, true},
        {O, I::key_watch, false, P, E::none, true},
        {G, I::key_watch, false, G, E::none, true},
        {P, I::pad_x, false, P, E::to_game, false},
        {P, I::pad_up, false, P, E::to_game, false},
        {P, I::pad_down, false, P, E::to_game, false},
        {Z, I::pad_down, false, P, E::none, false},
        {G, I::pad_up, false, G, E::none, false},
        {O, I::pad_down, false, P, E::none, false},
        {Q, I::key_watch, false, L, E::list_removal_answered, true},
        {Q, I::pad_x, false, L, E::list_removal_answered, false},
        {Q, I::pad_up, false, L, E::list_removal_answered, false},
        {L, I::pad_b, false, P, E::none, false},
        {L, I::pad_back, false, P, E::none, false},
        {L, I::pad_guide, false, L, E::none, false},
        {L, I::pad_start, false, L, E::none, false},
        {L, I::offer, false, L, E::none, false},
        {P, I::key_yes, false, P, E::to_game, false},
        {L, I::key_yes, false, L, E::none, true},
        // The list's question whether to remove: k, y, Enter or A say yes, any other key or
        // button no; either way back to the list, nothing reaching the game.
        {Q, I::key_yes, false, L, E::list_remove_yes, true},
        {Q, I::key_enter, false, L, E::list_remove_yes, true},
        {Q, I::key_yes, true, Q, E::none, true},
        {Q, I::key_other, false, L, E::list_removal_answered, true},
        {Q, I::key_escape, false, L, E::list_removal_answered, true},
        {Q, I::key_delete, false, L, E::list_removal_answered, true},
        {Q, I::key_modifier, false, Q, E::none, true},
        {Q, I::key_window, false, Q, E::none, false},
        {Q, I::text, false, Q, E::none, false},
        {Q, I::pad_a, false, L, E::list_remove_yes, false},
        {Q, I::pad_b, false, L, E::list_removal_answered, false},
    };
    for (const Case& c : cases) {
        Holds h = holds_in(c.from);
        EXPECT_EQ(h.take(c.input, c.repeat), c.effect) << name_of(c);
        EXPECT_EQ(h.hold(), c.to) << name_of(c);
        EXPECT_EQ(h.held(), c.to != Hold::play) << name_of(c);
        EXPECT_EQ(h.swallow_text(), c.swallow) << name_of(c);
    }
}

TEST(Holds, WithoutAGuideF1DoesNothingAndWithoutAQuestionBackEndsAtOnce) {
    const Holds::Offers none{};
    Holds h(none);
    EXPECT_EQ(h.take(I::key_guide), E::none);
    EXPECT_EQ(h.take(I::pad_guide), E::none);
    EXPECT_EQ(h.hold(), Hold::play);
    EXPECT_EQ(h.take(I::pad_back), E::end_game);
    EXPECT_EQ(h.hold(), Hold::play);
    // Where there is no guide to show, F1 and the pad's Guide keep a pause as it is.
    for (const I guide : {I::key_guide, I::pad_guide}) {
        Holds paused = holds_in(Hold::paused, none);
        EXPECT_EQ(paused.take(guide), E::none);
        EXPECT_EQ(paused.hold(), Hold::paused) << kHoldInputNames[static_cast<int>(guide)];
    }
}

TEST(Holds, WithoutAListF2IsAKeyOfTheGame) {
    Holds h(Holds::Offers{.guide = true});
    EXPECT_EQ(h.take(I::key_list), E::to_game);
    EXPECT_EQ(h.hold(), Hold::play);
    Holds paused = holds_in(Hold::paused, Holds::Offers{.guide = true});
    EXPECT_EQ(paused.take(I::key_list), E::none);
    EXPECT_EQ(paused.hold(), Hold::play);  // it ends the pause as any key does
    // A list offered no more (a watch in the window) is as none; offered again, F2 opens it.
    Holds watching = holds_in(Hold::play);
    watching.offer_list(false);
    EXPECT_EQ(watching.take(I::key_list), E::to_game);
    EXPECT_EQ(watching.hold(), Hold::play);
    watching.offer_list(true);
    EXPECT_EQ(watching.take(I::key_list), E::none);
    EXPECT_EQ(watching.hold(), Hold::list);
}

TEST(Holds, TheListOpenedInAPauseClosesBackIntoIt) {
    for (const I close : {I::key_escape, I::key_list, I::pad_b, I::pad_back}) {
        const char* name = kHoldInputNames[static_cast<int>(close)];
        Holds h = holds_in(Hold::paused);
        h.take(I::key_list);
        EXPECT_EQ(h.sign(), HoldSign::list) << name;
        EXPECT_TRUE(h.paused()) << name;
        h.take(I::key_up);
        h.take(close);
        EXPECT_EQ(h.hold(), Hold::paused) << name;
        Holds released = holds_in(Hold::list);
        EXPECT_FALSE(released.paused()) << name;
        released.release();
        EXPECT_EQ(released.hold(), Hold::play) << name;
    }
}

TEST(Holds, TheGuideOpenedInAPauseClosesBackIntoIt) {
    struct Closing {
        I open, close;
    };
    const Closing closings[] = {
        {I::key_guide, I::key_guide}, {I::key_guide, I::key_escape}, {I::key_guide, I::pad_b},
        {I::pad_guide, I::pad_guide}, {I::pad_guide, I::pad_back},   {I::pad_guide, I::key_guide},
    };
    for (const Closing& c : closings) {
        const std::string name = std::string(kHoldInputNames[static_cast<int>(c.open)]) + " then " +
                                 kHoldInputNames[static_cast<int>(c.close)];
        Holds h = holds_in(Hold::paused);
        h.take(c.open);
        EXPECT_EQ(h.hold(), Hold::guide) << name;
        EXPECT_EQ(h.sign(), HoldSign::guide) << name;
        EXPECT_TRUE(h.paused()) << name;  // the title still tells the pause
        h.take(I::key_up);
        EXPECT_EQ(h.take(c.close), E::none) << name;
        EXPECT_EQ(h.hold(), Hold::paused) << name;
        // Opened again out of play, the guide closes into play: the pause is not remembered.
        h.take(I::key_up);
        h.take(I::key_other);
        ASSERT_EQ(h.hold(), Hold::play) << name;
        h.take(c.open);
        h.take(c.close);
        EXPECT_EQ(h.hold(), Hold::play) << name;
        EXPECT_FALSE(h.paused()) << name;
    }
    // A release or play going live forgets the pause under the guide.
    Holds released = holds_in(Hold::paused);
    released.take(I::key_guide);
    released.release();
    released.take(I::key_guide);
    released.take(I::key_guide);
    EXPECT_EQ(released.hold(), Hold::play);
}

TEST(Holds, TheTextOfTheKeyThatEndedAPauseGoesNowhereButTheNextKeysDoes) {
    Holds h = holds_in(Hold::paused);
    EXPECT_EQ(h.take(I::key_other), E::none);
    EXPECT_EQ(h.take(I::text), E::none);  // swallowed
    EXPECT_FALSE(h.swallow_text());
    EXPECT_EQ(h.take(I::text), E::to_game);
    // A key let go before its text came (none came) leaves the next text alone.
    h.take(I::key_p);
    h.take(I::key_up);
    EXPECT_EQ(h.hold(), Hold::paused);
    EXPECT_EQ(h.take(I::text), E::none);  // ends the pause: text alone does
    EXPECT_EQ(h.hold(), Hold::play);
    EXPECT_EQ(h.take(I::text), E::to_game);
}

TEST(Holds, CoversHoldTheGameAndLeaveTheHoldAsItWas) {
    for (const Hold under : {Hold::play, Hold::paused}) {
        Holds h = holds_in(under);
        h.take(I::hidden);
        h.take(I::ask_end);
        EXPECT_TRUE(h.held());
        EXPECT_TRUE(h.hidden() && h.page_asking());
        h.take(I::shown);
        EXPECT_TRUE(h.held()) << "the page still asks";
        h.take(I::answered);
        EXPECT_EQ(h.held(), under != Hold::play);
        EXPECT_EQ(h.hold(), under);
    }
    // Under a hidden tab the keys still come and a pause still starts and ends.
    Holds h;
    h.take(I::hidden);
    EXPECT_EQ(h.take(I::key_other), E::to_game);
    h.take(I::key_pause);
    EXPECT_TRUE(h.paused());
    h.take(I::resume);
    EXPECT_FALSE(h.paused());
    EXPECT_TRUE(h.held());
}

TEST(Holds, EachHoldShowsItsSignAndAReleaseEndsEveryHoldButTheCovers) {
    const struct {
        Hold hold;
        HoldSign sign;
    } signs[] = {{Hold::play, HoldSign::none},
                 {Hold::paused, HoldSign::pause},
                 {Hold::guide, HoldSign::guide},
                 {Hold::asking, HoldSign::question},
                 {Hold::offer, HoldSign::offer},
                 {Hold::list, HoldSign::list},
                 {Hold::list_asking, HoldSign::list_question},
                 {Hold::told, HoldSign::told}};
    for (const auto& s : signs) {
        Holds h = holds_in(s.hold);
        EXPECT_EQ(h.sign(), s.sign) << static_cast<int>(s.hold);
        EXPECT_EQ(h.paused(), s.hold == Hold::paused);
        h.take(I::hidden);
        h.release();
        EXPECT_EQ(h.hold(), Hold::play);
        EXPECT_EQ(h.sign(), HoldSign::none);
        EXPECT_TRUE(h.held()) << "the tab is still hidden";
    }
}

TEST(Holds, EveryInputHasANameOfItsOwnForThePage) {
    std::set<std::string> names;
    for (const char* name : kHoldInputNames) {
        ASSERT_NE(name, nullptr);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(HoldInput::count_));
}

}  // namespace
