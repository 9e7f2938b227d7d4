/*
 * Converts a QHostAddress and port into the system's socket address for the socket's family, and
 * turns such an address back into a port and text. On an AF_INET socket only an IPv4 address fits.
 * On an IPv6 socket an IPv4 address is written IPv4-mapped, so one socket reaches both families.
 */
#include "platform/network/SocketAddress.h"

#include <net/if.h>

#include <cstring>

namespace platform {

namespace {

std::uint32_t ScopeIndex(const QString& scope)
{
    bool numeric = false;
    const std::uint32_t index = scope.toUInt(&numeric);
    // Digits are taken as an interface index; anything else as an interface name, which
    // if_nametoindex gives as 0 when unknown.
    return numeric ? index : if_nametoindex(scope.toLocal8Bit().constData());
}

} // namespace

socklen_t ToSocketAddress(const QHostAddress& address, quint16 port, int family, sockaddr_in6& out)
{
    out = {};
    const bool ipv4 = address.protocol() == QAbstractSocket::IPv4Protocol;
    if (family == AF_INET) {
        if (!ipv4)
            return 0;
        // A sockaddr_in fits inside the sockaddr_in6 that was zeroed above.
        auto& plain = reinterpret_cast<sockaddr_in&>(out);
        plain.sin_family = AF_INET;
        plain.sin_port = htons(port);
        plain.sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof plain;
    }
    out.sin6_family = AF_INET6;
    out.sin6_port = htons(port);
    if (ipv4) {
        const std::uint32_t bigEndian = htonl(address.toIPv4Address());
        out.sin6_addr.s6_addr[10] = 0xFF;
        out.sin6_addr.s6_addr[11] = 0xFF;
        std::memcpy(&out.sin6_addr.s6_addr[12], &bigEndian, sizeof bigEndian);
    } else {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&out.sin6_addr, bytes.c, sizeof bytes.c);
        if (!address.scopeId().isEmpty())
            out.sin6_scope_id = ScopeIndex(address.scopeId());
    }
    return sizeof out;
}

std::int32_t PortOf(const sockaddr_in6& address)
{
    // The family field tells which of the two layouts holds the port.
    const in_port_t port = address.sin6_family == AF_INET6 ? address.sin6_port
                                                           : reinterpret_cast<const sockaddr_in&>(address).sin_port;
    return ntohs(port);
}

std::string AddressText(const sockaddr_in6& address)
{
    const QHostAddress host(reinterpret_cast<const sockaddr*>(&address));
    bool mapped = false;
    const quint32 ipv4 = host.toIPv4Address(&mapped);
    // toIPv4Address also succeeds for a mapped IPv6 address, so the protocol check picks out the
    // mapped case to print it dotted.
    if (mapped && host.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(ipv4).toString().toStdString();
    return host.toString().toStdString();
}

} // namespace platform
