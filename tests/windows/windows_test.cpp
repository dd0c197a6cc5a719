// The Windows build under wine, held against the native program: every golden replay and a
// model run give the same dump and screen, byte for byte; bad command lines end with the same
// status and line; --help and --version are the native ones; the farewell reaches a pipe in
// UTF-8; Ctrl+C ends the game as a close does; the clock hand turns alike at every speed and
// tick; end files are replaced whole, two outputs in one file are refused, and names with "ä"
// and a space work. The window under wine, and the record's lock, are in
// windows_window_test.cpp.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_util.h"
#include "e2e/model_runs.h"
#include "windows/wine_run.h"

namespace fs = std::filesystem;

namespace {

// The same headless run natively and under wine, in two folders holding the same key script.
struct BothRuns {
    RunResult native, windows;
    std::string native_dir, windows_dir;
};

BothRuns run_both(const std::string& script, std::vector<std::string> args) {
    BothRuns b;
    b.native_dir = temp_dir("native");
    b.windows_dir = temp_dir("windows");
    for (const std::string& dir : {b.native_dir, b.windows_dir}) write_file(dir + "/keys", script);
    Streams streams;
    streams.dir = b.native_dir;
    b.native = run_porssipeli(args, streams);
    WineRun run;
    run.args = std::move(args);
    run.dir = b.windows_dir;
    b.windows = run_wine(run);
    return b;
}

TEST(Wine, EveryGoldenReplayGivesTheNativeAndCommittedDumpAndScreen) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::vector<Golden> goldens = read_goldens(PORSSIPELI_GOLDEN_DIR);
    ASSERT_GE(goldens.size(), 5u);
    for (const Golden& g : goldens) {
        const std::string base = std::string(PORSSIPELI_GOLDEN_DIR) + "/" + g.name;
        std::vector<std::string> args = {"--headless", "--keys",       "keys",      "--dump-state",
                                         "dump.json",  "--screenshot", "screen.png"};
        if (g.max_days) args.insert(args.end(), {"--max-days", std::to_string(*g.max_days)});
        const BothRuns b = run_both(read_file(base + ".keys"), args);
        ASSERT_EQ(b.native.status, 0) << g.name << b.native.err;
        ASSERT_EQ(b.windows.status, 0) << g.name << b.windows.err;
        EXPECT_EQ(b.windows.err, "") << g.name;
        EXPECT_EQ(b.windows.out, kFarewell) << g.name;
        const std::string dump = read_file(b.windows_dir + "/dump.json");
        EXPECT_EQ(dump, read_file(b.native_dir + "/dump.json")) << g.name;
        EXPECT_EQ(dump, read_file(base + ".dump.json")) << g.name;
        // The same libpng and zlib on both: the very bytes, and the committed screen's pixels.
        const std::string png = read_file(b.windows_dir + "/screen.png");
        EXPECT_EQ(png, read_file(b.native_dir + "/screen.png")) << g.name;
        const std::vector<uint8_t> pixels = read_png_indexes(b.windows_dir + "/screen.png");
        ASSERT_EQ(pixels.size(), 640u * 480u) << g.name;
        EXPECT_TRUE(pixels == read_png_indexes(base + ".png")) << g.name;
    }
}

TEST(Wine, YearsOfTradingFollowTheRulesAsTheNativeRunDoes) {
    SKIP_WITHOUT_WINE(WineRun{});
    std::vector<Event> events;
    for (uint64_t i = 0; i < 34; ++i) events.push_back({2 + i, "minus"});
    uint64_t pass = 40;
    for (int round = 0; round < 300; ++round) {
        for (const char* key : {"right", "down", "right", "left", "up", "down", "right", "down"}) {
            events.push_back({pass, key});
            pass += 29 + static_cast<uint64_t>(round % 5) * 13;
        }
    }
    const std::string script = script_text(4242, events);
    const uint64_t days = 2 * 360 + 17;
    const BothRuns b = run_both(script, {"--headless", "--keys", "keys", "--dump-state",
                                         "dump.json", "--max-days", std::to_string(days)});
    ASSERT_EQ(b.windows.status, 0) << b.windows.err;
    const std::string dump = read_file(b.windows_dir + "/dump.json");
    EXPECT_EQ(dump, read_file(b.native_dir + "/dump.json"));
    expect_dump(nlohmann::json::parse(dump), run_model(script, days), "under wine");
}

