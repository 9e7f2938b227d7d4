#include "platform/network/DatagramReceiver.h"

#include "platform/network/SocketAddress.h"

#include <linux/sock_diag.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Larger than any UDP payload.
constexpr std::size_t LargestDatagram = 65536;

// What the allocator keeps beside each block it hands out.
constexpr std::size_t AllocationOverhead = 16;

// A shortage pauses the thread this long at first, twice as long each time it lasts, up to the last.
constexpr std::chrono::milliseconds FirstPause{10};
constexpr std::chrono::milliseconds LongestPause{1000};

// No wait lasts longer: a wake that the system failed to deliver then costs this much at most.
constexpr std::chrono::milliseconds LongestWait{1000};

// A slow stream taken once a NoticeInterval brings at most this many datagrams in an interval, and
// fills at most this part of the socket's buffer, so that a stream many times faster still fits
// while the thread does not watch. Faster streams wake the thread often enough to take batches.
constexpr std::size_t MostPerInterval = 16;
constexpr std::size_t BufferShare = 8;

// Wakes in a row that each found a single datagram of a slow stream before the thread stops
// watching the socket. More than one: a flood that starts after a pause looks slow at first.
constexpr int SlowWakesBeforeTrickling = 3;

int NewWake()
{
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    return wake;
}

// Memory or the system's buffers ran short: trying again later may well succeed.
bool Shortage(int error)
{
    return error == ENOMEM || error == ENOBUFS;
}

// Failures of the call itself, which the next call would repeat. Any other error is one the
// system kept for the socket, such as the answer to a datagram it sent, and the failing call
// has cleared it.
bool CannotReceive(int error)
{
    return error == EBADF || error == ENOTSOCK || error == EFAULT || error == EINVAL;
}

} // namespace

int DatagramReceiver::SystemCalls::ReceiveMessages(int descriptor, mmsghdr* messages, unsigned int count) const
{
    return recvmmsg(descriptor, messages, count, MSG_DONTWAIT, nullptr);
}

int DatagramReceiver::SystemCalls::Poll(pollfd* watched, nfds_t count, int timeoutMs) const
{
    return poll(watched, count, timeoutMs);
}

int DatagramReceiver::SystemCalls::Signal(int eventDescriptor) const
{
    return eventfd_write(eventDescriptor, 1);
}

const DatagramReceiver::SystemCalls& DatagramReceiver::SystemCalls::Plain()
{
    static const SystemCalls plain;
    return plain;
}

std::size_t DatagramReceiver::Batch::Footprint() const
{
    return sizeof(Batch) + bytes.capacity() + arrivals.capacity() * sizeof(Arrival) + 2 * AllocationOverhead;
}

DatagramReceiver::DatagramReceiver(int descriptor, std::function<void()> notify,
                                   std::function<void(int, bool)> failed, std::size_t queueBound,
                                   const SystemCalls& system)
    : descriptor_(descriptor)
    , wake_(NewWake())
    , notify_(std::move(notify))
    , failed_(std::move(failed))
    , queueBound_(queueBound)
    , system_(system)
    , thread_([this] { Run(); })
{
}

DatagramReceiver::~DatagramReceiver()
{
    stopping_ = true;
    Wake();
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
        Wake();
}

