#include "ReplacedAllocation.h"
#include "UdpTestSupport.h"

#include "platform/network/DatagramReceiver.h"
#include "platform/network/SocketAddress.h"
#include "platform/network/SocketException.h"
#include "platform/network/UDPSocket.h"
#include "platform/network/UniqueDescriptor.h"
#include "platform/object/FailureReport.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

// Allocations of a size in [failingFrom, failingTo] made by any thread but the one that armed them
// fail while failures are left, as they would when memory runs out.
namespace {
std::atomic<std::size_t> failingFrom = 0;
std::atomic<std::size_t> failingTo = 0;
std::atomic<int> failuresLeft = 0;
std::atomic<std::thread::id> armingThread;

// Takes one of the failures left, if any.
bool TakeFailure(std::atomic<int>& left)
{
    int before = left.load();
    while (before > 0 && !left.compare_exchange_weak(before, before - 1)) {
    }
    return before > 0;
}

} // namespace

bool AllocationFails(std::size_t size)
{
    return size >= failingFrom && size <= failingTo && std::this_thread::get_id() != armingThread.load() &&
           TakeFailure(failuresLeft);
}

namespace {

constexpr auto Patience = std::chrono::seconds(10);

struct Endpoint {
    sockaddr_in6 address{};
    socklen_t length = 0;
};

Endpoint Loopback(int family, std::int32_t port)
{
    Endpoint endpoint;
    const QHostAddress host(family == AF_INET ? QHostAddress::LocalHost : QHostAddress::LocalHostIPv6);
    endpoint.length = ToSocketAddress(host, static_cast<quint16>(port), family, endpoint.address);
    return endpoint;
}

// A UDP socket bound to a free loopback port.
struct BoundSocket {
    explicit BoundSocket(int socketFamily)
        : family(socketFamily)
        , descriptor(socket(socketFamily, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        Endpoint endpoint = Loopback(family, 0);
        if (descriptor.get() < 0 ||
            bind(descriptor.get(), reinterpret_cast<const sockaddr*>(&endpoint.address), endpoint.length) != 0 ||
            getsockname(descriptor.get(), reinterpret_cast<sockaddr*>(&endpoint.address), &endpoint.length) != 0)
            ADD_FAILURE() << "cannot bind a loopback socket: " << std::strerror(errno);
        port = PortOf(endpoint.address);
    }

    void SendTo(std::int32_t target, const std::string& payload) const
    {
        ASSERT_EQ(Offer(target, payload), static_cast<ssize_t>(payload.size())) << std::strerror(errno);
    }

    // A socket told of errors may return one from an earlier send instead of sending.
    ssize_t Offer(std::int32_t target, const std::string& payload) const
    {
        const Endpoint endpoint = Loopback(family, target);
        return sendto(descriptor.get(), payload.data(), payload.size(), 0,
                      reinterpret_cast<const sockaddr*>(&endpoint.address), endpoint.length);
    }

    // Datagrams the system dropped because this socket's buffer was full.
    [[nodiscard]] std::uint32_t Drops() const
    {
        std::array<std::uint32_t, SK_MEMINFO_VARS> memory{};
        socklen_t length = sizeof memory;
        EXPECT_EQ(getsockopt(descriptor.get(), SOL_SOCKET, SO_MEMINFO, memory.data(), &length), 0)
            << std::strerror(errno);
        return memory[SK_MEMINFO_DROPS];
    }

    int family;
    UniqueDescriptor descriptor;
    std::int32_t port = 0;
};

// A port nothing listens on: the system answers datagrams to it with "port unreachable".
std::int32_t ClosedPort(int family)
{
    return BoundSocket(family).port;
}

// A big-endian number, then bytes from 128 to 255 and zeros among the rest, size bytes in all.
std::string Numbered(std::uint32_t number, std::size_t size)
{
    std::string payload(size, '\0');
    for (std::size_t i = 4; i < size; ++i)
        payload[i] = static_cast<char>((i * 131 + number) % 256);
    qToBigEndian(number, payload.data());
    return payload;
}

std::size_t OpenDescriptors()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// Lets the process open exactly one more descriptor while it lives.
class OneMoreDescriptor {
public:
    OneMoreDescriptor()
    {
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &saved_), 0);
        const int first = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int second = open("/dev/null", O_RDONLY | O_CLOEXEC);
        close(first);
        close(second);
        rlimit limited = saved_;
        limited.rlim_cur = static_cast<rlim_t>(second);
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &limited), 0);
    }
    ~OneMoreDescriptor() { setrlimit(RLIMIT_NOFILE, &saved_); }
    OneMoreDescriptor(const OneMoreDescriptor&) = delete;
    OneMoreDescriptor& operator=(const OneMoreDescriptor&) = delete;

