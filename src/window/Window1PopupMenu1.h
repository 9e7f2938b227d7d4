/*
 * Traits that plug the PopupMenu1 array into ControlArrayElement: its class name, array name,
 * handler signature, Open handler and each element's designed list.
 */
#pragma once

#include "platform/widgets/PopupMenu.h"
#include "window/ControlArrayElement.h"
#include "window/DesignProperties.h"

// The byte selectors: elements 0 to 28 of the array "PopupMenu1".
struct PopupMenu1Family {
    static constexpr const char* ClassName = "Window1.PopupMenu1";
    static constexpr const char* ArrayName = "PopupMenu1";
    static constexpr const char* Signature = "( PopupMenu )";
    // The same handler that _CreateControls0 hooks to each selector's Open event.
    static constexpr auto OpenHandler = &Window1::PopupMenu1_Open;
    // Throws OutOfBoundsException outside 0 to 28.
    static const std::string& DesignProperties(std::int32_t index) { return design::PopupMenu1(index); }
};

using Window1PopupMenu1 = ControlArrayElement<platform::PopupMenu, PopupMenu1Family>;
