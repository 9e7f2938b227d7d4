#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

// A framework Color is the value 0x00RRGGBB.
[[nodiscard]] inline QColor ToQColor(std::uint32_t color)
{
    return QColor::fromRgb(static_cast<int>((color >> 16) & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                           static_cast<int>(color & 0xFFu));
}

} // namespace platform
