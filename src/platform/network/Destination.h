#pragma once

#include "platform/network/SocketException.h"

#include <QHostAddress>
#include <QHostInfo>

#include <string>
#include <string_view>

namespace platform {

// Where a datagram goes, read from "address:port" text. The text splits at its last ":", so an
// IPv6 address may stand bare or in brackets. White space around either part is ignored. The
// address is a dotted-quad IPv4 address, an IPv6 address or a host name to look up.
struct Destination {
    // Null while the host name waits for its look-up.
    QHostAddress address;
    // The host name as the resolver is to be asked for it, in ASCII; empty for an address.
    QString hostName;
    quint16 port = 0;

    // Reads the text without asking a name server. Raises SocketException, naming the text and
    // the reason, for anything it cannot send to.
    [[nodiscard]] static Destination Parse(std::string_view text);
    // Takes the first address the host name's look-up found. Raises SocketException, naming the
    // text and the reason, when it found none to send to.
    void Resolve(std::string_view text, const QHostInfo& answer);
};

// The failure of a send to the destination text, for the reason given.
[[nodiscard]] SocketException CannotSendTo(std::string_view text, const std::string& reason);

} // namespace platform
