/*
 * Reports failures that escape event handlers: each one becomes an escaped line on stderr, then
 * goes to an optional observer and, if enabled, to the operator's messenger. DispatchEvent and
 * ReportFailures wrap work that Qt calls, so no exception reaches its event loop.
 * EscapeControlCharacters, helped by DecodeMultiByte, keeps control and format characters from
 * altering the output.
 */
#include "platform/object/FailureReport.h"

#include "platform/object/Text.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>

namespace platform {

namespace {

bool operatorMessagesEnabled = true;
FailureObserver failureObserver;
OperatorMessenger operatorMessenger;

// The code point of the well-formed UTF-8 sequence of two to four bytes at the start of text, and
// its length; nothing where none starts.
std::optional<std::pair<char32_t, std::size_t>> DecodeMultiByte(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    // The lead byte fixes the length: 0xC0 to 0xDF gives two bytes, 0xE0 to 0xEF three, 0xF0 and
    // above four; 0x80 to 0xBF is a continuation byte and starts nothing.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length)
        return std::nullopt;
    // Keeps the lead's payload bits: for C2 85 the mask is 0x1F, giving 0x02, and the continuation
    // byte then makes 0x02 << 6 | 0x05 = 0x85.
    char32_t codePoint = lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = codePoint << 6 | (next & 0x3FU);
    }
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80, which decodes to 0, below the two-byte minimum 0x80.
    // Also rejects values above U+10FFFF and UTF-16 surrogates.
    if (codePoint < shortest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return std::pair(codePoint, length);
}

// C0 controls and DEL byte by byte; C1 controls and format characters, which would reorder or hide
// the text around them, by their code point. Any other byte, whatever its encoding, passes as it is.
std::string EscapeControlCharacters(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    char code[12];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            escaped += "\\n";
        } else if (byte == '\r') {
            escaped += "\\r";
        } else if (byte == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        } else if (const auto decoded = byte >= 0x80 ? DecodeMultiByte(text.substr(i)) : std::nullopt;
                   decoded && (decoded->first <= 0x9F || IsFormatCharacter(decoded->first))) {
            // A decoded code point is at least 0x80, so the <= 0x9F test above selects exactly the
            // C1 controls.
            const auto [codePoint, length] = *decoded;
            std::snprintf(code, sizeof code, codePoint > 0xFFFF ? "\\U%08X" : "\\u%04X",
                          static_cast<unsigned>(codePoint));
            escaped += code;
            // Skips the sequence's continuation bytes; the loop's own increment passes the last
            // one.
            i += length - 1;
        } else {
            escaped += static_cast<char>(byte);
        }
    }
    return escaped;
}

} // namespace

void WriteErrorLine(std::string_view text)
{
    // std::endl flushes, so the line appears even if the program ends soon after.
    std::cerr << "Velkantor Debugger: " << EscapeControlCharacters(text) << std::endl;
}

ExceptionDescription WriteFailureLine(const std::exception_ptr& failure)
{
    ExceptionDescription description = DescribeException(failure);
    WriteErrorLine(description.className + ": " + description.message);
    return description;
}

void ReportFailedHandler(const std::exception_ptr& failure)
{
    const ExceptionDescription description = WriteFailureLine(failure);
    // The observer receives the class name and message unescaped; only the messenger's text is
    // escaped.
    if (failureObserver)
        failureObserver(description.className, description.message);
    if (operatorMessagesEnabled && operatorMessenger)
        operatorMessenger(EscapeControlCharacters(description.className + ": " + description.message));
}

void ReportFailure(const std::exception_ptr& failure) noexcept
{
    try {
        ReportFailedHandler(failure);
    } catch (...) {
    }
}

void DispatchEvent(Object& object, int eventNumber)
{
    ReportFailures([&] {
        if (const std::exception_ptr failure = CurrentExceptionHelper()([&] { object.RaiseEvent(eventNumber); }))
            ReportFailure(failure);
    });
}

void SetOperatorMessagesEnabled(bool enabled)
{
    operatorMessagesEnabled = enabled;
}

void SetOperatorMessenger(OperatorMessenger messenger)
{
    operatorMessenger = std::move(messenger);
}

void SetFailureObserver(FailureObserver observer)
{
    failureObserver = std::move(observer);
}

} // namespace platform
