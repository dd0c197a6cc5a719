// The key table's script names against the key-script format: every named key is written by its
// name and read back, every other key as its code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "run/keyscript.h"

namespace {

// Scripts and records name exactly the keys of their format; every other key is written as its
// code, so a name added to the table would change what records say.
TEST(KeyTable, ScriptNamesAreTheFormatsAndReadBackAsTheirKeys) {
    std::vector<std::string> names;
    for (const NamedKey& n : kNamedKeys) {
        const std::string text = key_text(n.key).c_str();
        EXPECT_EQ(parse_key_name(text), n.key) << text;
        if (!n.script_name) {
            EXPECT_EQ(key_script_name(n.key), nullptr) << text;
            EXPECT_EQ(text.find_first_not_of("ext:0123456789"), std::string::npos) << text;
            continue;
        }
        names.push_back(n.script_name);
        EXPECT_EQ(text, n.script_name);
        EXPECT_EQ(key_of_script_name(n.script_name), n.key) << n.script_name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"esc", "plus", "minus", "up", "down", "left",
                                               "right", "k", "e", "q", "space", "enter"}));
    EXPECT_FALSE(key_of_script_name("ESC"));
    EXPECT_FALSE(key_of_script_name(""));
}

}  // namespace
