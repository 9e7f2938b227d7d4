/*
 * Holds the replaceable helper that handlers are called through, and turns a captured failure into
 * a class name and message for reports.
 */
#include "platform/object/ExceptionHelper.h"

#include "platform/object/RuntimeException.h"

namespace platform {

namespace {
ExceptionHelper installedHelper = &CallFunctionWithExceptionHandling;
} // namespace

std::exception_ptr CallFunctionWithExceptionHandling(const std::function<void()>& function)
{
    try {
        function();
    } catch (const RuntimeException&) {
        return std::current_exception();
    }
    return nullptr;
}

void RuntimeSetExceptionHelper(ExceptionHelper helper)
{
    // Passing nil restores the default helper, so the installed one is never empty.
    installedHelper = helper ? helper : &CallFunctionWithExceptionHandling;
}

ExceptionHelper CurrentExceptionHelper()
{
    return installedHelper;
}

ExceptionDescription DescribeException(const std::exception_ptr& failure)
{
    try {
        // The failure must not be nil; rethrowing it recovers its type so that each catch can
        // describe it.
        std::rethrow_exception(failure);
    } catch (const RuntimeException& exception) {
        return {exception.ClassName(), exception.Message()};
    } catch (const std::exception& exception) {
        return {"std::exception", exception.what()};
    } catch (...) {
        return {"unknown exception", ""};
    }
}

} // namespace platform
