/*
 * Implements the top-level window. Constructor builds a QWidget whose vertical layout holds an
 * optional menu bar above a content area, and hangs watchers on them. It then creates the
 * controls, raises their Open events and then the window's, orders tabs and finally shows the
 * window. Each constructed window is held in one process-wide list, which a close or
 * ReleaseOpenWindows empties so the window can go. Setters and UpdateWidget keep title, flags,
 * background, menu bar and size in line with the fields; content-area resizes after opening shift
 * the locked controls. Registered objects are found by case-insensitive name, with or without an
 * index.
 */
#include "platform/widgets/Window.h"

#include "platform/object/MainThread.h"
#include "platform/object/Text.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/PaneChild.h"
#include "platform/widgets/RectControl.h"
#include "platform/widgets/UIProperty.h"
#include "platform/widgets/WidgetGeometry.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <xcb/xproto.h>

#include <algorithm>
#include <functional>

namespace platform {

namespace {

// The framework holds every open window; closing one lets it go.
// Never destroyed: widgets must not be torn down among the process's static destructors, after
// the toolkit's own statics are gone. The finalisers release the windows before the run ends.
std::vector<Ref<Window>>& OpenWindows()
{
    static auto* windows = new std::vector<Ref<Window>>;
    return *windows;
}

// The pointer is only compared with the list's entries; a window not in the list leaves it
// unchanged.
void Release(const Window* window)
{
    std::erase_if(OpenWindows(), [window](const Ref<Window>& open) { return open.get() == window; });
}

class CloseWatcher : public QObject {
public:
    CloseWatcher(const Window* window, QObject* parent)
        : QObject(parent)
        , window_(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->isAccepted()) {
            // The window goes once Qt has finished with the event that closed it.
            QTimer::singleShot(0, QCoreApplication::instance(), [window = window_] { Release(window); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const Window* window_;
};

// Another X client may destroy the window (XDestroyWindow); Qt's xcb platform then only reports it
// as no longer exposed. The window closes as if the operator had closed it, so that the run does
// not go on without it.
class DestroyWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    explicit DestroyWatcher(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit of response_type marks an event sent by another client and is masked off;
        // only the destruction of this window's own X window counts.
        if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY &&
            static_cast<const xcb_destroy_notify_event_t*>(message)->window == window_->internalWinId()) {
            // Closed once Qt has finished with the X event.
            QMetaObject::invokeMethod(window_, [window = window_] { window->close(); }, Qt::QueuedConnection);
        }
        // Returning false lets Qt handle every native event as usual.
        return false;
    }

private:
    QWidget* window_;
};

class ResizeWatcher : public QObject {
public:
    ResizeWatcher(std::function<void(QSize)> resized, QObject* parent)
        : QObject(parent)
        , resized_(std::move(resized))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is passed on unchanged after the size is reported.
        if (event->type() == QEvent::Resize)
            resized_(static_cast<QResizeEvent*>(event)->size());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QSize)> resized_;
};

} // namespace

Window::Window() = default;

Window::~Window()
{
    // Controls let go of their widgets before the window's widget goes.
    registrations_.clear();
    // Deleting the top-level widget also deletes the content area, the menu bar and the watchers
    // parented to them.
    delete widget_.data();
}

const ClassRecord& Window::Record()
{
    using W = Window;
    // Width, Height and Title go through setters that refresh at once; fields declared without an
    // update, such as Frame, Placement or FullScreen, are only stored.
    static const ClassRecord record(
        "Window", &Object::Record(),
        {AccessedProperty<W>("Width", PropertyType::Integer, &W::Width, &W::SetWidth),
         AccessedProperty<W>("Height", PropertyType::Integer, &W::Height, &W::SetHeight),
         UIProperty("MinWidth", PropertyType::Integer, &W::minWidth_, &W::UpdateWidget),
         UIProperty("MinHeight", PropertyType::Integer, &W::minHeight_, &W::UpdateWidget),
         UIProperty("MaxWidth", PropertyType::Integer, &W::maxWidth_, &W::UpdateWidget),
         UIProperty("MaxHeight", PropertyType::Integer, &W::maxHeight_, &W::UpdateWidget),
         UIProperty("Frame", PropertyType::Integer, &W::frame_),
         AccessedProperty<W>("Title", PropertyType::String, &W::Title, &W::SetTitle),
         UIProperty("CloseButton", PropertyType::Boolean, &W::closeButton_, &W::UpdateWidget),
         UIProperty("Resizeable", PropertyType::Boolean, &W::resizeable_, &W::UpdateWidget),
         UIProperty("MaximizeButton", PropertyType::Boolean, &W::maximizeButton_, &W::UpdateWidget),
         UIProperty("MinimizeButton", PropertyType::Boolean, &W::minimizeButton_, &W::UpdateWidget),
         UIProperty("FullScreenButton", PropertyType::Boolean, &W::fullScreenButton_),
         UIProperty("Composite", PropertyType::Boolean, &W::composite_),
         UIProperty("MacProcId", PropertyType::Integer, &W::macProcId_),
         UIProperty("Placement", PropertyType::Integer, &W::placement_),
         UIProperty("Visible", PropertyType::Boolean, &W::visible_, &W::UpdateWidget),
         UIProperty("LiveResize", PropertyType::Boolean, &W::liveResize_),
         UIProperty("FullScreen", PropertyType::Boolean, &W::fullScreen_),
         UIProperty("HasBackColor", PropertyType::Boolean, &W::hasBackColor_, &W::UpdateWidget),
         UIProperty("BackColor", PropertyType::Color, &W::backColor_, &W::UpdateWidget),
         UIProperty("MenuBarVisible", PropertyType::Boolean, &W::menuBarVisible_, &W::UpdateWidget)},
        [] { return std::make_shared<Window>(); });
    return record;
}

const ClassRecord& Window::classRecord() const
{
    return Record();
}

void Window::Constructor()
{
    CheckMainThread();
    // The top-level widget has no parent; this object deletes it in its destructor.
    widget_ = new QWidget;
    widget_->setObjectName(QString::fromStdString(classRecord().Name()));
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's own limits become the content area's plus the menu bar.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    contentArea_ = new QWidget(widget_);
    contentArea_->setObjectName("ContentArea");
    layout->addWidget(contentArea_);
    widget_->installEventFilter(new CloseWatcher(this, widget_));
    // Owned by the window's widget; it registers itself with the application for native events.
    new DestroyWatcher(widget_);
    // Resizes are watched on the content area, so the menu bar's height never reaches the
    // controls' anchoring.
    contentArea_->installEventFilter(new ResizeWatcher([this](QSize size) { ContentAreaResized(size); }, contentArea_));
    ShowMenuBar();
    // Runs while opened_ is still false, so size, flags and title apply but the window stays
    // hidden while its controls are made.
    UpdateWidget();
    // Held from here on, before any Open handler runs; shared_from_this needs the window to be
    // owned by a shared pointer already.
    OpenWindows().push_back(std::static_pointer_cast<Window>(shared_from_this()));

    // Subclass hooks, empty here: controls are made and placed before any Open event.
    CreateControls();
    Layout();
    // Copy: an Open handler may register further objects.
    const auto registered = registrations_;
    for (const auto& [name, object] : registered) {
        if (dynamic_cast<Control*>(object.get()))
            object->RaiseEvent(Control::OpenEvent);
    }
    // Controls' Open events come first, in registration order, then the window's own.
    Event_Open();
    OrderTabs();
    widget_->setVisible(visible_);
    // Anchors follow resizes from here on, so the stored layout stands exactly as designed.
    anchoredSize_ = QSize(width_, height_);
    opened_ = true;
}

void Window::SetWidth(std::int32_t width)
{
    // Stores and refreshes at once; UpdateGeometry may then pull the width back within the limits.
    CheckMainThread();
    width_ = width;
    UpdateWidget();
}

void Window::SetHeight(std::int32_t height)
{
    CheckMainThread();
    height_ = height;
    UpdateWidget();
}

void Window::SetTitle(const std::string& title)
{
    CheckMainThread();
    title_ = title;
    UpdateWidget();
}

void Window::SetMenuBar(const Ref<platform::MenuBar>& menuBar)
{
    CheckMainThread();
    menuBar_ = menuBar;
    ShowMenuBar();
    UpdateWidget();
}

void Window::UpdateWidget()
{
    if (!widget_)
        return;
    widget_->setWindowTitle(QString::fromStdString(title_));
    UpdateFlags();
    contentArea_->setAutoFillBackground(hasBackColor_);
    QPalette palette;
    // Without HasBackColor the content area gets a default palette and no fill, so the style's own
    // background shows.
    if (hasBackColor_)
        palette.setColor(QPalette::Window, ToQColor(backColor_));
    contentArea_->setPalette(palette);
    if (qtMenuBar_)
        qtMenuBar_->setVisible(menuBarVisible_ && menuBar_);
    UpdateGeometry();
    // Before the constructor finishes, Visible is stored but not applied.
    if (opened_)
        widget_->setVisible(visible_);
}

void Window::UpdateFlags()
{
    // CustomizeWindowHint leaves only the hinted buttons; maximising is offered only to a
    // resizeable window.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (closeButton_)
        flags |= Qt::WindowCloseButtonHint;
    if (minimizeButton_)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeButton_ && resizeable_)
        flags |= Qt::WindowMaximizeButtonHint;
    // New flags hide a shown window; UpdateWidget shows it again.
    if (widget_->windowFlags() != flags)
        widget_->setWindowFlags(flags);
}