// The rows of the bad-input table that need no POSIX device: each a command line (in a folder
// holding the files "script" names) and the files made there first.
struct BadInput {
    std::vector<std::string> args;
    std::string file, text;  // a file to make first, when named
    int status;
};

// The prefixes' user folders (Desktop, Pictures, ...) are folders of their own or links into the
// prefix's own home beside it: what a Windows run saves there never reaches the user's folders.
TEST(Wine, ThePrefixesUserFoldersLeadIntoTheirOwnHome) {
    SKIP_WITHOUT_WINE(WineRun{});
    for (const std::string prefix : {kHeadlessPrefix, kWindowPrefix}) {
        const fs::path home = fs::weakly_canonical(prefix + "-home");
        int folders = 0;
        std::error_code ec;
        for (const auto& user : fs::directory_iterator(fs::path(prefix) / "drive_c/users", ec)) {
            for (const auto& entry : fs::directory_iterator(user.path(), ec)) {
                ++folders;
                if (!entry.is_symlink()) continue;
                const fs::path target = fs::weakly_canonical(entry.path());
                const auto [end, ignored] =
                    std::mismatch(home.begin(), home.end(), target.begin(), target.end());
                EXPECT_TRUE(end == home.end()) << entry.path() << " leads to " << target;
            }
        }
        EXPECT_GT(folders, 0) << "no user folders in " << prefix;
    }
}

TEST(Wine, BadInputEndsWithTheNativeStatusAndLine) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::vector<BadInput> rows = {
        {{"--headless", "--seed", "65536"}, "", "", 2},
        {{"--headless", "--seed", "-3"}, "", "", 2},
        {{"--headless", "--max-days", "1e3"}, "", "", 2},
        {{"--headless", "--scale", "0x10"}, "", "", 2},
        {{"--headless", "--seed"}, "", "", 2},
        {{"--headless", "--seed", "1", "--seed", "1"}, "", "", 2},
        {{"--headless", "--bogus"}, "", "", 2},
        {{"--headless", "stray"}, "", "", 2},
        {{"--headless", "--keys", ""}, "", "", 2},
        {{"--headless", "--keys", "missing.keys"}, "", "", 2},
        {{"--headless", "--keys", "folder"}, "folder/", "", 2},
        {{"--headless", "--keys", "bad.keys"}, "bad.keys", "0 space\n12 nosuchkey\n", 2},
        {{"--headless", "--keys", "bad.keys"}, "bad.keys", "5 up\n3 down\n", 2},
        {{"--headless", "--keys", "bad.keys"}, "bad.keys", "seed 1\nseed 2\n", 2},
        {{"--headless", "--keys", "bad.keys"}, "bad.keys", std::string("0 sp\0ace\n", 9), 2},
        {{"--headless", "--keys", "bad.keys"}, "bad.keys", "99999999999999999999999 up\n", 2},
        {{"--continue", "game.keys", "--seed", "3"}, "game.keys", "seed 1\n0 space\n", 2},
        {{"--watch", "game.keys", "--headless"}, "game.keys", "seed 1\n0 space\n", 2},
        {{"--headless", "--dump-state", "same.json", "--screenshot", "same.json"}, "", "", 2},
        {{"--headless", "--record", "folder"}, "folder/", "", 2},
        {{"--continue", "--game", "999"}, "", "", 2},
    };
    for (const BadInput& row : rows) {
        const std::string shown = row.args.size() > 1 ? row.args[1] : row.args[0];
        BothRuns b;
        b.native_dir = temp_dir("native-bad");
        b.windows_dir = temp_dir("windows-bad");
        for (const std::string& dir : {b.native_dir, b.windows_dir}) {
            if (row.file.empty()) continue;
            if (row.file.back() == '/')
                fs::create_directory(dir + "/" + row.file);
            else
                write_file(dir + "/" + row.file, row.text);
        }
        Streams streams;
        streams.dir = b.native_dir;
        b.native = run_porssipeli(row.args, streams);
        WineRun run;
        run.args = row.args;
        run.dir = b.windows_dir;
        b.windows = run_wine(run);
        EXPECT_EQ(b.native.status, row.status) << shown << ": " << b.native.err;
        EXPECT_EQ(b.windows.status, b.native.status) << shown << ": " << b.windows.err;
        EXPECT_EQ(b.windows.err, b.native.err) << shown;
        EXPECT_EQ(b.windows.out, "") << shown;
    }
}

