#include "platform/network/Destination.h"

#include "platform/network/SocketException.h"

#include <QHostInfo>

#include <algorithm>
#include <optional>
#include <string>

namespace platform {

namespace {

[[noreturn]] void Reject(std::string_view text, const std::string& reason)
{
    throw SocketException("Cannot send to \"" + std::string(text) + "\": " + reason + ".");
}

std::string Quoted(const QString& part)
{
    return "\"" + part.toStdString() + "\"";
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits only, checked as they come, so no length of text can wrap into another port.
std::optional<quint16> PortNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    unsigned value = 0;
    for (const QChar c : text) {
        if (!IsAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c.unicode() - u'0');
        if (value > 65535)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return static_cast<quint16>(value);
}

QHostAddress Resolve(std::string_view text, const QString& host)
{
    const bool bracketed = host.size() >= 2 && host.startsWith(u'[') && host.endsWith(u']');
    const QString bare = bracketed ? host.sliced(1, host.size() - 2) : host;
    QHostAddress address;
    if (bracketed || bare.contains(u':')) {
        if (!address.setAddress(bare) || address.protocol() != QAbstractSocket::IPv6Protocol)
            Reject(text, "the address " + Quoted(host) + " is not a valid IPv6 address");
        return address;
    }

    // Qt, like inet_aton, also reads "1.2.3", "127.1" and "0x7f.0.0.1" as IPv4 addresses; only
    // the plain dotted quad is taken, and no such text is handed on to the resolver.
    const bool parsed = address.setAddress(bare);
    if (parsed && address.toString() == bare)
        return address;
    if (parsed || std::all_of(bare.begin(), bare.end(), [](QChar c) { return IsAsciiDigit(c) || c == u'.'; }))
        Reject(text, "the address " + Quoted(host) +
                         " is not a valid IPv4 address (four decimal numbers from 0 to 255, without leading zeros)");

    const QHostInfo info = QHostInfo::fromName(bare);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        Reject(text, "the host name " + Quoted(host) + " cannot be resolved: " + info.errorString().toStdString());
    return info.addresses().constFirst();
}

} // namespace

Destination Destination::Parse(std::string_view text)
{
    const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const qsizetype colon = whole.lastIndexOf(u':');
    if (colon < 0)
        Reject(text, "it has no \":\" between address and port");

    const QString portText = whole.sliced(colon + 1).trimmed();
    if (portText.isEmpty())
        Reject(text, "it has no port");
    const std::optional<quint16> port = PortNumber(portText);
    if (!port)
        Reject(text, "the port " + Quoted(portText) + " is not a whole number from 1 to 65535");

    const QString host = whole.first(colon).trimmed();
    if (host.isEmpty())
        Reject(text, "it has no address");
    const QHostAddress address = Resolve(text, host);
    // Qt sends a datagram for a null address, and the system one for 0.0.0.0 or ::, to this host.
    if (address.isNull() || address.isEqual(QHostAddress::AnyIPv4, QHostAddress::TolerantConversion))
        Reject(text, "the address " + Quoted(host) + " names no host to send to");
    return {address, *port};
}

} // namespace platform
