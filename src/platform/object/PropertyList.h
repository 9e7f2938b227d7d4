#pragma once

#include "platform/object/ClassRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Applies a stored property list to an object: a run of entries, each a property name, one
// space and the value encoded as the property's declared type dictates. Entries are applied as
// they are read; an entry that cannot be read raises PropertyListException naming it and its
// offset, and nothing after it is applied. The object's widgets are brought up to date once, after
// the last entry applied.
void _SetProperties(const Ref<Object>& object, std::string_view list);

// Runs `refresh`, which brings the object's widgets in line with all of its fields, after one of
// its properties changed: at once, or, while a stored list is applied to the object, once when
// the list is done.
void RefreshAfterPropertyChange(const Object& object, const std::function<void()>& refresh);

// Builds a stored property list entry by entry, in the encoding _SetProperties reads.
class PropertyListWriter {
public:
    PropertyListWriter& Boolean(std::string_view name, bool value);
    PropertyListWriter& Integer(std::string_view name, std::int32_t value);
    PropertyListWriter& Color(std::string_view name, std::uint32_t value);
    PropertyListWriter& Single(std::string_view name, float value);
    PropertyListWriter& String(std::string_view name, std::string_view value);
    PropertyListWriter& FontUnits(std::string_view name, std::uint8_t value);
    [[nodiscard]] std::string Take() { return std::move(bytes_); }

private:
    void Name(std::string_view name);
    void Word(std::uint32_t value);

    std::string bytes_;
};

} // namespace platform
