// The whole process from its start to its main window shown and the event loop idle: the program
// against a bare Qt Widgets program with one window and one label, run in turn, median of each.
#include "Child.h"
#include "Median.h"
#include "TestNetwork.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 20;
constexpr int ReadyTimeoutMs = 30'000;

// Milliseconds from just before the process is started until it reports itself ready, or nothing
// when it fails.
std::optional<double> TimeToReady(const char* program)
{
    const auto start = std::chrono::steady_clock::now();
    Child child(program, {});
    const std::optional<std::string> line = child.ReadLine(ReadyTimeoutMs);
    const auto end = std::chrono::steady_clock::now();
    if (line != "ready" || !child.Wait()) {
        std::fprintf(stderr, "%s did not report its window shown and idle, or failed afterwards\n", program);
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void PrintTimes(const char* what, const std::vector<double>& times)
{
    const auto [least, most] = std::minmax_element(times.begin(), times.end());
    std::printf("  %-12s median %7.2f ms   (fastest %.2f ms, slowest %.2f ms)\n", what, Median(times), *least,
                *most);
}

} // namespace

int main()
{
    RequireTestNetwork("scripts/bench.sh");
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string where = platform ? std::string(platform) : "xcb on display " + std::string(std::getenv("DISPLAY"));

    std::printf("Start-up: from starting the process to its window painted once and a zero-time timer posted\n"
                "then having fired; %d runs each after one unmeasured run each, alternating, platform %s.\n",
                Runs, where.c_str());
    std::vector<double> bareTimes;
    std::vector<double> programTimes;
    if (!TimeToReady("bare_window") || !TimeToReady("startup_window"))
        return 1;
    for (int run = 0; run < Runs; ++run) {
        const auto bareTime = TimeToReady("bare_window");
        const auto programTime = TimeToReady("startup_window");
        if (!bareTime || !programTime)
            return 1;
        bareTimes.push_back(*bareTime);
        programTimes.push_back(*programTime);
    }
    PrintTimes("bare window", bareTimes);
    PrintTimes("program", programTimes);
    // Offscreen, the display server's share of both start-ups is missing, so the program's own
    // work weighs more there.
    const double goal = platform && std::string(platform) == "offscreen" ? 1.4 : 1.2;
    std::printf("%-60s %7.2fx   (goal: at most %.1fx)\n", "start-up, program against a bare Qt Widgets window",
                Median(programTimes) / Median(bareTimes), goal);
    return 0;
}
