#pragma once

#include "platform/object/ExceptionHelper.h"
#include "platform/object/Object.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// One line on stderr: the program's name, then the text with every control character escaped
// (\n, \t, \xNN, \u0085 ...) and every format character too (\u202E ...), so that nothing the
// operator typed or pasted can break it or make it read otherwise than it is.
void WriteErrorLine(std::string_view text);

// The error line naming the failure's class and message.
ExceptionDescription WriteFailureLine(const std::exception_ptr& failure);

// A failure that escaped an event handler: one line on stderr and, unless switched off, a
// message to the operator. The application keeps running.
void ReportFailedHandler(const std::exception_ptr& failure);

// The last resort once a failure has left the code that met it: if even its report fails, nothing
// is left to tell.
void ReportFailure(const std::exception_ptr& failure) noexcept;

// Runs work on behalf of Qt: whatever it throws is reported, and nothing reaches Qt's event loop.
template <typename Work>
void ReportFailures(Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
    } catch (...) {
        ReportFailure(std::current_exception());
    }
}

// Raises an event on behalf of Qt. Whatever the handler throws is reported here; nothing
// reaches Qt's event loop.
void DispatchEvent(Object& object, int eventNumber);

// How the operator is told, once there is a display; nothing is shown without one. The text is
// the error line's, without the program's name.
using OperatorMessenger = std::function<void(const std::string& text)>;
void SetOperatorMessenger(OperatorMessenger messenger);

// Tests switch message boxes off and watch the reports.
void SetOperatorMessagesEnabled(bool enabled);
using FailureObserver = std::function<void(const std::string& className, const std::string& message)>;
void SetFailureObserver(FailureObserver observer);

} // namespace platform
