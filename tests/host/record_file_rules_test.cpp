// The record file's rules over calls of the test's own: the opens' choices, the cut back to the
// last whole line when a write fails part way, the close, and the path the file keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/record_file.h"
#include "memory_record_calls.h"

namespace {

// A batch that fails part way may leave only whole lines. In the second case pieces of 4 and 3
// bytes go in, leaving "10 a" and its newline, then "20". The file started at 7 bytes and the last
// newline ends the batch's fifth, so it is cut to 12. Without a known starting position there is
// no offset to cut to, and the torn "20" stays.
TEST(RecordRules, AFailedAppendIsCutBackToItsLastWholeLine) {
    struct Case {
        const char* name;
        std::string before;  // the file's bytes before the batch
        std::string batch;
        size_t piece;
        size_t writable;
        bool position_known;
        bool written;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"all written in pieces", "seed 1\n", "10 a\n20 b\n", 3, SIZE_MAX, true, true,
         "seed 1\n10 a\n20 b\n"},
        {"failed in the second line", "seed 1\n", "10 a\n20 b\n", 4, 7, true, false,
         "seed 1\n10 a\n"},
        {"failed in the first line", "seed 1\n", "10 a\n20 b\n", 2, 3, true, false, "seed 1\n"},
        {"failed at a line's end", "seed 1\n", "10 a\n20 b\n", 5, 5, true, false, "seed 1\n10 a\n"},
        {"failed before a byte went", "seed 1\n", "10 a\n", 5, 0, true, false, "seed 1\n"},
        {"position unknown: nothing cut", "", "10 a\n20 b\n", 7, 7, false, false, "10 a\n20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecordCalls calls;
        calls.content = c.before;
        // Puts the write position at the end of the old bytes; left at 0, the batch would
        // overwrite them.
        calls.at = static_cast<int64_t>(c.before.size());
        calls.piece = c.piece;
        calls.writable = c.writable;
        calls.position_known = c.position_known;
        RecordFile file(calls);
        std::string error;
        ASSERT_TRUE(file.open_for_record("r.keys", error));
        EXPECT_EQ(file.append(c.batch.data(), c.batch.size(), error), c.written);
        EXPECT_EQ(calls.content, c.after);
        EXPECT_EQ(error, c.written ? "" : "No space left on device");
        if (!c.written) {
            // What follows is written where the cut left the file.
            calls.writable = SIZE_MAX;
            // The 5 is the length of the new line with its newline. After the uncut case the line
            // lands right behind the torn one, giving "2030 c".
            EXPECT_TRUE(file.append("30 c\n", 5, error));
            EXPECT_EQ(calls.content, c.after + "30 c\n");
        }
    }
}

// The second case has the fake's regular flag set, yet regular() must be false: open_in_place
// reports no kind, so the file is taken as not regular. In the third nothing was known beforehand,
// and the answer comes from the open itself.
TEST(RecordRules, TheOpensChooseByWhatStandsAtTheName) {
    struct Case {
        const char* name;
        bool in_place;
        bool regular;
        const char* call;
        bool regular_after;
        bool created;
    };
    const std::vector<Case> cases = {
        {"a regular file, made when missing", false, true, "open_or_make", true, true},
        {"a FIFO or the console's file, in place", true, false, "open_in_place", false, false},
        {"a device found by the open", false, false, "open_or_make", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecordCalls calls;
        calls.in_place = c.in_place;
        calls.regular = c.regular;
        RecordFile file(calls);
        std::string error;
        ASSERT_TRUE(file.open_for_record("the.keys", error));
        // Compares the whole list, so a second open or an early close would show as well.
        EXPECT_EQ(calls.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(file.regular(), c.regular_after);
        EXPECT_EQ(file.created(), c.created);
        EXPECT_EQ(file.path(), "the.keys");
    }
}

TEST(RecordRules, OnlyARegularFileIsARecordToGoOnIn) {
    for (const bool regular : {true, false}) {
        SCOPED_TRACE(regular ? "regular" : "a FIFO");
        MemoryRecordCalls calls;
        calls.regular = regular;
        RecordFile file(calls);
        std::string error;
        // The fake's open succeeds either way; it is the kind it reports that makes the file
        // refused, so there is a descriptor to give back.
        EXPECT_EQ(file.open_existing("old.keys", RecordFile::Links::refuse, error), regular);
        EXPECT_EQ(file.is_open(), regular);
        EXPECT_EQ(error, regular ? "" : "not a regular file");
        // A refused file is closed again at once.
        EXPECT_EQ(calls.calls.back(), regular ? "open_existing" : "close");
    }
}

TEST(RecordRules, ANameTakenIsToldApartFromOtherFailures) {
    MemoryRecordCalls calls;
    calls.exists = true;
    RecordFile file(calls);
    std::string error;
    EXPECT_FALSE(file.create_new("taken.keys", error));
    EXPECT_TRUE(file.exists());
    EXPECT_FALSE(file.created());
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(error, "File exists");
    // The same object tries again: a success must clear the exists() left by the refusal.
    calls.exists = false;
    EXPECT_TRUE(file.create_new("free.keys", error));
    EXPECT_TRUE(file.created());
    EXPECT_FALSE(file.exists());
}

// The object counts as closed even when the close reports an error. On Linux the descriptor is
// released all the same, and closing its number again could hit a file opened since.
TEST(RecordRules, CloseSaysTheSystemsWordsAndClosesOnce) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the close fails" : "the close succeeds");
        MemoryRecordCalls calls;
        calls.close_fails = fails;
        RecordFile file(calls);
        std::string error;
        ASSERT_TRUE(file.open_for_record("r.keys", error));
        EXPECT_EQ(file.close(error), !fails);
        EXPECT_EQ(error, fails ? "Input/output error" : "");
        EXPECT_FALSE(file.is_open());
        // Closed is closed, whatever the close said: a second one asks nothing of the system.
        std::string again;
        EXPECT_TRUE(file.close(again));
        EXPECT_EQ(again, "");
        // Counted while the object is still alive, so this covers the two explicit calls and not
        // its destruction.
        EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "close"), 1);
    }
}

// The path has to outlive both the move and the close, since callers may still need to name or
// remove the file.
TEST(RecordRules, TheFileKeepsThePathItOpenedThroughMovesAndItsClose) {
    MemoryRecordCalls calls;
    RecordFile file(calls);
    std::string error;
    ASSERT_TRUE(file.open_for_record("first.keys", error));
    RecordFile moved = std::move(file);
    EXPECT_EQ(moved.path(), "first.keys");
    // Takes no path from the caller: the one logged as removed is the path kept from the open and
    // carried over by the move.
    EXPECT_TRUE(moved.remove(error));
    EXPECT_EQ(calls.removed, "first.keys");
    moved.close();
    EXPECT_EQ(moved.path(), "first.keys");
    // A closed object can be opened again, and only then does the new path take the old one's
    // place.
    ASSERT_TRUE(moved.open_existing("second.keys", RecordFile::Links::follow, error));
    EXPECT_EQ(moved.path(), "second.keys");
}

}  // namespace
