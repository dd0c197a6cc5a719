// The past games of the state folder, as the program shows them: --games lists them newest
// first (a won game, unfinished ones with and without a summary line, one on its title screens,
// one a running game holds; links passed by), --continue --game N goes on with game N of that
// list (a file named as a number stays a file), and --games --remove N removes game N, never a
// held one nor through a link. A number that names no game is one line and status 2.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

// A state folder of the test's, its records last written at the given minute of a fixed day,
// and the local time UTC while it lives (the list shows local times).
struct Folder {
    explicit Folder(const std::string& name)
        : dir(temp_dir(name)), path(dir + "/state/porssipeli"), home(dir + "/state") {
        mkdir((dir + "/state").c_str(), 0700);
        mkdir(path.c_str(), 0700);
        setenv("TZ", "UTC", 1);
    }
    ~Folder() { unsetenv("TZ"); }
    std::string record(const std::string& name, const std::string& text, int minute) const {
        const std::string file = path + "/" + name;
        write_file(file, text);
        // 2026-01-10 12:00 UTC and the minutes after.
        const timespec at{1'768'046'400 + 60L * minute, 0};
        const timespec times[2] = {at, at};
        EXPECT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        return file;
    }
    std::string dir, path;
    StateHome home;
};

std::string golden_winner() {
    return read_file(std::string(PORSSIPELI_GOLDEN_DIR) + "/winner.keys");
}

const char* const kSummed =
    "seed 77\n0 space\n0 space\n# at 0\n# summary date=1.1.2000 wealth=100000 place=10\n40 down\n"
    "# at 9000\n# summary date=3.1.2000 wealth=99550 place=9 later=\"field\"\n";

TEST(Games, TheListShowsEachGameNewestFirstWithWhatItCameTo) {
    const Folder folder("games-list");
    folder.record("game-2026-01-01_09-00-00.finished.keys", golden_winner(), 1);
    folder.record("game-2026-01-02_09-00-00.keys", kClosedMidDayRecord, 2);
    folder.record("game-2026-01-03_09-00-00.keys", "seed 3\n0 space\n", 3);
    const std::string held = folder.record("game-2026-01-04_09-00-00-2.keys", kSummed, 4);
    folder.record("game-2026-01-05_09-00-00.keys", "seed 5\n0 space\nnonsense\n", 5);
    write_file(folder.dir + "/elsewhere.keys", kClosedMidDayRecord);
    ASSERT_EQ(symlink((folder.dir + "/elsewhere.keys").c_str(),
                      (folder.path + "/game-2026-01-06_09-00-00.keys").c_str()),
              0);
    // A game running now holds its record: it is listed all the same.
    const int lock = open(held.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    const char* const kTable =
        "#  Started           Last played       Date       Wealth  Place  Finished  Winner\n"
        "5  2026-01-05 09:00  2026-01-10 12:05  ?               ?      ?  damaged\n"
        "4  2026-01-04 09:00  2026-01-10 12:04  3.1.2000    99550      9  no\n"
        "3  2026-01-03 09:00  2026-01-10 12:03  -               -      -  no\n"
        "2  2026-01-02 09:00  2026-01-10 12:02  2.1.2000    73165      8  no\n"
        "1  2026-01-01 09:00  2026-01-10 12:01  26.5.2010  192902     10  yes       Hirvi Peruna\n";
    for (int listing = 1; listing <= 2; ++listing) {
        SCOPED_TRACE(listing);  // the second from the cache the first wrote
        const RunResult run = run_porssipeli({"--games"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, kTable);
        EXPECT_EQ(run.err, "");
    }
    close(lock);
    // The replayed ones are in the cache, the summed one is not: its line said it all.
    const std::string cache = read_file(folder.path + "/summaries.cache");
    EXPECT_NE(cache.find("game-2026-01-01_09-00-00.finished.keys "), std::string::npos) << cache;
    EXPECT_NE(cache.find("game-2026-01-02_09-00-00.keys "), std::string::npos) << cache;
    EXPECT_EQ(cache.find("game-2026-01-04"), std::string::npos) << cache;
    // Listing changed no record.
    EXPECT_EQ(read_file(held), kSummed);
    EXPECT_EQ(read_file(folder.path + "/game-2026-01-02_09-00-00.keys"), kClosedMidDayRecord);
}

TEST(Games, AFolderWithNoGamesSaysSoInOneLine) {
    const Folder folder("games-none");
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made);
        if (!made) rmdir(folder.path.c_str());
        const RunResult run = run_porssipeli({"--games"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "no games in " + folder.path + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(Games, GameNContinuesThatGameAndAFileNamedAsANumberStaysAFile) {
    const Folder folder("games-continue");
    const std::string won =
        folder.record("game-2026-01-01_09-00-00.finished.keys", golden_winner(), 1);
    const std::string record =
        folder.record("game-2026-01-02_09-00-00.keys", kClosedMidDayRecord, 2);
    folder.record("game-2026-01-03_09-00-00.keys", kSummed, 3);
    // A file named 1 beside the run: game 1 is another game.
    write_file(folder.dir + "/1", "seed 9\n0 space\n0 space\n500 down\n600 esc\n");
    const auto dump_of = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--headless", "--dump-state", folder.dir + "/d.json"};
        all.insert(all.end(), args.begin(), args.end());
        Streams streams;
        streams.dir = folder.dir;
        const RunResult run = run_porssipeli(all, streams);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? read_json(folder.dir + "/d.json") : nlohmann::json();
    };
    EXPECT_EQ(dump_of({"--continue", "--game", "2"}), dump_of({"--continue", record}));
    EXPECT_EQ(dump_of({"--continue", "--game=2"}), dump_of({"--continue", record}));
    EXPECT_EQ(dump_of({"--continue", "1"})["seed"], 9);
    EXPECT_EQ(dump_of({"--continue", "--game", "3"})["seed"], 77);
    // Headless, nothing went on in the records.
    EXPECT_EQ(read_file(record), kClosedMidDayRecord);

    struct Refusal {
        std::vector<std::string> args;
        std::string line;
    };
    const std::string games = ": no game has that number (porssipeli --games lists them)";
    const std::vector<Refusal> refusals = {
        {{"--continue", "--game", "0"},
         "porssipeli: --game must be 1 or more, not '0' (try --help)"},
        {{"--continue", "--game", "4"}, "porssipeli: no game 4" + games},
        {{"--continue", "--game", "18446744073709551615"},
         "porssipeli: no game 18446744073709551615" + games},
        {{"--continue", "--game", "x"}, "porssipeli: --game: 'x' is not a number (try --help)"},
        {{"--continue", "--game", "-1"},
         "porssipeli: --game must be 1 or more, not '-1' (try --help)"},
        {{"--game", "1"},
         "porssipeli: --game N names a game of the list for --continue or --watch: not alone (try "
         "--help)"},
        {{"--continue", record, "--game", "1"},
         "porssipeli: --continue takes a record FILE or --game N, not both (try --help)"},
        {{"--continue", "--game", "1"},
         "porssipeli: " + won + ": this game was won on 26.5.2010: nothing to continue"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const RunResult run = run_porssipeli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, r.line + "\n");
    }
}

TEST(Games, RemoveTakesGameNOnlyWhenNoRunningGameHoldsIt) {
    const Folder folder("games-remove");
    const std::string older =
        folder.record("game-2026-01-01_09-00-00.keys", kClosedMidDayRecord, 1);
    const std::string newer = folder.record("game-2026-01-02_09-00-00.keys", kSummed, 2);
    const std::string title =
        folder.record("game-2026-01-03_09-00-00.keys", "seed 3\n0 space\n", 3);
    write_file(folder.dir + "/elsewhere.keys", kSummed);
    ASSERT_EQ(symlink((folder.dir + "/elsewhere.keys").c_str(),
                      (folder.path + "/game-2026-01-04_09-00-00.keys").c_str()),
              0);
    const int lock = open(newer.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    RunResult run = run_porssipeli({"--games", "--remove", "2"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "porssipeli: " + newer +
                           ": not removed: this game is being played in another window\n");
    EXPECT_TRUE(file_exists(newer));
    close(lock);
    for (const char* number : {"0", "4"}) {
        run = run_porssipeli({"--games", "--remove", number});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string(number) == "0"
                               ? "porssipeli: --remove must be 1 or more, not '0' (try --help)\n"
                               : "porssipeli: no game 4: no game has that number (porssipeli "
                                 "--games lists them)\n");
    }
    // Without a terminal, removed as asked (--yes or not), each named by what it came to.
    run = run_porssipeli({"--games", "--remove", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "removed game 1 (started 2026-01-01 09:00, 2.1.2000, wealth 73165): " + older + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(file_exists(older));
    // The others keep their numbers.
    run = run_porssipeli({"--games", "--remove", "3", "--yes"});
    EXPECT_EQ(run.out, "removed game 3 (started 2026-01-03 09:00, never in play): " + title + "\n");
    run = run_porssipeli({"--games", "--remove", "2"});
    EXPECT_EQ(run.out,
              "removed game 2 (started 2026-01-02 09:00, 3.1.2000, wealth 99550): " + newer + "\n");
    // The link is no game: neither it nor what it names was touched.
    std::vector<std::string> left = list_dir(folder.path);
    std::sort(left.begin(), left.end());
    // Beside it, the folder's numbers and their hold.
    EXPECT_EQ(left, (std::vector<std::string>{"game-2026-01-04_09-00-00.keys", "games.lock",
                                              "games.numbers"}));
    EXPECT_EQ(read_file(folder.dir + "/elsewhere.keys"), kSummed);
    run = run_porssipeli({"--games", "--remove", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "porssipeli: no game 1: there are no games yet\n");
}

TEST(Games, GamesTakesNothingButRemoveAndRemoveNothingButGames) {
    const Folder folder("games-usage");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--games", "--seed", "1"},
             {"--games", "--continue"},
             {"--games", "--headless"},
             {"--games", "--game", "1"},
             {"--remove", "1"},
             {"--headless", "--remove", "1"},
             {"--games", "--games"},
             {"--games", "--remove", "1", "--remove", "2"},
             {"--games=1"},
         }) {
        const RunResult run = run_porssipeli(args);
        SCOPED_TRACE(args[0] + " " + args[1 % args.size()]);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("(try --help)\n"), std::string::npos) << run.err;
    }
}

// A headless --record writes no summary (nor marks): its bytes stay as they were.
TEST(Games, AHeadlessRecordHoldsNoSummary) {
    const std::string dir = temp_dir("games-headless-record");
    write_file(dir + "/in.keys", "seed 4\n0 space\n0 space\n400 down\n");
    const RunResult run = run_porssipeli({"--headless", "--keys", dir + "/in.keys", "--max-days",
                                          "2", "--record", dir + "/out.keys"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir + "/out.keys"), "seed 4\n0 space\n0 space\n400 down\n");
}

}  // namespace
