// Sends the default frame to 127.0.0.1:<port> <count> times, as fast as the system takes them, then
// prints "sent <count> start <ns> end <ns>" (steady clock, nanoseconds).
#include "DefaultFrame.h"
#include "LoopbackSender.h"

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
    const long count = std::strtol(argv[2], nullptr, 10);
    const auto sender = OpenLoopbackSender("send_flood", argv[1]);
    if (!sender)
        return 2;
    if (count < 0) {
        std::fprintf(stderr, "send_flood: bad arguments\n");
        return 2;
    }

    long sent = 0;
    const long long start = Now();
    while (sent < count) {
        if (sender->Send(DefaultFrame.data(), DefaultFrame.size()))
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
