#pragma once

#include "platform/object/ClassRecord.h"

#include <functional>
#include <string>

namespace platform {

// A handler bound to a method of a target object. The target is held weakly: a delegate never
// keeps its window alive, and invoking it once the target is gone raises NilObjectException.
class Delegate {
public:
    using Invoker = std::function<void(Object& target, const Ref<Object>& sender)>;

    Delegate(Invoker invoker, std::weak_ptr<Object> target, std::string signature, int flag);

    void Invoke(const Ref<Object>& sender) const;
    [[nodiscard]] const std::string& Signature() const noexcept { return signature_; }
    [[nodiscard]] int Flag() const noexcept { return flag_; }
    [[nodiscard]] Ref<Object> Target() const { return target_.lock(); }

private:
    Invoker invoker_;
    std::weak_ptr<Object> target_;
    std::string signature_;
    int flag_;
};

// Binds target->*method; the sender is narrowed to the method's parameter class on each call.
// Calling through the member pointer dispatches virtually, so a subclass's override runs.
template <class W, class S>
[[nodiscard]] Ref<Delegate> RuntimeCreateDelegate(void (W::*method)(const Ref<S>&), const Ref<W>& target,
                                                  std::string signature, int flag)
{
    return std::make_shared<Delegate>(
        [method](Object& object, const Ref<Object>& sender) {
            (dynamic_cast<W&>(object).*method)(RuntimeCheckCast<S>(sender));
        },
        target, std::move(signature), flag);
}

} // namespace platform
