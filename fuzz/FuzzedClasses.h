#pragma once

#include "platform/network/UDPSocket.h"
#include "platform/object/ClassRecord.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Listbox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/Window.h"

#include <array>

using RecordOf = const platform::ClassRecord& (*)();

// The framework classes the main window is made of, in the order the property-list fuzzer's first
// input byte picks them. Window stands for the window itself.
inline constexpr std::array<RecordOf, 7> FuzzedClasses = {
    &platform::Window::Record,     &platform::PopupMenu::Record, &platform::Label::Record,
    &platform::TextField::Record,  &platform::PushButton::Record, &platform::Listbox::Record,
    &platform::UDPSocket::Record};
