/*
 * Holds the words of the window's signs in Finnish and English and picks the language for them.
 * Four arrays of guide lines, a game guide and a watch guide for each language, are tied together
 * by two SignTexts tables, which also carry the single signs. user_language gathers the locale
 * names and lets language_from_locale judge them; sign_texts then turns a language into its table.
 * The tables are constant and last as long as the program, so the pointers in them can be kept.
 */
#include "shell/guide_text.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "host/ui_language.h"

namespace {

using K = GuideLine;

// A sentence may run over several text lines, so a longer wording can push words on to the next
// entry. A key line with an empty left side carries on the line above it. Alternatives keep the
// same order on both sides: in "+ / -" with "slower / faster", + is the slower one. The F9 line
// has a word of the other language, which a player who reads only that one can spot.
constexpr GuideLine kEnglishGuide[] = {
    {K::heading, "porssipeli - how to play"},
    {K::text, "A stock market in real time. Ten companies, nine computer investors and you:"},
    {K::text, "buy low, sell high. The first investor whose wealth (Omaisuus in Finnish)"},
    {K::text, "passes 100,000,000 wins. At the start speed a game day passes every second."},
    {K::text, "The game's own screens are in Finnish or English: porssipeli --lang fi or en."},
    {K::heading, "Keys of the game"},
    {K::key, "Up / Down", "highlight the company a row higher / lower; the"},
    {K::key, "", "highlight moves with its company when rows re-sort"},
    {K::key, "Right / Left", "buy / sell one share of the highlighted company"},
    {K::key, "+ / -", "slower / faster game days"},
    {K::key, "k / e", "yes / no to a board question (lower case only)"},
    {K::key, "Esc", "end the game"},
    {K::key, "any key", "on the title and help screens: go on"},
    {K::key, "q", "close the winner's box: the game ends"},
    {K::heading, "Keys of the window"},
    {K::key, "F1", "this guide; the game waits while it is shown"},
    {K::key, "F2", "the kept games: Enter go on, W watch, Delete remove"},
    {K::key, "P or Pause", "hold the game; a key of the game goes on"},
    {K::key, "F9", "the game in English / Finnish (suomeksi); kept for next time"},
    {K::key, "F10", "the picture in whole pixels / filling the window"},
    {K::key, "F11, Alt+Enter", "fullscreen on and off"},
    {K::key, "F12", "save a screenshot"},
    {K::heading, "Gamepad"},
    {K::key, "D-pad / left stick", "up / down move, right / left buy / sell; held, repeats"},
    {K::key, "Shoulders", "left slower, right faster"},
    {K::key, "A / B, Y", "yes / no; Y closes the winner's box"},
    {K::key, "Start / Back", "pause / end the game (asked once: A yes, B no)"},
    {K::key, "Guide", "this guide; any other button leaves the title screens"},
};

// The same guide in Finnish; nothing ties its lines to the English ones, so a key changed there
// must be changed here by hand. The letters outside ASCII take two bytes each in UTF-8: "Ylös /
// Alas" is 11 characters but 12 bytes, so a column measured in bytes would come out uneven.
constexpr GuideLine kFinnishGuide[] = {
    {K::heading, "porssipeli - näin pelataan"},
    {K::text, "Pörssi, joka elää koko ajan. Kymmenen yhtiötä, yhdeksän tietokonesijoittajaa"},
    {K::text, "ja sinä: osta halvalla, myy kalliilla. Ensimmäinen, jonka omaisuus ylittää"},
    {K::text, "100 000 000, voittaa. Alkunopeudella pelipäivä vaihtuu joka sekunti."},
    {K::text, "Pelin omat ruudut englanniksi: porssipeli --lang en."},
    {K::heading, "Pelin näppäimet"},
    {K::key, "Ylös / Alas", "korostus yhtiöön riviä ylempänä / alempana;"},
    {K::key, "", "korostus seuraa yhtiötään, kun rivit järjestyvät"},
    {K::key, "Oikea / Vasen", "osta / myy yksi korostetun yhtiön osake"},
    {K::key, "+ / -", "hitaammat / nopeammat pelipäivät"},
    {K::key, "k / e", "kyllä / ei hallituksen kysymykseen (pienet kirjaimet)"},
    {K::key, "Esc", "lopeta peli"},
    {K::key, "mikä vain", "alku- ja ohjeruudulta eteenpäin"},
    {K::key, "q", "sulje voittajan laatikko: peli päättyy"},
    {K::heading, "Ikkunan näppäimet"},
    {K::key, "F1", "tämä ohje; peli odottaa sen ajan"},
    {K::key, "F2", "tallennetut pelit: Enter jatkaa, W katsoo, Delete poistaa"},
    {K::key, "P tai Pause", "tauko; pelin näppäin jatkaa"},
    {K::key, "F9", "peli suomeksi / englanniksi (in English); valinta muistetaan"},
    {K::key, "F10", "kuva kokonaisin pikselein / koko ikkunan täyttävänä"},
    {K::key, "F11, Alt+Enter", "koko näyttö päälle ja pois"},
    {K::key, "F12", "tallenna kuvakaappaus"},
    {K::heading, "Peliohjain"},
    {K::key, "Ristiohjain / sauva", "ylös / alas liikkuu, oikea / vasen osta / myy; toistuu"},
    {K::key, "Olkanapit", "vasen hitaammin, oikea nopeammin"},
    {K::key, "A / B, Y", "kyllä / ei; Y sulkee voittajan laatikon"},
    {K::key, "Start / Back", "tauko / lopeta peli (kysyy kerran: A kyllä, B ei)"},
    {K::key, "Guide", "tämä ohje; muut napit alkuruuduilta eteenpäin"},
};

// The arrows and + / - do other things here than in the game, so the watch has its own guide
// instead of extra lines in the first. F2 and the game's yes and no keys are left out. At twice
// the speed for each press, six presses of - lead from 1x to 64x.
constexpr GuideLine kEnglishWatchGuide[] = {
    {K::heading, "porssipeli - watching a record"},
    {K::text, "A recorded game plays again as it was played. Your keys steer the watch and"},
    {K::text, "never reach the game; nothing is recorded."},
    {K::heading, "Keys of the watch"},
    {K::key, "Space", "pause and go on"},
    {K::key, "+ / -", "slower / faster: half / twice the speed, 1x to 64x"},
    {K::key, "Right", "a day ahead: on to the next day's start"},
    {K::key, "Left", "a day back: to the previous day's start"},
    {K::key, "Esc", "stop watching"},
    {K::heading, "Keys of the window"},
    {K::key, "F1", "this guide; the watch waits while it is shown"},
    {K::key, "P or Pause", "hold the watch; a key of the watch goes on"},
    {K::key, "F9", "the game in English / Finnish (suomeksi); kept for next time"},
    {K::key, "F10", "the picture in whole pixels / filling the window"},
    {K::key, "F11, Alt+Enter", "fullscreen on and off"},
    {K::key, "F12", "save a screenshot"},
};

// Must name the same keys and limits as the English watch guide; the speed range 1x - 64x is
// written out in both.
constexpr GuideLine kFinnishWatchGuide[] = {
    {K::heading, "porssipeli - tallenteen katselu"},
    {K::text, "Tallennettu peli pelataan uudelleen sellaisenaan. Näppäimesi ohjaavat"},
    {K::text, "katselua eivätkä koskaan päädy peliin; mitään ei tallenneta."},
    {K::heading, "Katselun näppäimet"},
    {K::key, "Välilyönti", "tauko ja jatko"},
    {K::key, "+ / -", "hitaammin / nopeammin: puolet / kaksi kertaa, 1x - 64x"},
    {K::key, "Oikea", "päivä eteenpäin: seuraavan päivän alkuun"},
    {K::key, "Vasen", "päivä taaksepäin: edellisen päivän alkuun"},
    {K::key, "Esc", "lopeta katselu"},
    {K::heading, "Ikkunan näppäimet"},
    {K::key, "F1", "tämä ohje; katselu odottaa sen ajan"},
    {K::key, "P tai Pause", "tauko; katselun näppäin jatkaa"},
    {K::key, "F9", "peli suomeksi / englanniksi (in English); valinta muistetaan"},
    {K::key, "F10", "kuva kokonaisin pikselein / koko ikkunan täyttävänä"},
    {K::key, "F11, Alt+Enter", "koko näyttö päälle ja pois"},
    {K::key, "F12", "tallenna kuvakaappaus"},
};

// The entries are matched to SignTexts by position alone. Two strings swapped still compile and
// show up in each other's place; one left out does not compile, because the braced column headings
// then meet a single pointer. Line counts come from std::size, so a guide can grow without a
// number to update. The two screenshot texts end in a space because a path or a reason follows
// them directly.
constexpr SignTexts kEnglish = {
    kEnglishGuide,
    std::size(kEnglishGuide),
    kEnglishWatchGuide,
    std::size(kEnglishWatchGuide),
    "F1 or Esc: back to the game",
    "F1 or Esc: back to the watch",
    "PAUSED - a key of the game goes on",
    "F1: help",
    "End the game?",
    "A: yes   B: no",
    "END OF RECORD - Esc stops watching",
    "Screenshot saved: ",
    "Screenshot not saved: ",
    "Picture: filling the window",
    "Picture: whole pixels only",
    "A saved game is waiting",
    "wealth",
    "place",
    "Enter: go on with it   any other key: a new game",
    "No saved game: a new game begins.",
    "Any key: to the game",
    "Kept games",
    "Up/Down: choose   Enter: go on with it   W: watch   Delete: remove   Esc: back",
    "playing",
    "in another window",
    "No games kept yet",
    "Remove the game chosen? k, y or Enter: yes   any other key: no",
    {"#", "Started", "Date", "Wealth", "Place"},
};

// Same order of entries as kEnglish. The two "Kuva:" texts must stay within ASCII, since they go
// to the title bar, so a new wording has to do without ä and ö.
constexpr SignTexts kFinnish = {
    kFinnishGuide,
    std::size(kFinnishGuide),
    kFinnishWatchGuide,
    std::size(kFinnishWatchGuide),
    "F1 tai Esc: takaisin peliin",
    "F1 tai Esc: takaisin katseluun",
    "TAUKO - pelin näppäin jatkaa",
    "F1: ohje",
    "Lopetetaanko peli?",
    "A: kyllä   B: ei",
    "TALLENNE PÄÄTTYI - Esc lopettaa katselun",
    "Kuvakaappaus tallennettu: ",
    "Kuvakaappausta ei tallennettu: ",
    "Kuva: sovitettu ikkunaan",
    "Kuva: vain kokonaisin pikselein",
    "Kesken jäänyt peli odottaa",
    "varallisuus",
    "sija",
    "Enter: jatka sitä   muu näppäin: uusi peli",
    "Ei tallennettua peliä: uusi peli alkaa.",
    "Mikä tahansa näppäin: peliin",
    "Tallennetut pelit",
    "Ylös/Alas: valitse   Enter: jatka sitä   W: katso   Delete: poista   Esc: takaisin",
    "pelissä",
    "toisessa ikkunassa",
    "Ei vielä tallennettuja pelejä",
    "Poistetaanko valittu peli? k, y tai Enter: kyllä   muu näppäin: ei",
    {"#", "Aloitettu", "Päivä", "Varallisuus", "Sija"},
};

}  // namespace

Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang,
                              const char* system) {
    // The first value that is set settles the matter, Finnish or not: with LC_ALL "C" and LANG
    // "fi_FI.UTF-8" the answer is English, and LANG is not looked at.
    for (const char* value : {lc_all, lc_messages, lang, system}) {
        // Null (not set) and empty both pass the choice on to the next value.
        if (!value || !*value) continue;
        // The character after "fi" must end the name or the language part, so "fil_PH" is not
        // taken for Finnish. Index 2 can be read because the comparison has already found two
        // characters before it.
        const bool finnish = std::strncmp(value, "fi", 2) == 0 &&
                             (value[2] == '\0' || std::strchr("_.@", value[2]) != nullptr);
        return finnish ? Language::finnish : Language::english;
    }
    // Reached only when all four values are null or empty.
    return Language::english;
}

Language user_language() {
    // Asked on each call, even when the environment decides; an empty name from the system leads
    // to English.
    const std::string system = system_ui_language();
    return language_from_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                std::getenv("LANG"), system.c_str());
}

const SignTexts& sign_texts(Language language) {
    // Any value other than finnish gets the English table, so a language added to the enum shows
    // English until it is given a case here.
    return language == Language::finnish ? kFinnish : kEnglish;
}
