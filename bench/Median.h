#pragma once

#include <algorithm>
#include <vector>

// The middle value; the mean of the two middle ones for an even count. At least one value.
[[nodiscard]] inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
