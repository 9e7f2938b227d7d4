// Sends <rate> datagrams of <size> bytes a second to 127.0.0.1:<port> for <seconds>, evenly spaced,
// then prints "sent <n> start <ns> end <ns>" (steady clock, nanoseconds). Datagrams of 29 bytes are
// the default frame; others are the bytes 0 to 255 over and over.
#include "DefaultFrame.h"
#include "LoopbackSender.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
long long Nanoseconds(std::chrono::steady_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: send_paced <port> <rate> <seconds> <size>\n");
        return 2;
    }
    const long rate = std::strtol(argv[2], nullptr, 10);
    const long seconds = std::strtol(argv[3], nullptr, 10);
    const long size = std::strtol(argv[4], nullptr, 10);
    const auto sender = OpenLoopbackSender("send_paced", argv[1]);
    if (!sender)
        return 2;
    if (rate <= 0 || seconds < 0 || size < 0 || size > 65507) {
        std::fprintf(stderr, "send_paced: bad arguments\n");
        return 2;
    }

    std::vector<unsigned char> payload(DefaultFrame.begin(), DefaultFrame.end());
    if (static_cast<std::size_t>(size) != DefaultFrame.size()) {
        payload.resize(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<unsigned char>(i % 256);
    }

    const long count = rate * seconds;
    const auto start = std::chrono::steady_clock::now();
    const auto spacing = std::chrono::nanoseconds(1'000'000'000 / rate);
    for (long sent = 0; sent < count; ++sent) {
        std::this_thread::sleep_until(start + sent * spacing);
        if (!sender->Send(payload.data(), payload.size())) {
            std::perror("send_paced: sendto");
            return 1;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    std::printf("sent %ld start %lld end %lld\n", count, Nanoseconds(start), Nanoseconds(end));
    return 0;
}
