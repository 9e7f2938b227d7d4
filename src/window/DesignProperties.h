#pragma once

#include <string>

// The designed state of the main window and of each object on it, one stored property list per
// object, in the encoding platform::_SetProperties reads. Each list is built once, on first use.
namespace design {

[[nodiscard]] const std::string& Window1();

// Array elements by element number, 0 to 28; another number raises OutOfBoundsException.
[[nodiscard]] const std::string& PopupMenu1(int index);
[[nodiscard]] const std::string& Label3(int index);

[[nodiscard]] const std::string& Label1();
[[nodiscard]] const std::string& Label2();
[[nodiscard]] const std::string& TextField1();
[[nodiscard]] const std::string& TextField2();
[[nodiscard]] const std::string& PushButton1();
[[nodiscard]] const std::string& Listbox1();
[[nodiscard]] const std::string& UDPSocket1();

} // namespace design
