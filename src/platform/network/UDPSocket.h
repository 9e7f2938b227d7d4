#pragma once

#include "platform/network/Datagram.h"
#include "platform/network/DatagramReceiver.h"
#include "platform/network/SendQueue.h"
#include "platform/network/SocketCore.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

// A UDP socket on every local address, IPv4 and IPv6. Once bound, a thread of its own takes each
// datagram from the system as it arrives (a slow stream once a display frame); while datagrams
// wait, the socket raises DataAvailable again and again, expecting each handler to Read one, and
// gives way to other events between rounds.
class UDPSocket : public SocketCore {
public:
    UDPSocket();
    ~UDPSocket() override;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Completes construction; a subclass's Constructor calls this one.
    virtual void Constructor();
    void Connect() override;
    // Sends the bytes as one datagram to "address:port", after every datagram written before;
    // binds first if Connect has not run. Raises SocketException, and sends nothing, when the
    // destination text cannot be used; a host name is looked up without waiting for the answer,
    // and a send that fails after this call has returned is reported as a failed handler is.
    void Write(std::string_view destination, std::string_view data);
    // How long a host name's look-up may take before its datagram fails.
    void SetLookupTimeLimit(std::chrono::milliseconds limit);
    // The next waiting datagram, or nil when none waits.
    [[nodiscard]] Ref<Datagram> Read();
    // The receive buffer the system granted when the socket was bound, in bytes as the system
    // counts them (with its bookkeeping per datagram); 0 before. It may be less than was asked for:
    // the system caps it at net.core.rmem_max.
    [[nodiscard]] int ReceiveBufferSize() const noexcept { return receiveBufferSize_; }

private:
    void SendTo(const Destination& target, std::string_view destination, std::string_view data);
    void ScheduleDataAvailable();
    // On the thread that made the socket: the failure report belongs to the event loop.
    void ReportReceiveFailure(int error, bool stopped);
    void RaiseDataAvailable();

    int descriptor_ = -1;
    int family_ = 0;
    int receiveBufferSize_ = 0;
    // Lives in the thread that made the socket: the receiving thread's notices run there.
    QObject context_;
    // Stopped before the descriptor closes and before context_ goes.
    std::unique_ptr<DatagramReceiver> receiver_;
    std::int32_t routerHops_ = 32;
    bool sendToSelf_ = false;
    bool dataAvailableScheduled_ = false;
    // Set when a handler read nothing: the events wait for the next Read.
    bool waitingForRead_ = false;
    std::uint64_t datagramsRead_ = 0;
    SendQueue sends_{[this](const Destination& target, std::string_view destination, std::string_view data) {
        SendTo(target, destination, data);
    }};
};

} // namespace platform
