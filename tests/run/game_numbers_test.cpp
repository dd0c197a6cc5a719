// The state folder's game numbers: records from before numbered once in the order they were
// started, a new record one more than the highest ever given, a number kept through a later
// play, a win's rename and the removal of others, never given twice; a damaged numbers file
// keeps what reads of it; the folder's hold is one run's at a time. And the tidy: it removes only
// what it knows holds no game, never a record that does not parse or cannot be read whole.
#include "run/game_numbers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run/saved_games.h"

#include "aged_folder.h"

namespace fs = std::filesystem;

namespace {

struct Folder : AgedFolder {
    explicit Folder(const std::string& name) : AgedFolder("numbers-", name) {}
    // Each record's name and number, as the folder numbers them now.
    std::map<std::string, uint64_t> numbers() const {
        std::map<std::string, uint64_t> found;
        for (const NumberedRecord& r : numbered_records(path))
            found[record_file_name(r.saved.path)] = r.number;
        return found;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

const char* const kInPlay = "seed 5\n0 space\n0 space\n# at 0\n40 down\n";

TEST(GameNumbers, RecordsFromBeforeAreNumberedOnceInTheOrderTheyWereStarted) {
    const Folder folder("before");
    // Listed newest first by their last play; numbered by their start.
    folder.record("game-2026-01-02_10-00-00.keys", kInPlay, 1);
    folder.record("game-2026-01-01_10-00-00-2.keys", kInPlay, 2);
    folder.record("game-2026-01-01_10-00-00-10.keys", kInPlay, 3);
    folder.record("game-2026-01-01_10-00-00.finished.keys", kInPlay, 4);
    folder.record("my-own.keys", kInPlay, 5);
    const std::map<std::string, uint64_t> want = {
        {"game-2026-01-01_10-00-00.finished.keys", 1},
        {"game-2026-01-01_10-00-00-2.keys", 2},
        {"game-2026-01-01_10-00-00-10.keys", 3},
        {"game-2026-01-02_10-00-00.keys", 4},
        {"my-own.keys", 5},
    };
    // Only looked at, they are the numbers they would be given, and nothing is written.
    std::map<std::string, uint64_t> looked;
    for (const NumberedRecord& r : numbered_records_looked_at(folder.path))
        looked[record_file_name(r.saved.path)] = r.number;
    EXPECT_EQ(looked, want);
    EXPECT_FALSE(fs::exists(folder.path + "/" + kNumbersName));
    EXPECT_EQ(folder.numbers(), want);
    const std::vector<NumberedRecord> listed = numbered_records(folder.path);
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(record_file_name(listed[0].saved.path), "my-own.keys");  // newest first
    EXPECT_NE(read_text(folder.path + "/" + kNumbersName).find("highest 5\n"), std::string::npos);
    // Played again (the oldest now the newest): each keeps its number.
    Folder::age(folder.path + "/game-2026-01-01_10-00-00-2.keys", 9);
    EXPECT_EQ(folder.numbers(), want);
    EXPECT_EQ(record_file_name(numbered_records(folder.path)[0].saved.path),
              "game-2026-01-01_10-00-00-2.keys");
}

TEST(GameNumbers, ANewRecordGetsOneMoreThanTheHighestEverGivenAndKeepsIt) {
    const Folder folder("new");
    folder.record("game-2026-01-01_10-00-00.keys", kInPlay, 1);
    const std::string second = folder.record("game-2026-01-02_10-00-00.keys", kInPlay, 2);
    ASSERT_EQ(folder.numbers().at("game-2026-01-02_10-00-00.keys"), 2u);
    // The highest goes: its number is not given again.
    fs::remove(second);
    EXPECT_EQ(folder.numbers().size(), 1u);
    RecordFile file;
    std::string why;
    const std::string made = make_game_record(folder.path, file, why);
    ASSERT_FALSE(made.empty()) << why;
    EXPECT_EQ(folder.numbers().at(record_file_name(made)), 3u);
    // Made and locked in one step: no other run takes it, no tidy removes it while it is empty.
    const int other = open(made.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    tidy_state_folder(folder.path, 1'700'000'000);
    EXPECT_TRUE(fs::exists(made));
    // Records from before that came in meanwhile are numbered before a new one.
    folder.record("game-2020-01-01_10-00-00.keys", kInPlay, 3);
    RecordFile next;
    const std::string made_next = make_game_record(folder.path, next, why);
    ASSERT_FALSE(made_next.empty()) << why;
    const std::map<std::string, uint64_t> numbers = folder.numbers();
    EXPECT_EQ(numbers.at("game-2020-01-01_10-00-00.keys"), 4u);
    EXPECT_EQ(numbers.at(record_file_name(made_next)), 5u);
    EXPECT_EQ(numbers.at(record_file_name(made)), 3u);
    close(other);
}

TEST(GameNumbers, AWonGameKeepsItsNumberUnderItsFinishedName) {
    const Folder folder("won");
    const std::string first = folder.record("game-2026-01-01_10-00-00.keys", kInPlay, 1);
    folder.record("game-2026-01-02_10-00-00.keys", kInPlay, 2);
    ASSERT_EQ(folder.numbers().at("game-2026-01-01_10-00-00.keys"), 1u);
    ASSERT_TRUE(finish_game_record(first));
    const std::map<std::string, uint64_t> want = {{"game-2026-01-01_10-00-00.finished.keys", 1},
                                                  {"game-2026-01-02_10-00-00.keys", 2}};
    EXPECT_EQ(folder.numbers(), want);
    EXPECT_EQ(folder.numbers(), want);
}

TEST(GameNumbers, ADamagedNumbersFileKeepsTheNumbersThatRead) {
    const Folder folder("damaged");
    folder.record("game-2026-01-01_10-00-00.keys", kInPlay, 1);
    folder.record("game-2026-01-02_10-00-00.keys", kInPlay, 2);
    folder.record("game-2026-01-03_10-00-00.keys", kInPlay, 3);
    const std::string numbers = folder.path + "/" + kNumbersName;
    for (const std::string& text : {
             std::string("porssipeli numbers 1\nhighest 9\n7 game-2026-01-02_10-00-00.keys\n"
                         "x game-2026-01-01_10-00-00.keys\n0 game-2026-01-01_10-00-00.keys\n"),
             std::string("porssipeli numbers 1\n7 game-2026-01-02_10-00-00.keys\nhighest 9\n"
                         "highest nine\n7 game-2026-01-02_10-00-00.keys\n3 cut"),
         }) {
        SCOPED_TRACE(text);
        fs::remove(numbers);
        write_text(numbers, text);
        const std::map<std::string, uint64_t> got = folder.numbers();
        EXPECT_EQ(got.at("game-2026-01-02_10-00-00.keys"), 7u);
        // The others as records from before, after the highest the file told.
        EXPECT_EQ(got.at("game-2026-01-01_10-00-00.keys"), 10u);
        EXPECT_EQ(got.at("game-2026-01-03_10-00-00.keys"), 11u);
        EXPECT_EQ(read_text(numbers),
                  "porssipeli numbers 1\nhighest 11\n7 game-2026-01-02_10-00-00.keys\n"
                  "10 game-2026-01-01_10-00-00.keys\n11 game-2026-01-03_10-00-00.keys\n");
    }
}

TEST(GameNumbers, TheFolderIsHeldByOneRunAtATime) {
    const Folder folder("hold");
    const std::string lock = folder.path + "/" + kFolderLockName;
    {
        const FolderHold hold(folder.path);
        ASSERT_TRUE(hold.held());
        const int other = open(lock.c_str(), O_RDONLY);
        ASSERT_GE(other, 0);
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
    }
    const int other = open(lock.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    // Never through a link.
    fs::remove(lock);
    const std::string elsewhere = folder.path + "-elsewhere";
    write_text(elsewhere, "");
    fs::create_symlink(elsewhere, lock);
    EXPECT_FALSE(FolderHold(folder.path).held());
}

TEST(Tidy, RemovesOnlyWhatItKnowsHoldsNoGame) {
    const Folder folder("tidy");
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("seed 5\n0 space\n0 space\n# at 0\n40 down\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    struct Case {
        std::string name, text;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"game-2026-01-01_10-00-00.keys", kInPlay, true},
        {"game-2026-01-02_10-00-00.keys", "seed 5\n0 spcae\n0 space\n# at 0\n40 down\n", true},
        {"game-2026-01-03_10-00-00.keys", "seed 99999\n0 space\n0 space\n40 down\n", true},
        {"game-2026-01-04_10-00-00.keys", utf16, true},
        {"game-2026-01-05_10-00-00.keys", "seed 5\n0 space\n0 space\n", false},  // on its title
        {"game-2026-01-06_10-00-00.keys", "", false},                            // empty
        {"game-2026-01-07_10-00-00.keys", "seed 5\n", false},
        {"game-2026-01-08_10-00-00.keys", "# at 0\n", true},  // no seed: not known to be none
    };
    for (size_t i = 0; i < cases.size(); ++i)
        folder.record(cases[i].name, cases[i].text, static_cast<int>(i));
    // One that cannot be read whole: more than any record holds.
    const std::string huge = folder.path + "/game-2026-01-09_10-00-00.keys";
    write_text(huge, std::string(kInPlay));
    fs::resize_file(huge, (size_t{64} << 20) + 100);
    // An empty one that a running game holds stays too.
    const std::string held = folder.record("game-2026-01-10_10-00-00.keys", "", 10);
    const int lock = open(held.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    tidy_state_folder(folder.path, 1'700'000'000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(folder.path + "/" + c.name), c.kept);
        if (c.kept) {
            EXPECT_EQ(read_text(folder.path + "/" + c.name), c.text);
        }
    }
    EXPECT_TRUE(fs::exists(huge));
    EXPECT_TRUE(fs::exists(held));
    close(lock);
}

TEST(Tidy, AFinishedGamesAgeIsItsLastPlayOrItsStartWhenThatIsToCome) {
    const Folder folder("finished-age");
    const int64_t now = 1'700'000'000 + 60L * 1000;
    const int64_t day = 24 * 60 * 60;
    struct Case {
        std::string name;
        int64_t last_played;  // seconds before now; negative: to come
        bool kept;
    };
    const std::vector<Case> cases = {
        {"game-2023-11-14_00-00-00.finished.keys", 10 * day, true},
        {"game-2022-01-01_00-00-00.finished.keys", 400 * day, false},
        // Last played in the future (a clock set back): its start, long ago, decides.
        {"game-2021-01-01_00-00-00.finished.keys", -30 * day, false},
        // And a start not long ago keeps it.
        {"game-2023-11-01_00-00-00.finished.keys", -30 * day, true},
    };
    for (const Case& c : cases) {
        const std::string file = folder.path + "/" + c.name;
        write_text(file, kInPlay);
        const timespec at{now - c.last_played, 0};
        const timespec times[2] = {at, at};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    tidy_state_folder(folder.path, now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(folder.path + "/" + c.name), c.kept);
    }
}

}  // namespace

namespace {

// Plain --continue while the newest game is played in another window goes on with the newest
// one that is not, and says so, naming both.
TEST(Tidy, TheNewestGameHeldElsewhereIsPassedByAndSaidSo) {
    const Folder folder("held-newest");
    const std::string older = folder.record("game-2026-01-01_10-00-00.keys", kInPlay, 1);
    const std::string newer = folder.record("game-2026-01-02_10-00-00.keys", kInPlay, 2);
    std::string error;
    std::optional<GameToContinue> game = newest_game_to_continue(folder.path, error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->path, newer);
    EXPECT_EQ(game->notice, "");
    game.reset();
    const int lock = open(newer.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    game = newest_game_to_continue(folder.path, error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->path, older);
    EXPECT_EQ(game->notice,
              newer + ": this game is being played in another window: going on with " + older);
    game.reset();
    // With no other, the one line says it is played elsewhere.
    fs::remove(older);
    EXPECT_FALSE(newest_game_to_continue(folder.path, error));
    EXPECT_EQ(error, newer + ": this game is being played in another window");
    bool none_kept = true;
    EXPECT_FALSE(newest_game_to_continue(folder.path, error, &none_kept));
    EXPECT_FALSE(none_kept) << "a game held elsewhere is one kept";
    close(lock);
}

// Whether the folder holds no game to continue at all (the menus' Continue then begins a new
// game), apart from what holds one that cannot be gone on with now (told as ever).
TEST(Tidy, NoGameToContinueIsToldApartFromAnUnfitFolderOrADamagedRecord) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> records;  // name, text
        bool unfit;
        bool found, none_kept;
    } cases[] = {
        {"empty", {}, false, false, true},
        {"title-only",
         {{"game-2026-01-01_10-00-00.keys", "seed 5\n0 space\n0 space\n"}},
         false,
         false,
         true},
        {"finished", {{"game-2026-01-01_10-00-00.finished.keys", kInPlay}}, false, false, true},
        {"damaged",
         {{"game-2026-01-01_10-00-00.keys", kInPlay},
          {"game-2026-01-02_10-00-00.keys", "seed 5\n0 space\n0 space\n40 down\n41 jump\n"}},
         false,
         false,
         false},
        {"unfit", {{"game-2026-01-01_10-00-00.keys", kInPlay}}, true, false, false},
        {"in-play", {{"game-2026-01-01_10-00-00.keys", kInPlay}}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(std::string("none-kept-") + c.name);
        int minute = 0;
        for (const auto& [name, text] : c.records) folder.record(name, text, ++minute);
        if (c.unfit) fs::permissions(folder.path, fs::perms::all);
        std::string error;
        bool none_kept = !c.none_kept;
        const std::optional<GameToContinue> game =
            newest_game_to_continue(folder.path, error, &none_kept);
        EXPECT_EQ(game.has_value(), c.found) << error;
        EXPECT_EQ(none_kept, c.none_kept) << error;
        EXPECT_EQ(error.empty(), c.found) << error;
    }
    // A folder not there keeps none either.
    std::string error;
    bool none_kept = false;
    EXPECT_FALSE(newest_game_to_continue(::testing::TempDir() + "none-kept-missing/porssipeli",
                                         error, &none_kept));
    EXPECT_TRUE(none_kept) << error;
}

}  // namespace
