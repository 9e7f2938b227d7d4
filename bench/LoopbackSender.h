#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

// What the benchmarks' senders share: a UDP socket aimed at a port of 127.0.0.1.
struct LoopbackSender {
    int socket;
    sockaddr_in target;

    [[nodiscard]] bool Send(const void* data, std::size_t size) const
    {
        return sendto(socket, data, size, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) ==
               static_cast<ssize_t>(size);
    }
};

// The sender for the port text; nothing, said on stderr, when the text is no port or no socket opens.
inline std::optional<LoopbackSender> OpenLoopbackSender(const char* program, const char* portText)
{
    const long port = std::strtol(portText, nullptr, 10);
    const int sender = port > 0 && port <= 65535 ? ::socket(AF_INET, SOCK_DGRAM, 0) : -1;
    if (sender < 0) {
        std::fprintf(stderr, "%s: bad port or no socket\n", program);
        return std::nullopt;
    }
    LoopbackSender opened{sender, {}};
    opened.target.sin_family = AF_INET;
    opened.target.sin_port = htons(static_cast<std::uint16_t>(port));
    opened.target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return opened;
}
