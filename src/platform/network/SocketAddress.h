#pragma once

#include <QHostAddress>

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace platform {

// Addresses in the system's form, kept in a sockaddr_in6, which also holds an IPv4 one.

// The address and port for a socket of the family: on an IPv6 socket an IPv4 address is
// IPv4-mapped. Returns the length to pass the system, or 0 when an IPv4 socket cannot reach it.
[[nodiscard]] socklen_t ToSocketAddress(const QHostAddress& address, quint16 port, int family, sockaddr_in6& out);
[[nodiscard]] std::int32_t PortOf(const sockaddr_in6& address);
// An IPv4 address, IPv4-mapped or not, in dotted form; an IPv6 one as Qt writes it.
[[nodiscard]] std::string AddressText(const sockaddr_in6& address);

} // namespace platform
