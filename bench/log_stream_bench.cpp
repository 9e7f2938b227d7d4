// Streams of datagrams into the main window: how much of a core a slow stream of frames costs the
// window, thread by thread, with its log at the top, scrolled away from the top and hidden, against a
// plain recvfrom loop; and how long the event loop waits at most while full-size datagrams arrive.
#include "Child.h"
#include "ProgramRun.h"

#include "platform/log/LogView.h"
#include "platform/network/UDPSocket.h"
#include "platform/widgets/Listbox.h"
#include "window/Window1.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FrameRate = 250;
constexpr int FrameSeconds = 10;
constexpr int LargeRate = 5;
constexpr int LargeSeconds = 10;
constexpr int LargestDatagram = 65'507;
constexpr int ChildTimeoutMs = 60'000;
constexpr double GoalAgainstLoop = 6;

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

struct ThreadTime {
    std::string name;
    double cpuSeconds = 0;
    // How often it went to sleep and was woken again.
    long long wakeups = 0;
};

long long Wakeups(const std::filesystem::path& task)
{
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:"))
            return std::stoll(line.substr(line.find(':') + 1));
    return 0;
}

// Every thread of the process by its id: its name, the CPU time it has used, to the nanosecond, and
// its wake-ups.
std::map<pid_t, ThreadTime> ThreadTimes()
{
    std::map<pid_t, ThreadTime> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ThreadTime thread;
        long long nanoseconds = 0;
        std::ifstream comm(task.path() / "comm");
        std::getline(comm, thread.name);
        if (!(std::ifstream(task.path() / "schedstat") >> nanoseconds))
            continue;
        thread.cpuSeconds = static_cast<double>(nanoseconds) / 1e9;
        thread.wakeups = Wakeups(task.path());
        threads.emplace(static_cast<pid_t>(std::stoi(task.path().filename().string())), thread);
    }
    return threads;
}

struct Stream {
    std::size_t rows = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    double guiSeconds = 0;
    double receivingSeconds = 0;
    long long guiWakeups = 0;
    long long receivingWakeups = 0;
    std::string otherThreads;
    double longestStallMs = 0;

    [[nodiscard]] double Share(double cpu) const { return cpu / seconds; }
};

// Splits the CPU time used between two snapshots by thread: the GUI thread is the process's first,
// the receiving thread is named as the program or as a receiver, and Qt's and other libraries'
// threads, named by them, are "other".
void SplitByThread(Stream& stream, const std::map<pid_t, ThreadTime>& before, const std::map<pid_t, ThreadTime>& after)
{
    const pid_t gui = getpid();
    const std::string& programName = after.at(gui).name;
    std::map<std::string, int> others;
    for (const auto& [id, thread] : after) {
        const auto earlier = before.find(id);
        const bool known = earlier != before.end();
        const double used = thread.cpuSeconds - (known ? earlier->second.cpuSeconds : 0);
        const long long woken = thread.wakeups - (known ? earlier->second.wakeups : 0);
        if (id == gui) {
            stream.guiSeconds += used;
            stream.guiWakeups += woken;
        } else if (thread.name == programName || thread.name.find("eceiv") != std::string::npos) {
            stream.receivingSeconds += used;
            stream.receivingWakeups += woken;
        } else
            ++others[thread.name];
    }
    for (const auto& [name, count] : others) {
        stream.otherThreads += (stream.otherThreads.empty() ? "" : ", ") + name;
        if (count > 1)
            stream.otherThreads += " x" + std::to_string(count);
    }
}

