#pragma once

#include "platform/object/Object.h"

namespace platform {

// A reference that does not keep its object alive; Value is nil once the object is gone.
class WeakRef : public Object {
public:
    explicit WeakRef(const Ref<Object>& object)
        : object_(object)
    {
    }

    [[nodiscard]] Ref<Object> Value() const { return object_.lock(); }

private:
    std::weak_ptr<Object> object_;
};

} // namespace platform
