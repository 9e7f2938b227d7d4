#include "platform/network/DatagramReceiver.h"

#include "platform/network/SocketAddress.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Datagrams taken from the system per call.
constexpr std::size_t BatchSize = 32;

// Larger than any UDP payload.
constexpr std::size_t LargestDatagram = 65536;

// What the allocator keeps beside each block it hands out.
constexpr std::size_t AllocationOverhead = 16;

int NewWake()
{
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    return wake;
}

// Failures of the call itself, which the next call would repeat. Any other error is one the
// system kept for the socket, such as the answer to a datagram it sent, and the failing call
// has cleared it.
bool CannotReceive(int error)
{
    return error == EBADF || error == ENOTSOCK || error == EFAULT || error == EINVAL || error == ENOMEM;
}

} // namespace

std::size_t DatagramReceiver::Batch::Footprint() const
{
    return sizeof(Batch) + bytes.capacity() + arrivals.capacity() * sizeof(Arrival) + 2 * AllocationOverhead;
}

DatagramReceiver::DatagramReceiver(int descriptor, std::function<void()> notify, std::function<void(int)> failed,
                                   std::size_t queueBound)
    : descriptor_(descriptor)
    , wake_(NewWake())
    , notify_(std::move(notify))
    , failed_(std::move(failed))
    , queueBound_(queueBound)
    , thread_([this] { Receive(); })
{
}

DatagramReceiver::~DatagramReceiver()
{
    stopping_ = true;
    // Cannot fail: the counter is far from its limit.
    eventfd_write(wake_.get(), 1);
    thread_.join();
}

Ref<Datagram> DatagramReceiver::Take()
{
    if (taken_.empty()) {
        const std::lock_guard lock(mutex_);
        taken_.swap(arrived_);
    }
    if (taken_.empty())
        return nullptr;
    const Batch& batch = taken_.front();
    const Arrival& arrival = batch.arrivals[nextInFront_];
    const std::size_t begin = nextInFront_ == 0 ? 0 : batch.arrivals[nextInFront_ - 1].end;
    auto datagram = std::make_shared<Datagram>(SenderText(arrival), PortOf(arrival.sender),
                                               std::string(batch.bytes.data() + begin, arrival.end - begin));
    if (++nextInFront_ == batch.arrivals.size()) {
        const std::size_t footprint = batch.Footprint();
        taken_.pop_front();
        nextInFront_ = 0;
        Release(footprint);
    }
    return datagram;
}

bool DatagramReceiver::NothingWaits()
{
    if (!taken_.empty())
        return false;
    const std::lock_guard lock(mutex_);
    if (!arrived_.empty())
        return false;
    if (std::exchange(notified_, false))
        drained_ = Clock::now();
    return true;
}

std::size_t DatagramReceiver::QueuedBytes() const
{
    const std::lock_guard lock(mutex_);
    return queuedBytes_;
}

void DatagramReceiver::Release(std::size_t bytes)
{
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        queuedBytes_ -= bytes;
        wake = full_ && queuedBytes_ < queueBound_;
        if (wake)
            full_ = false;
    }
    if (wake)
        eventfd_write(wake_.get(), 1);
}

const std::string& DatagramReceiver::SenderText(const Arrival& arrival)
{
    if (arrival.senderLength != lastSender_.senderLength ||
        std::memcmp(&arrival.sender, &lastSender_.sender, arrival.senderLength) != 0) {
        lastSender_ = arrival;
        lastSenderText_ = AddressText(arrival.sender);
    }
    return lastSenderText_;
}

