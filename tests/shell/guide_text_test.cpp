// The signs' words: the language from the locale as every program takes it, texts that code
// page 437 holds (a character it lacks would be drawn as '?'), a guide that names every key the
// game and the window answer, the same guide in both languages, and the signs drawn inside their
// areas with the game's text drawing.
#include "shell/guide_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437_text.h"
#include "shell/overlays.h"

namespace {

TEST(GuideText, TheLanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        const char *lc_all, *lc_messages, *lang;
        Language want;
        const char* system = nullptr;  // the system's UI language (Windows')
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, Language::english},
        {nullptr, nullptr, "fi_FI.UTF-8", Language::finnish},
        {nullptr, nullptr, "fi", Language::finnish},
        {nullptr, nullptr, "fi_FI@euro", Language::finnish},
        {nullptr, nullptr, "fil_PH.UTF-8", Language::english},  // Filipino
        {nullptr, nullptr, "C.UTF-8", Language::english},
        {"", "", "fi_FI.UTF-8", Language::finnish},  // empty ones do not count
        {"C", nullptr, "fi_FI.UTF-8", Language::english},
        {nullptr, "fi_FI.UTF-8", "en_GB.UTF-8", Language::finnish},
        {"fi_FI.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::finnish},
        {"sv_FI.UTF-8", nullptr, "fi_FI.UTF-8", Language::english},
        // No variable set: the system's UI language decides; a variable set wins over it.
        {nullptr, nullptr, nullptr, Language::finnish, "fi_FI"},
        {"", "", "", Language::finnish, "fi_FI"},
        {nullptr, nullptr, nullptr, Language::english, "sv_FI"},
        {nullptr, nullptr, nullptr, Language::english, ""},
        {nullptr, nullptr, "en_US.UTF-8", Language::english, "fi_FI"},
        {nullptr, nullptr, "fi_FI.UTF-8", Language::finnish, "en_US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-")
                     << " " << (c.lang ? c.lang : "-") << " " << (c.system ? c.system : "-"));
        EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang, c.system), c.want);
    }
}

std::vector<std::string> all_texts(const SignTexts& t) {
    std::vector<std::string> texts = {
        t.guide_end,         t.watch_guide_end, t.pause,        t.hint,
        t.end_question,      t.end_answers,     t.record_end,   t.screenshot_saved,
        t.screenshot_failed, t.fill_rule,       t.whole_pixels, t.no_saved_game,
        t.no_saved_game_keys};
    for (const auto& [guide, lines] :
         {std::pair{t.guide, t.guide_lines}, {t.watch_guide, t.watch_guide_lines}}) {
        for (size_t i = 0; i < lines; ++i) {
            texts.emplace_back(guide[i].left);
            if (guide[i].right) texts.emplace_back(guide[i].right);
        }
    }
    return texts;
}

TEST(GuideText, EveryTextIsInTheCodePageAndTheGuideNamesEveryKey) {
    for (const Language language : {Language::english, Language::finnish}) {
        const SignTexts& t = sign_texts(language);
        SCOPED_TRACE(t.hint);
        std::string keys;
        for (const std::string& text : all_texts(t)) {
            EXPECT_EQ(cp437_to_utf8(utf8_to_cp437(text).c_str()), text);
        }
        for (size_t i = 0; i < t.guide_lines; ++i)
            if (t.guide[i].kind == GuideLine::key) keys += std::string(t.guide[i].left) + " | ";
        // The game's keys in lower case, where case matters, and the window's.
        for (const char* key : {"+ / -", "k / e", "Esc", "q", "F1", "F2", "P ", "Pause", "F9",
                                "F10", "F11", "Alt+Enter", "F12", "A / B", "Start / Back", "Guide"})
            EXPECT_NE(keys.find(key), std::string::npos) << key << " in " << keys;
        // F2's list and its own key line name its keys, W's watch among them.
        for (size_t i = 0; i < t.guide_lines; ++i) {
            if (std::string(t.guide[i].left) != "F2") continue;
            for (const char* key : {"Enter", "W ", "Delete"})
                EXPECT_NE(std::string(t.guide[i].right).find(key), std::string::npos) << key;
        }
        for (const char* key : {"Enter:", "W:", "Delete:", "Esc:"})
            EXPECT_NE(std::string(t.list_keys).find(key), std::string::npos) << key;
    }
}

