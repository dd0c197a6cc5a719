// The output file's rules over calls of the test's own: how a path is written (replaced whole,
// written in place, refused), the file made new, and what a failure at each step leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/output_file.h"

namespace {

using Kind = OutputTarget::Kind;
using State = FileFacts::State;

// Streams are real (anonymous temporary files); every other call is logged and answers as set.
struct FakeOutputCalls : OutputCalls {
    // What look() answers whatever path it is asked about. A test sets it before the OutputFile is
    // built, because the choice between replacing and writing in place rests on it.
    FileFacts facts;
    // Read in opened(), through which the four opening calls end, so one flag fails whichever of
    // them the rules choose.
    bool open_fails = false;
    bool stream_fails = false;
    std::string sync_error;
    std::string rename_error;
    bool taken = false;                    // create_new finds the name taken
    std::string unmark_error, mark_error;  // set_read_only's answers, off and on
    // Mutable because the interface's calls are const. look(), stream_of() and words() add nothing
    // here, so an expected log lists just the calls that open, change or close something.
    mutable std::vector<std::string> log;

    FileFacts look(const std::string&) const override { return facts; }
    int open_in_place(const std::string& path, int console_fd, std::string& error) const override {
        log.push_back("in place " + path + " " + std::to_string(console_fd));
        return opened(error);
    }
    int open_emptied(const std::string& path, std::string& error) const override {
        log.push_back("emptied " + path);
        return opened(error);
    }
    // A taken name is answered before open_fails is looked at, and exists is set on either path,
    // so the caller can tell a taken name from another failure.
    int create_new(const std::string& path, bool& exists, std::string& error) const override {
        log.push_back("new " + path);
        exists = taken;
        if (taken) {
            error = "File exists";
            return -1;
        }
        return opened(error);
    }
    // The log names f.target, not the path the caller gave. temp_path is filled in even when the
    // open then fails, so the rules must go by the returned descriptor, not by the path, when
    // deciding whether there is a temporary to remove.
    int create_temporary(const FileFacts& f, std::string& temp_path,
                         std::string& error) const override {
        log.push_back("temporary beside " + f.target);
        temp_path = f.target + ".tmp";
        return opened(error);
    }
    // Sets errno as a failed fdopen would, since the expected error is the text of ENOMEM. On
    // success the descriptor is ignored and the stream is a temporary file that the C library
    // deletes when it is closed.
    std::FILE* stream_of(int) const override {
        if (stream_fails) {
            errno = ENOMEM;
            return nullptr;
        }
        return std::tmpfile();
    }
    void close_descriptor(int) const override { log.push_back("close"); }
    void remove(const std::string& path) const override { log.push_back("remove " + path); }
    // As with rename_over and set_read_only, an empty string means success and any other is the
    // error to pass on.
    std::string sync(std::FILE*) const override {
        log.push_back("sync");
        return sync_error;
    }
    std::string rename_over(const std::string& from, const std::string& to) const override {
        log.push_back("rename " + from + " " + to);
        return rename_error;
    }
    std::string set_read_only(const std::string& path, bool on) const override {
        log.push_back(std::string(on ? "mark " : "unmark ") + path);
        return on ? mark_error : unmark_error;
    }
    std::string words(int error_number) const override { return std::strerror(error_number); }

    // The 5 stands for an open descriptor but belongs to no real file; nothing in this struct
    // reads, writes or closes it.
    int opened(std::string& error) const {
        if (!open_fails) return 5;
        error = "Permission denied";
        return -1;
    }
};

// A console_fd of -1 means the path is not the file of a standard stream; 1 and 2 mean stdout's
// and stderr's. The target differs from the "out.json" the tests ask for, so a log shows whether a
// call was given the resolved target or the path as typed.
FileFacts facts(State state, bool directory, bool regular, int console_fd) {
    FileFacts f;
    f.state = state;
    f.directory = directory;
    f.regular = regular;
    f.console_fd = console_fd;
    f.target = "real/out.json";
    if (state == State::unreadable) f.error = "Permission denied";
    return f;
}

// The facts of the empty path describe an ordinary file, so its refusal can come from the path
// alone. The last two cases are regular files as well: console_fd by itself turns them from
// replaced to written in place.
TEST(OutputRules, APathIsReplacedWholeWrittenInPlaceOrRefused) {
    struct Case {
        const char* name;
        std::string path;
        FileFacts facts;
        Kind kind;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no name", "", facts(State::present, false, true, -1), Kind::refused,
         std::strerror(ENOENT)},
        {"a new file", "out.json", facts(State::missing, false, true, -1), Kind::replace, ""},
        {"a regular file", "out.json", facts(State::present, false, true, -1), Kind::replace, ""},
        {"a folder", "out.json", facts(State::present, true, false, -1), Kind::refused,
         std::strerror(EISDIR)},
        {"cannot be looked at", "out.json", facts(State::unreadable, false, true, -1),
         Kind::refused, "Permission denied"},
        {"a device, FIFO or socket", "out.json", facts(State::present, false, false, -1),
         Kind::in_place, ""},
        {"the file of stdout", "out.json", facts(State::present, false, true, 1), Kind::in_place,
         ""},
        {"the file of stderr", "out.json", facts(State::present, false, true, 2), Kind::in_place,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutputCalls calls;
        calls.facts = c.facts;
        const OutputTarget t = choose_output_target(c.path, calls);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.error, c.error);
    }
}

