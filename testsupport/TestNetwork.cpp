#include "TestNetwork.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void RequireTestNetwork(const char* script)
{
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "10.10.0.3", &address.sin_addr);
    const bool local = probe >= 0 && bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        close(probe);
    if (!local) {
        std::fprintf(stderr,
                     "10.10.0.3 is not a local address here: run this with %s, which runs it in a private network "
                     "namespace.\n",
                     script);
        std::exit(2);
    }
}
