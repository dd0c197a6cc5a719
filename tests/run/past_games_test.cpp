// The state folder's past games: newest first with what each came to, read from its summary line
// or else replayed once and kept in the folder's summary cache (found again while the record
// stands as it was, replayed anew once it changed, a broken cache passed by and written anew,
// never through a link); game N found by its number, and removed unless a running game holds it.
#include "run/past_games.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/saved_games.h"
#include "run/summary_cache.h"

#include "aged_folder.h"

namespace fs = std::filesystem;

namespace {

struct Folder : AgedFolder {
    explicit Folder(const std::string& name) : AgedFolder("past-", name) {}
    std::string cache() const { return path + "/" + kSummaryCacheName; }
};

// A replay that tells what it was asked: every record replays to a summary of its seed.
struct CountingReplay {
    std::vector<uint16_t> seeds;
    bool interrupted = false;
    SummaryReplay replay() {
        return [this](const ContinuedRecord& record) {
            seeds.push_back(*record.script.seed);
            ReplayedSummary replayed;
            replayed.interrupted = interrupted;
            GameSummary summary;
            summary.date = {1, 1, 2000};
            summary.wealth = *record.script.seed;
            summary.place = 1;
            replayed.summary = summary;
            return replayed;
        };
    }
};

const char* const kInPlay = "0 space\n0 space\n# at 0\n40 down\n";

std::string game(int seed) { return "seed " + std::to_string(seed) + "\n" + kInPlay; }

TEST(PastGames, EachGameComesWithItsSummaryLineOrAReplayOfItsKeys) {
    const Folder folder("kinds");
    folder.record("game-2026-01-01_10-00-00.keys", game(1), 1);
    folder.record("game-2026-01-02_10-00-00.finished.keys",
                  game(2) + "# summary date=9.9.2009 wealth=5 place=3 winner=\"Iso Q\"\n", 2);
    folder.record("game-2026-01-03_10-00-00.keys", "seed 3\n0 space\n", 3);       // on its title
    folder.record("game-2026-01-04_10-00-00.keys", "seed 4\n0 space\nx y\n", 4);  // damaged
    folder.record("game-2026-01-05_10-00-00.keys",
                  game(5) + "# summary date=1.1.2000 wealth=7 place=2\n# summary nonsense\n", 5);
    fs::create_symlink(folder.path + "/game-2026-01-01_10-00-00.keys",
                       folder.path + "/game-link.keys");
    CountingReplay replay;
    const std::vector<PastGame> games = past_games(folder.path, replay.replay());
    // Only the records in play without a summary line that reads are replayed; the link is no
    // game.
    EXPECT_EQ(replay.seeds, (std::vector<uint16_t>{5, 1}));
    ASSERT_EQ(games.size(), 5u);
    // Newest first.
    EXPECT_EQ(fs::path(games[0].saved.path).filename(), "game-2026-01-05_10-00-00.keys");
    // Its last summary line does not read: the replay tells what it came to.
    ASSERT_TRUE(games[0].summary.has_value());
    EXPECT_EQ(games[0].summary->wealth, 5);
    EXPECT_FALSE(games[1].summary.has_value());
    EXPECT_EQ(games[1].condition, RecordCondition::damaged);
    EXPECT_EQ(games[2].condition, RecordCondition::read);
    EXPECT_FALSE(games[2].past_title);
    EXPECT_FALSE(games[2].summary.has_value());
    ASSERT_TRUE(games[3].summary.has_value());
    EXPECT_TRUE(games[3].saved.finished);
    EXPECT_TRUE(games[3].summary->won);
    EXPECT_STREQ(games[3].summary->winner.data(), "Iso Q");
    EXPECT_EQ(games[3].summary->date.year, 2009);
    ASSERT_TRUE(games[4].summary.has_value());
    EXPECT_EQ(games[4].summary->wealth, 1);
    EXPECT_FALSE(games[4].saved.finished);
}

TEST(PastGames, AReplayIsKeptUntilItsRecordChanges) {
    const Folder folder("cache");
    const std::string a = folder.record("game-a.keys", game(1), 1);
    folder.record("game-b.keys", game(2), 2);
    CountingReplay replay;
    past_games(folder.path, replay.replay());
    EXPECT_EQ(replay.seeds, (std::vector<uint16_t>{2, 1}));
    struct stat st {};
    ASSERT_EQ(lstat(folder.cache().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Found again: no replay, the same summaries.
    replay.seeds.clear();
    const std::vector<PastGame> again = past_games(folder.path, replay.replay());
    EXPECT_TRUE(replay.seeds.empty());
    ASSERT_EQ(again.size(), 2u);
    ASSERT_TRUE(again[1].summary.has_value());
    EXPECT_EQ(again[1].summary->wealth, 1);
    // Played on (longer), or written again at the same size: replayed anew.
    write_text(a, game(1) + "50 up\n");
    Folder::age(a, 1);
    past_games(folder.path, replay.replay());
    EXPECT_EQ(replay.seeds, std::vector<uint16_t>{1});
    replay.seeds.clear();
    write_text(a, game(3) + "50 up\n");
    Folder::age(a, 3);
    past_games(folder.path, replay.replay());
    EXPECT_EQ(replay.seeds, std::vector<uint16_t>{3});
    // A removed record's entry goes from the cache.
    fs::remove(a);
    past_games(folder.path, replay.replay());
    EXPECT_EQ(read_text(folder.cache()).find("game-a.keys"), std::string::npos)
        << read_text(folder.cache());
}

TEST(PastGames, ABrokenCacheIsPassedByAndWrittenAnew) {
    const Folder folder("broken");
    folder.record("game-a.keys", game(1), 1);
    CountingReplay replay;
    past_games(folder.path, replay.replay());
    const std::string good = read_text(folder.cache());
    for (const std::string& broken :
         {std::string("nonsense\n"), good.substr(0, good.size() - 5),
          good + "game-x.keys 1 2 3 date=oops\n",
          std::string("porssipeli summaries 1\n") + "game-a.keys x 1 0 -\n", std::string()}) {
        SCOPED_TRACE(broken);
        write_text(folder.cache(), broken);
        replay.seeds.clear();
        const std::vector<PastGame> games = past_games(folder.path, replay.replay());
        EXPECT_EQ(replay.seeds, std::vector<uint16_t>{1});
        ASSERT_EQ(games.size(), 1u);
        EXPECT_TRUE(games[0].summary.has_value());
        EXPECT_EQ(read_text(folder.cache()), good);
    }
    // A replay cut short by a signal is not kept, and no other is begun after it.
    fs::remove(folder.cache());
    folder.record("game-b.keys", game(2), 2);
    replay.interrupted = true;
    replay.seeds.clear();
    const std::vector<PastGame> cut = past_games(folder.path, replay.replay());
    EXPECT_EQ(replay.seeds, std::vector<uint16_t>{2});
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_FALSE(cut[0].summary.has_value());
    EXPECT_FALSE(cut[1].summary.has_value());
    EXPECT_FALSE(fs::exists(folder.cache()));
    replay.interrupted = false;
    replay.seeds.clear();
    past_games(folder.path, replay.replay());
    EXPECT_EQ(replay.seeds, (std::vector<uint16_t>{2, 1}));
}

TEST(PastGames, TheCacheIsNeverWrittenThroughALink) {
    const Folder folder("cache-link");
    folder.record("game-a.keys", game(1), 1);
    const std::string elsewhere = folder.path + "-elsewhere";
    write_text(elsewhere, "not the game's\n");
    fs::create_symlink(elsewhere, folder.cache());
    CountingReplay replay;
    past_games(folder.path, replay.replay());
    EXPECT_EQ(read_text(elsewhere), "not the game's\n");
    struct stat st {};
    ASSERT_EQ(lstat(folder.cache().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(read_text(folder.cache()).find("game-a.keys"), std::string::npos);
    fs::remove(elsewhere);
}

// The state folder of the test, as XDG_STATE_HOME gives it, while the value lives.
struct StateHome {
    explicit StateHome(const std::string& home) { setenv("XDG_STATE_HOME", home.c_str(), 1); }
    ~StateHome() { unsetenv("XDG_STATE_HOME"); }
};

TEST(PastGames, GameNumbersNameTheirGamesAndNothingElse) {
    const std::string home = ::testing::TempDir() + "past-home";
    fs::remove_all(home);
    const StateHome state(home);
    std::string error;
    EXPECT_FALSE(past_game_path(1, Numbering::give, error));
    EXPECT_EQ(error, "no game 1: there are no games yet");
    fs::create_directories(home + "/porssipeli");
    fs::permissions(home + "/porssipeli", fs::perms::owner_all);
    Folder::age(home, 0);
    // Records from before the numbers: numbered in the order they were started.
    const std::string older = home + "/porssipeli/game-2026-01-01_10-00-00.keys";
    const std::string newer = home + "/porssipeli/game-2026-01-02_10-00-00.keys";
    write_text(newer, game(2));
    Folder::age(newer, 1);
    write_text(older, game(1));
    Folder::age(older, 2);  // played last
    EXPECT_EQ(past_game_path(1, Numbering::give, error).value_or(""), older);
    EXPECT_EQ(past_game_path(2, Numbering::give, error).value_or(""), newer);
    for (const uint64_t number : {uint64_t{0}, uint64_t{3}, UINT64_MAX}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(past_game_path(number, Numbering::give, error));
        EXPECT_EQ(error, "no game " + std::to_string(number) +
                             ": no game has that number (porssipeli --games lists them)");
    }
    const auto never_replayed = [](const ContinuedRecord&) {
        ADD_FAILURE() << "a record with a summary line needs no replay";
        return ReplayedSummary{};
    };
    // A running game holds its record: not taken to be removed; once it is free, removed.
    const int held = open(older.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_FALSE(take_game_to_remove(1, never_replayed, error));
    EXPECT_EQ(error, older + ": not removed: this game is being played in another window");
    EXPECT_TRUE(fs::exists(older));
    close(held);
    write_text(older, game(1) + "# summary date=2.1.2000 wealth=77 place=4\n");
    std::optional<GameToRemove> taken = take_game_to_remove(1, never_replayed, error);
    ASSERT_TRUE(taken) << error;
    EXPECT_EQ(taken->game.number, 1u);
    ASSERT_TRUE(taken->game.summary);
    EXPECT_EQ(taken->game.summary->wealth, 77);
    EXPECT_TRUE(remove_taken_game(*taken, error)) << error;
    EXPECT_FALSE(fs::exists(older));
    // The other game keeps its number, and 1 names nothing now.
    EXPECT_EQ(past_game_path(2, Numbering::give, error).value_or(""), newer);
    EXPECT_FALSE(past_game_path(1, Numbering::give, error));
}

}  // namespace

namespace {

// A record that cannot be opened (here immutable, which even root cannot open to write) is
// listed as unreadable, and a tidy keeps it.
TEST(PastGames, ARecordThatCannotBeReadIsListedAsSuchAndKept) {
    const Folder folder("unreadable");
    const std::string locked = folder.record("game-2026-01-01_10-00-00.keys", game(1), 1);
    if (std::system(("chattr +i '" + locked + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no chattr +i here";
    CountingReplay replay;
    const std::vector<PastGame> games = past_games(folder.path, replay.replay());
    tidy_state_folder(folder.path, 1'700'000'000);
    const bool kept = fs::exists(locked);
    std::system(("chattr -i '" + locked + "'").c_str());
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].condition, RecordCondition::unreadable);
    EXPECT_FALSE(games[0].summary.has_value());
    EXPECT_TRUE(replay.seeds.empty());
    EXPECT_TRUE(kept);
}

}  // namespace
