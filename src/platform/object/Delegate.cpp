/*
 * Calls a handler through a target held weakly, locking it for the whole call so the target cannot
 * be destroyed while its method runs.
 */
#include "platform/object/Delegate.h"

namespace platform {

Delegate::Delegate(Invoker invoker, std::weak_ptr<Object> target, std::string signature, int flag)
    : invoker_(std::move(invoker))
    , target_(std::move(target))
    , signature_(std::move(signature))
    , flag_(flag)
{
}

void Delegate::Invoke(const Ref<Object>& sender) const
{
    const Ref<Object> target = target_.lock();
    if (!target)
        throw NilObjectException("The handler's target object no longer exists.");
    invoker_(*target, sender);
}

} // namespace platform
