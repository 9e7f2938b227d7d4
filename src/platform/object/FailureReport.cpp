#include "platform/object/FailureReport.h"

#include <iostream>

namespace platform {

namespace {

bool operatorMessagesEnabled = true;
FailureObserver failureObserver;
OperatorMessenger operatorMessenger;

} // namespace

ExceptionDescription WriteFailureLine(const std::exception_ptr& failure)
{
    ExceptionDescription description = DescribeException(failure);
    std::cerr << "Velkantor Debugger: " << description.className << ": " << description.message << std::endl;
    return description;
}

void ReportFailedHandler(const std::exception_ptr& failure)
{
    const ExceptionDescription description = WriteFailureLine(failure);
    if (failureObserver)
        failureObserver(description.className, description.message);
    if (operatorMessagesEnabled && operatorMessenger)
        operatorMessenger(description.className + ": " + description.message);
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
