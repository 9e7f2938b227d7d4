#pragma once

#include "platform/network/Datagram.h"
#include "platform/network/UniqueDescriptor.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Takes every datagram from a bound UDP socket descriptor on a thread of its own, as fast as they
// arrive (a slow stream once a NoticeInterval, for all that came in it), and keeps them in order
// until taken: a burst waits in memory instead of being dropped by the system while the event loop
// is busy. Whatever it takes from the system is delivered. While the waiting datagrams hold more
// than the queue bound, the thread takes nothing more, so the system's buffer fills and the system
// drops, as for any program that falls behind; Take resumes it.
class DatagramReceiver {
public:
    // Memory the waiting datagrams may hold, their bookkeeping included.
    static constexpr std::size_t DefaultQueueBound = 32 * 1024 * 1024;

    // A reader that has just found the queue empty is told of new datagrams no sooner than this,
    // about a display frame: a slow stream then wakes it once a frame for all that came in it,
    // rather than once a datagram.
    static constexpr std::chrono::milliseconds NoticeInterval{16};

    // The calls to the system that the receiving thread makes and that can fail, each doing what its
    // namesake does; a test replaces them to make them fail.
    class SystemCalls {
    public:
        virtual ~SystemCalls() = default;
        // recvmmsg without waiting.
        [[nodiscard]] virtual int ReceiveMessages(int descriptor, mmsghdr* messages, unsigned int count) const;
        [[nodiscard]] virtual int Poll(pollfd* watched, nfds_t count, int timeoutMs) const;
        // eventfd_write of 1.
        [[nodiscard]] virtual int Signal(int eventDescriptor) const;

        static const SystemCalls& Plain();
    };

    // notify runs on the receiving thread when datagrams arrive and nobody has yet been told that
    // any wait. While they arrive one by one, it runs no sooner than NoticeInterval after
    // NothingWaits last found the queue empty, unless as many arrive as the thread takes from the
    // system at once; while a slow stream is taken once a NoticeInterval, it runs as it is taken.
    // After that it runs again only once NothingWaits has found the queue empty.
    // failed runs on the receiving thread with the system's error number: once with stopped set
    // when the descriptor cannot be received from at all, after which the thread takes nothing
    // more; and once, the first time memory or the system's buffers run short (ENOMEM, ENOBUFS),
    // without it: the thread then pauses, longer while the shortage lasts, and tries again.
    // Raises std::system_error when the thread cannot start.
    DatagramReceiver(int descriptor, std::function<void()> notify, std::function<void(int error, bool stopped)> failed,
                     std::size_t queueBound = DefaultQueueBound, const SystemCalls& system = SystemCalls::Plain());
    ~DatagramReceiver();
    DatagramReceiver(const DatagramReceiver&) = delete;
    DatagramReceiver& operator=(const DatagramReceiver&) = delete;

    // The oldest waiting datagram, or nil when none waits.
    [[nodiscard]] Ref<Datagram> Take();
    // True when no datagram waits; the next arrival then notifies.
    [[nodiscard]] bool NothingWaits();
    // The memory the waiting datagrams hold: payloads and bookkeeping.
    [[nodiscard]] std::size_t QueuedBytes() const;
    // How often the thread has woken from waiting; a thread that spins shows it here.
    [[nodiscard]] std::uint64_t Wakeups() const noexcept { return wakeups_; }

private:
    using Clock = std::chrono::steady_clock;

    // Datagrams taken from the system per call.
    static constexpr std::size_t BatchSize = 32;

    struct Arrival {
        sockaddr_in6 sender;
        socklen_t senderLength;
        // Where the payload ends in its batch's bytes; the next one starts there.
        std::size_t end;
    };
    // The datagrams of one call to the system, their payloads one after another. The receiving
    // thread allocates per batch, not per datagram, so the two threads seldom meet in the allocator.
    struct Batch {
        std::vector<char> bytes;
        std::vector<Arrival> arrivals;

        [[nodiscard]] std::size_t Footprint() const;
    };
    struct Occupancy {
        std::size_t held;
        std::size_t capacity;
    };

    void Run();
    void Receive();
    // The first count datagrams that the system wrote into the thread's buffer.
    [[nodiscard]] static Batch Collect(const char* buffer, const std::array<mmsghdr, BatchSize>& messages,
                                       const std::array<sockaddr_in6, BatchSize>& senders, std::size_t count);
    // Sleeps until the socket has something (when watched), the thread is woken or until has
    // come; answers 0 or the error that ended the wait.
    [[nodiscard]] int Wait(bool watchSocket, std::optional<Clock::time_point> until);
    // Sleeps for the pause, or until woken; false when the thread is to stop.
    [[nodiscard]] bool Pause(std::chrono::milliseconds pause);
    // Runs failed; false when it could not.
    bool Tell(int error, bool stopped) noexcept;
    // Tells that reception has ended, trying until it can or the thread is to stop.
    void Stop(int error) noexcept;
    void Wake() const;
    // After the datagrams taken since the thread last woke: whether to go on watching the socket
    // or to take a slow stream once a NoticeInterval without watching.
    void Pace(std::size_t taken);
    // The socket's buffer in the system's own count of bytes; empty where the system does not say.
    [[nodiscard]] std::optional<Occupancy> SocketOccupancy() const;
    // Errors the system keeps for the socket (answers to what it sent) would wake every wait.
    void ClearErrors() const;
    void Release(std::size_t bytes);
    // Senders mostly repeat, and their text is the dearest part of a small datagram.
    [[nodiscard]] const std::string& SenderText(const Arrival& arrival);

    const int descriptor_;
    // Wakes the thread from its wait when it is to stop or to take datagrams again.
    const UniqueDescriptor wake_;
    const std::function<void()> notify_;
    const std::function<void(int, bool)> failed_;
    const std::size_t queueBound_;
    const SystemCalls& system_;
    std::atomic<bool> stopping_ = false;
    std::atomic<std::uint64_t> wakeups_ = 0;
    mutable std::mutex mutex_;
    std::deque<Batch> arrived_;
    bool notified_ = false;
    // When NothingWaits last found the queue empty.
    Clock::time_point drained_;
    // Counts the batches in arrived_ and taken_ alike.
    std::size_t queuedBytes_ = 0;
    // Set by the receiving thread when it stops taking datagrams; cleared by whoever wakes it.
    bool full_ = false;
    // Taken from arrived_ all at once, so the two threads seldom meet at the lock.
    std::deque<Batch> taken_;
    std::size_t nextInFront_ = 0;
    Arrival lastSender_{};
    std::string lastSenderText_;

    // The receiving thread's own pace. It watches the socket, waking for each arrival, until wakes
    // that each found a single datagram of a slow stream follow one another; it then sleeps a
    // NoticeInterval at a time without watching and takes what came meanwhile, for as long as that
    // fills only a small part of the socket's buffer.
    bool trickling_ = false;
    int slowWakes_ = 0;
    Clock::time_point wokeAt_;
    // The socket's buffer when the thread last woke.
    std::optional<Occupancy> occupancyAtWake_;
    Clock::time_point lastTaken_;
    Clock::time_point cycleEnd_;
    std::thread thread_;
};

} // namespace platform
