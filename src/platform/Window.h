#pragma once

#include "platform/ClassRecord.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A top-level window. It holds the objects registered with it by name (control-array elements
// share a name and differ by Index); its class-level events are virtual hooks that a subclass
// overrides. The framework holds every open window until it is closed.
class Window : public Object {
public:
    Window();
    ~Window() override;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Builds the window: control creation, layout, the controls' Open events, the window's own
    // Open event, then shows it. A failure in any of them propagates to the caller.
    virtual void Constructor();

    // Allocates an object of the class as one of this window's; its constructor has not run.
    [[nodiscard]] Ref<Object> New(const ClassRecord& record);
    void _AddControl(const std::string& name, const Ref<Object>& object);
    // The first object registered under the name, or nil.
    [[nodiscard]] Ref<Object> _ControlByName(std::string_view name) const;
    // The control registered under the name whose Index is the given one, or nil.
    [[nodiscard]] Ref<Object> _ControlByNameIndex(std::string_view name, std::int32_t index) const;
    // Every registered object with its name, in the order of registration.
    [[nodiscard]] const std::vector<std::pair<std::string, Ref<Object>>>& Registrations() const noexcept
    {
        return registrations_;
    }

    // The top-level widget, and the area below the menu bar where controls are placed.
    [[nodiscard]] QWidget* Widget() const noexcept { return widget_; }
    [[nodiscard]] QWidget* ContentArea() const noexcept { return contentArea_; }

protected:
    virtual void CreateControls();
    virtual void Layout();
    virtual void Event_Open();

private:
    std::vector<std::pair<std::string, Ref<Object>>> registrations_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> contentArea_;
};

// The open window of that class name, or nil.
[[nodiscard]] Ref<Window> _GetImplicitWindow(std::string_view className);
// The open window of that class name; when there is none, one is made and opened.
[[nodiscard]] Ref<Window> OpenImplicitWindow(std::string_view className);
// Lets go of every open window, so that no widget outlives the end of the run.
void ReleaseOpenWindows();

} // namespace platform
