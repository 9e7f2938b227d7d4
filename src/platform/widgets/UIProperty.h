#pragma once

#include "platform/object/ClassRecord.h"
#include "platform/object/MainThread.h"

#include <string>
#include <type_traits>

namespace platform {

// A property of a window or control kept in a field. Setting it is a user-interface operation;
// when given, `update` then brings the object's widgets in line with its fields.
template <class C, class T>
[[nodiscard]] PropertyDecl UIProperty(std::string name, PropertyType type, T C::*field,
                                      std::type_identity_t<void (C::*)()> update = nullptr)
{
    return {std::move(name), type,
            [field, update](Object& object, const PropertyValue& value) {
                CheckMainThread();
                auto& target = dynamic_cast<C&>(object);
                target.*field = std::get<T>(value);
                if (update)
                    (target.*update)();
            },
            [field](const Object& object) { return PropertyValue(dynamic_cast<const C&>(object).*field); }};
}

} // namespace platform
