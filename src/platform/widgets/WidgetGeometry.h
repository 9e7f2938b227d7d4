#pragma once

#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace platform {

// Stored places and sizes brought within what a widget can take. Qt keeps a rectangle's right and
// bottom edges in an int, so a larger coordinate or extent would overflow there.
[[nodiscard]] inline int WidgetExtent(std::int32_t extent)
{
    return std::clamp(extent, 0, QWIDGETSIZE_MAX);
}

[[nodiscard]] inline int WidgetCoordinate(std::int32_t coordinate)
{
    return std::clamp(coordinate, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace platform
