// The farewell printed on the text console when the game is over, in the game's language.
#pragma once

#include <cstdio>

#include "state/language.h"

// False, with the errno in error_number, when it could not be written whole.
bool print_farewell(std::FILE* out, int& error_number, Language language = Language::finnish);
