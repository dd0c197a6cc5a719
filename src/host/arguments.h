// The program's arguments as UTF-8 text, whatever form the system hands them in.
#pragma once

#include <string>
#include <vector>

class ProgramArguments {
  public:
    ProgramArguments(int argc, char** argv);
    int count() const { return static_cast<int>(pointers_.size()) - 1; }
    // argv-style: count() texts and a null after them.
    const char* const* values() const { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};
