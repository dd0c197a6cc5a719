// The game record and the model's end state in the program's state dump, and the fields in which
// two such differ.
#include "shell/dump.h"
#include "support/rules_model.h"

namespace rules {

nlohmann::json record_json(const GameState& g, const PlayState& play) {
    return state_dump(g, play, nullptr);
}

nlohmann::json Model::record() const {
    nlohmann::json r = record_json(g, play);
    r["question_line1"] = line1;
    r["question_line2"] = line2;
    return r;
}

nlohmann::json Model::dump() const {
    const RunOutcome outcome{passes, days_run, static_cast<uint16_t>(seed), end};
    nlohmann::json d = state_dump(g, play, &outcome);
    d["question_line1"] = line1;
    d["question_line2"] = line2;
    return d;
}

namespace {

// A value as a message shows it, cut short when long.
std::string shown(const nlohmann::json& v) {
    const std::string text = v.dump();
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

}  // namespace

std::string differing_fields(const nlohmann::json& a, const nlohmann::json& b) {
    std::string out;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (!b.contains(it.key()))
            out += "\n  " + it.key() + ": only in the first";
        else if (b[it.key()] != it.value())
            out += "\n  " + it.key() + ": " + shown(it.value()) + " against " + shown(b[it.key()]);
    }
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) out += "\n  " + it.key() + ": only in the second";
    return out;
}

}  // namespace rules
