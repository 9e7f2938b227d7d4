#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Plain decimal text of an integer, without leading zeros.
[[nodiscard]] std::string Str(std::int64_t value);

// Framework names (properties, controls, menu items) match without regard to ASCII case.
[[nodiscard]] bool EqualsIgnoringCase(std::string_view left, std::string_view right) noexcept;

} // namespace platform
