// A record file's calls over one file held in memory, for the tests of the rules written over
// them: writes go in pieces of at most `piece` bytes and fail once `writable` bytes went; every
// call is logged by name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/record_file.h"

struct MemoryRecordCalls : RecordCalls {
    mutable std::string content;
    mutable int64_t at = 0;              // the write position
    bool position_known = true;          // false: position() says -1
    size_t piece = 1 << 20;              // the most one write takes
    mutable size_t writable = SIZE_MAX;  // bytes that can be written before the writes fail
    bool regular = true;                 // what the opens find
    bool in_place = false;               // what written_in_place says
    bool exists = false;                 // create_new: the name is taken
    bool close_fails = false;
    mutable std::vector<std::string> calls;
    mutable std::string removed;  // the path remove() was asked for

    int open_existing(const std::string&, bool, bool& is_regular, std::string&) const override {
        calls.push_back("open_existing");
        is_regular = regular;
        return 3;
    }
    int create_new(const std::string&, bool& taken, bool& is_regular,
                   std::string& error) const override {
        calls.push_back("create_new");
        taken = exists;
        is_regular = regular;
        if (exists) error = "File exists";
        return exists ? -1 : 3;
    }
    int open_or_make(const std::string&, bool& created, bool& is_regular,
                     std::string&) const override {
        calls.push_back("open_or_make");
        created = true;
        is_regular = regular;
        return 3;
    }
    bool written_in_place(const std::string&) const override { return in_place; }
    int open_in_place(const std::string&, std::string&) const override {
        calls.push_back("open_in_place");
        return 4;
    }
    bool lock(int) const override { return true; }
    bool read_from_start(int, const std::function<bool(std::string_view)>& take,
                         std::string&) const override {
        take(content);
        return true;
    }
    bool cut(int, uint64_t size, std::string&) const override {
        calls.push_back("cut " + std::to_string(size));
        content.resize(size);
        at = static_cast<int64_t>(size);
        return true;
    }
    bool overwrite(int, uint64_t, std::string_view, std::string&) const override { return true; }
    bool sync(int, std::string&) const override { return true; }
    int64_t position(int) const override { return position_known ? at : -1; }
    int64_t write_some(int, const char* data, size_t size, std::string& error) const override {
        const size_t n = std::min({size, piece, writable});
        if (n == 0) {
            error = "No space left on device";
            return -1;
        }
        content.replace(static_cast<size_t>(at), n, data, n);
        at += static_cast<int64_t>(n);
        writable -= n;
        return static_cast<int64_t>(n);
    }
    bool remove(int, const std::string& path, std::string&) const override {
        removed = path;
        return true;
    }
    bool close(int, std::string& error) const override {
        calls.push_back("close");
        if (close_fails) error = "Input/output error";
        return !close_fails;
    }
};