TEST(Wine, HelpAndVersionAreTheNativeOnesWithWindowsPlaces) {
    SKIP_WITHOUT_WINE(WineRun{});
    for (const char* option : {"--help", "--version"}) {
        WineRun run;
        run.args = {option};
        const RunResult windows = run_wine(run);
        const RunResult native = run_porssipeli({option});
        EXPECT_EQ(windows.status, 0) << option;
        EXPECT_EQ(windows.err, "") << option;
        // The same text up to where the help names the system's folders.
        const size_t places = native.out.find("Every game in a window");
        EXPECT_EQ(windows.out.substr(0, places), native.out.substr(0, places)) << option;
        if (places != std::string::npos) {
            EXPECT_NE(windows.out.find("%LOCALAPPDATA%\\porssipeli\\"), std::string::npos)
                << windows.out.substr(places);
        }
    }
}

// UTF-16LE, as the version information's strings are stored.
std::string utf16(const std::string& ascii) {
    std::string wide;
    for (const char c : ascii) wide += {c, '\0'};
    return wide;
}

TEST(WindowsBuild, EachProgramCarriesItsOwnVersionInformationAndTheManifest) {
    struct Row {
        const char* program;
        const char* description;
        const char* other_description;
    };
    const Row rows[] = {
        {"porssipeli.exe", "porssipeli, a real-time stock-market game",
         "porssipeli for consoles and scripts"},
        {"porssipeli-cli.exe", "porssipeli for consoles and scripts",
         "porssipeli, a real-time stock-market game"},
    };
    for (const Row& row : rows) {
        const std::string exe = read_file(windows_program(row.program));
        if (exe.empty()) GTEST_SKIP() << "no Windows build in " PORSSIPELI_WINDOWS_BUILD;
        EXPECT_NE(exe.find(utf16(row.description)), std::string::npos) << row.program;
        EXPECT_EQ(exe.find(utf16(row.other_description)), std::string::npos) << row.program;
        EXPECT_NE(exe.find(utf16(row.program)), std::string::npos) << row.program;
        for (const char* part : {"Microsoft.Windows.Common-Controls", "<longPathAware",
                                 "<activeCodePage", "PerMonitorV2"})
            EXPECT_NE(exe.find(part), std::string::npos) << row.program << ": " << part;
    }
}

// The program without a console, with its stdout a file (run_wine's) or a pipe: its texts go
// there as the console program's do, and no box is shown (a box would hold the run until its
// time limit).
TEST(Wine, TheWindowProgramWritesItsTextsToAFileOrAPipe) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string dir = temp_dir("gui-texts");
    write_file(dir + "/keys", "0 space\n0 space\n5 esc\n");
    const std::vector<std::vector<std::string>> rows = {
        {"--help"}, {"--version"}, {"--headless", "--keys", "keys"}};
    for (const std::vector<std::string>& args : rows) {
        WineRun cli;
        cli.args = args;
        cli.dir = dir;
        const RunResult console = run_wine(cli);
        WineRun gui = cli;
        gui.program = "porssipeli.exe";
        gui.timeout_s = 60;
        const RunResult file = run_wine(gui);
        EXPECT_EQ(file.status, 0) << args[0] << file.err;
        EXPECT_EQ(file.out, console.out) << args[0];
        EXPECT_NE(file.out, "") << args[0];
    }
    // Through a pipe: `wine porssipeli.exe --help | cat`.
    const std::string piped = native_output(
        "cd '" + dir + "' && WINEPREFIX='" + kHeadlessPrefix + "' HOME='" + dir +
        "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' env -u DISPLAY timeout 60 wine '" +
        windows_program("porssipeli.exe") + "' --help </dev/null | cat");
    WineRun help;
    help.args = {"--help"};
    EXPECT_EQ(piped, run_wine(help).out);
}

