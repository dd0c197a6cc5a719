#include "model_runs.h"

#include <gtest/gtest.h>

#include "e2e_util.h"

std::string script_text(uint16_t seed, const std::vector<Event>& events) {
    std::string s = "seed " + std::to_string(seed) + "\n0 space\n0 space\n";
    for (const Event& e : events) s += std::to_string(e.pass) + " " + e.key + "\n";
    return s;
}

nlohmann::json run_binary(const std::string& script, std::optional<uint64_t> max_days,
                          const std::string& screenshot) {
    const std::string dir = temp_dir("model-run");
    write_file(dir + "/keys.txt", script);
    std::vector<std::string> args = {"--headless", "--keys", dir + "/keys.txt", "--dump-state",
                                     dir + "/dump.json"};
    if (max_days) {
        args.push_back("--max-days");
        args.push_back(std::to_string(*max_days));
    }
    if (!screenshot.empty()) {
        args.push_back("--screenshot");
        args.push_back(screenshot);
    }
    const RunResult r = run_porssipeli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return read_json(dir + "/dump.json");
}

rules::Model run_model(const std::string& script, std::optional<uint64_t> max_days) {
    const KeyScriptResult parsed = parse_key_script(script, "script");
    EXPECT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.script.seed.has_value()) << "the model needs the script's seed";
    return rules::run_script(parsed.script, max_days);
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

void expect_dump(const nlohmann::json& dump, const rules::Model& m, const std::string& what) {
    EXPECT_EQ(differing_fields(dump, m.dump()), "")
        << what << ": the program's dump (first) against the rules model's (second)";
}