// The watch's guide names the watch's keys and the window's, in both languages in one order.
TEST(GuideText, TheWatchsGuideNamesItsKeysAndTheWindowsInBothLanguages) {
    std::vector<std::string> keys[2];
    for (const Language language : {Language::english, Language::finnish}) {
        const SignTexts& t = sign_texts(language);
        std::string named;
        for (size_t i = 0; i < t.watch_guide_lines; ++i)
            if (t.watch_guide[i].kind == GuideLine::key) {
                named += std::string(t.watch_guide[i].left) + " | ";
                keys[language == Language::finnish].emplace_back(t.watch_guide[i].left);
            }
        for (const char* key : {"+ / -", "Esc", "F1", "Pause", "F9", "F10", "F11", "F12"})
            EXPECT_NE(named.find(key), std::string::npos) << key << " in " << named;
        // Its last line leads back to the watch, not to a game.
        EXPECT_STRNE(t.watch_guide_end, t.guide_end);
    }
    EXPECT_EQ(keys[0],
              (std::vector<std::string>{"Space", "+ / -", "Right", "Left", "Esc", "F1",
                                        "P or Pause", "F9", "F10", "F11, Alt+Enter", "F12"}));
    EXPECT_EQ(keys[1],
              (std::vector<std::string>{"Välilyönti", "+ / -", "Oikea", "Vasen", "Esc", "F1",
                                        "P tai Pause", "F9", "F10", "F11, Alt+Enter", "F12"}));
}

// The headings and keys of a guide, its lines of text left out.
std::vector<const GuideLine*> key_lines(const SignTexts& t) {
    std::vector<const GuideLine*> lines;
    for (size_t i = 0; i < t.guide_lines; ++i)
        if (t.guide[i].kind != GuideLine::text) lines.push_back(&t.guide[i]);
    return lines;
}

TEST(GuideText, BothLanguagesGiveTheSameKeysInTheSameOrder) {
    const std::vector<const GuideLine*> en = key_lines(sign_texts(Language::english));
    const std::vector<const GuideLine*> fi = key_lines(sign_texts(Language::finnish));
    ASSERT_EQ(en.size(), fi.size());
    for (size_t i = 0; i < en.size(); ++i) {
        SCOPED_TRACE(en[i]->left);
        EXPECT_EQ(en[i]->kind, fi[i]->kind);
        // The keys' own names are the same where they are no words.
        for (const char* name : {"F1", "F2", "F9", "F10", "F11", "F12", "Esc", "k / e", "+ / -",
                                 "q", "A / B, Y", "Guide"})
            EXPECT_EQ(std::string(en[i]->left) == name, std::string(fi[i]->left) == name);
    }
    EXPECT_STRNE(sign_texts(Language::english).hint, sign_texts(Language::finnish).hint);
}

// Whether every pixel outside the area is see-through, and the colours seen inside.
void expect_drawn_inside(const Screen& s, const SignArea& a, int min_colours) {
    int outside = 0;
    bool seen[16] = {};
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const bool inside = x >= a.left && x <= a.right && y >= a.top && y <= a.bottom;
            if (!inside) outside += s.get(x, y) != 0;
            if (inside) seen[s.get(x, y) & 15] = true;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(s.get(a.left, a.top), 15);  // the frame
    EXPECT_FALSE(seen[0]);                // the area is covered whole
    int colours = 0;
    for (const bool b : seen) colours += b;
    EXPECT_GE(colours, min_colours);
}

// F10's words go into the title bar, which takes only ASCII on X11: none of them is lost there.
TEST(GuideText, ThePicturesWaysAreToldInPlainAscii) {
    for (const Language language : {Language::english, Language::finnish}) {
        const SignTexts& t = sign_texts(language);
        for (const char* words : {t.fill_rule, t.whole_pixels}) {
            for (const char* c = words; *c; ++c) EXPECT_TRUE(*c >= 0x20 && *c < 0x7F) << words;
        }
        EXPECT_STRNE(t.fill_rule, t.whole_pixels);
    }
}

