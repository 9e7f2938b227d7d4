/*
 * Starts a program that sits beside the running executable as a child process and pipes its
 * standard output back to the parent, which reads it line by line. The constructor spawns the
 * child and keeps its pid and the pipe's read end. ReadLine reads into a buffer until a newline
 * arrives or the deadline passes. Wait reaps the child and clears the pid, so the destructor
 * neither kills nor reaps it again. Field picks numbers out of the "word number" lines read.
 */
#include "Child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>

extern char** environ;

Child::Child(const std::string& program, const std::vector<std::string>& arguments)
{
    // Resolving /proc/self/exe makes the program's directory that of the running binary, whatever
    // the current directory.
    const std::string path = (std::filesystem::canonical("/proc/self/exe").parent_path() / program).string();
    int pipeEnds[2];
    // Close-on-exec: the child keeps only the copy made as its standard output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for " + path);

    // argv points into path and arguments, which outlive the spawn; the trailing nullptr ends it
    // as exec requires.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 gives the child a descriptor 1 without close-on-exec, so only that copy of the write
    // end survives exec.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read returns 0 once the child's output ends.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + path);
    }
    output_ = pipeEnds[0];
}

Child::~Child()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        close(output_);
}

std::optional<std::string> Child::ReadLine(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // A timeout of 0 polls once without waiting.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Lines already buffered come first, so one read that brought several lines serves later
        // calls without polling.
        if (const std::size_t newline = buffered_.find('\n'); newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd waiting{output_, POLLIN, 0};
        // A negative remainder is clamped to 0; a timeout or poll error returns nothing and keeps
        // any partial line buffered.
        if (poll(&waiting, 1, static_cast<int>(std::max<long long>(left, 0))) != 1)
            return std::nullopt;
        char bytes[256];
        const ssize_t got = read(output_, bytes, sizeof bytes);
        if (got <= 0)
            return std::nullopt;
        buffered_.append(bytes, static_cast<std::size_t>(got));
    }
}

bool Child::Wait()
{
    int status = 0;
    const bool waited = waitpid(pid_, &status, 0) == pid_;
    // Cleared whatever the result, so the destructor does not kill or reap the child again.
    pid_ = 0;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long long Field(const std::string& line, const std::string& word)
{
    std::istringstream fields(line);
    std::string name;
    long long value = 0;
    // Reads name then number in turn and stops at the first pair that does not parse, e.g. "port
    // 4000 cpu 12" with "cpu" gives 12.
    while (fields >> name >> value) {
        if (name == word)
            return value;
    }
    throw std::runtime_error("no " + word + " in \"" + line + "\"");
}
