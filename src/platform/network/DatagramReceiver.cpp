#include "platform/network/DatagramReceiver.h"

#include "platform/network/SocketAddress.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// Datagrams taken from the system per call.
constexpr std::size_t BatchSize = 32;

// Larger than any UDP payload.
constexpr std::size_t LargestDatagram = 65536;

int NewWake()
{
    const int wake = eventfd(0, EFD_CLOEXEC);
    if (wake < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    return wake;
}

} // namespace

DatagramReceiver::DatagramReceiver(int descriptor, std::function<void()> notify)
    : descriptor_(descriptor)
    , wake_(NewWake())
    , notify_(std::move(notify))
    , thread_([this] { Receive(); })
{
}

DatagramReceiver::~DatagramReceiver()
{
    stopping_ = true;
    // Cannot fail: the counter is far from its limit.
    eventfd_write(wake_, 1);
    thread_.join();
    close(wake_);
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
        taken_.pop_front();
        nextInFront_ = 0;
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
    notified_ = false;
    return true;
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
    std::vector<char> buffer(BatchSize * LargestDatagram);
    std::array<sockaddr_in6, BatchSize> senders{};
    std::array<iovec, BatchSize> parts{};
    std::array<mmsghdr, BatchSize> messages{};
    std::array<pollfd, 2> watched{{{descriptor_, POLLIN, 0}, {wake_, POLLIN, 0}}};

    while (!stopping_) {
        for (std::size_t i = 0; i < BatchSize; ++i) {
            parts[i] = {buffer.data() + i * LargestDatagram, LargestDatagram};
            messages[i].msg_hdr = {};
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof senders[i];
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int count = recvmmsg(descriptor_, messages.data(), BatchSize, MSG_DONTWAIT, nullptr);
        if (count <= 0) {
            // Nothing waits, or an error the next datagram may not share: wait for either.
            if (count == 0 || errno != EINTR)
                poll(watched.data(), watched.size(), -1);
            continue;
        }
        Batch batch;
        batch.arrivals.reserve(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            const char* bytes = buffer.data() + i * LargestDatagram;
            batch.bytes.insert(batch.bytes.end(), bytes, bytes + messages[i].msg_len);
            batch.arrivals.push_back({senders[i], messages[i].msg_hdr.msg_namelen, batch.bytes.size()});
        }
        bool notify = false;
        {
            const std::lock_guard lock(mutex_);
            arrived_.push_back(std::move(batch));
            notify = !std::exchange(notified_, true);
        }
        if (notify)
            notify_();
    }
}

} // namespace platform