TEST(Wine, TheFarewellReachesAPipeInUtf8) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string dir = temp_dir("farewell");
    write_file(dir + "/keys", "0 space\n0 space\n5 esc\n");
    WineRun run;
    run.args = {"--headless", "--keys", "keys"};
    run.dir = dir;
    const RunResult r = run_wine(run);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kFarewell);  // "ä" as the two bytes of UTF-8, and "\n" line ends
    EXPECT_EQ(r.err, "");
}

TEST(Wine, TheClockHandTurnsAsNativelyAtEverySpeedAndTick) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string native = native_output(PORSSIPELI_HAND_TABLE);
    WineRun run;
    run.program = "hand_table.exe";
    const RunResult windows = run_wine(run);
    ASSERT_EQ(windows.status, 0) << windows.err;
    EXPECT_NE(native.find("\nhands 5153655\n"), std::string::npos) << native.substr(0, 200);
    // Line by line, so that a speed that differs is named.
    std::istringstream a(native), b(windows.out);
    int lines = 0;
    for (std::string la, lb; std::getline(a, la);) {
        std::getline(b, lb);
        EXPECT_EQ(lb, la) << "line " << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 322);
    EXPECT_EQ(windows.out, native);
}

TEST(Wine, AnEndFileIsReplacedWholeOrNotAtAll) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string dir = temp_dir("replace");
    // A file far longer than the dump: replaced, nothing of it may be left at the end.
    const std::string old(100000, 'x');
    write_file(dir + "/dump.json", old);
    // Seeded: the two runs may start in different seconds.
    write_file(dir + "/keys", "seed 7\n0 space\n0 space\n");
    WineRun run;
    run.args = {"--headless", "--keys", "keys", "--max-days", "2", "--dump-state", "dump.json"};
    run.dir = dir;
    const RunResult r = run_wine(run);
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult native = run_porssipeli({"--headless", "--keys", dir + "/keys", "--max-days",
                                             "2", "--dump-state", dir + "/n.json"});
    EXPECT_TRUE(read_file(dir + "/dump.json") == read_file(dir + "/n.json"));

    // A run killed before its end leaves the old file as it was, and no temporary beside it.
    // (The longest days, so that no winner ends the run first.)
    std::string slow = "0 space\n0 space\n";
    for (int pass = 1; pass <= 300; ++pass) slow += std::to_string(pass) + " plus\n";
    write_file(dir + "/slow", slow);
    write_file(dir + "/dump.json", old);
    run.args = {"--headless", "--keys",       "slow",     "--max-days",
                "2000000",    "--dump-state", "dump.json"};
    WineGame game = start_wine(run);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(wait_wine(game, 0)) << "the long run ended by itself";
    EXPECT_TRUE(read_file(dir + "/dump.json") == old);
    for (const std::string& name : list_dir(dir))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST(Wine, CtrlCEndsTheGameAsAClose) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string dir = temp_dir("ctrl-c");
    std::string slow = "0 space\n0 space\n";
    for (int pass = 1; pass <= 300; ++pass) slow += std::to_string(pass) + " plus\n";
    write_file(dir + "/slow", slow);
    WineRun run;
    run.args = {"--headless", "--keys",       "slow",     "--max-days",
                "2000000",    "--dump-state", "dump.json"};
    run.dir = dir;
    WineGame game = start_wine(run);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // Wine hands a SIGINT to the program as the console's Ctrl+C.
    kill(game.pid, SIGINT);
    ASSERT_TRUE(wait_wine(game, 30));
    EXPECT_EQ(game.status, 0) << read_file(dir + "/err");
    EXPECT_EQ(read_json(dir + "/dump.json")["end"], "closed");
    EXPECT_EQ(read_file(dir + "/out"), kFarewell);
}