private:
    rlimit saved_{};
};

// How the receiver tells of a failure, as the tests compare it.
std::string Told(int error, bool stopped)
{
    return std::string(std::strerror(error)) + (stopped ? ", stopped" : ", trying again");
}

// A receiver on a socket of its own; the test is the reader.
class Receiver {
public:
    Receiver(int descriptor, std::size_t queueBound,
             const DatagramReceiver::SystemCalls& system = DatagramReceiver::SystemCalls::Plain())
        : receiver_(
              descriptor,
              [this] {
                  if (TakeFailure(noticeFailures_))
                      throw std::bad_alloc();
                  const std::lock_guard lock(mutex_);
                  notified_ = true;
                  ++notices_;
                  changed_.notify_all();
              },
              [this](int error, bool stopped) {
                  const std::lock_guard lock(mutex_);
                  errors_.push_back(Told(error, stopped));
                  changed_.notify_all();
              },
              queueBound, system)
    {
    }

    // The next datagram, waiting for it as the receiver's contract says; nil when none comes.
    Ref<Datagram> Next()
    {
        const auto giveUp = std::chrono::steady_clock::now() + Patience;
        for (;;) {
            if (Ref<Datagram> datagram = receiver_.Take())
                return datagram;
            if (!receiver_.NothingWaits())
                continue;
            std::unique_lock lock(mutex_);
            if (!changed_.wait_until(lock, giveUp, [this] { return notified_; }))
                return nullptr;
            notified_ = false;
        }
    }

    std::size_t Notices()
    {
        const std::lock_guard lock(mutex_);
        return notices_;
    }

    // The next notices fail as when memory runs out.
    void FailNotices(int times) { noticeFailures_ = times; }

    std::vector<std::string> Errors()
    {
        const std::lock_guard lock(mutex_);
        return errors_;
    }

    std::vector<std::string> WaitForErrors()
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, Patience, [this] { return !errors_.empty(); });
        return errors_;
    }

    DatagramReceiver& operator*() { return receiver_; }
    DatagramReceiver* operator->() { return &receiver_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool notified_ = false;
    std::size_t notices_ = 0;
    std::vector<std::string> errors_;
    std::atomic<int> noticeFailures_ = 0;
    // Last, so its thread stops before what its callbacks touch goes.
    DatagramReceiver receiver_;
};

// qemu-user answers two of the calls these tests watch without doing the system's work: reading
// the error queue dequeues nothing, and SO_MEMINFO counts no drops.
#ifdef VELKANTOR_UNDER_EMULATOR
constexpr bool UnderEmulator = true;
#else
constexpr bool UnderEmulator = false;
#endif

