#pragma once

#include "platform/ClassRecord.h"
#include "platform/Label.h"
#include "platform/Listbox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/UDPSocket.h"
#include "platform/Window.h"

#include <array>

using RecordOf = const platform::ClassRecord& (*)();

// The framework classes the main window is made of, in the order the property-list fuzzer's first
// input byte picks them. Window stands for the window itself.
inline constexpr std::array<RecordOf, 7> FuzzedClasses = {
    &platform::Window::Record,     &platform::PopupMenu::Record, &platform::Label::Record,
    &platform::TextField::Record,  &platform::PushButton::Record, &platform::Listbox::Record,
    &platform::UDPSocket::Record};
