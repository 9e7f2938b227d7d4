/*
 * Registers the socket wrapper as a UDPSocket subclass whose Index field is exposed as an integer
 * property. It keeps its window only through a weak reference, so the socket does not keep the
 * window alive.
 */
#include "window/Window1UDPSocket1Wrapper.h"

#include "platform/widgets/Window.h"

const platform::ClassRecord& Window1UDPSocket1Wrapper::Record()
{
    static const platform::ClassRecord record(
        "Window1._wrapper_UDPSocket1", &platform::UDPSocket::Record(),
        {platform::StoredProperty("Index", platform::PropertyType::Integer, &Window1UDPSocket1Wrapper::Index)},
        [] { return std::make_shared<Window1UDPSocket1Wrapper>(); });
    return record;
}

const platform::ClassRecord& Window1UDPSocket1Wrapper::classRecord() const
{
    return Record();
}

void Window1UDPSocket1Wrapper::Constructor()
{
    platform::UDPSocket::Constructor();
}

void Window1UDPSocket1Wrapper::_SetWindow(const platform::Ref<platform::Window>& window)
{
    // Each call replaces the previous link with a new weak reference.
    ownerWindow_ = std::make_shared<platform::WeakRef>(window);
}

platform::Ref<platform::Window> Window1UDPSocket1Wrapper::Window() const
{
    // Null both before any _SetWindow call and once the window is gone.
    if (!ownerWindow_ || !ownerWindow_->Value())
        return nullptr;
    return platform::RuntimeCheckCast<platform::Window>(ownerWindow_->Value());
}
