#pragma once

#include "platform/Datagram.h"
#include "platform/SocketCore.h"

#include <QNetworkDatagram>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class QUdpSocket;

namespace platform {

// A UDP socket on every local address, IPv4 and IPv6. While datagrams wait, it raises
// DataAvailable again and again, expecting each handler to Read one.
class UDPSocket : public SocketCore {
public:
    UDPSocket();
    ~UDPSocket() override;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Completes construction; a subclass's Constructor calls this one.
    virtual void Constructor();
    void Connect() override;
    // Sends the bytes as one datagram to "address:port"; binds first if Connect has not run.
    // Raises SocketException, and sends nothing, when the destination cannot be used.
    void Write(std::string_view destination, std::string_view data);
    // The next waiting datagram, or nil when none waits.
    [[nodiscard]] Ref<Datagram> Read();

private:
    void ScheduleDataAvailable();
    void RaiseDataAvailable();
    [[nodiscard]] bool HasPendingDatagrams() const;

    std::unique_ptr<QUdpSocket> socket_;
    // Taken from the system only to clear a stale notification; Read hands it out first.
    std::optional<QNetworkDatagram> held_;
    std::int32_t routerHops_ = 32;
    bool sendToSelf_ = false;
    bool dataAvailableScheduled_ = false;
    std::uint64_t datagramsRead_ = 0;
};

} // namespace platform