TEST(GuideText, TheSignsAreDrawnInsideTheirAreas) {
    for (const Language language : {Language::english, Language::finnish}) {
        const SignTexts& t = sign_texts(language);
        SCOPED_TRACE(t.hint);
        static Screen guide, pause, question, record_end, no_saved_game;
        draw_guide(guide, t);
        expect_drawn_inside(guide, kGuideArea, 5);  // blue, the frame, three colours of text
        SignTexts watching = t;
        watching.guide = t.watch_guide;
        watching.guide_lines = t.watch_guide_lines;
        watching.guide_end = t.watch_guide_end;
        draw_guide(guide, watching);
        expect_drawn_inside(guide, kGuideArea, 5);
        draw_pause_sign(pause, t);
        expect_drawn_inside(pause, kPauseSignArea, 3);
        draw_record_end_sign(record_end, t);
        expect_drawn_inside(record_end, kRecordEndArea, 3);
        draw_end_question(question, t);
        expect_drawn_inside(question, kEndQuestionArea, 3);
        draw_no_saved_game_sign(no_saved_game, t);
        expect_drawn_inside(no_saved_game, kNoSavedGameArea, 3);
    }
    // The dotted vowels are drawn as the game draws them: its plain letter and two dots.
    static Screen fi, plain;
    const GuideLine dotted[] = {{GuideLine::text, "pelin näppäimet"}};
    const GuideLine undotted[] = {{GuideLine::text, "pelin nappaimet"}};
    SignTexts t = sign_texts(Language::finnish);
    t.guide = dotted;
    t.guide_lines = 1;
    draw_guide(fi, t);
    t.guide = undotted;
    draw_guide(plain, t);
    int differ = 0;
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x) differ += fi.get(x, y) != plain.get(x, y);
    EXPECT_EQ(differ, 4);  // two dotted letters, two dots each
}

// The text drawn inside the area's frame: its lowest and highest rows and its rightmost column;
// none (top > bottom) when nothing is.
struct Inked {
    int top = Screen::kHeight, bottom = -1, right = -1;
};
Inked inked_inside(const Screen& s, const SignArea& a) {
    Inked inked;
    for (int y = a.top + 1; y < a.bottom; ++y)
        for (int x = a.left + 1; x < a.right; ++x)
            if (s.get(x, y) != 1) {  // not the box's blue
                inked.top = std::min(inked.top, y);
                inked.bottom = std::max(inked.bottom, y);
                inked.right = std::max(inked.right, x);
            }
    return inked;
}

// Every guide's lines stay inside its box, clear of its frame, and above its last line, which
// they never touch; so does the list's key line.
TEST(GuideText, TheGuidesLinesFitTheirBoxAboveItsLastLine) {
    for (const Language language : {Language::english, Language::finnish}) {
        const SignTexts& t = sign_texts(language);
        SCOPED_TRACE(t.hint);
        for (const bool watching : {false, true}) {
            SCOPED_TRACE(watching ? "watch" : "game");
            static Screen lines, end;
            SignTexts only = t;
            if (watching) {
                only.guide = t.watch_guide;
                only.guide_lines = t.watch_guide_lines;
            }
            only.guide_end = "";
            draw_guide(lines, only);
            only.guide_lines = 0;
            only.guide_end = watching ? t.watch_guide_end : t.guide_end;
            draw_guide(end, only);
            const Inked body = inked_inside(lines, kGuideArea);
            const Inked foot = inked_inside(end, kGuideArea);
            ASSERT_GE(body.bottom, 0);
            ASSERT_GE(foot.bottom, 0);
            EXPECT_LT(body.bottom + 1, foot.top) << "the lines reach the last one";
            EXPECT_LT(body.right, kGuideArea.right - 4);
            EXPECT_LT(foot.right, kGuideArea.right - 4);
        }
        static Screen list;
        draw_game_list(list, t, {}, 0, false);
        EXPECT_LT(inked_inside(list, kListArea).right, kListArea.right - 4);
        draw_game_list(list, t, {}, 0, true);
        EXPECT_LT(inked_inside(list, kListArea).right, kListArea.right - 4);
    }
}

}  // namespace
