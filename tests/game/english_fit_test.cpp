// Every English line of the game fits where its Finnish line stands: plain ASCII, whole in its
// field, and in the game's font no wider than the wider of the Finnish line and the room to the
// edge of its box. The banner lines are measured for every question the tables can form, about
// the widest company name the tables can form; the industry names for every stem and band.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/questions.h"
#include "names/company_names.h"
#include "names/industry_names.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen/full_screens.h"
#include "screen/layout.h"
#include "screen/panels.h"
#include "screen/text.h"

namespace {

bool plain_ascii(const char* text) {
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || static_cast<unsigned char>(*p) > 0x7E)
            return false;
    return true;
}

// The rules of one line: ASCII from `own` on (before it a Finnish proper name may stand), and no
// wider than the Finnish line or the room it has.
void expect_fits(const char* english, const char* finnish, int room, const std::string& where,
                 size_t own = 0) {
    EXPECT_TRUE(plain_ascii(english + own))
        << where << ": \"" << english << "\" is not plain ASCII";
    const int width = drawn_width(english);
    const int allowed = std::max(drawn_width(finnish), room);
    EXPECT_LE(width, allowed) << where << ": \"" << english << "\" is " << width
                              << " pixels wide; its Finnish line \"" << finnish << "\" is "
                              << drawn_width(finnish) << ", the room " << room;
}

class EnglishFit : public ::testing::Test {
  protected:
    void SetUp() override {
        initgraph(*screen);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    }
    void TearDown() override { restorecrtmode(); }

    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
};

TEST_F(EnglishFit, FullScreenLinesStayInTheirBoxes) {
    const struct {
        FullScreen screen;
        const char* name;
    } screens[] = {{FullScreen::title, "title"},
                   {FullScreen::help, "help"},
                   {FullScreen::winner, "winner"},
                   {FullScreen::player_won, "player won"},
                   {FullScreen::player_lost, "player lost"}};
    for (const auto& s : screens) {
        const FixedLines fi = full_screen_lines(s.screen, Language::finnish);
        const FixedLines en = full_screen_lines(s.screen, Language::english);
        ASSERT_EQ(en.count, fi.count) << s.name;
        ASSERT_GT(en.count, 0u) << s.name;
        EXPECT_EQ(en.box_right, fi.box_right) << s.name;
        for (size_t i = 0; i < en.count; ++i) {
            const std::string where = std::string(s.name) + " line " + std::to_string(i);
            EXPECT_EQ(en.lines[i].x, fi.lines[i].x) << where;
            EXPECT_EQ(en.lines[i].y, fi.lines[i].y) << where;
            EXPECT_STRNE(en.lines[i].text.c_str(), fi.lines[i].text.c_str()) << where;
            expect_fits(en.lines[i].text.c_str(), fi.lines[i].text.c_str(),
                        en.box_right - en.lines[i].x, where);
        }
    }
    // The boxes themselves: the title's and the help's end at 540, the winner's at 340.
    EXPECT_EQ(full_screen_lines(FullScreen::title, Language::english).box_right, 540);
    EXPECT_EQ(full_screen_lines(FullScreen::winner, Language::english).box_right, 340);
}

TEST_F(EnglishFit, MainScreenLabelsStayInTheirCells) {
    const PanelWords fi = panel_words(Language::finnish);
    const PanelWords en = panel_words(Language::english);
    // A header field holds its label and the widest number after it.
    const int number = drawn_width("-2147483648");
    const struct {
        const char *english, *finnish;
        Column field;
        const char* name;
    } header[] = {{en.cash, fi.cash, kCashField, "cash"},
                  {en.portfolio, fi.portfolio, kPortfolioField, "portfolio"},
                  {en.total, fi.total, kTotalField, "total"}};
    for (const auto& h : header)
        expect_fits(h.english, h.finnish, h.field.right + 1 - h.field.text_x - number, h.name);
    // A column title up to the next column; the last one up to the screen's edge.
    const int next_column[] = {kPriceColumn.left, 640, kHoldingsColumn.left, kIndustryColumn.left};
    const int title_x[] = {kNameColumn.text_x, kIndustryColumn.text_x, kPriceColumn.text_x,
                           kHoldingsColumn.text_x};
    for (size_t i = 0; i < 4; ++i)
        expect_fits(en.column_titles[i], fi.column_titles[i], next_column[i] - title_x[i],
                    "column title " + std::to_string(i));
    // The top ten's title over its names, which end where the wealth begins.
    GameState g;
    measure_layout(g);
    expect_fits(en.topten_title, fi.topten_title, kToptenNameRight + 1 - g.topten_x,
                "top-ten title");
}