TEST(Wine, TwoOutputsInOneFileAreRefusedHoweverTheyAreSpelt) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string dir = temp_dir("same-file");
    fs::create_directory(dir + "/sub");
    write_file(dir + "/old.json", "{}");
    // Windows' names: either slash, letters' case aside, a folder and back.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"out.json", "OUT.JSON"},          {"out.json", "sub\\..\\out.json"},
        {"sub/out.json", "sub\\out.json"}, {"old.json", "Old.Json"},
        {"old.json", ".\\old.json"},
    };
    for (const auto& [dump, screenshot] : pairs) {
        WineRun run;
        run.args = {"--headless", "--dump-state", dump, "--screenshot", screenshot};
        run.dir = dir;
        const RunResult r = run_wine(run);
        EXPECT_EQ(r.status, 2) << dump << " " << screenshot << ": " << r.err;
        EXPECT_EQ(r.err, "porssipeli: --dump-state and --screenshot name the same file " +
                             screenshot + "\n");
    }
    EXPECT_EQ(read_file(dir + "/old.json"), "{}");
}

TEST(Wine, NamesWithDottedLettersAndSpacesWork) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string dir = temp_dir("names");
    const std::string folder = dir + "/pörssi peli";
    fs::create_directory(folder);
    write_file(folder + "/ä ö.keys", "seed 77\n0 space\n0 space\n");
    WineRun run;
    run.args = {"--headless", "--keys",       "pörssi peli\\ä ö.keys",      "--max-days",
                "3",          "--dump-state", "pörssi peli/tulos ä.json",   "--screenshot",
                "kuva ö.png", "--record",     "pörssi peli\\näppäimet.keys"};
    run.dir = dir;
    const RunResult r = run_wine(run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const nlohmann::json dump = read_json(folder + "/tulos ä.json");
    EXPECT_EQ(dump["seed"], 77);
    EXPECT_EQ(dump["days_run"], 3);
    EXPECT_EQ(read_png_indexes(dir + "/kuva ö.png").size(), 640u * 480u);
    EXPECT_EQ(read_file(folder + "/näppäimet.keys").rfind("seed 77\n", 0), 0u);
    // A missing one is named in the error as it was given.
    run.args = {"--headless", "--keys", "pörssi peli\\ei ole.keys"};
    const RunResult missing = run_wine(run);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("ei ole.keys"), std::string::npos) << missing.err;
}

}  // namespace

namespace {

uint32_t little(const std::string& bytes, size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<size_t>(i)));
    return v;
}

