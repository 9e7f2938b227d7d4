// Sends the default frame to 127.0.0.1:<port> <count> times, as fast as the system takes them, then
// prints "sent <count> start <ns> end <ns>" (steady clock, nanoseconds).
#include "DefaultFrame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: send_flood <port> <count>\n");
        return 2;
    }
    const long port = std::strtol(argv[1], nullptr, 10);
    const long count = std::strtol(argv[2], nullptr, 10);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (sender < 0 || port <= 0 || port > 65535 || count < 0) {
        std::fprintf(stderr, "send_flood: bad arguments or no socket\n");
        return 2;
    }

    long sent = 0;
    const long long start = Now();
    while (sent < count) {
        if (sendto(sender, DefaultFrame.data(), DefaultFrame.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                   sizeof target) == static_cast<ssize_t>(DefaultFrame.size()))
            ++sent;
        else if (errno != ENOBUFS && errno != EAGAIN && errno != ECONNREFUSED) {
            std::perror("send_flood: sendto");
            return 1;
        }
    }
    const long long end = Now();
    std::printf("sent %ld start %lld end %lld\n", sent, start, end);
    return 0;
}
