/*
 * Gives each framework exception its constructor and the class name that reports show. Every
 * ClassName returns a string literal, so its pointer lasts the whole run, while what() points into
 * the exception's own message and lasts only as long as that exception.
 */
#include "platform/object/RuntimeException.h"

namespace platform {

RuntimeException::RuntimeException(std::string message)
    : message_(std::move(message))
{
}

const char* RuntimeException::what() const noexcept
{
    // The message is set only by the constructor, so this pointer stays the same for the
    // exception's lifetime.
    return message_.c_str();
}

const char* RuntimeException::ClassName() const noexcept
{
    return "RuntimeException";
}

NilObjectException::NilObjectException(std::string message)
    : RuntimeException(std::move(message))
{
}

const char* NilObjectException::ClassName() const noexcept
{
    return "NilObjectException";
}

ThreadAccessingUIException::ThreadAccessingUIException()
    : RuntimeException("A thread has attempted to manipulate a user interface element. "
                       "This can only be done from the application's main thread.")
{
}

const char* ThreadAccessingUIException::ClassName() const noexcept
{
    return "ThreadAccessingUIException";
}

const char* IllegalCastException::ClassName() const noexcept
{
    return "IllegalCastException";
}

const char* PropertyListException::ClassName() const noexcept
{
    return "PropertyListException";
}

const char* OutOfBoundsException::ClassName() const noexcept
{
    return "OutOfBoundsException";
}

} // namespace platform
