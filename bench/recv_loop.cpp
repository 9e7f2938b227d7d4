// The floor for receiving: a plain recvfrom loop on a UDP socket on 127.0.0.1 with a 4 MiB receive
// buffer requested, as the window's socket has. Prints "port <port> buffer <bytes granted>", then
// receives until no datagram came for <idle ms> after the first one, and prints
// "received <n> frames <n equal to the default frame> last <ns> cpu <ns>" (steady clock, nanoseconds;
// the CPU time the process used).
#include "DefaultFrame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int RequestedBuffer = 4 * 1024 * 1024;
constexpr int FirstDatagramTimeoutMs = 30'000;

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetReceiveTimeout(int socket, int milliseconds)
{
    const timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

} // namespace

int main(int argc, char** argv)
{
    const int idleMs = argc == 2 ? std::atoi(argv[1]) : 500;
    const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (receiver < 0 || setsockopt(receiver, SOL_SOCKET, SO_RCVBUF, &RequestedBuffer, sizeof RequestedBuffer) != 0 ||
        bind(receiver, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("recv_loop");
        return 1;
    }
    int granted = 0;
    socklen_t grantedLength = sizeof granted;
    getsockopt(receiver, SOL_SOCKET, SO_RCVBUF, &granted, &grantedLength);
    std::printf("port %u buffer %d\n", ntohs(address.sin_port), granted);
    std::fflush(stdout);

    long received = 0;
    long frames = 0;
    long long last = 0;
    unsigned char bytes[2048];
    SetReceiveTimeout(receiver, FirstDatagramTimeoutMs);
    for (;;) {
        const ssize_t size = recvfrom(receiver, bytes, sizeof bytes, 0, nullptr, nullptr);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        last = Now();
        if (received == 0)
            SetReceiveTimeout(receiver, idleMs);
        ++received;
        if (static_cast<std::size_t>(size) == DefaultFrame.size() &&
            std::equal(DefaultFrame.begin(), DefaultFrame.end(), bytes))
            ++frames;
    }
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("received %ld frames %ld last %lld cpu %lld\n", received, frames, last,
                static_cast<long long>(cpu.tv_sec) * 1'000'000'000 + cpu.tv_nsec);
    return 0;
}
