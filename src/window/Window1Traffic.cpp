#include "window/Window1.h"

#include "platform/network/UDPSocket.h"
#include "platform/object/MemoryBlock.h"
#include "platform/object/Require.h"
#include "platform/object/Text.h"
#include "platform/widgets/Listbox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/TextField.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace {

using platform::Require;

constexpr std::size_t FrameSize = 29;

// A byte in decimal after one space.
constexpr std::size_t LongestByteText = 4;

// Appends " b0 b1 ...": each byte in decimal after one space.
void AppendDecimalBytes(std::string& text, std::string_view bytes)
{
    text.reserve(text.size() + bytes.size() * LongestByteText);
    std::array<char, LongestByteText> digits{' '};
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text.append(digits.data(), std::to_chars(digits.data() + 1, digits.data() + digits.size(), value).ptr);
    }
}

} // namespace

void Window1::PushButton1_Action(const Ref<platform::PushButton>& /*sender*/)
{
    platform::MemoryBlock frame(FrameSize);
    for (std::size_t index = 0; index < FrameSize; ++index) {
        const std::int32_t row =
            Require(PopupMenu1(static_cast<std::int32_t>(index)), "The window lacks a byte selector.")->ListIndex();
        if (row < 0 || row > 255)
            throw platform::OutOfBoundsException("Byte selector " + platform::Str(static_cast<std::int64_t>(index)) +
                                                 " has no byte value selected.");
        frame.SetByte(index, static_cast<std::uint8_t>(row));
    }

    // "address:port" as the two fields hold it, for the log line and for the send.
    const auto target = [this] {
        return Require(TextField1(), "The window has no TextField1.")->Text() + ":" +
               Require(TextField2(), "The window has no TextField2.")->Text();
    };
    std::string row = "<-- " + target() + " -";
    AppendDecimalBytes(row, frame.ToString());
    Require(Listbox1(), "The window has no Listbox1.")->InsertRow(0, row);

    const Ref<platform::UDPSocket> socket = Require(UDPSocket1(), "The window has no UDPSocket1.");
    socket->Write(target(), frame.ToString());
}

void Window1::UDPSocket1_DataAvailable(const Ref<platform::UDPSocket>& sender)
{
    const auto datagram = Require(Require(sender, "DataAvailable arrived without its socket.")->Read(),
                                  "The socket had no datagram to read.");
    // The sender's port, so the head reads as the peer's address and port; an IPv6 address in
    // brackets, so that its last group does not read as the port.
    const std::string& address = datagram->Address();
    const std::string peer = address.find(':') == std::string::npos ? address : "[" + address + "]";
    std::string row = "--> " + peer + ":" + platform::Str(datagram->Port()) + " -";
    AppendDecimalBytes(row, datagram->Data());
    Require(Listbox1(), "The window has no Listbox1.")->InsertRow(0, row);
}
