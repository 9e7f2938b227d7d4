#include "platform/UDPSocket.h"

#include "platform/Destination.h"
#include "platform/FailureReport.h"
#include "platform/SocketException.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

#include <string>
#include <utility>

namespace platform {

namespace {

// Room for a burst to wait in the kernel while the event loop is busy; the system may grant less.
constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;

// DataAvailable events per turn of the event loop, so that a flood leaves room for other events.
constexpr int EventsPerTurn = 64;

// Larger than any UDP payload.
constexpr qint64 LargestDatagram = 65536;

std::string AddressText(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped && address.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(ipv4).toString().toStdString();
    return address.toString().toStdString();
}

} // namespace

UDPSocket::UDPSocket()
    : socket_(std::make_unique<QUdpSocket>())
{
    QObject::connect(socket_.get(), &QUdpSocket::readyRead, socket_.get(), [this] { ScheduleDataAvailable(); });
}

UDPSocket::~UDPSocket() = default;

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

// The C++ constructor has already made the socket; nothing is left to complete.
void UDPSocket::Constructor() {}

void UDPSocket::Connect()
{
    if (IsConnected())
        throw SocketException("The socket is already bound to port " + std::to_string(Port()) + ".");
    if (!socket_->bind(QHostAddress::Any, static_cast<quint16>(Port()), QAbstractSocket::DontShareAddress))
        throw SocketException("Cannot bind a UDP socket to port " + std::to_string(Port()) + ": " +
                              socket_->errorString().toStdString() + ".");
    socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferBytes);
    SetConnected(socket_->localPort());
}

void UDPSocket::Write(std::string_view destination, std::string_view data)
{
    const Destination target = Destination::Parse(destination);
    if (!IsConnected())
        Connect();
    // Judged by the result alone: Qt keeps error() set after later sends succeed.
    const auto size = static_cast<qint64>(data.size());
    if (socket_->writeDatagram(data.data(), size, target.address, target.port) != size)
        throw SocketException("Cannot send to \"" + std::string(destination) +
                              "\": " + socket_->errorString().toStdString() + ".");
}

Ref<Datagram> UDPSocket::Read()
{
    if (!IsConnected() || !HasPendingDatagrams())
        return nullptr;
    const QNetworkDatagram datagram = held_ ? *std::exchange(held_, std::nullopt) : socket_->receiveDatagram();
    if (!datagram.isValid())
        throw SocketException("Cannot read a datagram on port " + std::to_string(Port()) + ": " +
                              socket_->errorString().toStdString() + ".");
    ++datagramsRead_;
    const QByteArray payload = datagram.data();
    return std::make_shared<Datagram>(AddressText(datagram.senderAddress()), datagram.senderPort(),
                                      std::string(payload.constData(), static_cast<std::size_t>(payload.size())));
}

bool UDPSocket::HasPendingDatagrams() const
{
    return held_ || socket_->hasPendingDatagrams();
}

void UDPSocket::ScheduleDataAvailable()
{
    // Qt may notify after the datagrams it notified of were read, and then stays silent until the
    // next read. A read now clears that; a datagram that arrived meanwhile is kept for Read.
    if (!HasPendingDatagrams()) {
        QNetworkDatagram arrived = socket_->receiveDatagram(LargestDatagram);
        if (!arrived.isValid())
            return;
        held_ = std::move(arrived);
    }
    if (dataAvailableScheduled_)
        return;
    dataAvailableScheduled_ = true;
    // Queued, so handlers never run inside Qt's own signal and may even drop the socket.
    QMetaObject::invokeMethod(socket_.get(), [this] { RaiseDataAvailable(); }, Qt::QueuedConnection);
}

void UDPSocket::RaiseDataAvailable()
{
    // A handler may drop the last reference to this socket.
    const Ref<Object> keepAlive = weak_from_this().lock();
    for (int event = 0; event < EventsPerTurn && HasPendingDatagrams(); ++event) {
        const std::uint64_t readBefore = datagramsRead_;
        DispatchEvent(*this, DataAvailableEvent);
        // A handler that reads nothing would be raised forever: the round ends here.
        if (datagramsRead_ == readBefore)
            break;
    }
    // Every Read re-arms Qt's notification, so whatever still waits starts a new round once
    // the other events of this turn have run.
    dataAvailableScheduled_ = false;
}

} // namespace platform