void Window::UpdateGeometry()
{
    QSize minimum(WidgetExtent(minWidth_), WidgetExtent(minHeight_));
    QSize maximum(WidgetExtent(maxWidth_), WidgetExtent(maxHeight_));
    // Limits win over Width and Height, and the minimum over the maximum: with Min 300, Max 200
    // and Width 250, the width becomes 200 and then 300.
    const QSize size = QSize(WidgetExtent(width_), WidgetExtent(height_)).boundedTo(maximum).expandedTo(minimum);
    // A fixed window takes its size as both limits, so it cannot be resized by hand.
    if (!resizeable_)
        minimum = maximum = size;
    // Reading Width after a too-large set gives the clamped value shown.
    width_ = size.width();
    height_ = size.height();
    contentArea_->setMinimumSize(minimum);
    contentArea_->setMaximumSize(maximum);
    // The layout takes the new limits before the resize, so the window's own limits already match.
    widget_->layout()->activate();
    // The stored size is the content area's, so the window adds the menu bar's height at that
    // width.
    widget_->resize(size.width(), size.height() + MenuBarHeight(size.width()));
}

int Window::MenuBarHeight(int width) const
{
    if (!qtMenuBar_ || qtMenuBar_->isHidden())
        return 0;
    // heightForWidth gives -1 when height does not depend on width; the size hint's height then
    // serves.
    const int height = qtMenuBar_->heightForWidth(width);
    return height >= 0 ? height : qtMenuBar_->sizeHint().height();
}

