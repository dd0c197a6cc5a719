// docs/english.md gives the game's word tables in both languages, row for row: every table of the
// note against the game's own, so that a change of wording in either cannot leave the note behind.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "game/questions.h"
#include "names/industry_names.h"
#include "platform/cp437_text.h"

namespace {

struct Row {
    std::string finnish, english;
};

// The rows "| N | Finnish | English |" under each "## " heading of the note, by heading; a row's
// number must be its place in its table.
std::map<std::string, std::vector<Row>> note_tables(const std::string& text) {
    std::map<std::string, std::vector<Row>> tables;
    const std::regex row(R"(^\| (\d+) \| (.*) \| (.*) \|$)");
    std::string heading;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) heading = line.substr(3);
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        std::vector<Row>& table = tables[heading];
        EXPECT_EQ(std::stoul(m[1]), table.size()) << heading << ": " << line;
        table.push_back({m[2], m[3]});
    }
    return tables;
}

// Both banner lines of one question about a company named "Oy", as UTF-8.
std::pair<std::string, std::string> banner(const QuestionRows& rows, Language language) {
    GameState g;
    std::strcpy(g.company_name[4].data(), "Oy");
    compose_question(g, 4, rows, language);
    return {cp437_to_utf8(g.question_line1.data()), cp437_to_utf8(g.question_line2.data())};
}

TEST(EnglishNote, GivesTheGamesOwnTablesRowForRow) {
    auto tables = note_tables(read_file(std::string(PORSSIPELI_SOURCE_DIR) + "/docs/english.md"));
    const std::vector<Row>& roles = tables["Who asks (roles)"];
    const std::vector<Row>& verbs = tables["How they ask (verbs)"];
    ASSERT_EQ(roles.size(), question_table_rows(QuestionTable::roles));
    ASSERT_EQ(verbs.size(), question_table_rows(QuestionTable::verbs));
    // The asker's line from the note's words: "Oy:n ROLE VERB:", "Oy's ROLE VERB:".
    const auto asker = [&](size_t role, size_t verb, Language language) {
        const bool en = language == Language::english;
        const Row& r = roles[role];
        const Row& v = verbs[verb];
        return "Oy" + std::string(en ? "'s " : ":n ") + (en ? r.english : r.finnish) + " " +
               (en ? v.english : v.finnish) + ":";
    };
    for (const Language language : {Language::finnish, Language::english}) {
        for (size_t role = 0; role < roles.size(); ++role)
            EXPECT_EQ(banner({role, 0, kQuestionGood, 0}, language).first,
                      asker(role, 0, language));
        for (size_t verb = 0; verb < verbs.size(); ++verb)
            EXPECT_EQ(banner({0, verb, kQuestionGood, 0}, language).first,
                      asker(0, verb, language));
    }

    for (const auto& [kind, table, heading] :
         {std::tuple{kQuestionGood, QuestionTable::good, "Good questions"},
          std::tuple{kQuestionBad, QuestionTable::bad, "Bad questions"}}) {
        const std::vector<Row>& questions = tables[heading];
        ASSERT_EQ(questions.size(), question_table_rows(table)) << heading;
        for (size_t q = 0; q < questions.size(); ++q) {
            EXPECT_EQ(banner({0, 0, kind, q}, Language::finnish).second,
                      "'" + questions[q].finnish + "?' (Paina K/E)");
            EXPECT_EQ(banner({0, 0, kind, q}, Language::english).second,
                      "'" + questions[q].english + "?' (Press K for yes, E for no)");
        }
    }

    // The industry words stand apart in English: the game's own has the space before it.
    for (const auto& [table, heading] : {std::pair{IndustryTable::stems, "Industry stems"},
                                         std::pair{IndustryTable::suffixes, "Industry words"}}) {
        const std::vector<Row>& words = tables[heading];
        ASSERT_EQ(words.size(), industry_table_rows(table)) << heading;
        const std::string space = table == IndustryTable::suffixes ? " " : "";
        for (size_t row = 0; row < words.size(); ++row) {
            EXPECT_EQ(cp437_to_utf8(industry_table_word(table, row, Language::finnish)),
                      words[row].finnish);
            EXPECT_EQ(industry_table_word(table, row, Language::english),
                      space + words[row].english);
        }
    }
}

}  // namespace
