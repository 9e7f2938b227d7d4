#pragma once

#include <memory>
#include <string>

struct _XDisplay;

// Another X client that takes the clipboard and the selection and never answers a request for
// their data, as a hung program would: each request waits for it until the requester gives up.
class SilentSelectionOwner {
public:
    explicit SilentSelectionOwner(const std::string& display);

    // Whether it holds both; false when it could not connect.
    [[nodiscard]] bool Holds() const noexcept { return holds_; }
    // The requests for their data it got since it last counted.
    [[nodiscard]] int TakeRequestCount();

private:
    std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> connection_;
    bool holds_ = false;
};
