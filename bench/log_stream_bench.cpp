// Streams of datagrams into the main window with its log at the top: how long the event loop waits
// at most while full-size datagrams arrive, and how much of a core a slow stream of frames costs the
// window, with its log's view shown and hidden, against a plain recvfrom loop.
#include "Child.h"
#include "ProgramRun.h"

#include "platform/log/LogView.h"
#include "platform/network/UDPSocket.h"
#include "platform/widgets/Listbox.h"
#include "window/Window1.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FrameRate = 250;
constexpr int FrameSeconds = 5;
constexpr int LargeRate = 5;
constexpr int LargeSeconds = 10;
constexpr int LargestDatagram = 65'507;
constexpr int ChildTimeoutMs = 60'000;

platform::LogView& TheLogView()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = qobject_cast<platform::LogView*>(widget))
            return *view;
    throw std::runtime_error("the window shows no log");
}

double ProcessCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

struct Stream {
    std::size_t rows = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    double longestStallMs = 0;
};

// Sends the stream to the window's socket and runs the event loop until the log's view has been told
// of every datagram sent, so that no timer of the benchmark's own wakes the window meanwhile. With a
// tick, a 1 ms timer measures the event loop's waits.
Stream StreamIntoWindow(Window1& window, int rate, int seconds, int size, bool tick)
{
    platform::Listbox& log = *window.Listbox1();
    const std::size_t before = log.ListCount();
    const auto expected = static_cast<std::size_t>(rate) * static_cast<std::size_t>(seconds);
    Stream stream;
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = Clock::now();
    Child sender("send_paced", {std::to_string(window.UDPSocket1()->Port()), std::to_string(rate),
                                std::to_string(seconds), std::to_string(size)});
    auto lastTick = Clock::now();

    QEventLoop streamed;
    QObject::connect(TheLogView().model(), &QAbstractItemModel::rowsInserted, &streamed, [&] {
        if (log.ListCount() - before >= expected)
            streamed.quit();
    });
    QTimer::singleShot(ChildTimeoutMs, &streamed, [&] { streamed.exit(1); });
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &streamed, [&] {
        const auto now = Clock::now();
        stream.longestStallMs =
            std::max(stream.longestStallMs, std::chrono::duration<double, std::milli>(now - lastTick).count());
        lastTick = now;
    });
    if (tick)
        ticker.start();
    const int exit = streamed.exec();
    stream.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    stream.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    stream.rows = log.ListCount() - before;
    if (exit != 0 || !sender.ReadLine(ChildTimeoutMs) || !sender.Wait())
        throw std::runtime_error("the stream did not reach the window whole");
    return stream;
}

// The same stream into a plain recvfrom loop: its share of a core.
double LoopCpuShare(int rate, int seconds)
{
    Child loop("recv_loop", {"200"});
    const auto bound = loop.ReadLine(ChildTimeoutMs);
    if (!bound)
        throw std::runtime_error("recv_loop reported nothing");
    Child sender("send_paced", {std::to_string(Field(*bound, "port")), std::to_string(rate), std::to_string(seconds),
                                "29"});
    const auto sent = sender.ReadLine(ChildTimeoutMs);
    const auto received = loop.ReadLine(ChildTimeoutMs);
    if (!sent || !received || !sender.Wait() || !loop.Wait())
        throw std::runtime_error("the sender or the loop failed");
    const double streamSeconds = static_cast<double>(Field(*sent, "end") - Field(*sent, "start")) / 1e9;
    return static_cast<double>(Field(*received, "cpu")) / 1e9 / streamSeconds;
}

void Run(Window1& window)
{
    std::printf("Log streams: datagrams sent to the window's socket on 127.0.0.1, evenly spaced, log at the top\n");
    const Stream frames = StreamIntoWindow(window, FrameRate, FrameSeconds, 29, false);
    const double loopShare = LoopCpuShare(FrameRate, FrameSeconds);
    // The same stream with the log's view hidden: what the rest of the window costs.
    platform::LogView& view = TheLogView();
    view.hide();
    const Stream unshown = StreamIntoWindow(window, FrameRate, FrameSeconds, 29, false);
    view.show();
    const double windowShare = frames.cpuSeconds / frames.seconds;
    const double unshownShare = unshown.cpuSeconds / unshown.seconds;
    std::printf("  %d frames of 29 bytes a second for %d s: window logged %zu rows using %.3f s of CPU in %.2f s;\n"
                "  with the log's view hidden %.2f%% of a core; a plain recvfrom loop %.2f%% of a core\n",
                FrameRate, FrameSeconds, frames.rows, frames.cpuSeconds, frames.seconds, unshownShare * 100,
                loopShare * 100);

    const Stream large = StreamIntoWindow(window, LargeRate, LargeSeconds, LargestDatagram, true);
    std::printf("  %d datagrams of %d bytes a second for %d s: window logged %zu rows\n", LargeRate, LargestDatagram,
                LargeSeconds, large.rows);

    std::printf("%-60s %7.2f%%   (goal: at most 3%%)\n", "CPU, window taking 250 frames a second, share of a core",
                windowShare * 100);
    std::printf("%-60s %7.2fx   (against the loop's %.2f%%)\n", "CPU, window against a plain recvfrom loop",
                windowShare / loopShare, loopShare * 100);
    std::printf("%-60s %7.2f%%   (the rest of the window %.2f%%)\n", "CPU, of it showing the rows in the log's view",
                (windowShare - unshownShare) * 100, unshownShare * 100);
    std::printf("%-60s %7.2f ms (goal: under 50 ms)\n", "longest event loop wait, 5 full-size datagrams a second",
                large.longestStallMs);
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarkInProgram(argc, argv, "log_stream_bench", &Run);
}
