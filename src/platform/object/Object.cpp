/*
 * Gives every framework object its class record and a table of one delegate per event number,
 * which RaiseEvent calls with the object itself as sender.
 */
#include "platform/object/Object.h"

#include "platform/object/ClassRecord.h"
#include "platform/object/Delegate.h"

namespace platform {

Object::~Object() = default;

const ClassRecord& Object::Record()
{
    static const ClassRecord record("Object", nullptr, {}, [] { return std::make_shared<Object>(); });
    return record;
}

const ClassRecord& Object::classRecord() const
{
    return Record();
}

void Object::AddEventHandler(int eventNumber, Ref<Delegate> delegate)
{
    eventHandlers_[eventNumber] = std::move(delegate);
}

bool Object::HasEventHandler(int eventNumber) const
{
    return eventHandlers_.contains(eventNumber);
}

void Object::RaiseEvent(int eventNumber)
{
    const auto found = eventHandlers_.find(eventNumber);
    if (found == eventHandlers_.end())
        return;
    // The handler may replace its own hook; keep the delegate alive for the call.
    const Ref<Delegate> delegate = found->second;
    // shared_from_this requires the object to be owned by a Ref; otherwise it throws
    // std::bad_weak_ptr.
    delegate->Invoke(shared_from_this());
}

} // namespace platform
