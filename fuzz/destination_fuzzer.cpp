// Destination texts as "Send" hands them to UDPSocket.Write: parsed, never sent to or looked up. A
// text may be rejected, but only with a SocketException; one that is taken names an address and a
// port to send to, or a host name that no resolver would read as an address.
#include "platform/network/Destination.h"
#include "platform/network/SocketException.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <typeinfo>

namespace {

[[noreturn]] void Fail(const char* what, const platform::Destination& destination)
{
    std::fprintf(stderr, "%s: address \"%s\", host name \"%s\"\n", what,
                 destination.address.toString().toStdString().c_str(), destination.hostName.toStdString().c_str());
    std::abort();
}

void Check(const platform::Destination& destination)
{
    if (destination.port == 0)
        Fail("a destination without a port was taken", destination);
    if (destination.hostName.isEmpty()) {
        if (destination.address.isNull())
            Fail("a destination without a host was taken", destination);
        return;
    }
    if (!destination.address.isNull())
        Fail("a host name came with an address", destination);
    const QByteArray name = destination.hostName.toLatin1();
    in_addr ipv4{};
    in6_addr ipv6{};
    // The resolver reads a final dot as the root and what stands before it as it would alone.
    const QByteArray rootless = name.endsWith('.') ? name.chopped(1) : name;
    if (QString::fromLatin1(name) != destination.hostName || name.contains('\0') ||
        inet_aton(rootless.constData(), &ipv4) != 0 || inet_pton(AF_INET6, rootless.constData(), &ipv6) == 1)
        Fail("a host name that is not plain ASCII or reads as an address would be looked up", destination);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Check(platform::Destination::Parse(text));
    } catch (const platform::SocketException&) {
    } catch (const std::exception& escaped) {
        std::fprintf(stderr, "%s escaped: %s\n", typeid(escaped).name(), escaped.what());
        std::abort();
    }
    return 0;
}
