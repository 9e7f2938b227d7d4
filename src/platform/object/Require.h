#pragma once

#include "platform/object/Object.h"
#include "platform/object/RuntimeException.h"

#include <string>

namespace platform {

// The object itself; a nil one raises NilObjectException with the message, before it is used.
template <class T>
[[nodiscard]] Ref<T> Require(Ref<T> object, const std::string& missing)
{
    if (!object)
        throw NilObjectException(missing);
    return object;
}

} // namespace platform