// A stream slower than its reader: each datagram would find the reader idle, so the reader is told
// at most once a notice interval, of all that came meanwhile, and reads every datagram once in order.
TEST(SlowStream, IsToldAtMostOnceANoticeIntervalAndReadWholeInOrder)
{
    constexpr std::uint32_t count = 100;
    BoundSocket socket(AF_INET);
    const BoundSocket peer(AF_INET);
    Receiver receiver(socket.descriptor.get(), DatagramReceiver::DefaultQueueBound);

    const auto start = std::chrono::steady_clock::now();
    const std::jthread sender([&peer, port = socket.port] {
        for (std::uint32_t number = 0; number < count; ++number) {
            peer.SendTo(port, Numbered(number, 8));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::uint32_t> numbers;
    while (numbers.size() < count) {
        const Ref<Datagram> datagram = receiver.Next();
        ASSERT_NE(datagram, nullptr) << numbers.size() << " read";
        numbers.push_back(qFromBigEndian<std::uint32_t>(datagram->Data().data()));
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;

    std::vector<std::uint32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0U);
    EXPECT_EQ(numbers, expected);
    EXPECT_LE(receiver.Notices(), static_cast<std::size_t>(elapsed / DatagramReceiver::NoticeInterval) + 1);
}

struct FloodCase {
    const char* name;
    std::size_t payload;
    std::size_t queueBound;
};

void PrintTo(const FloodCase& row, std::ostream* out)
{
    *out << row.name;
}

class QueueBound : public testing::TestWithParam<FloodCase> {};

// Nobody reads while a peer floods: the receiver fills its queue to the bound and then leaves the
// rest to the system, which drops what it cannot hold. Reading takes the queue in order and the
// receiver resumes, so every datagram sent is either read or counted as dropped by the system.
TEST_P(QueueBound, FloodWithoutAReaderStopsAtTheBoundAndResumesWhenRead)
{
    if (UnderEmulator)
        GTEST_SKIP() << "the emulator counts no drops in SO_MEMINFO";
    const FloodCase& flood = GetParam();
    BoundSocket socket(AF_INET);
    BoundSocket peer(AF_INET);
    Receiver receiver(socket.descriptor.get(), flood.queueBound);

    std::uint32_t sent = 0;
    const auto giveUp = std::chrono::steady_clock::now() + Patience;
    while (receiver->QueuedBytes() < flood.queueBound || socket.Drops() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp)
            << sent << " sent, " << receiver->QueuedBytes() << " bytes queued, " << socket.Drops() << " dropped";
        peer.SendTo(socket.port, Numbered(sent++, flood.payload));
    }
    const std::size_t held = receiver->QueuedBytes();
    EXPECT_LT(held, flood.queueBound + flood.queueBound / 2);

    // More of the flood meets a full queue: the receiver leaves it to the system.
    const std::uint32_t full = sent;
    while (sent < 2 * full)
        peer.SendTo(socket.port, Numbered(sent++, flood.payload));
    EXPECT_EQ(receiver->QueuedBytes(), held);

    std::vector<std::uint32_t> numbers;
    while (numbers.size() + socket.Drops() < sent) {
        const Ref<Datagram> datagram = receiver.Next();
        ASSERT_NE(datagram, nullptr) << numbers.size() << " read, " << socket.Drops() << " dropped of " << sent;
        ASSERT_EQ(datagram->Data().size(), flood.payload);
        const auto number = qFromBigEndian<std::uint32_t>(datagram->Data().data());
        ASSERT_TRUE(numbers.empty() || number > numbers.back()) << number << " after " << numbers.back();
        ASSERT_EQ(datagram->Data(), Numbered(number, flood.payload));
        EXPECT_EQ(datagram->Port(), peer.port);
        numbers.push_back(number);
    }
    EXPECT_EQ(numbers.size() + socket.Drops(), sent);
    EXPECT_EQ(receiver->Take(), nullptr);
    EXPECT_EQ(receiver->QueuedBytes(), 0u);

    // Each waiting datagram counts its sender's address as well as its payload; beyond the queue,
    // only what the system's buffer held when the receiver paused was read.
    int buffer = 0;
    socklen_t length = sizeof buffer;
    ASSERT_EQ(getsockopt(socket.descriptor.get(), SOL_SOCKET, SO_RCVBUF, &buffer, &length), 0);
    constexpr std::size_t smallestInTheSystemsBuffer = 256;
    EXPECT_LE(numbers.size(), (held / (flood.payload + sizeof(sockaddr_in6))) +
                                  static_cast<std::size_t>(buffer) / smallestInTheSystemsBuffer);
}

INSTANTIATE_TEST_SUITE_P(Payloads, QueueBound,
                         testing::Values(FloodCase{"Small", 4, 1024 * 1024},
                                         FloodCase{"Large", 60000, 8 * 1024 * 1024}),
                         [](const testing::TestParamInfo<FloodCase>& row) { return row.param.name; });

struct ErrorCase {
    const char* name;
    int family;
    int level;
    int reportErrors;
};

void PrintTo(const ErrorCase& row, std::ostream* out)
{
    *out << row.name;
}

class PendingSocketErrors : public testing::TestWithParam<ErrorCase> {};

// Answers to datagrams the socket sent to a closed port wait on the socket as errors: they must
// neither keep waking the receiving thread nor stop it from receiving, and are no failure.
TEST_P(PendingSocketErrors, NeitherSpinNorStopReception)
{
    if (UnderEmulator)
        GTEST_SKIP() << "the emulator does not dequeue the socket's error queue";
    const ErrorCase& errors = GetParam();
    BoundSocket socket(errors.family);
    BoundSocket peer(errors.family);
    const int on = 1;
    ASSERT_EQ(setsockopt(socket.descriptor.get(), errors.level, errors.reportErrors, &on, sizeof on), 0);
    const std::int32_t closed = ClosedPort(errors.family);
    constexpr std::uint32_t answered = 5;
    for (std::uint32_t i = 0; i < answered; ++i)
        (void)socket.Offer(closed, "unanswered");
    pollfd pending{socket.descriptor.get(), 0, 0};
    ASSERT_EQ(poll(&pending, 1, 5000), 1);
    ASSERT_NE(pending.revents & POLLERR, 0) << "no error waits on the socket";

    Receiver receiver(socket.descriptor.get(), DatagramReceiver::DefaultQueueBound);
    peer.SendTo(socket.port, Numbered(0, 8));
    Ref<Datagram> first = receiver.Next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Data(), Numbered(0, 8));

    // And while it runs.
    for (std::uint32_t i = 0; i < answered; ++i)
        (void)socket.Offer(closed, "unanswered");
    for (std::uint32_t number = 1; number <= 3; ++number)
        peer.SendTo(socket.port, Numbered(number, 8));
    for (std::uint32_t number = 1; number <= 3; ++number) {
        const Ref<Datagram> datagram = receiver.Next();
        ASSERT_NE(datagram, nullptr);
        EXPECT_EQ(datagram->Data(), Numbered(number, 8));
    }

    // Time for a thread that spins to show it; one that waits does not wake.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LT(receiver->Wakeups(), 4 * (2 * answered + 4));
    pending = {socket.descriptor.get(), 0, 0};
    EXPECT_EQ(poll(&pending, 1, 0), 0) << "an error still waits on the socket";
    EXPECT_EQ(receiver->QueuedBytes(), 0u);
    peer.SendTo(socket.port, Numbered(4, 8));
    const Ref<Datagram> last = receiver.Next();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Data(), Numbered(4, 8));
}