void Window::ShowMenuBar()
{
    // The Qt bar is created only once a menu bar object is given; after that it is kept and only
    // emptied.
    if (!widget_ || (!menuBar_ && !qtMenuBar_))
        return;
    if (!qtMenuBar_) {
        qtMenuBar_ = new QMenuBar(widget_);
        qtMenuBar_->setObjectName("MenuBar");
        // The layout places the bar above the content area, outside its list of items.
        widget_->layout()->setMenuBar(qtMenuBar_);
    }
    // The actions belong to the menu items; clearing only takes them off this bar.
    qtMenuBar_->clear();
    if (!menuBar_)
        return;
    // Items without an action are left off the bar.
    for (std::size_t i = 0; i < menuBar_->Count(); ++i) {
        if (QAction* action = menuBar_->Item(i)->Action())
            qtMenuBar_->addAction(action);
    }
}

void Window::ContentAreaResized(QSize size)
{
    // Width and Height follow the content area's real size, even before opening.
    width_ = size.width();
    height_ = size.height();
    if (!opened_)
        return;
    // From 400 by 300 to 450 by 280 the delta is (50, -20), which each rectangle control applies
    // by its locks.
    const QSize delta = size - anchoredSize_;
    // Stored before the controls move, so the next resize measures from this size.
    anchoredSize_ = size;
    if (delta.isNull())
        return;
    for (const auto& [name, object] : registrations_) {
        if (auto* control = dynamic_cast<RectControl*>(object.get()))
            control->FollowContentArea(delta.width(), delta.height());
    }
}

