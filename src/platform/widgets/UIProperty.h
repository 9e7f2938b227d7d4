#pragma once

#include "platform/object/ClassRecord.h"
#include "platform/object/MainThread.h"
#include "platform/object/PropertyList.h"

#include <string>
#include <type_traits>

namespace platform {

// Calls `update`, when given, after a property of the object changed; while a stored list is
// applied to the object, once after the list. `update` brings all of the object's widgets in line
// with all of its fields.
template <class C>
void UpdateAfterPropertyChange(C& target, void (C::*update)())
{
    if (update)
        RefreshAfterPropertyChange(target, [&target, update] { (target.*update)(); });
}

// A property of a window or control kept in a field. Setting it is a user-interface operation;
// `update` then brings the object's widgets in line with its fields.
template <class C, class T>
[[nodiscard]] PropertyDecl UIProperty(std::string name, PropertyType type, T C::*field,
                                      std::type_identity_t<void (C::*)()> update = nullptr)
{
    return {std::move(name), type,
            [field, update](Object& object, const PropertyValue& value) {
                CheckMainThread();
                auto& target = dynamic_cast<C&>(object);
                target.*field = std::get<T>(value);
                UpdateAfterPropertyChange(target, update);
            },
            [field](const Object& object) { return PropertyValue(dynamic_cast<const C&>(object).*field); }};
}

} // namespace platform
