// The text of --help: what the game is, its options in plain words, the game's keys and the
// window's, and where the manual and the key-script format are.
#pragma once

// The help, in UTF-8.
const char* help_text();
