#pragma once

#include "platform/network/Datagram.h"
#include "platform/network/UniqueDescriptor.h"

#include <netinet/in.h>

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
// arrive, and keeps them in order until taken: a burst waits in memory instead of being dropped by
// the system while the event loop is busy. Whatever it takes from the system is delivered. While
// the waiting datagrams hold more than the queue bound, the thread takes nothing more, so the
// system's buffer fills and the system drops, as for any program that falls behind; Take resumes it.
class DatagramReceiver {
public:
    // Memory the waiting datagrams may hold, their bookkeeping included.
    static constexpr std::size_t DefaultQueueBound = 32 * 1024 * 1024;

    // A reader that has just found the queue empty is told of new datagrams no sooner than this,
    // about a display frame: a slow stream then wakes it once a frame for all that came in it,
    // rather than once a datagram.
    static constexpr std::chrono::milliseconds NoticeInterval{16};

    // notify runs on the receiving thread when datagrams arrive and nobody has yet been told that
    // any wait: no sooner than NoticeInterval after NothingWaits last found the queue empty, unless
    // as many arrive as the thread takes from the system at once. After that it runs again only
    // once NothingWaits has found the queue empty.
    // failed runs on the receiving thread, once, with the system's error number when the
    // descriptor cannot be received from at all; the thread then takes nothing more.
    // Raises std::system_error when the thread cannot start.
    DatagramReceiver(int descriptor, std::function<void()> notify, std::function<void(int error)> failed,
                     std::size_t queueBound = DefaultQueueBound);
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

    void Receive();
    // Sleeps until the socket has something, the thread is woken or until has come; false when
    // the descriptor is no longer open.
    [[nodiscard]] bool Wait(bool full, std::optional<Clock::time_point> until);
    // Errors the system keeps for the socket (answers to what it sent) would wake every wait.
    void ClearErrors() const;
    void Release(std::size_t bytes);
    // Senders mostly repeat, and their text is the dearest part of a small datagram.
    [[nodiscard]] const std::string& SenderText(const Arrival& arrival);

    const int descriptor_;
    // Wakes the thread from its wait when it is to stop or to take datagrams again.
    const UniqueDescriptor wake_;
    const std::function<void()> notify_;
    const std::function<void(int)> failed_;
    const std::size_t queueBound_;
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
    std::thread thread_;
};

} // namespace platform
