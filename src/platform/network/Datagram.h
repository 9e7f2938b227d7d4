#pragma once

#include "platform/object/ClassRecord.h"

#include <cstdint>
#include <string>

namespace platform {

// One received datagram: who sent it and its payload bytes.
class Datagram : public Object {
public:
    Datagram(std::string address, std::int32_t port, std::string data);

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // The sender's address; an IPv4 sender in dotted form.
    [[nodiscard]] const std::string& Address() const noexcept { return address_; }
    // The sender's port.
    [[nodiscard]] std::int32_t Port() const noexcept { return port_; }
    [[nodiscard]] const std::string& Data() const noexcept { return data_; }

private:
    std::string address_;
    std::int32_t port_;
    std::string data_;
};

} // namespace platform
