/*
 * Splits whole keys from the bound source into single codes, with the second half of an extended
 * key kept here until the next getch and counted by kbhit as waiting.
 */
#include "platform/keyboard.h"

namespace {

KeySource g_source;
// The scan code that follows the 0 of an extended key.
bool g_second_pending = false;
uint8_t g_second_code = 0;

}  // namespace

void set_key_source(const KeySource& source) {
    g_source = source;
    g_second_pending = false;
}

const void* key_source_owner() { return g_source.owner; }

bool kbhit() { return g_second_pending || (g_source.owner && g_source.key_ready(g_source.owner)); }

int getch() {
    if (g_second_pending) {
        g_second_pending = false;
        return g_second_code;
    }
    const Key key = g_source.owner ? g_source.take_key(g_source.owner) : kKeyEsc;
    if (!key.extended) return key.code;
    // Up, {true, 72}, returns 0 now and 72 on the next call.
    g_second_pending = true;
    g_second_code = key.code;
    return 0;
}
