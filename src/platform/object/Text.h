#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Plain decimal text of an integer, without leading zeros.
[[nodiscard]] std::string Str(std::int64_t value);

// Framework names (properties, controls, menu items) match without regard to ASCII case.
[[nodiscard]] bool EqualsIgnoringCase(std::string_view left, std::string_view right) noexcept;

// A Unicode format character (general category Cf): shown as nothing, yet it reorders (the bidi
// controls), joins or splits (the zero-width characters) the text around it.
[[nodiscard]] bool IsFormatCharacter(char32_t codePoint) noexcept;

} // namespace platform
