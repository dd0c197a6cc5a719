// The game record: the whole world of one game. One instance lives for the run; every part of the
// game reads and writes its fields directly. Texts are zero-terminated code page 437 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kCompanies = 10;
inline constexpr int kInvestors = 10;
inline constexpr int kIndustries = 4;

// Text capacities, terminating zero included. Names are held whole: the company and investor
// fields are wide enough for the longest names the word tables can form (the name generators
// check this at compile time).
inline constexpr int kCompanyNameSize = 52;
inline constexpr int kInvestorNameSize = 44;
inline constexpr int kIndustryNameSize = 25;
inline constexpr int kQuestionLineSize = 120;

// The values of question_state. A pending question is good or bad; an answered one leaves the
// header row to be drawn whole once, after which the state is none again.
inline constexpr int16_t kQuestionAnswered = -1;
inline constexpr int16_t kQuestionNone = 0;
inline constexpr int16_t kQuestionGood = 1;
inline constexpr int16_t kQuestionBad = 2;
// Whether a question waits for its answer (its banner holds the header row).
constexpr bool question_pending(int16_t state) { return state > kQuestionNone; }

inline constexpr double clock_pi = 3.14;
inline constexpr double clock_hand_length = 40.0 / 3.0;

// Answers worked out during play and kept until what they depend on changes, so that a tick in
// which nothing moved costs a few comparisons instead of counts over all pairs and redrawing.
// They are no part of the game's record: each is checked against its inputs whenever it is
// asked, and a fresh one works everything out anew.
struct KeptAnswers {
    // The company ranks (market/rankings) and the prices they were counted from.
    bool ranks_counted = false;
    std::array<int32_t, kCompanies> ranked_price{};
    std::array<int16_t, kCompanies> company_rank{};
    // The investor rows (market/rankings) and the wealth figures they were counted from.
    bool rows_counted = false;
    std::array<int32_t, kInvestors> ranked_wealth{};
    std::array<int16_t, kInvestors> investor_row{};
    // The clock hand as last drawn (screen/clock: its centre and its end's offset from it) and the
    // screen's stamp just after: while the stamp stands, erasing that hand and drawing it again
    // would change no pixel.
    bool hand_shown = false;
    int32_t hand_cx = 0, hand_cy = 0, hand_dx = 0, hand_dy = 0;
    uint64_t hand_stamp = 0;
};

struct GameState {
    // Per company.
    std::array<std::array<char, kCompanyNameSize>, kCompanies> company_name{};
    std::array<int32_t, kCompanies> company_industry{};
    std::array<int32_t, kCompanies> company_price{};
    std::array<int32_t, kCompanies> company_momentum{};
    std::array<int16_t, kCompanies> share_supply{};
    std::array<int32_t, kCompanies> holdings{};
    std::array<int32_t, kCompanies> chart_last_y{};
    std::array<int32_t, kCompanies> shown_price{};
    std::array<int16_t, kCompanies> shown_holdings{};
    std::array<int16_t, kCompanies> shown_row{};

    // Per investor; investor 0 is the player.
    std::array<std::array<char, kInvestorNameSize>, kInvestors> investor_name{};
    std::array<int32_t, kInvestors> investor_cash{};
    std::array<int16_t, kInvestors> investor_row{};
    std::array<int16_t, kInvestors> shown_investor_row{};
    std::array<int32_t, kInvestors> shown_wealth{};

    // Per industry.
    std::array<std::array<char, kIndustryNameSize>, kIndustries> industry_name{};
    std::array<int32_t, kIndustries> industry_trend{};

    // The player's shares at current prices, recomputed at the start of every tick.
    int32_t portfolio_value = 0;

    // The pending board question: kQuestionNone, kQuestionGood, kQuestionBad or kQuestionAnswered.
    int16_t question_state = kQuestionNone;
    int16_t questions_owed = 0;
    int16_t question_company = 0;
    std::array<char, kQuestionLineSize> question_line1{};
    std::array<char, kQuestionLineSize> question_line2{};

    // Passes of the tick loop per game day: 50, 150, ..., 32050.
    int16_t ticks_per_day = 3450;

    // Header caches; -1 forces the first drawing.
    int32_t shown_cash = -1;
    int32_t shown_portfolio = -1;
    int32_t shown_total = -1;

    // Layout metrics, measured once from the game font by the world setup.
    int16_t row_height = 0;
    int16_t char_width = 0;
    int16_t chart_top = 0;
    int16_t clock_x = 0;
    int16_t clock_y = 0;
    int16_t topten_x = 0;
    int16_t topten_y = 0;

    KeptAnswers kept;
};