// A UTF-8 text of the Basic Multilingual Plane as UTF-16LE with its byte-order mark, as
// Windows PowerShell 5.1's > writes a file.
std::string powershell_utf16(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        uint32_t code = n == 1 ? b : b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
        i += n;
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

// What a Windows user's files and names bring, natively and under wine alike: a UTF-16 key
// script plays as its UTF-8 text; a name with "ö" is shown in a message as written (stderr is
// a file here, so UTF-8), a control character in a token escaped; a read-only dump is replaced
// and stays read-only (wine keeps the mark as the file's write permissions).
TEST(Wine, UsersFilesAndNamesReadWriteAndShowAsWritten) {
    SKIP_WITHOUT_WINE(WineRun{});
    const std::string golden = std::string(PORSSIPELI_GOLDEN_DIR) + "/quiet_start";
    const struct {
        const char* what;
        std::string file_name, text;  // the key script given, and its text
        std::vector<std::string> args;
        int status;
        std::string err_part;         // in stderr, natively and under wine
        bool read_only_dump = false;  // dump.json is there before, read-only
    } rows[] = {
        {"a UTF-16 script",
         "keys",
         powershell_utf16("# p\xC3\xB6rssi\r\n" + read_file(golden + ".keys")),
         {"--max-days", "3", "--dump-state", "dump.json"},
         0,
         ""},
        {"a name with \xC3\xB6",
         "p\xC3\xB6rssi.keys",
         "0 space\n5 nosuchkey\n",
         {},
         2,
         "p\xC3\xB6rssi.keys:2: unknown key 'nosuchkey'"},
        {"a key with a direction control",
         "p\xC3\xB6rssi.keys",
         "0 space\n5 a\xE2\x80\xAE"
         "b\n",
         {},
         2,
         "p\xC3\xB6rssi.keys:2: unknown key 'a\\xe2\\x80\\xaeb'"},
        {"a read-only dump",
         "keys",
         read_file(golden + ".keys"),
         {"--max-days", "3", "--dump-state", "dump.json"},
         0,
         "",
         true},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = {"--headless", "--keys", row.file_name};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const std::string native_dir = temp_dir("native-texts");
        const std::string windows_dir = temp_dir("windows-texts");
        write_file(windows_dir + "/" + row.file_name, row.text);
        // The native run reads the same text, as UTF-8 where the row gives UTF-16.
        write_file(native_dir + "/" + row.file_name,
                   row.status == 0 ? read_file(golden + ".keys") : row.text);
        for (const std::string& dir : {native_dir, windows_dir}) {
            if (!row.read_only_dump) continue;
            write_file(dir + "/dump.json", std::string(100000, 'x'));
            fs::permissions(dir + "/dump.json", fs::perms::owner_read | fs::perms::group_read);
        }
        Streams streams;
        streams.dir = native_dir;
        const RunResult native = run_porssipeli(args, streams);
        WineRun run;
        run.args = args;
        run.dir = windows_dir;
        const RunResult windows = run_wine(run);
        EXPECT_EQ(native.status, row.status) << row.what << native.err;
        EXPECT_EQ(windows.status, row.status) << row.what << windows.err;
        EXPECT_EQ(windows.err, native.err) << row.what;
        EXPECT_NE(windows.err.find(row.err_part), std::string::npos) << row.what << windows.err;
        if (row.status == 0) {
            EXPECT_EQ(read_file(windows_dir + "/dump.json"), read_file(golden + ".dump.json"))
                << row.what;
        }
        if (row.read_only_dump) {
            EXPECT_EQ(read_file(native_dir + "/dump.json"), read_file(golden + ".dump.json"));
            for (const std::string& dir : {native_dir, windows_dir}) {
                const fs::perms mode = fs::status(dir + "/dump.json").permissions();
                const fs::perms write =
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
                EXPECT_EQ(mode & write, fs::perms::none) << dir;
                EXPECT_NE(mode & fs::perms::owner_read, fs::perms::none) << dir;
            }
        }
    }
}

TEST(WindowsBuild, TheProgramsIconHoldsDrawIconsPngsAtEverySize) {
    const std::string ico = read_file(windows_program("windows/porssipeli.ico"));
    if (ico.empty()) GTEST_SKIP() << "no Windows build in " PORSSIPELI_WINDOWS_BUILD;
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(little(ico, 0, 2), 0u);
    EXPECT_EQ(little(ico, 2, 2), 1u);  // an icon, not a cursor
    const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    ASSERT_EQ(little(ico, 4, 2), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const size_t entry = 6 + 16 * i;
        const int side = sizes[i] == 256 ? 0 : sizes[i];
        EXPECT_EQ(little(ico, entry, 1), static_cast<uint32_t>(side)) << sizes[i];
        EXPECT_EQ(little(ico, entry + 1, 1), static_cast<uint32_t>(side)) << sizes[i];
        const uint32_t size = little(ico, entry + 8, 4), offset = little(ico, entry + 12, 4);
        ASSERT_LE(size_t{offset} + size, ico.size()) << sizes[i];
        const std::string name = std::to_string(sizes[i]) + "x" + std::to_string(sizes[i]);
        const std::string png = read_file(std::string(PORSSIPELI_ICON_DIR) + "/hicolor/" + name +
                                          "/apps/porssipeli.png");
        EXPECT_TRUE(ico.substr(offset, size) == png) << name;
    }
}

}  // namespace
