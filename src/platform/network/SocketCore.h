#pragma once

#include "platform/object/ClassRecord.h"

#include <cstdint>

namespace platform {

// The root of the framework's sockets: the port and the events every socket raises.
class SocketCore : public Object {
public:
    static constexpr int DataAvailableEvent = 0;
    static constexpr int ErrorEvent = 1;
    static constexpr int SendCompleteEvent = 2;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Before Connect the port to bind (0: any free port); afterwards the port actually bound.
    [[nodiscard]] std::int32_t Port() const noexcept { return port_; }
    void SetPort(std::int32_t port);
    [[nodiscard]] bool IsConnected() const noexcept { return connected_; }

    // Binds the socket; raises SocketException when it cannot.
    virtual void Connect() = 0;

protected:
    void SetConnected(std::uint16_t boundPort);

private:
    std::int32_t port_ = 0;
    bool connected_ = false;
};

} // namespace platform
