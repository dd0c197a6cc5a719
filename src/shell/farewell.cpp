/*
 * Prints the game's parting words in Finnish or English and tells the caller whether they got
 * through to the stream. The texts are compile-time constants, printed in order from one list per
 * language. Success is judged once, after the last text, by flushing the stream and reading its
 * error flag.
 */
#include "shell/farewell.h"

#include <cerrno>

#include "host/console.h"
#include "platform/cp437.h"

namespace {

// Seven outputs, each printed exactly as stored. The credit's address and home page come from the
// build's one identity (packaging/identity).
constexpr Cp437 kCredit{"Pelin teki: " PORSSIPELI_CONTACT_EMAIL " " PORSSIPELI_HOMEPAGE};
// Line ends stand at the start of each text, not at its end. The two here leave an empty line
// below the credit.
constexpr Cp437 kLine1{
    "\n\nEi ehkä nyt ihan paras peli, mutta joku nyhräyksestä tykkäävä ehkä voi"};
constexpr Cp437 kLine2{"\njäädä koukkuun. Tietenkin Freeware, koska ei tällaisesta kukaan mitään"};
constexpr Cp437 kLine3{
    "\nmaksaisikaan ja muutenkin sharewaret on niin ärsyttäviä varsinkin, jos peli"};
constexpr Cp437 kLine4{
    "\non joku ihan surkea tekele ja sitten se kehtaa vielä alkaa muistuttamaan, että"};
constexpr Cp437 kLine5{
    "\nheitä huntti, kun pitäis saada rieskaa ja maitoa illaksi. Ja kissalle Latzia."};
constexpr Cp437 kLine6{
    "\nNo, kiitos kuitenkin (en tarkkaan tiedä, mistä, mutta noin kuuluu sanoa)."};

// The same in English, line for line, thanks and all.
constexpr Cp437 kEnglishCredit{"Game by: " PORSSIPELI_CONTACT_EMAIL " " PORSSIPELI_HOMEPAGE};
constexpr Cp437 kEnglishLine1{
    "\n\nMaybe not quite the best game ever, but somebody who's into fiddling about"};
constexpr Cp437 kEnglishLine2{
    "\nmight get hooked. Freeware of course, since nobody would pay a penny for this"};
constexpr Cp437 kEnglishLine3{
    "\nsort of thing anyway, and shareware's so annoying anyhow, especially if the"};
constexpr Cp437 kEnglishLine4{
    "\ngame is some totally lousy effort and then it has the nerve to start nagging"};
constexpr Cp437 kEnglishLine5{
    "\nyou to cough up a hundred for flatbread and milk tonight. And Latz for the cat."};
constexpr Cp437 kEnglishLine6{
    "\nWell, thanks anyway (don't know exactly what for, but that's what you say)."};

// Every line after its line end fits the console's 80 columns.
template <size_t Capacity>
constexpr bool fits_console(const Cp437<Capacity>& text) {
    // Counts the characters since the last line end: "\n\nMaybe" stays at 0 through both line ends
    // and reaches 5. A line of 80 passes, one of 81 fails.
    size_t column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        column = text.c_str()[i] == '\n' ? 0 : column + 1;
        if (column > 80) return false;
    }
    return true;
}
// An English line edited past the limit stops the build. The credit, whose length depends on two
// build macros, is not checked here.
static_assert(fits_console(kEnglishLine1) && fits_console(kEnglishLine2) &&
              fits_console(kEnglishLine3) && fits_console(kEnglishLine4) &&
              fits_console(kEnglishLine5) && fits_console(kEnglishLine6));

}  // namespace

bool print_farewell(std::FILE* out, int& error_number, Language language) {
    // Cleared so that an error left by earlier work is not reported as this one's.
    errno = 0;
    const bool english = language == Language::english;
    // The order in the list is the order of printing.
    const auto finnish_texts = {kCredit.c_str(), kLine1.c_str(), kLine2.c_str(), kLine3.c_str(),
                                kLine4.c_str(),  kLine5.c_str(), kLine6.c_str()};
    const auto english_texts = {
        kEnglishCredit.c_str(), kEnglishLine1.c_str(), kEnglishLine2.c_str(), kEnglishLine3.c_str(),
        kEnglishLine4.c_str(),  kEnglishLine5.c_str(), kEnglishLine6.c_str()};
    for (const char* text : english ? english_texts : finnish_texts) console_print(text, out);
    console_end_text(out);
    // The flush brings out failures of text still buffered, such as a full disk; the error flag
    // keeps those of earlier writes.
    const bool ok = std::fflush(out) == 0 && !std::ferror(out);
    // A failure that left errno at 0 is reported as EIO, so 0 goes with success alone.
    error_number = ok ? 0 : (errno != 0 ? errno : EIO);
    return ok;
}
