#include "platform/keyboard.h"

namespace {

KeySource* g_source = nullptr;
// The scan code that follows the 0 of an extended key.
bool g_second_pending = false;
uint8_t g_second_code = 0;

}  // namespace

void set_key_source(KeySource* source) {
    g_source = source;
    g_second_pending = false;
}

KeySource* key_source() { return g_source; }

bool kbhit() { return g_second_pending || (g_source && g_source->key_waiting()); }

int getch() {
    if (g_second_pending) {
        g_second_pending = false;
        return g_second_code;
    }
    const Key key = g_source ? g_source->next_key() : kKeyEsc;
    if (!key.extended) return key.code;
    g_second_pending = true;
    g_second_code = key.code;
    return 0;
}
