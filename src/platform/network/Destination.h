#pragma once

#include <QHostAddress>

#include <string_view>

namespace platform {

// Where a datagram goes, read from "address:port" text. The text splits at its last ":", so an
// IPv6 address may stand bare or in brackets. White space around either part is ignored. The
// address is a dotted-quad IPv4 address, an IPv6 address or a host name, which is resolved.
struct Destination {
    QHostAddress address;
    quint16 port = 0;

    // Raises SocketException, naming the text and the reason, for anything it cannot send to.
    [[nodiscard]] static Destination Parse(std::string_view text);
};

} // namespace platform
