// The language of the words: the game's own text (screens, banners, questions, industry names,
// the farewell) is Finnish unless English is chosen. A run setting handed to the text routines,
// never part of the game record: it changes no number, draw, key or ending.
#pragma once

enum class Language { english, finnish };

// The one of two texts or tables that is in the language; both have the same type, so a table's
// rows and bands match one for one and one draw picks the same row in either.
template <typename T>
constexpr const T& in_language(Language language, const T& finnish, const T& english) {
    return language == Language::english ? english : finnish;
}
