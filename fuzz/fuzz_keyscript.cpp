// Fuzzing the key-script reader: any bytes, whole or cut into pieces where the input says, must
// give the same result either way (a script or the first error, never a crash); an error is one
// line of plain text naming the file and line; a script read back from its own key names is
// the same script. A record's last summary line reads without a crash, and one that reads is
// written back and read again as the same summary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "run/game_summary.h"
#include "run/keyscript.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

bool same(const KeyScriptResult& a, const KeyScriptResult& b) {
    if (a.ok != b.ok || a.error != b.error || a.script.seed != b.script.seed ||
        a.script.events.size() != b.script.events.size())
        return false;
    for (size_t i = 0; i < a.script.events.size(); ++i) {
        if (a.script.events[i].pass != b.script.events[i].pass ||
            !(a.script.events[i].key == b.script.events[i].key))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses how the rest is cut into pieces.
    if (size == 0) return 0;
    const unsigned cut = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const KeyScriptResult whole = parse_key_script(text, "fuzz.txt");

    KeyScriptParser pieces("fuzz.txt");
    for (size_t at = 0, step = 1 + cut % 17; at < text.size();
         at += step, step = 1 + (step * 7 + cut) % 23)
        pieces.feed(text.substr(at, step));
    require(same(whole, pieces.finish()));

    const KeyScriptResult record = parse_key_script(text, "fuzz.txt", KeyScriptParser::kRecord);
    if (const std::optional<GameSummary> s = parse_summary_fields(record.last_summary)) {
        char line[kSummaryLineSize];
        const size_t n = write_summary_line(*s, line, sizeof line);
        require(n > kSummaryComment.size() && line[n - 1] == '\n');
        const std::optional<GameSummary> again =
            parse_summary_fields(std::string_view(line, n - 1).substr(kSummaryComment.size()));
        require(again && again->date.day == s->date.day && again->date.month == s->date.month &&
                again->date.year == s->date.year && again->wealth == s->wealth &&
                again->place == s->place && again->won == s->won &&
                std::string_view(again->winner.data()) == s->winner.data());
    }

    if (!whole.ok) {
        require(whole.error.rfind("fuzz.txt:", 0) == 0);
        require(whole.error.size() < 200);
        for (const char c : whole.error) require(c >= 0x20 && c <= 0x7E);
        return 0;
    }
    std::string again =
        whole.script.seed ? "seed " + std::to_string(*whole.script.seed) + "\n" : "";
    for (const KeyEvent& e : whole.script.events)
        again += std::to_string(e.pass) + " " + key_text(e.key).c_str() + "\n";
    require(same(whole, parse_key_script(again, "fuzz.txt")));
    return 0;
}
