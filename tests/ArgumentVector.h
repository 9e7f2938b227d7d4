#pragma once

#include <string>
#include <utility>
#include <vector>

// The argument count and vector that a process's main receives, made from texts.
class ArgumentVector {
public:
    explicit ArgumentVector(std::vector<std::string> arguments)
        : arguments_(std::move(arguments))
        , count_(static_cast<int>(arguments_.size()))
    {
        for (std::string& argument : arguments_)
            pointers_.push_back(argument.data());
        pointers_.push_back(nullptr);
    }
    // The pointers point into the texts held here.
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    [[nodiscard]] int& Count() noexcept { return count_; }
    [[nodiscard]] char** Vector() noexcept { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    int count_;
};
