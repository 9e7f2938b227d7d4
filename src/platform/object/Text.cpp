#include "platform/object/Text.h"

#include <algorithm>

namespace platform {

std::string Str(std::int64_t value)
{
    return std::to_string(value);
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) noexcept
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(left, right, [&](char a, char b) { return lower(a) == lower(b); });
}

} // namespace platform