void Window::OrderTabs() const
{
    std::vector<RectControl*> stops;
    for (const auto& [name, object] : registrations_) {
        auto* control = dynamic_cast<RectControl*>(object.get());
        // TabStop False leaves a widget without TabFocus, which keeps it out of the chain.
        if (control && control->Widget() && (control->Widget()->focusPolicy() & Qt::TabFocus))
            stops.push_back(control);
    }
    // Stable: controls with equal TabIndex keep their registration order.
    std::ranges::stable_sort(stops, {}, &RectControl::TabIndex);
    // Links each stop to the next; with one stop or none no order is set.
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
}

Ref<Object> Window::New(const ClassRecord& record)
{
    Ref<Object> object = RuntimeNewObject(record);
    // A control made through its window learns it at once; other objects learn it when registered.
    if (auto* control = dynamic_cast<Control*>(object.get()))
        control->SetWindow(std::static_pointer_cast<Window>(shared_from_this()));
    return object;
}

void Window::_AddControl(const std::string& name, const Ref<Object>& object)
{
    CheckMainThread();
    if (!object)
        throw NilObjectException("A nil object was registered as " + name + ".");
    // Names may repeat, as array elements share one; the lookups return the earliest match.
    registrations_.emplace_back(name, object);
    // Objects that are not controls learn their window when they are registered.
    if (auto* child = dynamic_cast<PaneChild*>(object.get()))
        child->_SetWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

Ref<Object> Window::_ControlByName(std::string_view name) const
{
    for (const auto& [registeredName, object] : registrations_) {
        // Case is ignored, so the first registration under any spelling of the name answers.
        if (EqualsIgnoringCase(registeredName, name))
            return object;
    }
    return nullptr;
}

Ref<Object> Window::_ControlByNameIndex(std::string_view name, std::int32_t index) const
{
    for (const auto& [registeredName, object] : registrations_) {
        const auto* control = dynamic_cast<const Control*>(object.get());
        if (control && control->Index() == index && EqualsIgnoringCase(registeredName, name))
            return object;
    }
    return nullptr;
}

void Window::CreateControls() {}

void Window::Layout() {}

void Window::Event_Open() {}

Ref<Window> _GetImplicitWindow(std::string_view className)
{
    // The first open window of exactly this class name; unlike the control lookups, case counts
    // here.
    for (const Ref<Window>& window : OpenWindows()) {
        if (window->classRecord().Name() == className)
            return window;
    }
    return nullptr;
}

Ref<Window> OpenImplicitWindow(std::string_view className)
{
    // Reuses an open window of the class; otherwise makes one, and its Constructor adds it to the
    // open list.
    if (Ref<Window> window = _GetImplicitWindow(className))
        return window;
    const ClassRecord* record = FindClass(className);
    if (!record)
        throw RuntimeException("There is no window class named " + std::string(className) + ".");
    Ref<Window> window = RuntimeCheckCast<Window>(RuntimeNewObject(*record));
    window->Constructor();
    return window;
}

void ReleaseOpenWindows()
{
    // Moved out first: a window's destructor must not meet a list being cleared.
    const std::vector<Ref<Window>> windows = std::move(OpenWindows());
    // The moved-from list is cleared to a known empty state; the windows go with the local list as
    // the function returns.
    OpenWindows().clear();
}

} // namespace platform
