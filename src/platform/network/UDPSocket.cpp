#include "platform/network/UDPSocket.h"

#include "platform/network/Destination.h"
#include "platform/network/SocketAddress.h"
#include "platform/network/SocketException.h"
#include "platform/network/UniqueDescriptor.h"
#include "platform/object/FailureReport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>

namespace platform {

namespace {

// Room for a burst to wait in the kernel before the receiving thread takes it; the system may grant less.
constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;

// Handler time per turn of the event loop while datagrams wait, so that a flood leaves room for
// other events and painting.
constexpr std::chrono::milliseconds HandlerTimePerTurn{8};

std::string Reason(int error)
{
    return std::strerror(error);
}

[[noreturn]] void CannotBind(std::int32_t port)
{
    const int error = errno;
    throw SocketException("Cannot bind a UDP socket to port " + std::to_string(port) + ": " + Reason(error) + ".");
}

// Both families on one socket; IPv4 alone where the system has no IPv6.
int NewSocket(int& family)
{
    family = AF_INET6;
    const int descriptor = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor >= 0 || errno != EAFNOSUPPORT)
        return descriptor;
    family = AF_INET;
    return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

} // namespace

UDPSocket::UDPSocket() = default;

UDPSocket::~UDPSocket()
{
    receiver_.reset();
    if (descriptor_ >= 0)
        close(descriptor_);
}

const ClassRecord& UDPSocket::Record()
{
    static const ClassRecord record("UDPSocket", &SocketCore::Record(),
                                    {StoredProperty("RouterHops", PropertyType::Integer, &UDPSocket::routerHops_),
                                     StoredProperty("SendToSelf", PropertyType::Boolean, &UDPSocket::sendToSelf_)},
                                    [] { return std::make_shared<UDPSocket>(); });
    return record;
}

const ClassRecord& UDPSocket::classRecord() const
{
    return Record();
}

// Nothing to complete: Connect opens the descriptor.
void UDPSocket::Constructor() {}

void UDPSocket::Connect()
{
    if (IsConnected())
        throw SocketException("The socket is already bound to port " + std::to_string(Port()) + ".");
    int family = 0;
    UniqueDescriptor descriptor(NewSocket(family));
    if (descriptor.get() < 0)
        CannotBind(Port());

    const int no = 0;
    if (family == AF_INET6 && setsockopt(descriptor.get(), IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no) != 0)
        CannotBind(Port());
    sockaddr_in6 address{};
    const QHostAddress any(family == AF_INET6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4);
    socklen_t length = ToSocketAddress(any, static_cast<quint16>(Port()), family, address);
    if (bind(descriptor.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        getsockname(descriptor.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        CannotBind(Port());
    // Where the system refuses, it keeps its default, which is read back all the same.
    setsockopt(descriptor.get(), SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
    int granted = 0;
    socklen_t grantedLength = sizeof granted;
    if (getsockopt(descriptor.get(), SOL_SOCKET, SO_RCVBUF, &granted, &grantedLength) != 0)
        granted = 0;
    const auto boundPort = static_cast<std::uint16_t>(PortOf(address));

    try {
        receiver_ = std::make_unique<DatagramReceiver>(
            descriptor.get(),
            [this] {
                QMetaObject::invokeMethod(&context_, [this] { ScheduleDataAvailable(); }, Qt::QueuedConnection);
            },
            [this](int error, bool stopped) {
                QMetaObject::invokeMethod(
                    &context_, [this, error, stopped] { ReportReceiveFailure(error, stopped); },
                    Qt::QueuedConnection);
            });
    } catch (const std::system_error& error) {
        throw SocketException("Cannot receive on port " + std::to_string(boundPort) + ": " + error.code().message() +
                              ".");
    }
    descriptor_ = descriptor.release();
    family_ = family;
    receiveBufferSize_ = granted;
    SetConnected(boundPort);
}

void UDPSocket::Write(std::string_view destination, std::string_view data)
{
    Destination target = Destination::Parse(destination);
    if (!IsConnected())
        Connect();
    sends_.Add(std::move(target), destination, data);
}

void UDPSocket::SetLookupTimeLimit(std::chrono::milliseconds limit)
{
    sends_.SetTimeLimit(limit);
}

void UDPSocket::SendTo(const Destination& target, std::string_view destination, std::string_view data)
{
    sockaddr_in6 address{};
    const socklen_t length = ToSocketAddress(target.address, target.port, family_, address);
    const auto fail = [&](int error) { throw CannotSendTo(destination, Reason(error)); };
    if (length == 0)
        fail(EAFNOSUPPORT);
    // The receiving thread only reads: sending on the same descriptor from here is safe, and the
    // datagram leaves from the bound port.
    ssize_t sent = -1;
    do
        sent = sendto(descriptor_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&address), length);
    while (sent < 0 && errno == EINTR);
    if (sent < 0)
        fail(errno);
    if (static_cast<std::size_t>(sent) != data.size())
        fail(EMSGSIZE);
}

Ref<Datagram> UDPSocket::Read()
{
    if (!receiver_)
        return nullptr;
    Ref<Datagram> datagram = receiver_->Take();
    if (!datagram)
        return nullptr;
    ++datagramsRead_;
    if (waitingForRead_) {
        waitingForRead_ = false;
        ScheduleDataAvailable();
    }
    return datagram;
}

void UDPSocket::ReportReceiveFailure(int error, bool stopped)
{
    ReportFailedHandler(std::make_exception_ptr(
        SocketException("Cannot receive on port " + std::to_string(Port()) + ": " + Reason(error) +
                        (stopped ? "; nothing more is received." : "; trying again."))));
}

void UDPSocket::ScheduleDataAvailable()
{
    if (dataAvailableScheduled_)
        return;
    dataAvailableScheduled_ = true;
    // Queued, so handlers run on their own turn and may even drop the socket.
    QMetaObject::invokeMethod(&context_, [this] { RaiseDataAvailable(); }, Qt::QueuedConnection);
}

void UDPSocket::RaiseDataAvailable()
{
    dataAvailableScheduled_ = false;
    // A handler may drop the last reference to this socket.
    const Ref<Object> keepAlive = weak_from_this().lock();
    const auto giveWay = std::chrono::steady_clock::now() + HandlerTimePerTurn;
    while (!receiver_->NothingWaits()) {
        const std::uint64_t readBefore = datagramsRead_;
        DispatchEvent(*this, DataAvailableEvent);
        // A handler that reads nothing would be raised forever: the events wait for a Read.
        if (datagramsRead_ == readBefore) {
            waitingForRead_ = true;
            return;
        }
        if (std::chrono::steady_clock::now() >= giveWay) {
            ScheduleDataAvailable();
            return;
        }
    }
}

} // namespace platform
