/*
 * Gives one key script's text to both the program and the rules model, then compares their dumps
 * as a whole. The seed travels inside the script, so both sides take it from the same text.
 */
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
    // Tests whether a limit was given, not its value: 0 is still passed on as a limit of no days,
    // while an empty optional leaves the option out.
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
    // A script that fails to parse or has no seed is recorded as a test failure, and the model is
    // still run on what was parsed.
    EXPECT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.script.seed.has_value()) << "the model needs the script's seed";
    return rules::run_script(parsed.script, max_days);
}

void expect_dump(const nlohmann::json& dump, const rules::Model& m, const std::string& what) {
    // An empty string means that no field differs.
    EXPECT_EQ(differing_fields(dump, m.dump()), "")
        << what << ": the program's dump (first) against the rules model's (second)";
}
