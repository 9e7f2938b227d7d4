/*
 * Gives SocketException the class name it reports.
 */
#include "platform/network/SocketException.h"

namespace platform {

const char* SocketException::ClassName() const noexcept
{
    return "SocketException";
}

} // namespace platform
