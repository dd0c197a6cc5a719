/*
 * Keeps the whole --help text as one constant string and hands it out. The usage, options and keys
 * are the same on every system; only the closing part, on where games, screenshots and documents
 * are, differs, and the preprocessor picks it through one macro that both branches define. The
 * compiler joins the pieces, so nothing is put together or allocated at run time. The Windows part
 * contains percent signs, so the text must be printed as plain data, never passed as a printf
 * format.
 */
#include "shell/help.h"

namespace {

// Where games are kept and the documents are: the system's own places.
#ifdef _WIN32
#define PORSSIPELI_HELP_FOLDERS                                                \
    "Every game in a window records itself in %LOCALAPPDATA%\\porssipeli\\;\n" \
    "porssipeli --continue goes on with the last one. Screenshots (F12) go\n"  \
    "to porssipeli\\ in your Pictures folder.\n"                               \
    "\n"                                                                       \
    "Key scripts, the state dump and the rest: README.txt beside the program.\n"
#else
// A macro and not a constant, because only string literals standing side by side are joined by the
// compiler, and kHelp ends with this one. Each backslash must be the last character of its line,
// and a // comment between the lines would swallow the rest of the macro. The variables and ~ are
// printed as they stand, not replaced by the player's own folders. Both versions end with a line
// end, which is also the end of the whole help, and a change to what is recorded or where usually
// concerns both.
#define PORSSIPELI_HELP_FOLDERS                                                      \
    "Every game in a window records itself in $XDG_STATE_HOME/porssipeli/ (by\n"     \
    "default ~/.local/state/porssipeli/); porssipeli --continue goes on with the\n"  \
    "last one. Screenshots (F12) go to porssipeli/ in the pictures folder\n"         \
    "(XDG_PICTURES_DIR in ~/.config/user-dirs.dirs, by default ~/Pictures/).\n"      \
    "\n"                                                                             \
    "The manual: man 6 porssipeli. Key scripts and the state dump: automation.md,\n" \
    "in the source's docs/ folder and in /usr/share/doc/porssipeli/.\n"
#endif

// Each literal brings its own line end; without it two lines run together. Explanations start
// after 21 characters: two spaces, a name of at most 17 such as "--screenshot FILE", and two more,
// so a longer name needs a line to itself or a wider column. Limits are written out as words, with
// no constant behind them, and must be changed by hand: --scale 2 is a window of 1280x960, and
// --max-days counts the whole game, so a game continued after 30 days with 40 given has ten left.
// The folders must stay last, as the F12 line says "see below".
constexpr const char* kHelp =
    "porssipeli: a real-time stock-market game in Finnish (or English: --lang en).\n"
    "Buy low, sell high, and be the first investor whose wealth passes 100,000,000.\n"
    "\n"
    "Usage: porssipeli [OPTION...]                   a new game in a window\n"
    "       porssipeli --continue [FILE] [OPTION...] the last unfinished game\n"
    "       porssipeli --watch FILE|--game N [...]   watch a recorded game\n"
    "       porssipeli --games [--remove N [--yes]]  the games kept, or one removed\n"
    "       porssipeli --games --window [...]        the window, on the games kept\n"
    "       porssipeli --continue --window [...]     the last game, or a new one\n"
    "\n"
    "Options:\n"
    "  --seed N           a number 0..65535: the same world every time\n"
    "                     (without it, the world comes from the clock)\n"
    "  --headless         no window: draw in memory, run as fast as the machine\n"
    "                     goes, and read keys only from --keys\n"
    "  --keys FILE        play the key script FILE; in a window, your own keys\n"
    "                     take over when it runs out\n"
    "  --record FILE      write every key the game reads to FILE, a key script\n"
    "                     that replays the game\n"
    "  --continue [FILE]  replay the last unfinished game (or the record FILE)\n"
    "                     and play on from where it stopped; --max-days N ends\n"
    "                     it after N days of the whole game; it takes neither\n"
    "                     --seed, --keys nor --record\n"
    "  --game N           with --continue or --watch: game number N, as the list\n"
    "                     --games prints it (a game keeps its number)\n"
    "  --games            list the games kept: when each began and was last\n"
    "                     played, its date, your wealth and place, the winner\n"
    "  --remove N         with --games: remove game N; on a terminal an unfinished\n"
    "                     game only after a yes (--yes: no question)\n"
    "  --window           the window's way, for a player from a menu; with only\n"
    "                     --lang, --scale, --fullscreen. With --games: open the\n"
    "                     window on the list of the games kept (F2 in the window):\n"
    "                     Enter goes on with one, W watches it, Delete removes one\n"
    "                     after a yes.\n"
    "                     With --continue (no FILE): go on with the last game, or\n"
    "                     with none kept begin a new one, told over its title screen\n"
    "  --watch FILE       watch the record FILE (or game N, with --game N) in the\n"
    "                     window, never recorded; with only --max-days, --lang,\n"
    "                     --dump-state, --screenshot, --scale, --fullscreen\n"
    "  --max-days N       end the game after N whole game days, N 0 or more\n"
    "  --lang fi|en       the game's own text in Finnish (without it) or English;\n"
    "                     the window's words follow it too (without it, the locale)\n"
    "  --dump-state FILE  at the end, write the whole game state to FILE as JSON\n"
    "  --screenshot FILE  at the end, write the screen to FILE as a PNG picture\n"
    "  --scale N          a window N times 640x480, N 1..64, in whole pixels alone\n"
    "                     (without it, the largest that fits the desktop, the\n"
    "                     picture filling the window by the rule of F10)\n"
    "  --scale fill       the same rule in a window as large as the desktop holds\n"
    "  --fullscreen       start on the whole screen\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Keys in the game:\n"
    "  Up, Down           the cursor to the company above, below\n"
    "  Right, Left        buy, sell one share of the company under the cursor\n"
    "  +, -               a longer (slower), a shorter (faster) game day\n"
    "  k, e               yes (kyllä), no (ei) to a board question\n"
    "  Esc                end the game\n"
    "  Any key moves on from the title and help screens; q closes the winner's box.\n"
    "\n"
    "Keys of a watch:\n"
    "  Space              pause and go on\n"
    "  +, -               half, twice the watching speed (1x to 64x the game's)\n"
    "  Right, Left        a day ahead, a day back (to the day's start)\n"
    "  Esc                stop watching\n"
    "\n"
    "Keys of the window (never the game's, never recorded):\n"
    "  F1                 the guide over the picture, in English or Finnish (as\n"
    "                     the locale is); the game waits while it is shown\n"
    "  P, Pause           hold the game; the next key of the game goes on and does\n"
    "                     nothing else (the window's keys keep the pause)\n"
    "  F9                 the game in the other language (Finnish or English) on the\n"
    "                     same pass, paused; kept for the next start (--lang wins)\n"
    "  F10                the picture filling the window (whole pixels where they\n"
    "                     fill 3/4 of it, else sharp fill) or in whole pixels alone\n"
    "  F11, Alt+Enter     fullscreen on and off\n"
    "  F12                save a screenshot porssipeli-NNN.png (see below)\n"
    "\n"
    "A gamepad plays too: the d-pad (or the left stick) moves the cursor (up, down),\n"
    "buys (right) and sells (left), repeating while held; the shoulders make the\n"
    "days slower (left) and faster (right); A and B answer yes and no, Y closes the\n"
    "winner's box; Start pauses; Back asks whether to end the game; Guide shows the\n"
    "guide; any other button moves on from the title and help screens. A pad SDL\n"
    "does not know is told once; SDL_GAMECONTROLLERCONFIG maps it (see the manual).\n"
    "\n" PORSSIPELI_HELP_FOLDERS;

}  // namespace

// The pointer is to constant storage that lasts for the whole run: the caller neither frees nor
// changes it, and each call gives the same one. The text ends with a zero and already has its last
// line end, so a printer need not add one. It is not pure ASCII, because of the word "kyllä", so a
// console in another charset needs it converted first.
const char* help_text() { return kHelp; }
