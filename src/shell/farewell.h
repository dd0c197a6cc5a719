// The farewell printed on the text console when the game is over.
#pragma once

#include <cstdio>

// False, with the errno in error_number, when it could not be written whole.
bool print_farewell(std::FILE* out, int& error_number);
