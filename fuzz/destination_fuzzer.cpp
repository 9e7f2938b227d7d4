// Destination texts as "Send" hands them to UDPSocket.Write: parsed, never sent to. A text may be
// rejected, but only with a SocketException; one that is taken names a host and a port to send to.
#include "TestNetwork.h"

#include "platform/network/Destination.h"
#include "platform/network/SocketException.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <typeinfo>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Host names are resolved: only where no query can leave the machine.
    RequireTestNetwork("scripts/fuzz.sh");
    static int argc = 1;
    static char name[] = "destination_fuzzer";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const platform::Destination destination = platform::Destination::Parse(text);
        if (destination.port == 0 || destination.address.isNull()) {
            std::fprintf(stderr, "a destination without a host or port was taken\n");
            std::abort();
        }
    } catch (const platform::SocketException&) {
    } catch (const std::exception& escaped) {
        std::fprintf(stderr, "%s escaped: %s\n", typeid(escaped).name(), escaped.what());
        std::abort();
    }
    return 0;
}
