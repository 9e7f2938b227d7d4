#pragma once

#include "platform/network/SocketAddress.h"
#include "platform/network/UDPSocket.h"
#include "platform/object/Delegate.h"
#include "platform/object/FailureReport.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace udptest {

using platform::Datagram;
using platform::Ref;
using platform::UDPSocket;

constexpr int WaitMilliseconds = 5000;

[[nodiscard]] inline testing::AssertionResult Bind(QUdpSocket& socket, const QHostAddress& address, quint16 port = 0)
{
    if (socket.bind(address, port))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "cannot bind " << address.toString().toStdString() << " port " << port
                                       << ": " << socket.errorString().toStdString();
}

// The next datagram at a plain Qt socket, waiting for it if need be; nothing when none comes.
// Events are processed meanwhile: a datagram to a host name leaves once its look-up answers.
[[nodiscard]] inline std::optional<QNetworkDatagram> Receive(QUdpSocket& socket)
{
    if (!QTest::qWaitFor([&] { return socket.hasPendingDatagrams(); }, WaitMilliseconds))
        return std::nullopt;
    return socket.receiveDatagram();
}

// The descriptor of this process's socket bound to the port, or -1.
[[nodiscard]] inline int DescriptorOfPort(std::int32_t port)
{
    for (int candidate = 0; candidate < 1024; ++candidate) {
        sockaddr_in6 address{};
        socklen_t length = sizeof address;
        if (getsockname(candidate, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            platform::PortOf(address) == port)
            return candidate;
    }
    return -1;
}

[[nodiscard]] inline QByteArray Bytes(const std::string& bytes)
{
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// A payload of n bytes with a zero byte first and values from 128 to 255 among the rest.
[[nodiscard]] inline std::string Payload(std::size_t size)
{
    std::string payload(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        payload[i] = static_cast<char>((i * 131) % 256);
    return payload;
}

// Stands in for the window: its DataAvailable handler reads exactly one datagram unless a test
// gives it other work.
class Handler : public platform::Object {
public:
    void OnDataAvailable(const Ref<UDPSocket>& socket)
    {
        ++events;
        if (work)
            work(socket);
        else
            ReadOne(socket);
    }

    void ReadOne(const Ref<UDPSocket>& socket) { datagrams.push_back(socket->Read()); }

    int events = 0;
    std::vector<Ref<Datagram>> datagrams;
    std::function<void(const Ref<UDPSocket>&)> work;
};

// A socket with a handler hooked to DataAvailable; failed handlers are collected, not shown.
class SocketTest : public testing::Test {
protected:
    void SetUp() override
    {
        socket->Constructor();
        socket->AddEventHandler(platform::SocketCore::DataAvailableEvent,
                                platform::RuntimeCreateDelegate(&Handler::OnDataAvailable, handler, "(UDPSocket)", 0));
        platform::SetFailureObserver([this](const std::string& className, const std::string& message) {
            failures.push_back(className + ": " + message);
        });
    }

    void TearDown() override { platform::SetFailureObserver({}); }

    [[nodiscard]] bool WaitForDatagrams(std::size_t count)
    {
        return QTest::qWaitFor([&] { return handler->datagrams.size() >= count; }, WaitMilliseconds);
    }

    Ref<UDPSocket> socket = std::make_shared<UDPSocket>();
    Ref<Handler> handler = std::make_shared<Handler>();
    std::vector<std::string> failures;
};

} // namespace udptest
