// The farewell printed on the text console when the game is over.
#pragma once

#include <cstdio>

void print_farewell(std::FILE* out);
