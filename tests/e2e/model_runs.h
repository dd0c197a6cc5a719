// Whole headless runs of the program beside the rules model's run of the same key script
// (support/rules_model.h), and the fields in which their dumps differ.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/rules_model.h"

struct Event {
    uint64_t pass;
    std::string key;  // as a key script names it
};

// A key script of this seed: a key each for the title and help screens, then the events.
std::string script_text(uint16_t seed, const std::vector<Event>& events);
// The program's dump after a headless run of the script for at most max_days days (when given);
// a screenshot too when one is named.
nlohmann::json run_binary(const std::string& script, std::optional<uint64_t> max_days,
                          const std::string& screenshot = "");
// The rules model's run of the same.
rules::Model run_model(const std::string& script, std::optional<uint64_t> max_days);

using rules::differing_fields;
// Every field of the dump is the model's.
void expect_dump(const nlohmann::json& dump, const rules::Model& m, const std::string& what);
