/*
 * Builds each Datagram from its sender's address, port and payload, and keeps one ClassRecord that
 * every Datagram's classRecord returns.
 */
#include "platform/network/Datagram.h"

namespace platform {

Datagram::Datagram(std::string address, std::int32_t port, std::string data)
    : address_(std::move(address))
    , port_(port)
    , data_(std::move(data))
{
}

const ClassRecord& Datagram::Record()
{
    // Built on the first call only; every later call returns this same record.
    static const ClassRecord record("Datagram", &Object::Record(), {});
    return record;
}

const ClassRecord& Datagram::classRecord() const
{
    return Record();
}

} // namespace platform
