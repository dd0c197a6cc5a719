// The state folder's rules over calls of the test's own: make-and-check, the names of new
// records, the list's order and the private replace.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/state_folder.h"
#include "memory_record_calls.h"

namespace fs = std::filesystem;

namespace {

// Runs the folder rules over FakeFolderCalls, which answers from fields set by the test and logs
// make, rename and remove in order. A test sets the fields, passes the fake to the rule and checks
// the result, with the reason text or the exact log where it matters. Record files are real in the
// naming test, which needs names to stay taken, and kept in memory in the replace test.
struct FakeFolderCalls : StateFolderCalls {
    char joiner = '/';
    bool make_result = true;
    bool time_known = true;
    std::tm time{};
    std::vector<FolderFile> files;
    std::string rename_error;
    // Mutable because the overrides that log are const.
    mutable std::vector<std::string> log;

    char separator() const override { return joiner; }
    const char* elsewhere() const override { return "go elsewhere"; }
    std::string no_state_folder() const override { return "no state folder: HOME is not set"; }
    bool make_folder(const std::string& folder, std::string& why) const override {
        log.push_back("make " + folder);
        if (!make_result) why = "not yours";
        return make_result;
    }
    FolderCheck check_folder(const std::string&, std::string&) const override {
        return FolderCheck::fit;
    }
    // Ignores the moment asked for, so names do not depend on clock or time zone. The time is
    // filled in even when the result is false, so a caller must go by the result.
    bool local_time(int64_t, std::tm& local) const override {
        local = time;
        return time_known;
    }
    // Neither filters nor sorts, so the order checked below is the work of list_records.
    std::vector<FolderFile> files_ending(const std::string&, const char*) const override {
        return files;
    }
    bool holds_name_ending(const std::string&, const char*) const override { return false; }
    // An empty rename_error means success; why is overwritten either way.
    bool rename(const std::string& from, const std::string& to, bool replace,
                std::string& why) const override {
        log.push_back("rename " + from + " " + to + (replace ? " replacing" : ""));
        why = rename_error;
        return rename_error.empty();
    }
    void remove(const std::string& path) const override { log.push_back("remove " + path); }
};

TEST(StateFolderRules, AFolderIsMadeAndCheckedOnlyWhenThereIsOne) {
    struct Case {
        const char* name;
        std::string folder;
        bool make_result;
        bool made;
        std::string why;
        std::vector<std::string> log;
    };
    // An empty folder name makes nothing, even with make_result true, and the reason then comes
    // from no_state_folder.
    const std::vector<Case> cases = {
        {"no folder", "", true, false, "no state folder: HOME is not set", {}},
        {"made and fit", "/s/porssipeli", true, true, "", {"make /s/porssipeli"}},
        {"made but unfit", "/s/porssipeli", false, false, "not yours", {"make /s/porssipeli"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFolderCalls calls;
        calls.make_result = c.make_result;
        std::string why;
        EXPECT_EQ(make_state_folder(c.folder, calls, why), c.made);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(calls.log, c.log);
    }
}

TEST(StateFolderRules, ANewRecordIsNamedByTheLocalTimeItsGameBegan) {
    // Named by the process: other builds run the same test beside this one.
    const fs::path folder =
        fs::path(testing::TempDir()) / ("porssipeli-names-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    FakeFolderCalls calls;
    // tm counts years from 1900 and months from 0: 126 and 11 give 2026-12.
    calls.time.tm_year = 126;
    calls.time.tm_mon = 11;
    calls.time.tm_mday = 25;
    calls.time.tm_hour = 23;
    calls.time.tm_min = 17;
    calls.time.tm_sec = 4;
    // The time is the same in each round and the files stay on disk, so the later names need -2
    // and -3.
    const std::vector<std::string> names = {"game-2026-12-25_23-17-04.keys",
                                            "game-2026-12-25_23-17-04-2.keys",
                                            "game-2026-12-25_23-17-04-3.keys"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RecordFile file;
        std::string why;
        EXPECT_EQ(create_record(folder.string(), 0, calls, file, why), (folder / name).string());
        EXPECT_EQ(why, "");
        EXPECT_EQ(file.path(), (folder / name).string());
    }
    EXPECT_EQ(local_time_text(0, calls), "2026-12-25 23:17");
    calls.time_known = false;
    // A question mark, not the time that the fake still fills in.
    EXPECT_EQ(local_time_text(0, calls), "?");
    fs::remove_all(folder);
}

TEST(StateFolderRules, TheListIsNewestFirstThenByNameJoinedBySeparator) {
    FakeFolderCalls calls;
    calls.joiner = '\\';
    // Sorted by the second field, then the third, both from high to low, then by name from the end
    // of the alphabet: c (200) leads, b (100, 7) comes before d and a (100, 5), and d before a.
    // The 999'999'999 of e cannot lift its 99 above 100.
    calls.files = {
        {"game-a.keys", 100, 5, 10},
        {"game-b.finished.keys", 100, 7, 20},
        {"game-c.keys", 200, 0, 30},
        {"game-d.keys", 100, 5, 40},
        {"game-e.finished.keys", 99, 999'999'999, 50},
    };
    const std::vector<SavedRecord> list = list_records("C:\\s", calls);
    struct Expected {
        const char* path;
        bool finished;
        uint64_t size;
    };
    const std::vector<Expected> expected = {
        {"C:\\s\\game-c.keys", false, 30},         {"C:\\s\\game-b.finished.keys", true, 20},
        {"C:\\s\\game-d.keys", false, 40},         {"C:\\s\\game-a.keys", false, 10},
        {"C:\\s\\game-e.finished.keys", true, 50},
    };
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].path, expected[i].path);
        // The fake's files carry no such flag, so it can come only from the .finished.keys ending.
        EXPECT_EQ(list[i].finished, expected[i].finished);
        EXPECT_EQ(list[i].size, expected[i].size);
    }
}

TEST(StateFolderRules, APrivateFileIsReplacedWholeOrLeftAsItWas) {
    struct Case {
        const char* name;
        bool taken;  // the .new name cannot be made
        // The text has 8 bytes, so 3 makes the write fail part way and SIZE_MAX lets it through.
        size_t writable;
        std::string rename_error;
        bool replaced;
        std::string why;
        std::vector<std::string> log;
    };
    const std::string kFresh = "c.json.new";
    // The first remove clears a .new file left from before. A failed write or rename adds a second
    // remove, so no half-made file stays; when the new file cannot be made there is nothing of
    // this call's to remove. Only the rename touches c.json, so each failure leaves it as it was.
    const std::vector<Case> cases = {
        {"replaced",
         false,
         SIZE_MAX,
         "",
         true,
         "",
         {"remove " + kFresh, "rename " + kFresh + " c.json replacing"}},
        {"the new file cannot be made",
         true,
         SIZE_MAX,
         "",
         false,
         "File exists",
         {"remove " + kFresh}},
        {"the write fails",
         false,
         3,
         "",
         false,
         "No space left on device",
         {"remove " + kFresh, "remove " + kFresh}},
        {"the rename fails",
         false,
         SIZE_MAX,
         "Access is denied.",
         false,
         "Access is denied.",
         {"remove " + kFresh, "rename " + kFresh + " c.json replacing", "remove " + kFresh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFolderCalls calls;
        calls.rename_error = c.rename_error;
        MemoryRecordCalls record;
        record.exists = c.taken;
        record.writable = c.writable;
        RecordFile file(record);
        std::string why;
        EXPECT_EQ(replace_private_file("c.json", "{\"a\":1}\n", calls, file, why), c.replaced);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(calls.log, c.log);
        EXPECT_FALSE(file.is_open());
    }
}

}  // namespace
