// Preloaded (LD_PRELOAD) into a test program, it grants receive buffers as a stock kernel does,
// whose net.core.rmem_max is 212992, whatever this machine's setting: larger requests are capped.
#include <dlfcn.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int StockLimit = 212992;

using SetSocketOption = int (*)(int, int, int, const void*, socklen_t);

} // namespace

extern "C" int setsockopt(int descriptor, int level, int option, const void* value, socklen_t length)
{
    static const auto next = reinterpret_cast<SetSocketOption>(dlsym(RTLD_NEXT, "setsockopt"));
    if (level != SOL_SOCKET || (option != SO_RCVBUF && option != SO_RCVBUFFORCE) || value == nullptr ||
        length != sizeof(int))
        return next(descriptor, level, option, value, length);
    int bytes = 0;
    std::memcpy(&bytes, value, sizeof bytes);
    bytes = std::min(bytes, StockLimit);
    return next(descriptor, level, option, &bytes, sizeof bytes);
}
