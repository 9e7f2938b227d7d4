#pragma once

#include "platform/object/Object.h"

#include <cstdint>

namespace platform {

class Window;

// An object that belongs to a window without being a control: the window tells it its owner
// when it is registered.
class PaneChild {
public:
    virtual ~PaneChild() = default;

    virtual void _SetWindow(const Ref<platform::Window>& window) = 0;
    [[nodiscard]] virtual Ref<platform::Window> Window() const = 0;
    [[nodiscard]] virtual std::int32_t _Index() const = 0;
    virtual void _SetIndex(std::int32_t index) = 0;

protected:
    PaneChild() = default;
    PaneChild(const PaneChild&) = default;
    PaneChild& operator=(const PaneChild&) = default;
};

} // namespace platform
