#include "platform/object/MainThread.h"

#include "platform/object/RuntimeException.h"

#include <thread>

namespace platform {

namespace {
// Static initialisation runs on the thread that enters main.
const std::thread::id mainThreadId = std::this_thread::get_id();
} // namespace

bool IsMainThread()
{
    return std::this_thread::get_id() == mainThreadId;
}

void CheckMainThread()
{
    if (!IsMainThread())
        throw ThreadAccessingUIException();
}

} // namespace platform
