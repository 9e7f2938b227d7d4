#pragma once

#include <map>
#include <memory>

namespace platform {

class ClassRecord;
class Delegate;

// Every framework object is shared and reference-counted; an empty pointer is nil.
template <class T>
using Ref = std::shared_ptr<T>;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static const ClassRecord& Record();
    [[nodiscard]] virtual const ClassRecord& classRecord() const;

    // One delegate per event number; a later one replaces the earlier.
    void AddEventHandler(int eventNumber, Ref<Delegate> delegate);
    [[nodiscard]] bool HasEventHandler(int eventNumber) const;
    // Calls the delegate hooked to the event, if any; whatever the handler throws propagates.
    void RaiseEvent(int eventNumber);

private:
    std::map<int, Ref<Delegate>> eventHandlers_;
};

} // namespace platform
