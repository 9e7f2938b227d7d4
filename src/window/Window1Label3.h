/*
 * Traits that plug the Label3 array into ControlArrayElement: the registered class name, the array
 * name, the handler signature, the Open handler and each element's designed list.
 */
#pragma once

#include "platform/widgets/Label.h"
#include "window/ControlArrayElement.h"
#include "window/DesignProperties.h"

// The byte labels: elements 0 to 28 of the array "Label3".
struct Label3Family {
    static constexpr const char* ClassName = "Window1.Label3";
    static constexpr const char* ArrayName = "Label3";
    static constexpr const char* Signature = "( Label )";
    static constexpr auto OpenHandler = &Window1::Label3_Open;
    // Throws OutOfBoundsException for an element number outside 0 to 28, as design::Label3 does.
    static const std::string& DesignProperties(std::int32_t index) { return design::Label3(index); }
};

using Window1Label3 = ControlArrayElement<platform::Label, Label3Family>;