void DatagramReceiver::Wake() const
{
    // A full counter means a wake is pending already. Should the write fail otherwise, the
    // thread finds out when its wait ends, within LongestWait.
    static_cast<void>(system_.Signal(wake_.get()));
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

void DatagramReceiver::Run()
{
    try {
        Receive();
    } catch (const std::system_error& error) {
        Stop(error.code().value());
    } catch (...) {
        // Nothing else is thrown here; should something be, reception ends rather than the process.
        Stop(ENOTRECOVERABLE);
    }
}

void DatagramReceiver::Receive()
{
    std::unique_ptr<char[]> buffer;
    std::array<sockaddr_in6, BatchSize> senders{};
    std::array<iovec, BatchSize> parts{};
    std::array<mmsghdr, BatchSize> messages{};
    // Datagrams taken from the system but not yet queued, because memory ran short in between.
    std::size_t unqueued = 0;
    // Taken since the thread last woke.
    std::size_t taken = 0;
    bool full = false;
    // Owed when datagrams arrived and nobody has been told; it goes at nextNotice, or at once when
    // the untold datagrams fill a batch: a flood would only pile up before a reader kept waiting.
    bool noticeOwed = false;
    std::size_t untold = 0;
    Clock::time_point nextNotice;
    // How long the thread waits out a shortage before it tries again.
    std::chrono::milliseconds pause = FirstPause;
    bool shortageTold = false;

    while (!stopping_) {
        int error = 0;
        // A full batch may have left more in the socket; a short one took all it held.
        bool more = false;
        try {
            if (!buffer)
                // Uninitialised: the kernel writes what is read, and zeroing 2 MB cost every start-up.
                buffer = std::make_unique_for_overwrite<char[]>(BatchSize * LargestDatagram);
            if (unqueued == 0 && !full) {
                for (std::size_t i = 0; i < BatchSize; ++i) {
                    parts[i] = {buffer.get() + i * LargestDatagram, LargestDatagram};
                    messages[i].msg_hdr = {};
                    messages[i].msg_hdr.msg_name = &senders[i];
                    messages[i].msg_hdr.msg_namelen = sizeof senders[i];
                    messages[i].msg_hdr.msg_iov = &parts[i];
                    messages[i].msg_hdr.msg_iovlen = 1;
                }
                const int count = system_.ReceiveMessages(descriptor_, messages.data(), BatchSize);
                if (count > 0)
                    unqueued = static_cast<std::size_t>(count);
                else
                    error = count < 0 ? errno : EAGAIN;
            }
            if (unqueued > 0) {
                Batch batch = Collect(buffer.get(), messages, senders, unqueued);
                const std::size_t footprint = batch.Footprint();
                {
                    const std::lock_guard lock(mutex_);
                    arrived_.push_back(std::move(batch));
                    queuedBytes_ += footprint;
                    if (!std::exchange(notified_, true)) {
                        noticeOwed = true;
                        untold = 0;
                        nextNotice = drained_ + NoticeInterval;
                    }
                    full = full_ = queuedBytes_ >= queueBound_;
                }
                untold += unqueued;
                taken += unqueued;
                more = unqueued == BatchSize;
                unqueued = 0;
            }
            // A slow stream is taken once an interval already: the reader may be told at once.
            if (noticeOwed && (trickling_ || untold >= BatchSize || Clock::now() >= nextNotice)) {
                notify_();
                noticeOwed = false;
            }
        } catch (const std::bad_alloc&) {
            error = ENOMEM;
        }
        // Any other error is one the system kept for the socket, and the failing call cleared it.
        if (error != EINTR && !Shortage(error) && !CannotReceive(error))
            error = 0;
        if (error == 0 && !more) {
            if (full)
                trickling_ = false;
            else
                Pace(taken);
            std::optional<Clock::time_point> until;
            if (trickling_)
                until = cycleEnd_;
            else if (noticeOwed)
                until = nextNotice;
            // Nothing waits, an error kept for the socket has just been cleared, or the queue is full.
            error = Wait(!full && !trickling_, until);
            if (error == 0) {
                taken = 0;
                if (full) {
                    const std::lock_guard lock(mutex_);
                    full = full_;
                }
            }
        }
        if (error == 0)
            pause = FirstPause;
        if (error == 0 || error == EINTR)
            continue;
        if (!Shortage(error)) {
            Stop(error);
            return;
        }
        if (!shortageTold)
            shortageTold = Tell(error, false);
        if (!Pause(pause))
            return;
        pause = std::min(2 * pause, LongestPause);
    }
}

DatagramReceiver::Batch DatagramReceiver::Collect(const char* buffer, const std::array<mmsghdr, BatchSize>& messages,
                                                  const std::array<sockaddr_in6, BatchSize>& senders,
                                                  std::size_t count)
{
    Batch batch;
    std::size_t payloads = 0;
    for (std::size_t i = 0; i < count; ++i)
        payloads += messages[i].msg_len;
    batch.bytes.reserve(payloads);
    batch.arrivals.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char* bytes = buffer + i * LargestDatagram;
        batch.bytes.insert(batch.bytes.end(), bytes, bytes + messages[i].msg_len);
        batch.arrivals.push_back({senders[i], messages[i].msg_hdr.msg_namelen, batch.bytes.size()});
    }
    return batch;
}

