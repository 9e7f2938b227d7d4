/*
 * A UDP socket that is also a pane child, so the window can treat it like its controls: it carries
 * an index and a weak link to its window.
 */
#pragma once

#include "platform/network/UDPSocket.h"
#include "platform/object/WeakRef.h"
#include "platform/widgets/PaneChild.h"

#include <cstdint>

// The window's socket: a UDP socket that knows its window (weakly) and its index.
class Window1UDPSocket1Wrapper : public platform::UDPSocket, public platform::PaneChild {
public:
    static const platform::ClassRecord& Record();
    [[nodiscard]] const platform::ClassRecord& classRecord() const override;

    void Constructor() override;

    void _SetWindow(const platform::Ref<platform::Window>& window) override;
    [[nodiscard]] platform::Ref<platform::Window> Window() const override;
    [[nodiscard]] std::int32_t _Index() const override { return Index; }
    // _Index and _SetIndex read and write the same public Index field that the class record
    // exposes as a property.
    void _SetIndex(std::int32_t index) override { Index = index; }

    std::int32_t Index = 0;

private:
    // Null until _SetWindow runs.
    platform::Ref<platform::WeakRef> ownerWindow_;
};
