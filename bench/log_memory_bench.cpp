// Floods the main window with full-size datagrams on loopback for 10 s, unpaced, and samples the
// process's resident memory: once the log is at its memory limit, the oldest rows give way and the
// resident memory stays flat. The address space is limited to 1 GiB first (as `ulimit -v` would), so
// that the log's limit, a quarter of it, is reached within the flood.
#include "Child.h"
#include "ProgramRun.h"

#include "platform/log/LogMemoryLimit.h"
#include "platform/network/UDPSocket.h"
#include "platform/widgets/Listbox.h"
#include "window/Window1.h"

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// 2^30 bytes, 1 GiB.
constexpr rlim_t AddressSpace = rlim_t{1} << 30;
constexpr int FloodSeconds = 10;
// The flood lasts 10 s and the run stops after 11 s, so there are about 45 samples.
constexpr int SampleMs = 250;

double Mebibytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// The resident set, in bytes.
double ResidentBytes()
{
    // The status line reads "VmRSS:" then a number in kB, which is read as the next word.
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kibibytes = 0;
            status >> kibibytes;
            return kibibytes * 1024.0;
        }
    }
    throw std::runtime_error("no VmRSS in /proc/self/status");
}

// The log counts as trimmed when its last row begins with "... "; an empty log does not.
bool Trimmed(platform::Listbox& log)
{
    const std::size_t rows = log.ListCount();
    return rows > 0 && log.List(rows - 1).starts_with("... ");
}

void Run(Window1& window)
{
    platform::Listbox& log = *window.Listbox1();
    std::printf("Log memory: full-size datagrams sent to 127.0.0.1 for %d s as fast as the system takes them, into\n"
                "the window, in an address space of %.0f MiB (log limit %.0f MiB); resident memory every %d ms.\n",
                FloodSeconds, Mebibytes(static_cast<double>(AddressSpace)),
                Mebibytes(static_cast<double>(platform::SystemLogMemoryLimit())), SampleMs);
    // The sender gets the port of the window's socket and the flood's length in seconds.
    Child sender("send_full_size", {std::to_string(window.UDPSocket1()->Port()), std::to_string(FloodSeconds)});

    const auto start = Clock::now();
    // atTrim is set by the first sample that sees the log trimmed and never changes after that.
    std::optional<double> atTrim;
    double highestAfterTrim = 0;
    double last = 0;
    std::optional<std::string> sent;
    QEventLoop flooded;
    QTimer sampler;
    sampler.setInterval(SampleMs);
    QObject::connect(&sampler, &QTimer::timeout, &flooded, [&] {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        last = ResidentBytes();
        const bool trimmed = Trimmed(log);
        if (trimmed && !atTrim)
            atTrim = last;
        if (atTrim)
            highestAfterTrim = std::max(highestAfterTrim, last);
        std::printf("  %5.2f s: resident %7.1f MiB, %8zu rows%s\n", seconds, Mebibytes(last), log.ListCount(),
                    trimmed ? ", trimmed" : "");
        // ReadLine(0) only polls, so a sample never blocks; the first line that arrives is kept.
        if (!sent)
            sent = sender.ReadLine(0);
        // Stops once the sender has reported and more than 11 s have passed, a second past the
        // flood.
        if (sent && seconds > FloodSeconds + 1)
            flooded.quit();
    });
    sampler.start();
    flooded.exec();
    // A sender that fails throws, and RunBenchmarkInProgram turns that into exit status 1.
    if (!sender.Wait())
        throw std::runtime_error("the sender failed");

    std::printf("  sender: %s\n", sent->c_str());
    if (!atTrim) {
        std::printf("the log never reached its limit: no figure\n");
        return;
    }
    std::printf("  %s\n", log.List(log.ListCount() - 1).c_str());
    std::printf("%-60s %7.2fx   (goal: about 1x, flat once at the limit)\n",
                "highest resident memory after the first trim against at it", highestAfterTrim / *atTrim);
    std::printf("%-60s %7.2fx   (goal: about 1x, flat once at the limit)\n",
                "resident memory at the end against at the first trim", last / *atTrim);
}

} // namespace

int main(int argc, char** argv)
{
    // The soft and hard limits are both set before Qt starts, so every allocation in the process
    // counts against them.
    const rlimit limit{AddressSpace, AddressSpace};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("log_memory_bench: setrlimit");
        return 1;
    }
    return RunBenchmarkInProgram(argc, argv, "log_memory_bench", &Run);
}
