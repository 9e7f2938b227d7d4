#pragma once

#include <exception>
#include <functional>
#include <string>

namespace platform {

// Calls the function. Nothing escaped: nil. A RuntimeException escaped: it is taken and
// returned. Anything else escaped: it propagates.
[[nodiscard]] std::exception_ptr CallFunctionWithExceptionHandling(const std::function<void()>& function);

using ExceptionHelper = std::exception_ptr (*)(const std::function<void()>&);
// The helper the framework calls handlers through; CallFunctionWithExceptionHandling until set.
void RuntimeSetExceptionHelper(ExceptionHelper helper);
[[nodiscard]] ExceptionHelper CurrentExceptionHelper();

struct ExceptionDescription {
    std::string className;
    std::string message;
};
[[nodiscard]] ExceptionDescription DescribeException(const std::exception_ptr& failure);

} // namespace platform
