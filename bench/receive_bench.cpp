// A flood of datagrams to the main window's socket against the same flood to a plain recvfrom loop,
// in the same run: how many each takes in, and how fast it drains the flood.
#include "Child.h"
#include "Median.h"
#include "ProgramRun.h"

#include "platform/network/UDPSocket.h"
#include "platform/widgets/Listbox.h"
#include "window/Window1.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each round floods both the window and the loop with this many datagrams, so the two counts of
// what was taken in can be compared directly.
constexpr long Datagrams = 100'000;
constexpr int Rounds = 5;
// The flood is over once nothing arrived for this long after the sender finished.
constexpr int IdleMs = 500;
// RequireLine waits this long for a child's line before giving up on it.
constexpr int ChildTimeoutMs = 60'000;

// Holds the result of one flood. taken is what arrived: rows added to the window's list, or the
// count the loop reports. drainMs runs from the sender's first send to the last arrival.
// bufferBytes is the receive buffer the socket was granted.
struct Outcome {
    long taken = 0;
    double drainMs = 0;
    int bufferBytes = 0;
    // The longest the event loop went without running the 1 ms timer.
    double longestStallMs = 0;
};

// Gives a time in the same steady-clock nanoseconds the children print, so it can be subtracted
// from the sender's "start".
long long Nanoseconds(Clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// Throws when the child prints no line within ChildTimeoutMs, so a round never goes on without a
// child's report.
std::string RequireLine(Child& child, const char* who)
{
    const auto line = child.ReadLine(ChildTimeoutMs);
    if (!line)
        throw std::runtime_error(std::string(who) + " reported nothing");
    return *line;
}

Outcome FloodWindow(Window1& window)
{
    platform::Listbox& log = *window.Listbox1();
    const platform::Ref<platform::UDPSocket> socket = window.UDPSocket1();
    const int port = socket->Port();
    // The list keeps rows from earlier rounds, so only rows beyond this count belong to this
    // flood.
    const std::size_t before = log.ListCount();

    Outcome outcome;
    outcome.bufferBytes = socket->ReceiveBufferSize();
    Child sender("send_flood", {std::to_string(port), std::to_string(Datagrams)});
    std::optional<std::string> sent;
    std::size_t count = before;
    auto lastChange = Clock::now();
    auto lastTick = Clock::now();

    QEventLoop flooded;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    // On each tick, the gap since the last tick is kept if it is the longest so far. A change in
    // the row count marks the time of the last arrival. The sender's report is polled without
    // waiting, and the loop quits once the report is in and no row has come for IdleMs.
    QObject::connect(&ticker, &QTimer::timeout, &flooded, [&] {
        const auto now = Clock::now();
        outcome.longestStallMs =
            std::max(outcome.longestStallMs, std::chrono::duration<double, std::milli>(now - lastTick).count());
        lastTick = now;
        if (log.ListCount() != count) {
            count = log.ListCount();
            lastChange = now;
        }
        if (!sent)
            sent = sender.ReadLine(0);
        if (sent && now - lastChange > std::chrono::milliseconds(IdleMs))
            flooded.quit();
    });
    ticker.start();
    flooded.exec();

    if (!sender.Wait())
        throw std::runtime_error("the sender failed");
    outcome.taken = static_cast<long>(count - before);
    // The resolution here is that of the ticks that saw a row. For example, a start of
    // 1,000,000,000 ns and a last change at 1,250,000,000 ns give 250 ms.
    outcome.drainMs = static_cast<double>(Nanoseconds(lastChange) - Field(*sent, "start")) / 1e6;
    return outcome;
}

Outcome FloodLoop()
{
    // The loop waits through the same idle period as the window. Its first line, with the bound
    // port, is read before the sender starts, so no datagram goes out before the socket is bound.
    Child loop("recv_loop", {std::to_string(IdleMs)});
    const std::string bound = RequireLine(loop, "recv_loop");
    Child sender("send_flood", {std::to_string(Field(bound, "port")), std::to_string(Datagrams)});
    const std::string sent = RequireLine(sender, "send_flood");
    // The loop's second line comes only after it has been quiet for IdleMs, which is after the
    // sender has finished.
    const std::string received = RequireLine(loop, "recv_loop");
    if (!sender.Wait() || !loop.Wait())
        throw std::runtime_error("the sender or the loop failed");

    Outcome outcome;
    outcome.taken = static_cast<long>(Field(received, "received"));
    outcome.drainMs = static_cast<double>(Field(received, "last") - Field(sent, "start")) / 1e6;
    outcome.bufferBytes = static_cast<int>(Field(bound, "buffer"));
    return outcome;
}

// Gives datagrams per millisecond. For example, 100,000 taken in 250 ms gives 400.
double Rate(const Outcome& outcome)
{
    return static_cast<double>(outcome.taken) / outcome.drainMs;
}

void Run(Window1& window)
{
    std::printf("Receive: %ld datagrams of 29 bytes sent to 127.0.0.1 as fast as the system takes them, to the\n"
                "window's socket (rows logged) and to a plain recvfrom loop (datagrams received), in turn, %d\n"
                "rounds; drained at the last row or datagram, counted from the first send. Medians compared.\n",
                Datagrams, Rounds);
    std::vector<double> rateRatios;
    std::vector<double> extraLosses;
    double longestStallMs = 0;
    for (int round = 1; round <= Rounds; ++round) {
        const Outcome windowOutcome = FloodWindow(window);
        const Outcome loopOutcome = FloodLoop();
        std::printf("  round %d: window took in %6ld in %7.2f ms (%5.1f per ms), loop %6ld in %7.2f ms (%5.1f per ms)\n",
                    round, windowOutcome.taken, windowOutcome.drainMs, Rate(windowOutcome), loopOutcome.taken,
                    loopOutcome.drainMs, Rate(loopOutcome));
        if (round == 1)
            std::printf("           receive buffers granted: window %d bytes, loop %d bytes\n",
                        windowOutcome.bufferBytes, loopOutcome.bufferBytes);
        // A ratio above 1 means the window drained faster. For example, 300 per ms against 400 per
        // ms gives 0.75x.
        rateRatios.push_back(Rate(windowOutcome) / Rate(loopOutcome));
        // For example, the loop taking 100,000 and the window taking 99,200 gives 800. The value
        // is negative when the window took more.
        extraLosses.push_back(static_cast<double>(loopOutcome.taken - windowOutcome.taken));
        longestStallMs = std::max(longestStallMs, windowOutcome.longestStallMs);
    }
    std::printf("  longest the window's event loop went without its 1 ms timer: %.2f ms\n", longestStallMs);
    std::printf("%-60s %7.2fx   (goal: at least 0.5x)\n", "receive rate, window against the loop",
                Median(rateRatios));
    std::printf("%-60s %7.0f    (goal: at most 0)\n", "datagrams lost by the window beyond those the loop lost",
                Median(extraLosses));
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarkInProgram(argc, argv, "receive_bench", &Run);
}