void DatagramReceiver::Pace(std::size_t taken)
{
    const Clock::time_point now = Clock::now();
    const std::optional<Occupancy> occupancy = std::exchange(occupancyAtWake_, std::nullopt);
    if (trickling_) {
        // Woken early: the interval goes on.
        if (now < cycleEnd_)
            return;
        trickling_ = occupancy && taken > 0 && taken <= MostPerInterval &&
                     occupancy->held <= occupancy->capacity / BufferShare;
        cycleEnd_ = now + NoticeInterval;
        slowWakes_ = 0;
        lastTaken_ = now;
        return;
    }
    // A wait that ended with nothing to take says nothing of the stream.
    if (taken == 0)
        return;
    // What came since the last take, at the rate it came, over an interval.
    using Seconds = std::chrono::duration<double>;
    const double since = Seconds(wokeAt_ - lastTaken_).count();
    const double interval = Seconds(NoticeInterval).count();
    const bool slow = taken == 1 && occupancy && since * static_cast<double>(MostPerInterval) >= interval &&
                      static_cast<double>(occupancy->held) * interval <=
                          static_cast<double>(occupancy->capacity / BufferShare) * since;
    slowWakes_ = slow ? slowWakes_ + 1 : 0;
    lastTaken_ = now;
    if (slowWakes_ >= SlowWakesBeforeTrickling) {
        trickling_ = true;
        cycleEnd_ = now + NoticeInterval;
    }
}

int DatagramReceiver::Wait(bool watchSocket, std::optional<Clock::time_point> until)
{
    // poll ignores a negative descriptor: a full queue waits for Take alone.
    std::array<pollfd, 2> watched{{{watchSocket ? descriptor_ : -1, POLLIN, 0}, {wake_.get(), POLLIN, 0}}};
    const Clock::time_point latest = Clock::now() + LongestWait;
    const Clock::time_point end = until ? std::min(*until, latest) : latest;
    // Rounded up: waking before the end would only wait again.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    const int timeout = static_cast<int>(std::max(left, std::chrono::milliseconds::zero()).count());
    if (system_.Poll(watched.data(), watched.size(), timeout) < 0)
        return errno;
    ++wakeups_;
    wokeAt_ = Clock::now();
    if (watched[1].revents != 0) {
        eventfd_t ignored = 0;
        // Fails only when a wake was read already.
        static_cast<void>(eventfd_read(wake_.get(), &ignored));
    }
    // A descriptor closed behind the thread's back would end every wait at once.
    if (((watched[0].revents | watched[1].revents) & POLLNVAL) != 0)
        return EBADF;
    if ((watched[0].revents & POLLERR) != 0)
        ClearErrors();
    occupancyAtWake_ = SocketOccupancy();
    return 0;
}

bool DatagramReceiver::Pause(std::chrono::milliseconds pause)
{
    pollfd wake{wake_.get(), POLLIN, 0};
    const int woken = system_.Poll(&wake, 1, static_cast<int>(pause.count()));
    if (woken < 0) {
        // Without poll the pause cannot be cut short, but it still ends.
        std::this_thread::sleep_for(pause);
    } else {
        ++wakeups_;
        eventfd_t ignored = 0;
        if (woken > 0)
            static_cast<void>(eventfd_read(wake_.get(), &ignored));
    }
    return !stopping_;
}

bool DatagramReceiver::Tell(int error, bool stopped) noexcept
{
    // Telling takes memory as well: when it fails, the caller tries again later.
    try {
        failed_(error, stopped);
        return true;
    } catch (...) {
        return false;
    }
}

void DatagramReceiver::Stop(int error) noexcept
{
    for (auto pause = FirstPause; !Tell(error, true) && Pause(pause); pause = std::min(2 * pause, LongestPause)) {
    }
}

std::optional<DatagramReceiver::Occupancy> DatagramReceiver::SocketOccupancy() const
{
    std::array<std::uint32_t, SK_MEMINFO_VARS> memory{};
    socklen_t length = sizeof memory;
    if (getsockopt(descriptor_, SOL_SOCKET, SO_MEMINFO, memory.data(), &length) != 0 ||
        length <= SK_MEMINFO_RCVBUF * sizeof memory[0] || memory[SK_MEMINFO_RCVBUF] == 0)
        return std::nullopt;
    return Occupancy{memory[SK_MEMINFO_RMEM_ALLOC], memory[SK_MEMINFO_RCVBUF]};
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