// Sends the stream to the window's socket and runs the event loop until the log's view has been told
// of every datagram sent, so that no timer of the benchmark's own wakes the window meanwhile. With a
// tick, a 1 ms timer measures the event loop's waits.
Stream StreamIntoWindow(Window1& window, int rate, int seconds, int size, bool tick)
{
    platform::Listbox& log = *window.Listbox1();
    const std::size_t before = log.ListCount();
    const auto expected = static_cast<std::size_t>(rate) * static_cast<std::size_t>(seconds);
    Stream stream;
    const auto threadsBefore = ThreadTimes();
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
    SplitByThread(stream, threadsBefore, ThreadTimes());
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

// Lets the window finish what a change of the view asked of it, so that the stream pays none of it.
void Settle()
{
    QEventLoop settled;
    QTimer::singleShot(200, &settled, &QEventLoop::quit);
    settled.exec();
}

void PrintStream(const char* label, const Stream& stream, double loopShare)
{
    std::printf("  %-28s %zu rows, window %6.2f%% of a core, %5.1fx the loop: GUI thread %.2f%% (%.0f wake-ups a "
                "second), receiving thread %.2f%% (%.0f wake-ups a second), other threads %.2f%% (%s)\n",
                label, stream.rows, stream.Share(stream.cpuSeconds) * 100, stream.Share(stream.cpuSeconds) / loopShare,
                stream.Share(stream.guiSeconds) * 100, static_cast<double>(stream.guiWakeups) / stream.seconds,
                stream.Share(stream.receivingSeconds) * 100,
                static_cast<double>(stream.receivingWakeups) / stream.seconds,
                stream.Share(std::max(0.0, stream.cpuSeconds - stream.guiSeconds - stream.receivingSeconds)) * 100,
                stream.otherThreads.empty() ? "none" : stream.otherThreads.c_str());
}

void Run(Window1& window)
{
    const QString platformName = QGuiApplication::platformName();
    std::printf("Log streams on the %s platform: %d frames of 29 bytes a second for %d s to the window's socket on "
                "127.0.0.1, evenly spaced\n",
                qPrintable(platformName), FrameRate, FrameSeconds);
    // The loop before and after the window's streams, as the machine's load drifts meanwhile.
    const double loopBefore = LoopCpuShare(FrameRate, FrameSeconds);

    Settle();
    const Stream top = StreamIntoWindow(window, FrameRate, FrameSeconds, 29, false);

    // Half way down the rows streamed so far: every frame's rows are inserted above the view.
    platform::LogView& view = TheLogView();
    QScrollBar& bar = *view.verticalScrollBar();
    bar.setValue(bar.maximum() / 2);
    Settle();
    const Stream scrolled = StreamIntoWindow(window, FrameRate, FrameSeconds, 29, false);
    bar.setValue(0);

    view.hide();
    Settle();
    const Stream unshown = StreamIntoWindow(window, FrameRate, FrameSeconds, 29, false);
    view.show();

    const double loopAfter = LoopCpuShare(FrameRate, FrameSeconds);
    const double loopShare = (loopBefore + loopAfter) / 2;
    std::printf("  %-28s %6.2f%% of a core (%.2f%% before the window's streams, %.2f%% after)\n",
                "a plain recvfrom loop", loopShare * 100, loopBefore * 100, loopAfter * 100);
    PrintStream("log at the top", top, loopShare);
    PrintStream("log scrolled away from top", scrolled, loopShare);
    PrintStream("log's view hidden", unshown, loopShare);

    Settle();
    const Stream large = StreamIntoWindow(window, LargeRate, LargeSeconds, LargestDatagram, true);
    std::printf("  %d datagrams of %d bytes a second for %d s: window logged %zu rows\n", LargeRate, LargestDatagram,
                LargeSeconds, large.rows);

    const std::string onPlatform = " (" + platformName.toStdString() + ")";
    const auto printAgainstLoop = [&](const std::string& label, const Stream& stream) {
        std::printf("%-60s %7.2fx   (goal: at most %.0fx; window %.2f%%, loop %.2f%%)\n", (label + onPlatform).c_str(),
                    stream.Share(stream.cpuSeconds) / loopShare, GoalAgainstLoop, stream.Share(stream.cpuSeconds) * 100,
                    loopShare * 100);
    };
    printAgainstLoop("CPU against a recvfrom loop, 250/s, log at the top", top);
    printAgainstLoop("CPU against a recvfrom loop, 250/s, log scrolled", scrolled);
    std::printf("%-60s %7.2f%%   (the rest of the window %.2f%%)\n", "CPU, of it showing the rows in the log's view",
                (top.Share(top.cpuSeconds) - unshown.Share(unshown.cpuSeconds)) * 100,
                unshown.Share(unshown.cpuSeconds) * 100);
    std::printf("%-60s %7.2f ms (goal: under 50 ms)\n", "longest event loop wait, 5 full-size datagrams a second",
                large.longestStallMs);
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarkInProgram(argc, argv, "log_stream_bench", &Run);
}
