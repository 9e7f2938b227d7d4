/*
 * Holds every constructed window in a process-wide list until Qt accepts its close event, and runs
 * a window's build sequence. Constructor makes the widget and content area and joins the list. It
 * then calls CreateControls and Layout, raises each registered control's Open event, raises the
 * window's Event_Open and finally shows the window. Objects made through New are tied to this
 * window, and _AddControl registers them by name for the lookups. OpenImplicitWindow reuses an
 * open window of a class or builds one.
 */
#include "platform/Window.h"

#include "platform/Control.h"
#include "platform/MainThread.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>


namespace platform {

namespace {

// The framework holds every open window; closing one lets it go.
std::vector<Ref<Window>>& OpenWindows()
{
    static std::vector<Ref<Window>> windows;
    return windows;
}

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
    // Kept only as an address to compare against the list; it is never dereferenced.
    const Window* window_;
};

} // namespace

Window::Window() = default;

Window::~Window()
{
    // Controls let go of their widgets before the window's widget goes.
    registrations_.clear();
    // widget_ is a QPointer, so if Qt has already deleted the widget, data() is null and the
    // delete does nothing.
    delete widget_.data();
}

const ClassRecord& Window::Record()
{
    static const ClassRecord record("Window", &Object::Record(), {}, [] { return std::make_shared<Window>(); });
    return record;
}

const ClassRecord& Window::classRecord() const
{
    return Record();
}

void Window::Constructor()
{
    CheckMainThread();
    widget_ = new QWidget;
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    contentArea_ = new QWidget(widget_);
    layout->addWidget(contentArea_);
    widget_->installEventFilter(new CloseWatcher(this, widget_));
    // shared_from_this needs an owning shared_ptr, so Constructor may only run on a window already
    // held by one.
    OpenWindows().push_back(std::static_pointer_cast<Window>(shared_from_this()));

    CreateControls();
    Layout();
    // Copy: an Open handler may register further objects.
    const auto registered = registrations_;
    for (const auto& [name, object] : registered) {
        if (dynamic_cast<Control*>(object.get()))
            object->RaiseEvent(Control::OpenEvent);
    }
    Event_Open();
    widget_->show();
}

Ref<Object> Window::New(const ClassRecord& record)
{
    Ref<Object> object = RuntimeNewObject(record);
    if (auto* control = dynamic_cast<Control*>(object.get()))
        control->SetWindow(std::static_pointer_cast<Window>(shared_from_this()));
    return object;
}

void Window::_AddControl(const std::string& name, const Ref<Object>& object)
{
    CheckMainThread();
    if (!object)
        throw NilObjectException("A nil object was registered as " + name + ".");
    registrations_.emplace_back(name, object);
}

Ref<Object> Window::_ControlByName(std::string_view name) const
{
    for (const auto& [registeredName, object] : registrations_) {
        // Names match without regard to case: "Label1" and "label1" find the same object.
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
    // The class name must match exactly, case included, and the first match in opening order wins.
    for (const Ref<Window>& window : OpenWindows()) {
        if (window->classRecord().Name() == className)
            return window;
    }
    return nullptr;
}

Ref<Window> OpenImplicitWindow(std::string_view className)
{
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
    // Clears the moved-from vector so it is certainly empty; the windows themselves go when the
    // local copy is destroyed at the function's end.
    OpenWindows().clear();
}

} // namespace platform
