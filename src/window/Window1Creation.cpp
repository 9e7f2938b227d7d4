/*
 * Makes every control of the window, in three batches that CreateControls calls in turn. For each
 * control, Make creates the object from its class record, runs its constructor and registers it
 * under its name. It then sets the designed properties on the control found again through the
 * window's lookup. Hook finds the control the same way and attaches a delegate to one of the
 * window's handlers, so Hook must follow Make or the lookup finds nothing. The selectors go first,
 * in tab order, then the single controls, then the byte labels across the last two batches.
 */
#include "window/Window1.h"

#include "platform/network/UDPSocket.h"
#include "platform/object/Delegate.h"
#include "platform/object/PropertyList.h"
#include "platform/object/Require.h"
#include "platform/widgets/Listbox.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/TextField.h"
#include "window/DesignProperties.h"
#include "window/Window1Label3.h"
#include "window/Window1PopupMenu1.h"
#include "window/Window1UDPSocket1Wrapper.h"

#include <array>

namespace {

using platform::Control;

// The selectors are made in the order of their tab stops, not of their indices.
constexpr std::array<std::int32_t, 29> PopupMenu1MakingOrder = {0,  1,  2,  25, 24, 23, 22, 21, 20, 19,
                                                                18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
                                                                8,  7,  6,  5,  4,  3,  26, 28, 27};

// The base class's constructor, for controls that have none of their own.
template <class Class>
void ConstructPlain(platform::Object& object)
{
    // The reference dynamic_cast throws std::bad_cast when the object is not of Class.
    dynamic_cast<Class&>(object).Constructor();
}

} // namespace

template <class Narrowed>
platform::Ref<Narrowed> Window1::Find(const std::string& name, std::int32_t index) const
{
    // IndexNone picks the name-only lookup; any other index picks the element lookup.
    return platform::RuntimeCheckCast<Narrowed>(index == Control::IndexNone ? _ControlByName(name)
                                                                            : _ControlByNameIndex(name, index));
}

// The design goes to the control as the window registered it, so one the window cannot find by
// name and index, or one of another class, fails before any property is set.
template <class Narrowed, class Construct>
void Window1::Make(const platform::ClassRecord& made, const std::string& name, std::int32_t index,
                   Construct construct, std::string_view designProperties)
{
    {
        // The inner scope drops this reference before the properties are set, so the control
        // reached below is the one held by the window.
        const Ref<platform::Object> object = New(made);
        // The constructor runs before registration, so the control is registered fully
        // constructed.
        construct(*object);
        _AddControl(name, object);
    }
    platform::_SetProperties(Find<Narrowed>(name, index), designProperties);
}

template <class Narrowed, class Sender>
void Window1::Hook(const std::string& name, std::int32_t index, int eventNumber,
                   void (Window1::*handler)(const Ref<Sender>&), const char* signature)
{
    const Ref<Narrowed> object =
        platform::Require(Find<Narrowed>(name, index), "The window lost " + name + " before its event was hooked.");
    // The delegate is bound to the window's own shared pointer, narrowed to Window1 to match the
    // handler.
    const auto self = std::static_pointer_cast<Window1>(shared_from_this());
    object->AddEventHandler(eventNumber, platform::RuntimeCreateDelegate(handler, self, signature, 1));
}

void Window1::_CreateControls0()
{
    // Element 25 is made fourth, after 0, 1 and 2, because its tab index is 3.
    for (const std::int32_t index : PopupMenu1MakingOrder) {
        Make<platform::PopupMenu>(
            Window1PopupMenu1::Record(), "PopupMenu1", index,
            [index](platform::Object& object) { dynamic_cast<Window1PopupMenu1&>(object).Constructor(index); },
            design::PopupMenu1(index));
        Hook<platform::PopupMenu>("PopupMenu1", index, Control::OpenEvent, &Window1::PopupMenu1_Open,
                                  "( PopupMenu )");
    }
    Make<platform::Label>(platform::Label::Record(), "Label1", Control::IndexNone,
                          ConstructPlain<platform::Label>, design::Label1());
}

void Window1::_CreateControls1()
{
    Make<platform::TextField>(platform::TextField::Record(), "TextField1", Control::IndexNone,
                              ConstructPlain<platform::TextField>, design::TextField1());
    Make<platform::PushButton>(platform::PushButton::Record(), "PushButton1", Control::IndexNone,
                               ConstructPlain<platform::PushButton>, design::PushButton1());
    // Hooked right after Make, once its name is known to the lookup. The text fields, the log list
    // and the single labels get no handler.
    Hook<platform::PushButton>("PushButton1", Control::IndexNone, platform::PushButton::ActionEvent,
                               &Window1::PushButton1_Action, "( PushButton )");
    Make<platform::Listbox>(platform::Listbox::Record(), "Listbox1", Control::IndexNone,
                            ConstructPlain<platform::Listbox>, design::Listbox1());
    // Made from the wrapper's record, but narrowed and looked up as a plain UDPSocket.
    Make<platform::UDPSocket>(Window1UDPSocket1Wrapper::Record(), "UDPSocket1", Control::IndexNone,
                              ConstructPlain<Window1UDPSocket1Wrapper>, design::UDPSocket1());
    Hook<platform::UDPSocket>("UDPSocket1", Control::IndexNone, platform::UDPSocket::DataAvailableEvent,
                              &Window1::UDPSocket1_DataAvailable, "( UDPSocket )");
    Make<platform::TextField>(platform::TextField::Record(), "TextField2", Control::IndexNone,
                              ConstructPlain<platform::TextField>, design::TextField2());
    Make<platform::Label>(platform::Label::Record(), "Label2", Control::IndexNone,
                          ConstructPlain<platform::Label>, design::Label2());
    // Elements 0 to 23 are made here and 24 to 28 in the third batch, so each of the 29 is made
    // once.
    MakeLabel3Elements(0, 23);
}

void Window1::_CreateControls2()
{
    MakeLabel3Elements(24, 28);
}

void Window1::MakeLabel3Elements(std::int32_t first, std::int32_t last)
{
    // Both ends are included.
    for (std::int32_t index = first; index <= last; ++index) {
        Make<platform::Label>(
            Window1Label3::Record(), "Label3", index,
            [index](platform::Object& object) { dynamic_cast<Window1Label3&>(object).Constructor(index); },
            design::Label3(index));
        Hook<platform::Label>("Label3", index, Control::OpenEvent, &Window1::Label3_Open, "( Label )");
    }
}
