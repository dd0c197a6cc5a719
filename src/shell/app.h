// The program: options, the display, one game, the farewell, the dump and the screenshot.
#pragma once

int run_program(int argc, const char* const* argv);