INSTANTIATE_TEST_SUITE_P(Families, PendingSocketErrors,
                         testing::Values(ErrorCase{"IPv4", AF_INET, IPPROTO_IP, IP_RECVERR},
                                         ErrorCase{"IPv6", AF_INET6, IPPROTO_IPV6, IPV6_RECVERR}),
                         [](const testing::TestParamInfo<ErrorCase>& row) { return row.param.name; });

// A descriptor no datagram can be taken from, though it is always ready: the failure is told
// once and the thread leaves the descriptor alone.
TEST(DescriptorFailure, IsToldOnceAndNeverPolledAgain)
{
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    const UniqueDescriptor reading(ends[0]);
    const UniqueDescriptor writing(ends[1]);
    ASSERT_EQ(write(writing.get(), "ready", 5), 5);

    Receiver receiver(reading.get(), DatagramReceiver::DefaultQueueBound);
    EXPECT_EQ(receiver.WaitForErrors(), std::vector{Told(ENOTSOCK, true)});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(receiver.WaitForErrors(), std::vector{Told(ENOTSOCK, true)});
    EXPECT_EQ(receiver->Wakeups(), 0u);
    EXPECT_EQ(receiver->Take(), nullptr);
}

// Makes the first calls of one kind fail with an error, then does what the system does.
class FailingCalls : public DatagramReceiver::SystemCalls {
public:
    enum class Call { Receive, Poll, Signal };