// The constructor opens and commit() finishes. A replacement works on the resolved target and is
// synced before the rename, so that the name does not come to stand for data not yet on the disk.
// In place, the path goes through as given and the log ends with the open, commit or not.
TEST(OutputRules, EachChoiceOpensItsWayAndOnlyAReplacementIsSyncedAndRenamed) {
    struct Case {
        const char* name;
        FileFacts facts;
        std::vector<std::string> log;  // the calls from the open to the commit
    };
    const std::vector<Case> cases = {
        {"replaced",
         facts(State::present, false, true, -1),
         {"temporary beside real/out.json", "sync", "rename real/out.json.tmp real/out.json"}},
        {"a device", facts(State::present, false, false, -1), {"in place out.json -1"}},
        {"stdout's file", facts(State::present, false, true, 1), {"in place out.json 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutputCalls calls;
        calls.facts = c.facts;
        OutputFile file("out.json", OutputFile::Mode::replace, calls);
        ASSERT_NE(file.stream(), nullptr);
        EXPECT_TRUE(file.commit()) << file.error();
        EXPECT_EQ(calls.log, c.log);
    }
}

// One step fails in each case, and the error told must be that step's own words. A failed open or
// stream shows before commit() is called; commit() must still return false and keep the first
// error.
TEST(OutputRules, AFailureAtAnyStepIsToldAndLeavesNoTemporary) {
    struct Case {
        const char* name;
        bool open_fails;
        bool stream_fails;
        std::string sync_error;
        std::string rename_error;
        std::string error;
        std::string last_call;
    };
    const std::vector<Case> cases = {
        {"the temporary cannot be made", true, false, "", "", "Permission denied",
         "temporary beside real/out.json"},
        {"no stream", false, true, "", "", std::strerror(ENOMEM), "remove real/out.json.tmp"},
        {"the sync", false, false, "Input/output error", "", "Input/output error",
         "remove real/out.json.tmp"},
        {"the rename", false, false, "", "Read-only file system", "Read-only file system",
         "remove real/out.json.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutputCalls calls;
        calls.facts = facts(State::present, false, true, -1);
        calls.open_fails = c.open_fails;
        calls.stream_fails = c.stream_fails;
        calls.sync_error = c.sync_error;
        calls.rename_error = c.rename_error;
        {
            // The block ends the file's life before the log is read, so a removal made by the
            // destructor counts too.
            OutputFile file("out.json", OutputFile::Mode::replace, calls);
            EXPECT_FALSE(file.commit());
            EXPECT_EQ(file.error(), c.error);
        }
        EXPECT_EQ(calls.log.back(), c.last_call);
        // Exactly one removal, neither forgotten nor done twice. When the open failed there is
        // none, although the fake had already filled in the temporary's path.
        EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "remove real/out.json.tmp"),
                  c.open_fails ? 0 : 1);
    }
}

// Windows renames over no read-only file: the mark comes off for the rename and goes on again,
// on the new file, or back on the old one when the rename failed.
TEST(OutputRules, AReadOnlyTargetIsReplacedAndMarkedAgain) {
    struct Case {
        const char* name;
        std::string unmark_error, rename_error, mark_error;
        std::string error;
        std::vector<std::string> log;  // from the rename's turn to the end of the file's life
    };
    // The mark goes back on only if it came off: when unmarking fails, neither a rename nor a
    // marking follows. When the last marking fails, commit() returns false although the new file
    // is already in place; the temporary's name went with the rename, so there is nothing to
    // remove.
    const std::vector<Case> cases = {
        {"replaced",
         "",
         "",
         "",
         "",
         {"unmark real/out.json", "rename real/out.json.tmp real/out.json", "mark real/out.json"}},
        {"the mark stays on",
         "Access is denied.",
         "",
         "",
         "Access is denied.",
         {"unmark real/out.json", "remove real/out.json.tmp"}},
        {"the rename fails: the old file is marked again",
         "",
         "Sharing violation",
         "",
         "Sharing violation",
         {"unmark real/out.json", "rename real/out.json.tmp real/out.json", "mark real/out.json",
          "remove real/out.json.tmp"}},
        {"replaced, but not marked again: told, and nothing removed",
         "",
         "",
         "Access is denied.",
         "Access is denied.",
         {"unmark real/out.json", "rename real/out.json.tmp real/out.json", "mark real/out.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutputCalls calls;
        calls.facts = facts(State::present, false, true, -1);
        // Adds the one fact this test turns on; with read_only unset the same target is synced and
        // renamed without any marking, as in the tests above.
        calls.facts.read_only = true;
        calls.unmark_error = c.unmark_error;
        calls.rename_error = c.rename_error;
        calls.mark_error = c.mark_error;
        {
            OutputFile file("out.json", OutputFile::Mode::replace, calls);
            ASSERT_NE(file.stream(), nullptr);
            EXPECT_EQ(file.commit(), c.error.empty());
            EXPECT_EQ(file.error(), c.error);
        }
        const auto sync = std::find(calls.log.begin(), calls.log.end(), "sync");
        // Stops here if no sync was logged, as sync + 1 would then step past the end of the log.
        ASSERT_NE(sync, calls.log.end());
        EXPECT_EQ(std::vector<std::string>(sync + 1, calls.log.end()), c.log);
    }
}

// The abandoned file goes when its object does. A taken name must not be removed, since the file
// there was made by someone else: its log ends with the refused open.
TEST(OutputRules, AFileMadeNewIsRemovedAgainUnlessCommitted) {
    struct Case {
        const char* name;
        bool taken;
        bool commit;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"committed", false, true, {"new shot.png"}},
        {"abandoned", false, false, {"new shot.png", "remove shot.png"}},
        {"the name is taken", true, false, {"new shot.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutputCalls calls;
        calls.taken = c.taken;
        {
            OutputFile file("shot.png", OutputFile::Mode::create_new, calls);
            EXPECT_EQ(file.exists(), c.taken);
            EXPECT_EQ(file.stream() == nullptr, c.taken);
            EXPECT_EQ(file.error(), c.taken ? "File exists" : "");
            // Skipped in the other two cases, so there the end of the block is what decides
            // between removing and leaving the file.
            if (c.commit) {
                EXPECT_TRUE(file.commit());
            }
        }
        // Never synced nor renamed: the file is written where it was made.
        EXPECT_EQ(calls.log, c.log);
    }
}

// An ordinary or missing file is opened emptied; a FIFO, or a regular file that is also stderr's,
// is opened as it stands, with console_fd handed on. The folder is refused before any open, hence
// its empty log, and a refused or failed open returns -1 with the reason in error.
TEST(OutputRules, WritingInPlaceEmptiesARegularFileAndTakesOthersAsTheyAre) {
    struct Case {
        const char* name;
        FileFacts facts;
        bool open_fails;
        int fd;
        std::string error;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"a regular file",
         facts(State::present, false, true, -1),
         false,
         5,
         "",
         {"emptied r.keys"}},
        {"a FIFO", facts(State::present, false, false, -1), false, 5, "", {"in place r.keys -1"}},
        {"stderr's file",
         facts(State::present, false, true, 2),
         false,
         5,
         "",
         {"in place r.keys 2"}},
        {"a folder", facts(State::present, true, false, -1), false, -1, std::strerror(EISDIR), {}},
        {"the open fails",
         facts(State::missing, false, true, -1),
         true,
         -1,
         "Permission denied",
         {"emptied r.keys"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOutputCalls calls;
        calls.facts = c.facts;
        calls.open_fails = c.open_fails;
        std::string error;
        // The 5 expected on success is the fake's descriptor coming back unchanged.
        EXPECT_EQ(open_for_writing_in_place("r.keys", calls, error), c.fd);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(calls.log, c.log);
    }
}

}  // namespace
