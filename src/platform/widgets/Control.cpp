/*
 * Implements a control's class record, with Name and Index reached through their accessors and
 * TabPanelIndex bound straight to its field. The setters tell subclasses when the identity
 * changes. The window is held weakly, so a control never keeps its window alive.
 */
#include "platform/widgets/Control.h"

#include "platform/object/MainThread.h"
#include "platform/widgets/UIProperty.h"
#include "platform/widgets/Window.h"

namespace platform {

const ClassRecord& Control::Record()
{
    static const ClassRecord record("Control", &Object::Record(),
                                    {AccessedProperty<Control>("Name", PropertyType::String, &Control::Name,
                                                               &Control::SetName),
                                     AccessedProperty<Control>("Index", PropertyType::Integer, &Control::Index,
                                                               &Control::SetIndex),
                                     UIProperty("TabPanelIndex", PropertyType::Integer, &Control::tabPanelIndex_)});
    return record;
}

const ClassRecord& Control::classRecord() const
{
    return Record();
}

void Control::SetName(const std::string& name)
{
    CheckMainThread();
    name_ = name;
    // Called after the field is stored, so an override reads the new name.
    IdentityChanged();
}

void Control::SetIndex(std::int32_t index)
{
    CheckMainThread();
    index_ = index;
    IdentityChanged();
}

Ref<platform::Window> Control::Window() const
{
    CheckMainThread();
    // Nil once the window is destroyed, even though one was set.
    return window_.lock();
}

void Control::SetWindow(const Ref<platform::Window>& window)
{
    window_ = window;
}

} // namespace platform