void DatagramReceiver::Receive()
{
    // Uninitialised: the kernel writes what is read, and zeroing 2 MB cost every start-up.
    const auto buffer = std::make_unique_for_overwrite<char[]>(BatchSize * LargestDatagram);
    std::array<sockaddr_in6, BatchSize> senders{};
    std::array<iovec, BatchSize> parts{};
    std::array<mmsghdr, BatchSize> messages{};
    bool full = false;
    // Owed when datagrams arrived and nobody has been told; it goes at nextNotice, or at once when
    // the untold datagrams fill a batch: a flood would only pile up before a reader kept waiting.
    bool noticeOwed = false;
    std::size_t untold = 0;
    Clock::time_point nextNotice;

    while (!stopping_) {
        // A full batch may have left more in the socket; a short one took all it held.
        bool more = false;
        if (!full) {
            for (std::size_t i = 0; i < BatchSize; ++i) {
                parts[i] = {buffer.get() + i * LargestDatagram, LargestDatagram};
                messages[i].msg_hdr = {};
                messages[i].msg_hdr.msg_name = &senders[i];
                messages[i].msg_hdr.msg_namelen = sizeof senders[i];
                messages[i].msg_hdr.msg_iov = &parts[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            const int count = recvmmsg(descriptor_, messages.data(), BatchSize, MSG_DONTWAIT, nullptr);
            if (count > 0) {
                const auto received = static_cast<std::size_t>(count);
                Batch batch;
                std::size_t payloads = 0;
                for (std::size_t i = 0; i < received; ++i)
                    payloads += messages[i].msg_len;
                batch.bytes.reserve(payloads);
                batch.arrivals.reserve(received);
                for (std::size_t i = 0; i < received; ++i) {
                    const char* bytes = buffer.get() + i * LargestDatagram;
                    batch.bytes.insert(batch.bytes.end(), bytes, bytes + messages[i].msg_len);
                    batch.arrivals.push_back({senders[i], messages[i].msg_hdr.msg_namelen, batch.bytes.size()});
                }
                {
                    const std::lock_guard lock(mutex_);
                    queuedBytes_ += batch.Footprint();
                    arrived_.push_back(std::move(batch));
                    if (!std::exchange(notified_, true)) {
                        noticeOwed = true;
                        untold = 0;
                        nextNotice = drained_ + NoticeInterval;
                    }
                    full = full_ = queuedBytes_ >= queueBound_;
                }
                untold += received;
                more = received == BatchSize;
            } else {
                const int error = count < 0 ? errno : EAGAIN;
                if (error == EINTR)
                    continue;
                if (CannotReceive(error)) {
                    failed_(error);
                    return;
                }
            }
        }
        if (noticeOwed && (untold >= BatchSize || Clock::now() >= nextNotice)) {
            noticeOwed = false;
            notify_();
        }
        if (more)
            continue;
        // Nothing waits, an error kept for the socket has just been cleared, or the queue is full.
        if (!Wait(full, noticeOwed ? std::optional(nextNotice) : std::nullopt)) {
            failed_(EBADF);
            return;
        }
        if (full) {
            const std::lock_guard lock(mutex_);
            full = full_;
        }
    }
}

bool DatagramReceiver::Wait(bool full, std::optional<Clock::time_point> until)
{
    // poll ignores a negative descriptor: a full queue waits for Take alone.
    std::array<pollfd, 2> watched{{{full ? -1 : descriptor_, POLLIN, 0}, {wake_.get(), POLLIN, 0}}};
    int timeout = -1;
    if (until) {
        // Rounded up: waking before until would only wait again.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
        timeout = static_cast<int>(std::max(left, std::chrono::milliseconds::zero()).count());
    }
    if (poll(watched.data(), watched.size(), timeout) < 0)
        return true;
    ++wakeups_;
    if (watched[1].revents != 0) {
        eventfd_t ignored = 0;
        eventfd_read(wake_.get(), &ignored);
    }
    if ((watched[0].revents & POLLNVAL) != 0)
        return false;
    if ((watched[0].revents & POLLERR) != 0)
        ClearErrors();
    return true;
}

void DatagramReceiver::ClearErrors() const
{
    // Reading the error queue dequeues one error a call. The queue is short, but the reads are
    // bounded all the same: a system that reports success without dequeuing must not hang the thread.
    constexpr int MostReads = 64;
    std::array<char, 512> control{};
    msghdr message{};
    for (int read = 0; read < MostReads; ++read) {
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        if (recvmsg(descriptor_, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0 && errno != EINTR)
            break;
    }
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &error, &length);
}

} // namespace platform
