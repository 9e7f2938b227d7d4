#include "platform/object/FailureReport.h"

#include <cstdio>
#include <iostream>

namespace platform {

namespace {

bool operatorMessagesEnabled = true;
FailureObserver failureObserver;
OperatorMessenger operatorMessenger;

// C0 controls and DEL byte by byte, C1 controls as their UTF-8 pair; any other byte, whatever
// its encoding, passes as it is.
std::string EscapeControlCharacters(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    char code[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
        if (byte == '\n') {
            escaped += "\\n";
        } else if (byte == '\r') {
            escaped += "\\r";
        } else if (byte == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            std::snprintf(code, sizeof code, "\\u%04X", next);
            escaped += code;
            ++i;
        } else {
            escaped += static_cast<char>(byte);
        }
    }
    return escaped;
}

} // namespace

void WriteErrorLine(std::string_view text)
{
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
    if (failureObserver)
        failureObserver(description.className, description.message);
    if (operatorMessagesEnabled && operatorMessenger)
        operatorMessenger(EscapeControlCharacters(description.className + ": " + description.message));
}

void DispatchEvent(Object& object, int eventNumber)
{
    try {
        if (const std::exception_ptr failure = CurrentExceptionHelper()([&] { object.RaiseEvent(eventNumber); }))
            ReportFailedHandler(failure);
    } catch (...) {
        ReportFailedHandler(std::current_exception());
    }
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
