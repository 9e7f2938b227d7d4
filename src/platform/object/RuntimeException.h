/*
 * Declares the framework's exception hierarchy: a base that holds a message and hands it out
 * through both what() and Message(), and five subclasses that differ from it only in the name
 * ClassName returns. Catching RuntimeException takes them all, and ClassName tells them apart.
 */
#pragma once

#include <exception>
#include <string>

namespace platform {

// The framework's failures. Each carries the class name that reports show.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(std::string message);
    [[nodiscard]] const char* what() const noexcept override;
    [[nodiscard]] virtual const char* ClassName() const noexcept;
    [[nodiscard]] const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

class NilObjectException : public RuntimeException {
public:
    // Require passes its own message here; a throw with no argument gets the default.
    explicit NilObjectException(std::string message = "A nil object was used.");
    [[nodiscard]] const char* ClassName() const noexcept override;
};

class ThreadAccessingUIException : public RuntimeException {
public:
    ThreadAccessingUIException();
    [[nodiscard]] const char* ClassName() const noexcept override;
};

class IllegalCastException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    [[nodiscard]] const char* ClassName() const noexcept override;
};

// A stored property list that cannot be read.
class PropertyListException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    [[nodiscard]] const char* ClassName() const noexcept override;
};

class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    [[nodiscard]] const char* ClassName() const noexcept override;
};

} // namespace platform