    FailingCalls(Call call, int error, int times)
        : call_(call)
        , error_(error)
        , left_(times)
    {
    }

    int ReceiveMessages(int descriptor, mmsghdr* messages, unsigned int count) const override
    {
        return Fail(Call::Receive) ? -1 : SystemCalls::ReceiveMessages(descriptor, messages, count);
    }
    int Poll(pollfd* watched, nfds_t count, int timeoutMs) const override
    {
        return Fail(Call::Poll) ? -1 : SystemCalls::Poll(watched, count, timeoutMs);
    }
    int Signal(int eventDescriptor) const override
    {
        return Fail(Call::Signal) ? -1 : SystemCalls::Signal(eventDescriptor);
    }

private:
    bool Fail(Call call) const
    {
        if (call != call_ || !TakeFailure(left_))
            return false;
        errno = error_;
        return true;
    }

    const Call call_;
    const int error_;
    mutable std::atomic<int> left_;
};

constexpr int Always = std::numeric_limits<int>::max();

// Makes allocations of a size in [from, to] on other threads fail a number of times while it lives.
class FailingAllocations {
public:
    FailingAllocations(std::size_t from, std::size_t to, int times)
    {
        armingThread = std::this_thread::get_id();
        failingFrom = from;
        failingTo = to;
        failuresLeft = times;
    }
    ~FailingAllocations()
    {
        failuresLeft = 0;
        failingFrom = 0;
        failingTo = 0;
    }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

enum class Short { Receive, Poll, ScratchBuffer, Batch, Notice };

struct ShortageCase {
    const char* name;
    Short what;
    int error;
};

void PrintTo(const ShortageCase& row, std::ostream* out)
{
    *out << row.name;
}

class Shortage : public testing::TestWithParam<ShortageCase> {};

// Memory or the system's buffers run short a few times: the receiver tells of it once, pauses
// rather than spins, and then takes every datagram, whole and in order.
TEST_P(Shortage, IsToldOnceAndOutlasted)
{
    const ShortageCase& shortage = GetParam();
    constexpr int times = 3;
    constexpr std::size_t size = 60000;
    BoundSocket socket(AF_INET);
    const BoundSocket peer(AF_INET);
    std::optional<FailingCalls> calls;
    std::optional<FailingAllocations> allocations;
    switch (shortage.what) {
    case Short::Receive:
        calls.emplace(FailingCalls::Call::Receive, shortage.error, times);
        break;
    case Short::Poll:
        calls.emplace(FailingCalls::Call::Poll, shortage.error, times);
        break;
    case Short::ScratchBuffer:
        allocations.emplace(1024 * 1024, std::numeric_limits<std::size_t>::max(), times);
        break;
    case Short::Batch:
        allocations.emplace(size, 1024 * 1024 - 1, times);
        break;
    case Short::Notice:
        break;
    }
    Receiver receiver(socket.descriptor.get(), DatagramReceiver::DefaultQueueBound,
                      calls ? *calls : DatagramReceiver::SystemCalls::Plain());
    if (shortage.what == Short::Notice)
        receiver.FailNotices(times);

    for (std::uint32_t number = 0; number < 3; ++number)
        peer.SendTo(socket.port, Numbered(number, size));
    for (std::uint32_t number = 0; number < 3; ++number) {
        const Ref<Datagram> datagram = receiver.Next();
        ASSERT_NE(datagram, nullptr) << number << " read";
        EXPECT_EQ(datagram->Data(), Numbered(number, size));
    }
    allocations.reset();
    EXPECT_EQ(receiver.WaitForErrors(), std::vector{Told(shortage.error, false)});

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LT(receiver->Wakeups(), 20u);
    peer.SendTo(socket.port, Numbered(3, 8));
    const Ref<Datagram> last = receiver.Next();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Data(), Numbered(3, 8));
    EXPECT_EQ(receiver.WaitForErrors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Causes, Shortage,
                         testing::Values(ShortageCase{"ReceiveOutOfMemory", Short::Receive, ENOMEM},
                                         ShortageCase{"ReceiveOutOfBuffers", Short::Receive, ENOBUFS},
                                         ShortageCase{"PollOutOfMemory", Short::Poll, ENOMEM},
                                         ShortageCase{"ScratchBufferAllocation", Short::ScratchBuffer, ENOMEM},
                                         ShortageCase{"BatchAllocation", Short::Batch, ENOMEM},
                                         ShortageCase{"Notice", Short::Notice, ENOMEM}),
                         [](const testing::TestParamInfo<ShortageCase>& row) { return row.param.name; });

struct StopCase {
    const char* name;
    FailingCalls::Call call;
    int error;
};

void PrintTo(const StopCase& row, std::ostream* out)
{
    *out << row.name;
}

class FailureThatRepeats : public testing::TestWithParam<StopCase> {};

// A call that fails in a way the next call would repeat: told once, and the thread waits no more.
TEST_P(FailureThatRepeats, IsToldOnceAndStopsTheThread)
{
    const StopCase& failure = GetParam();
    BoundSocket socket(AF_INET);
    const BoundSocket peer(AF_INET);
    const FailingCalls calls(failure.call, failure.error, Always);
    Receiver receiver(socket.descriptor.get(), DatagramReceiver::DefaultQueueBound, calls);

    EXPECT_EQ(receiver.WaitForErrors(), std::vector{Told(failure.error, true)});
    const std::uint64_t wakeups = receiver->Wakeups();
    peer.SendTo(socket.port, Numbered(0, 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(receiver->Wakeups(), wakeups);
    EXPECT_EQ(receiver->Take(), nullptr);
    EXPECT_EQ(receiver.WaitForErrors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Calls, FailureThatRepeats,
                         testing::Values(StopCase{"ReceiveBadDescriptor", FailingCalls::Call::Receive, EBADF},
                                         StopCase{"ReceiveBadAddress", FailingCalls::Call::Receive, EFAULT},
                                         StopCase{"PollInvalid", FailingCalls::Call::Poll, EINVAL},
                                         StopCase{"PollBadAddress", FailingCalls::Call::Poll, EFAULT}),
                         [](const testing::TestParamInfo<StopCase>& row) { return row.param.name; });

// The system refuses every write that would wake the thread: a full queue still resumes once read,
// and the receiver still stops, each within the longest wait rather than never.
TEST(LostWakes, DelayButNeitherStallReceptionNorItsEnd)
{
    BoundSocket socket(AF_INET);
    const BoundSocket peer(AF_INET);
    const FailingCalls calls(FailingCalls::Call::Signal, EBADF, Always);
    {
        // Each datagram fills the queue: only Take lets the thread receive the next.
        Receiver receiver(socket.descriptor.get(), 1, calls);
        for (std::uint32_t number = 0; number < 3; ++number) {
            peer.SendTo(socket.port, Numbered(number, 8));
            const Ref<Datagram> datagram = receiver.Next();
            ASSERT_NE(datagram, nullptr) << number << " read";
            EXPECT_EQ(datagram->Data(), Numbered(number, 8));
        }
        EXPECT_TRUE(receiver.Errors().empty()) << receiver.Errors().front();
    }
}

// A stream far slower than the receiver, as a device reporting steadily: the thread does not wake
// for each datagram, and every one is read once, in order.
TEST(SlowStream, WakesTheThreadLessOftenThanDatagramsArrive)
{
    if (UnderEmulator)
        GTEST_SKIP() << "the emulator does not tell how full the socket's buffer is";
    constexpr std::uint32_t count = 100;
    BoundSocket socket(AF_INET);
    const BoundSocket peer(AF_INET);
    Receiver receiver(socket.descriptor.get(), DatagramReceiver::DefaultQueueBound);

    const std::jthread sender([&peer, port = socket.port] {
        for (std::uint32_t number = 0; number < count; ++number) {
            peer.SendTo(port, Numbered(number, 29));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (std::uint32_t number = 0; number < count; ++number) {
        const Ref<Datagram> datagram = receiver.Next();
        ASSERT_NE(datagram, nullptr) << number << " read";
        ASSERT_EQ(datagram->Data(), Numbered(number, 29));
    }
    EXPECT_LT(receiver->Wakeups(), count / 2);
}

// The socket's receiving thread, seen through the socket: failures reach the framework's report on
// the socket's own thread, and a thread that cannot start leaves nothing open behind.
class SocketReceiver : public testing::Test {
protected:
    void SetUp() override
    {
        socket->Constructor();
        SetFailureObserver([this](const std::string& className, const std::string& message) {
            failures.push_back(className + ": " + message);
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        });
    }
    void TearDown() override { SetFailureObserver({}); }

    Ref<UDPSocket> socket = std::make_shared<UDPSocket>();
    std::vector<std::string> failures;
};

TEST_F(SocketReceiver, ThreadThatCannotStartFailsConnectAndLeaksNoDescriptor)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' own checks need descriptors beyond the one this test allows";
#endif
    const std::size_t before = OpenDescriptors();
    {
        const OneMoreDescriptor limit;
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                socket->Connect();
                ADD_FAILURE() << "connected without a descriptor for its receiving thread";
            } catch (const SocketException& error) {
                EXPECT_NE(error.Message().find(std::strerror(EMFILE)), std::string::npos) << error.Message();
            }
            EXPECT_FALSE(socket->IsConnected());
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);

    socket->Connect();
    ASSERT_TRUE(socket->IsConnected());
    const BoundSocket peer(AF_INET);
    peer.SendTo(socket->Port(), "after");
    Ref<Datagram> datagram;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (datagram = socket->Read()) != nullptr; }, 5000));
    EXPECT_EQ(datagram->Data(), "after");
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The descriptor behind the socket stops being a socket while its thread waits on it.
TEST_F(SocketReceiver, FailureToReceiveIsReportedOnceOnTheSocketsThread)
{
    socket->Connect();
    const int descriptor = udptest::DescriptorOfPort(socket->Port());
    ASSERT_GE(descriptor, 0);
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    const UniqueDescriptor reading(ends[0]);
    const UniqueDescriptor writing(ends[1]);
    ASSERT_EQ(write(writing.get(), "ready", 5), 5);
    ASSERT_EQ(dup2(reading.get(), descriptor), descriptor);
    // Wakes the thread, which still waits on the socket the descriptor named.
    BoundSocket(AF_INET).SendTo(socket->Port(), "wake");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front(), "SocketException: Cannot receive on port " + std::to_string(socket->Port()) + ": " +
                                    std::strerror(ENOTSOCK) + "; nothing more is received.");
    EXPECT_EQ(socket->Read(), nullptr);
}

} // namespace
