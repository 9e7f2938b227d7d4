/*
 * Implements the text helpers in plain standard library code: decimal text, a name comparison that
 * folds ASCII case only, and a range-table test for format characters.
 */
#include "platform/object/Text.h"

#include <algorithm>
#include <utility>

namespace platform {

std::string Str(std::int64_t value)
{
    // A negative value keeps its sign: -42 gives "-42".
    return std::to_string(value);
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) noexcept
{
    // Only A to Z fold, so bytes of multi-byte UTF-8 characters must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Strings of different lengths never match: "EditCopy" equals "editcopy" but not "EditCopy ".
    return std::ranges::equal(left, right, [&](char a, char b) { return lower(a) == lower(b); });
}

bool IsFormatCharacter(char32_t codePoint) noexcept
{
    // Unicode 15's category Cf; the text layer has no Qt to ask.
    static constexpr std::pair<char32_t, char32_t> formatRanges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    // The table's lowest start is checked first, so every ASCII code point returns false without a
    // scan.
    return codePoint >= 0x00AD && std::ranges::any_of(formatRanges, [codePoint](const auto& range) {
               return codePoint >= range.first && codePoint <= range.second;
           });
}

} // namespace platform
