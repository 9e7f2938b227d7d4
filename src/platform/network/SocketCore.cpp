/*
 * Registers SocketCore's class record with Port as an integer property. SetPort checks the range
 * and refuses changes once the socket is bound. SetConnected, called when a subclass binds,
 * records the port actually bound.
 */
#include "platform/network/SocketCore.h"

#include "platform/network/SocketException.h"

#include <string>

namespace platform {

const ClassRecord& SocketCore::Record()
{
    static const ClassRecord record(
        "SocketCore", &Object::Record(),
        {AccessedProperty<SocketCore>("Port", PropertyType::Integer, &SocketCore::Port, &SocketCore::SetPort)});
    return record;
}

const ClassRecord& SocketCore::classRecord() const
{
    return Record();
}

void SocketCore::SetPort(std::int32_t port)
{
    // 0 is allowed: it asks the system for any free port.
    if (port < 0 || port > 65535)
        throw SocketException("The port " + std::to_string(port) + " is not a number from 0 to 65535.");
    if (connected_)
        throw SocketException("The socket is bound to port " + std::to_string(port_) +
                              "; its port cannot be changed to " + std::to_string(port) + ".");
    port_ = port;
}

void SocketCore::SetConnected(std::uint16_t boundPort)
{
    // This can differ from the port asked for, e.g. 0 becomes the free port the system chose.
    port_ = boundPort;
    connected_ = true;
}

} // namespace platform
