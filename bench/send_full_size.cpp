// Sends full-size datagrams (65,507 bytes) to 127.0.0.1:<port> for <seconds> seconds, as fast as the
// system takes them, then prints "sent <count> bytes <total>".
#include "LoopbackSender.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: send_full_size <port> <seconds>\n");
        return 2;
    }
    // strtol gives 0 for a non-numeric text. In that case the deadline is reached at once and the
    // program prints "sent 0".
    const long seconds = std::strtol(argv[2], nullptr, 10);
    const auto sender = OpenLoopbackSender("send_full_size", argv[1]);
    if (!sender)
        return 2;
    if (seconds < 0) {
        std::fprintf(stderr, "send_full_size: bad arguments\n");
        return 2;
    }
    // This is the largest UDP payload over IPv4: 65,535 less the 20-byte IP header and the 8-byte
    // UDP header.
    std::vector<unsigned char> payload(65'507);
    for (std::size_t at = 0; at < payload.size(); ++at)
        payload[at] = static_cast<unsigned char>(at * 7);

    long sent = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Sends refused with ENOBUFS, EAGAIN or ECONNREFUSED are not counted, and the loop keeps
        // trying until the deadline. Any other error ends the program with status 1.
        if (sender->Send(payload.data(), payload.size()))
            ++sent;
        else if (errno != ENOBUFS && errno != EAGAIN && errno != ECONNREFUSED) {
            std::perror("send_full_size: sendto");
            return 1;
        }
    }
    // For example, 1,000 datagrams sent give 65,507,000 bytes.
    std::printf("sent %ld bytes %lld\n", sent, static_cast<long long>(sent) * static_cast<long long>(payload.size()));
    return 0;
}
