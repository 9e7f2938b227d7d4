#pragma once

#include "platform/object/ClassRecord.h"
#include "platform/widgets/MenuBar.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMenuBar;

namespace platform {

// A top-level window. It holds the objects registered with it by name (control-array elements
// share a name and differ by Index); its class-level events are virtual hooks that a subclass
// overrides. The framework holds every open window until it is closed.
//
// Width, Height and their limits are the content area's: the part below the menu bar where
// controls sit. Properties may be set before the constructor; it shows what was set.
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
    virtual void _AddControl(const std::string& name, const Ref<Object>& object);
    // The first object registered under the name, or nil.
    [[nodiscard]] virtual Ref<Object> _ControlByName(std::string_view name) const;
    // The control registered under the name whose Index is the given one, or nil.
    [[nodiscard]] virtual Ref<Object> _ControlByNameIndex(std::string_view name, std::int32_t index) const;
    // Every registered object with its name, in the order of registration.
    [[nodiscard]] const std::vector<std::pair<std::string, Ref<Object>>>& Registrations() const noexcept
    {
        return registrations_;
    }

    // The top-level widget, and the area below the menu bar where controls are placed.
    [[nodiscard]] QWidget* Widget() const noexcept { return widget_; }
    [[nodiscard]] QWidget* ContentArea() const noexcept { return contentArea_; }

    // The content area's current size.
    [[nodiscard]] std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t width);
    [[nodiscard]] std::int32_t Height() const noexcept { return height_; }
    void SetHeight(std::int32_t height);
    [[nodiscard]] const std::string& Title() const noexcept { return title_; }
    void SetTitle(const std::string& title);

    // The bar's menus show in the window's menu bar. One bar may serve several windows.
    [[nodiscard]] const Ref<platform::MenuBar>& MenuBar() const noexcept { return menuBar_; }
    void SetMenuBar(const Ref<platform::MenuBar>& menuBar);

protected:
    virtual void CreateControls();
    virtual void Layout();
    virtual void Event_Open();

private:
    void UpdateWidget();
    void UpdateFlags();
    void UpdateGeometry();
    void ShowMenuBar();
    [[nodiscard]] int MenuBarHeight(int width) const;
    void ContentAreaResized(QSize size);
    void OrderTabs() const;

    std::vector<std::pair<std::string, Ref<Object>>> registrations_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> contentArea_;
    QPointer<QMenuBar> qtMenuBar_;
    Ref<platform::MenuBar> menuBar_;
    bool opened_ = false;
    // The content size the controls are anchored to.
    QSize anchoredSize_;

    std::int32_t width_ = 600;
    std::int32_t height_ = 400;
    std::int32_t minWidth_ = 64;
    std::int32_t minHeight_ = 64;
    std::int32_t maxWidth_ = 32000;
    std::int32_t maxHeight_ = 32000;
    std::int32_t frame_ = 0;
    std::string title_ = "Untitled";
    bool closeButton_ = true;
    bool resizeable_ = true;
    bool maximizeButton_ = true;
    bool minimizeButton_ = true;
    bool fullScreenButton_ = false;
    bool composite_ = false;
    std::int32_t macProcId_ = 0;
    std::int32_t placement_ = 0;
    bool visible_ = true;
    bool liveResize_ = true;
    bool fullScreen_ = false;
    bool hasBackColor_ = false;
    std::uint32_t backColor_ = 0x00FFFFFF;
    bool menuBarVisible_ = true;
};

// The open window of that class name, or nil.
[[nodiscard]] Ref<Window> _GetImplicitWindow(std::string_view className);
// The open window of that class name; when there is none, one is made and opened.
[[nodiscard]] Ref<Window> OpenImplicitWindow(std::string_view className);
// Lets go of every open window, so that no widget outlives the end of the run.
void ReleaseOpenWindows();

} // namespace platform
