#pragma once

#include "platform/object/Delegate.h"
#include "platform/object/PropertyList.h"
#include "platform/object/Require.h"
#include "platform/widgets/Window.h"
#include "window/Window1.h"

#include <cstdint>

// An element of one of the window's control arrays: a control of the framework class Base whose
// elements share the array's name and differ by Index. Family names the array, its class, the
// stored design of its element 0 and the window's handler for the elements' Open event.
template <class Base, class Family>
class ControlArrayElement : public Base {
public:
    static const platform::ClassRecord& Record()
    {
        static const platform::ClassRecord record(Family::ClassName, &Base::Record(), {},
                                                  [] { return std::make_shared<ControlArrayElement>(); });
        return record;
    }
    [[nodiscard]] const platform::ClassRecord& classRecord() const override { return Record(); }

    // The element with the given number; the index is set before the base constructor runs.
    void Constructor(std::int32_t index)
    {
        this->SetIndex(index);
        Base::Constructor();
    }

    // A further element made as a copy of element 0: its stored design, its Open hook, Index 0
    // and registration under the array's name.
    void Constructor() override
    {
        platform::_SetProperties(this->shared_from_this(), Family::DesignProperties(0));
        const auto window = platform::RuntimeCheckCast<Window1>(RequireWindow());
        this->AddEventHandler(Base::OpenEvent,
                              platform::RuntimeCreateDelegate(Family::OpenHandler, window, Family::Signature, 1));
        this->SetIndex(0);
        RequireWindow()->_AddControl(Family::ArrayName, this->shared_from_this());
        Base::Constructor();
    }

private:
    [[nodiscard]] platform::Ref<platform::Window> RequireWindow() const
    {
        return platform::Require(this->Window(),
                                 std::string("An element of ") + Family::ArrayName + " has no window.");
    }
};
