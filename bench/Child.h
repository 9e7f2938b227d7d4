#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// A program from the benchmarks' own directory, run with its standard output piped back.
class Child {
public:
    // Raises std::runtime_error when the program cannot be started.
    Child(const std::string& program, const std::vector<std::string>& arguments);
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // A child still running is killed.
    ~Child();

    // The next line it wrote, without its newline; nothing when none came within the timeout or
    // its output ended.
    [[nodiscard]] std::optional<std::string> ReadLine(int timeoutMs);
    // Waits for it to end; true when it exited with status 0.
    [[nodiscard]] bool Wait();

private:
    pid_t pid_ = 0;
    int output_ = -1;
    std::string buffered_;
};

// The number after the word in a line of "word number" pairs, as the benchmarks' helpers report;
// std::runtime_error when the line has none.
[[nodiscard]] long long Field(const std::string& line, const std::string& word);
