// Presses "Send" on the main window again and again with a loopback listener as the target: the time
// each press takes, and whether every frame arrives.
#include "Child.h"
#include "ProgramRun.h"

#include "platform/object/FailureReport.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/TextField.h"
#include "window/Window1.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t Presses = 10'000;
constexpr int IdleMs = 500;
constexpr int ChildTimeoutMs = 60'000;

// Picks the nearest rank at or below the fraction, so sorted must be sorted and not empty. For
// example, with 10,000 times, 0.99 × 9,999 = 9,899.01 selects index 9,899.
double Percentile(const std::vector<double>& sorted, double fraction)
{
    return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
}

void Run(Window1& window)
{
    // The listener reports its bound port first. The window's address and port fields are pointed
    // at it before any press.
    Child listener("recv_loop", {std::to_string(IdleMs)});
    const auto bound = listener.ReadLine(ChildTimeoutMs);
    if (!bound)
        throw std::runtime_error("recv_loop reported no port");
    window.TextField1()->SetText("127.0.0.1");
    window.TextField2()->SetText(std::to_string(Field(*bound, "port")));
    auto* button = qobject_cast<QAbstractButton*>(window.PushButton1()->Widget());
    if (!button)
        throw std::runtime_error("PushButton1 shows no button");

    std::size_t failures = 0;
    platform::SetOperatorMessagesEnabled(false);
    // Each failure report only adds to the counter, so the failed presses are counted and the run
    // goes on to the end.
    platform::SetFailureObserver([&failures](const std::string&, const std::string&) { ++failures; });

    std::vector<double> micros;
    micros.reserve(Presses);
    for (std::size_t press = 0; press < Presses; ++press) {
        const auto start = Clock::now();
        // The time measured includes the click's handling and whatever the event loop handles in
        // that one turn.
        button->click();
        QCoreApplication::processEvents();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // recv_loop prints its counts only after IdleMs without a datagram, so this read waits at
    // least that long after the last press.
    const auto received = listener.ReadLine(ChildTimeoutMs);
    if (!received || !listener.Wait())
        throw std::runtime_error("recv_loop failed");

    double total = 0;
    for (const double time : micros)
        total += time;
    std::sort(micros.begin(), micros.end());
    std::printf("Send: %zu presses of \"Send\" (a click on the button, then one turn of the event loop), the\n"
                "default frame to a recvfrom loop on 127.0.0.1.\n",
                Presses);
    std::printf("  per press: mean %.1f us, median %.1f us, 99th percentile %.1f us, slowest %.1f us\n",
                total / static_cast<double>(Presses), Percentile(micros, 0.5), Percentile(micros, 0.99),
                micros.back());
    std::printf("  presses that failed: %zu; datagrams received: %lld, of them the default frame: %lld\n", failures,
                Field(*received, "received"), Field(*received, "frames"));
    // 1x means each press delivered exactly one default frame. For example, 9,950 frames from
    // 10,000 presses gives 0.99x.
    std::printf("%-60s %7.2fx   (goal: 1x)\n", "default frames received against presses",
                static_cast<double>(Field(*received, "frames")) / static_cast<double>(Presses));
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarkInProgram(argc, argv, "send_bench", &Run);
}
