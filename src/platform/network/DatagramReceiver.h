#pragma once

#include "platform/network/Datagram.h"

#include <netinet/in.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Takes every datagram from a bound UDP socket descriptor on a thread of its own, as fast as they
// arrive, and keeps them in order until taken: a flood waits in memory instead of being dropped by
// the system while the event loop is busy. Nothing is ever discarded.
class DatagramReceiver {
public:
    // notify runs on the receiving thread when datagrams arrive and nobody has yet been told that
    // any wait; after that it runs again only once NothingWaits has found the queue empty.
    DatagramReceiver(int descriptor, std::function<void()> notify);
    ~DatagramReceiver();
    DatagramReceiver(const DatagramReceiver&) = delete;
    DatagramReceiver& operator=(const DatagramReceiver&) = delete;

    // The oldest waiting datagram, or nil when none waits.
    [[nodiscard]] Ref<Datagram> Take();
    // True when no datagram waits; the next arrival then notifies.
    [[nodiscard]] bool NothingWaits();

private:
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
    };

    void Receive();
    // Senders mostly repeat, and their text is the dearest part of a small datagram.
    [[nodiscard]] const std::string& SenderText(const Arrival& arrival);

    const int descriptor_;
    // Wakes the thread from its wait for datagrams when it is to stop.
    const int wake_;
    const std::function<void()> notify_;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::deque<Batch> arrived_;
    bool notified_ = false;
    // Taken from arrived_ all at once, so the two threads seldom meet at the lock.
    std::deque<Batch> taken_;
    std::size_t nextInFront_ = 0;
    Arrival lastSender_{};
    std::string lastSenderText_;
    std::thread thread_;
};

} // namespace platform