TEST_F(EnglishFit, EveryIndustryNameFitsItsFieldAndColumn) {
    const int room = 640 - kIndustryColumn.text_x;
    for (size_t s = 0; s < industry_table_rows(IndustryTable::stems); ++s)
        for (size_t b = 0; b < industry_table_rows(IndustryTable::suffixes); ++b) {
            const auto name = [&](Language language) {
                return std::string(industry_table_word(IndustryTable::stems, s, language)) +
                       industry_table_word(IndustryTable::suffixes, b, language);
            };
            const std::string en = name(Language::english);
            const std::string fi = name(Language::finnish);
            EXPECT_LT(en.size(), size_t{kIndustryNameSize}) << en;
            EXPECT_NE(en, fi);
            expect_fits(en.c_str(), fi.c_str(), room, "industry name");
        }
}

// The widest word of a company word table in the game's font.
std::string widest(CompanyTable table) {
    std::string best;
    for (size_t r = 0; r < company_table_rows(table); ++r) {
        const char* word = company_table_word(table, r);
        if (drawn_width(word) > drawn_width(best.c_str())) best = word;
    }
    return best;
}

// The widest company name of the five shapes: the font's widths add up letter by letter, so the
// widest name of a shape is made of the widest word of each of its tables.
std::string widest_company_name() {
    const std::string whole = widest(CompanyTable::whole_names);
    const std::string genitive = widest(CompanyTable::genitives);
    const std::string noun = widest(CompanyTable::nouns);
    const std::string adjective = widest(CompanyTable::adjectives);
    const std::string connector = widest(CompanyTable::connectors);
    const std::string form = widest(CompanyTable::legal_forms);
    const std::vector<std::string> shapes = {
        whole + " " + form,
        genitive + " " + noun + " " + form,
        genitive + " " + noun + " " + connector + " " + noun + " " + form,
        genitive + " " + adjective + " " + noun + " " + form,
        adjective + " " + genitive + " " + noun + " " + form,
    };
    std::string best;
    for (const std::string& name : shapes)
        if (drawn_width(name.c_str()) > drawn_width(best.c_str())) best = name;
    return best;
}

TEST_F(EnglishFit, EveryBannerLineFitsTheBannerAboutTheWidestCompany) {
    const std::string company = widest_company_name();
    ASSERT_LT(company.size(), size_t{kCompanyNameSize});
    const int room = kBanner.right - 1 - kBanner.text_x;  // to x = 639
    GameState en, fi;
    std::strcpy(en.company_name[4].data(), company.c_str());
    std::strcpy(fi.company_name[4].data(), company.c_str());
    const auto both = [&](const QuestionRows& rows) {
        compose_question(en, 4, rows, Language::english);
        compose_question(fi, 4, rows, Language::finnish);
        EXPECT_EQ(en.question_state, fi.question_state);
        EXPECT_EQ(en.question_company, 4);
    };
    for (size_t role = 0; role < question_table_rows(QuestionTable::roles); ++role)
        for (size_t verb = 0; verb < question_table_rows(QuestionTable::verbs); ++verb) {
            both({role, verb, kQuestionGood, 0});
            const std::string line = en.question_line1.data();
            // Whole: the company, "'s ", the role, a space, the verb and the colon, never cut.
            EXPECT_EQ(line.substr(0, company.size() + 3), company + "'s ");
            EXPECT_EQ(line.back(), ':') << line;
            // The company keeps its Finnish name; the rest is the translation's.
            expect_fits(
                en.question_line1.data(), fi.question_line1.data(), room,
                "asker line, role " + std::to_string(role) + " verb " + std::to_string(verb),
                company.size());
        }
    for (const auto& [kind, table] : {std::pair{kQuestionGood, QuestionTable::good},
                                      std::pair{kQuestionBad, QuestionTable::bad}})
        for (size_t q = 0; q < question_table_rows(table); ++q) {
            both({0, 0, kind, q});
            const std::string line = en.question_line2.data();
            // Whole: the question in quotes, then which key says yes.
            EXPECT_EQ(line.front(), '\'');
            EXPECT_NE(line.find("?' (Press K for yes, E for no)"), std::string::npos) << line;
            expect_fits(
                en.question_line2.data(), fi.question_line2.data(), room,
                "question line, kind " + std::to_string(kind) + " row " + std::to_string(q));
        }
}

}  // namespace
