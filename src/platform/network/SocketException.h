#pragma once

#include "platform/object/RuntimeException.h"

namespace platform {

// A socket that cannot bind, send or read; the message names what failed and why.
class SocketException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    [[nodiscard]] const char* ClassName() const noexcept override;
};

} // namespace platform
