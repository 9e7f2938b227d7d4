#include "window/Window1.h"

#include "platform/network/UDPSocket.h"
#include "platform/object/MemoryBlock.h"
#include "platform/object/Require.h"
#include "platform/object/Text.h"
#include "platform/widgets/Listbox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/TextField.h"

#include <string>

namespace {

using platform::Require;

constexpr std::size_t FrameSize = 29;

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
    Require(Listbox1(), "The window has no Listbox1.")->InsertByteRow(0, "<-- " + target() + " -", frame.ToString());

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
    Require(Listbox1(), "The window has no Listbox1.")
        ->InsertByteRow(0, "--> " + peer + ":" + platform::Str(datagram->Port()) + " -", datagram->Data());
}
