#include "shell/farewell.h"

#include <cerrno>

#include "host/console.h"
#include "platform/cp437.h"

namespace {

// Seven outputs, each printed exactly as stored. The credit's address and home page come from the
// build's one identity (packaging/identity).
constexpr Cp437 kCredit{"Pelin teki: " PORSSIPELI_CONTACT_EMAIL " " PORSSIPELI_HOMEPAGE};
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

}  // namespace

bool print_farewell(std::FILE* out, int& error_number) {
    errno = 0;
    for (const char* text : {kCredit.c_str(), kLine1.c_str(), kLine2.c_str(), kLine3.c_str(),
                             kLine4.c_str(), kLine5.c_str(), kLine6.c_str()}) {
        console_print(text, out);
    }
    console_end_text(out);
    const bool ok = std::fflush(out) == 0 && !std::ferror(out);
    error_number = ok ? 0 : (errno != 0 ? errno : EIO);
    return ok;
}
