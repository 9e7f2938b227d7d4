#include "platform/network/Destination.h"

#include <QNetworkInterface>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// What a name server can be asked for, without the final dot.
constexpr qsizetype MaxHostNameLength = 253;

[[noreturn]] void Reject(std::string_view text, const std::string& reason)
{
    throw CannotSendTo(text, reason);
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

// Digits of any script and full stops only; compatibility forms ("１２７", "。") count as what they
// fold to.
bool IsDigitsAndDots(const QString& text)
{
    const QList<uint> points = text.normalized(QString::NormalizationForm_KC).toUcs4();
    const auto isDigit = [](uint c) { return QChar::isDigit(static_cast<char32_t>(c)); };
    return std::any_of(points.begin(), points.end(), isDigit) &&
           std::all_of(points.begin(), points.end(), [&](uint c) { return isDigit(c) || c == u'.' || c == u'\u3002'; });
}

// Any form of an IPv4 or IPv6 address or digits and dots, also once a final dot is dropped.
bool IsNumeric(const QString& text)
{
    const auto numeric = [](const QString& part) {
        return !part.isEmpty() && (QHostAddress().setAddress(part) || IsDigitsAndDots(part));
    };
    return numeric(text) || (text.endsWith(u'.') && numeric(text.chopped(1)));
}

// A zone is an interface's name or index; one that names no interface would be dropped on sending.
bool IsKnownZone(const QString& zone)
{
    bool isIndex = false;
    const int index = zone.toInt(&isIndex);
    return isIndex ? !QNetworkInterface::interfaceNameFromIndex(index).isEmpty()
                   : QNetworkInterface::interfaceIndexFromName(zone) != 0;
}

// 0.0.0.0 and :: (and a null address, which becomes :: on the socket) send to this host itself.
void RejectUnlessAHost(std::string_view text, const std::string& what, const QHostAddress& address)
{
    if (address.isNull() || address.isEqual(QHostAddress::AnyIPv4, QHostAddress::TolerantConversion))
        Reject(text, what + " names no host to send to");
}

// An address at once, or the host name to look up.
Destination Locate(std::string_view text, const QString& host)
{
    const bool bracketed = host.size() >= 2 && host.startsWith(u'[') && host.endsWith(u']');
    const QString bare = bracketed ? host.sliced(1, host.size() - 2) : host;
    Destination destination;
    if (bracketed || bare.contains(u':')) {
        if (!destination.address.setAddress(bare) || destination.address.protocol() != QAbstractSocket::IPv6Protocol)
            Reject(text, "the address " + Quoted(host) + " is not a valid IPv6 address");
        const QString zone = destination.address.scopeId();
        if (!zone.isEmpty() && !IsKnownZone(zone))
            Reject(text, "the zone " + Quoted(zone) + " of the address " + Quoted(host) +
                             " names no network interface of this machine");
        return destination;
    }

    if (destination.address.setAddress(bare) && destination.address.toString() == bare)
        return destination;
    // Short, octal and hexadecimal forms ("127.1", "0x7f.0.0.1", "0x7f.1.") stand for other
    // addresses than they seem to, and digits of other scripts ("１２７.１", "١٢٧.٠.٠.١") read as
    // an address to the operator but go to whatever a name server says for them: only the plain
    // dotted quad is taken, and nothing numeric is looked up.
    destination.address.clear();
    destination.hostName = QString::fromLatin1(QUrl::toAce(bare));
    if (IsNumeric(bare) || IsNumeric(destination.hostName))
        Reject(text, "the address " + Quoted(host) +
                         " is not a valid IPv4 address (four decimal numbers from 0 to 255, written with the digits "
                         "0 to 9 and without leading zeros)");
    const QString& name = destination.hostName;
    if (name.isEmpty() || name.size() - (name.endsWith(u'.') ? 1 : 0) > MaxHostNameLength)
        Reject(text, "the host name " + Quoted(host) + " is not a valid host name");
    return destination;
}

} // namespace

SocketException CannotSendTo(std::string_view text, const std::string& reason)
{
    return SocketException("Cannot send to \"" + std::string(text) + "\": " + reason + ".");
}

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
    Destination destination = Locate(text, host);
    if (destination.hostName.isEmpty())
        RejectUnlessAHost(text, "the address " + Quoted(host), destination.address);
    destination.port = *port;
    return destination;
}

void Destination::Resolve(std::string_view text, const QHostInfo& answer)
{
    const std::string what = "the host name " + Quoted(hostName);
    if (answer.error() != QHostInfo::NoError || answer.addresses().isEmpty())
        Reject(text, what + " cannot be resolved: " + answer.errorString().toStdString());
    RejectUnlessAHost(text, what + ", found at " + answer.addresses().constFirst().toString().toStdString() + ",",
                      answer.addresses().constFirst());
    address = answer.addresses().constFirst();
}

} // namespace platform
