#include "UdpTestSupport.h"

#include "platform/network/SocketException.h"
#include "platform/object/PropertyList.h"

#include <cerrno>
#include <cstring>

using namespace platform;
using namespace udptest;

namespace {

class UdpSocketTest : public SocketTest {};

std::int32_t IntegerProperty(const Object& object, const char* name)
{
    return std::get<std::int32_t>(object.classRecord().FindProperty(name)->get(object));
}

bool BooleanProperty(const Object& object, const char* name)
{
    return std::get<bool>(object.classRecord().FindProperty(name)->get(object));
}

} // namespace

TEST_F(UdpSocketTest, ClassRecordsMakeAndCastTheSocket)
{
    const Ref<Object> made = RuntimeNewObject(UDPSocket::Record());
    EXPECT_EQ(made->classRecord().Name(), "UDPSocket");
    EXPECT_TRUE(made->classRecord().IsA(SocketCore::Record()));
    EXPECT_TRUE(made->classRecord().IsA(Object::Record()));
    EXPECT_EQ(RuntimeCheckCast<SocketCore>(made).get(), made.get());
    EXPECT_EQ(RuntimeCheckCast<UDPSocket>(made).get(), made.get());
    EXPECT_THROW((void)RuntimeCheckCast<UDPSocket>(RuntimeNewObject(Object::Record())), IllegalCastException);
}

TEST_F(UdpSocketTest, StoredListsSetRouterHopsSendToSelfAndPortWhateverTheCase)
{
    using namespace std::string_literals;
    _SetProperties(socket, "routerhops \x07\x00\x00\x00SENDTOSELF \x01pORT \x39\x30\x00\x00"s);
    EXPECT_EQ(IntegerProperty(*socket, "RouterHops"), 7);
    EXPECT_TRUE(BooleanProperty(*socket, "SendToSelf"));
    EXPECT_EQ(socket->Port(), 12345);

    // The window's stored list for its socket; its first value begins with a space byte.
    const std::string stored = "RouterHops \x20\x00\x00\x00SendToSelf \x00Port \x00\x00\x00\x00"s;
    ASSERT_EQ(stored.size(), 36u);
    _SetProperties(socket, stored);
    EXPECT_EQ(IntegerProperty(*socket, "RouterHops"), 32);
    EXPECT_FALSE(BooleanProperty(*socket, "SendToSelf"));
    EXPECT_EQ(IntegerProperty(*socket, "Port"), 0);
}

TEST_F(UdpSocketTest, PortOutsideTheRangeOrAfterConnectIsRefused)
{
    EXPECT_THROW(socket->SetPort(-1), SocketException);
    EXPECT_THROW(socket->SetPort(65536), SocketException);
    EXPECT_EQ(socket->Port(), 0);

    socket->Connect();
    const std::int32_t bound = socket->Port();
    EXPECT_GT(bound, 0);
    EXPECT_THROW(socket->SetPort(0), SocketException);
    EXPECT_THROW(socket->Connect(), SocketException);
    EXPECT_EQ(socket->Port(), bound);
}

TEST_F(UdpSocketTest, ConnectToAPortInUseRaisesAndTheSocketCanStillConnect)
{
    QUdpSocket holder;
    ASSERT_TRUE(Bind(holder, QHostAddress::Any));
    const auto taken = static_cast<std::int32_t>(holder.localPort());
    socket->SetPort(taken);
    try {
        socket->Connect();
        FAIL() << "bound a port that is in use";
    } catch (const SocketException& error) {
        EXPECT_NE(error.Message().find("port " + std::to_string(taken)), std::string::npos) << error.Message();
    }
    EXPECT_FALSE(socket->IsConnected());

    socket->SetPort(0);
    socket->Connect();
    EXPECT_NE(socket->Port(), taken);
    EXPECT_GT(socket->Port(), 0);
}

// What the system granted, which may be less than the socket asks for: tests and benchmarks size
// their bursts by it.
TEST_F(UdpSocketTest, ReceiveBufferSizeIsWhatTheSystemGranted)
{
    EXPECT_EQ(socket->ReceiveBufferSize(), 0);
    socket->Connect();
    const int descriptor = DescriptorOfPort(socket->Port());
    ASSERT_GE(descriptor, 0);
    int granted = 0;
    socklen_t length = sizeof granted;
    ASSERT_EQ(getsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &granted, &length), 0) << std::strerror(errno);
    EXPECT_GT(socket->ReceiveBufferSize(), 0);
    EXPECT_EQ(socket->ReceiveBufferSize(), granted);
}

TEST_F(UdpSocketTest, ReadGivesNilWhenNothingWaits)
{
    EXPECT_EQ(socket->Read(), nullptr);
    socket->Connect();
    EXPECT_EQ(socket->Read(), nullptr);
}

TEST_F(UdpSocketTest, WriteOnAnUnconnectedSocketBindsItFirst)
{
    QUdpSocket peer;
    ASSERT_TRUE(Bind(peer, QHostAddress::LocalHost));
    socket->Write("127.0.0.1:" + std::to_string(peer.localPort()), "hello");

    EXPECT_TRUE(socket->IsConnected());
    const std::optional<QNetworkDatagram> received = Receive(peer);
    ASSERT_TRUE(received) << peer.errorString().toStdString();
    EXPECT_EQ(received->data(), "hello");
    EXPECT_EQ(received->senderPort(), socket->Port());
}

TEST_F(UdpSocketTest, OversizedDatagramRaisesNamingTheDestinationAndTheNextWriteWorks)
{
    QUdpSocket peer;
    ASSERT_TRUE(Bind(peer, QHostAddress::LocalHost));
    socket->Connect();
    const std::string destination = "127.0.0.1:" + std::to_string(peer.localPort());
    try {
        socket->Write(destination, std::string(70000, 'x'));
        FAIL() << "a datagram of 70000 bytes was sent";
    } catch (const SocketException& error) {
        EXPECT_NE(error.Message().find("\"" + destination + "\""), std::string::npos) << error.Message();
    }

    socket->Write(destination, "after");
    const std::optional<QNetworkDatagram> received = Receive(peer);
    ASSERT_TRUE(received) << peer.errorString().toStdString();
    EXPECT_EQ(received->data(), "after");
    EXPECT_FALSE(peer.hasPendingDatagrams());
}

// Datagrams of each size from a peer on each loopback address are read back exactly, with the
// peer's address and port; those two, joined as a destination, carry a reply back to the peer.
class DatagramRoundTrip : public SocketTest,
                          public testing::WithParamInterface<std::tuple<std::string, std::size_t>> {};

TEST_P(DatagramRoundTrip, ArrivesExactlyWithTheSendersAddressAndPortAndTheReplyReturns)
{
    const auto [peerAddress, size] = GetParam();
    QUdpSocket peer;
    const QHostAddress address(QString::fromStdString(peerAddress));
    ASSERT_TRUE(Bind(peer, address));
    socket->Connect();
    const std::string payload = Payload(size);
    ASSERT_EQ(peer.writeDatagram(Bytes(payload), address, static_cast<quint16>(socket->Port())),
              static_cast<qint64>(size))
        << peer.errorString().toStdString();

    ASSERT_TRUE(WaitForDatagrams(1)) << "nothing read";
    const Ref<Datagram> datagram = handler->datagrams.front();
    ASSERT_NE(datagram, nullptr);
    EXPECT_EQ(datagram->Data(), payload);
    EXPECT_EQ(datagram->Address(), peerAddress);
    EXPECT_EQ(datagram->Port(), peer.localPort());

    socket->Write(datagram->Address() + ":" + std::to_string(datagram->Port()), payload);
    const std::optional<QNetworkDatagram> reply = Receive(peer);
    ASSERT_TRUE(reply) << peer.errorString().toStdString();
    EXPECT_EQ(reply->data(), Bytes(payload));
    EXPECT_EQ(reply->senderPort(), socket->Port());
}

INSTANTIATE_TEST_SUITE_P(Loopback, DatagramRoundTrip,
                         testing::Combine(testing::Values(std::string("127.0.0.1"), std::string("::1")),
                                          testing::Values(std::size_t{0}, 3, 29, 1400)),
                         [](const auto& test) {
                             const std::string family = std::get<0>(test.param) == "::1" ? "IPv6" : "IPv4";
                             return family + "_" + std::to_string(std::get<1>(test.param)) + "_bytes";
                         });

namespace {

struct WriteCase {
    const char* name;
    // "{port}" stands for the listener's port, "{port+65536}" for a text that wraps to it, "{unused}"
    // for a port that nothing listens on.
    const char* text;
    // The listener binds this port when set, else any free one.
    quint16 listenerPort;
    // Part of the error message; nullptr when the write must succeed.
    const char* reason;
    // Whether the listener is the destination, so that the datagram must arrive there.
    bool toListener = true;
};

void PrintTo(const WriteCase& row, std::ostream* out)
{
    *out << '"' << row.text << '"';
}

// A port that nothing listens on: one the system has just handed out and taken back.
quint16 UnusedPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::Any, 0) ? probe.localPort() : 0;
}

std::string Expand(const char* text, quint16 port)
{
    QString expanded = QString::fromLatin1(text)
                           .replace(QStringLiteral("{port+65536}"), QString::number(port + 65536))
                           .replace(QStringLiteral("{port}"), QString::number(port));
    if (expanded.contains(QStringLiteral("{unused}")))
        expanded.replace(QStringLiteral("{unused}"), QString::number(UnusedPort()));
    return expanded.toStdString();
}

const WriteCase writeCases[] = {
    {"ipv4", "127.0.0.1:{port}", 0, nullptr},
    {"ipv6_bare", "::1:{port}", 0, nullptr},
    {"ipv6_in_brackets", "[::1]:{port}", 0, nullptr},
    {"localhost", "localhost:{port}", 0, nullptr},
    {"white_space_around", "  127.0.0.1 :\t{port} ", 0, nullptr},
    // The lowest port is accepted; binding it to watch would take privilege, so only the write is checked.
    {"port_1", "127.0.0.1:1", 0, nullptr, false},
    // The highest port must reach the wire unchanged; unlike the lowest, it can be bound to watch.
    {"port_65535", "[::1]:65535", 65535, nullptr},
    {"port_nothing_listens_on", "127.0.0.1:{unused}", 0, nullptr, false},
    {"colon_only", ":", 0, "it has no port"},
    {"empty_port", "127.0.0.1:", 0, "it has no port"},
    {"empty_address", ":{port}", 0, "it has no address"},
    {"ipv4_number_above_255", "300.1.1.1:{port}", 0, "is not a valid IPv4 address"},
    {"ipv4_three_numbers", "1.2.3:{port}", 0, "is not a valid IPv4 address"},
    {"port_letters", "127.0.0.1:abc", 0, "is not a whole number from 1 to 65535"},
    {"port_0", "127.0.0.1:0", 0, "is not a whole number from 1 to 65535"},
    {"port_65536", "127.0.0.1:65536", 0, "is not a whole number from 1 to 65535"},
    {"port_70000", "127.0.0.1:70000", 0, "is not a whole number from 1 to 65535"},
    {"port_that_would_wrap_to_the_listener", "127.0.0.1:{port+65536}", 0, "is not a whole number from 1 to 65535"},
    {"unspecified_address", "0.0.0.0:{port}", 0, "names no host to send to"},
};

class WriteDestination : public SocketTest, public testing::WithParamInterface<WriteCase> {};

} // namespace

// A listener on every local address watches each write: a usable destination delivers the
// bytes; any other raises, and nothing at all reaches the listener before the next good write.
// A write elsewhere, where nothing may listen, leaves the socket working for the next one.
TEST_P(WriteDestination, DeliversOrRaisesAndSendsNothing)
{
    const WriteCase& row = GetParam();
    QUdpSocket listener;
    ASSERT_TRUE(Bind(listener, QHostAddress::Any, row.listenerPort));
    socket->Connect();
    const std::string destination = Expand(row.text, listener.localPort());
    const std::string payload("\x00\x7F\x80\xFF frame", 10);

    if (row.reason) {
        try {
            socket->Write(destination, payload);
            FAIL() << "no exception";
        } catch (const SocketException& error) {
            EXPECT_NE(error.Message().find("\"" + destination + "\""), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find(row.reason), std::string::npos) << error.Message();
        }
    } else {
        socket->Write(destination, payload);
        if (row.toListener) {
            const std::optional<QNetworkDatagram> received = Receive(listener);
            ASSERT_TRUE(received) << "nothing arrived: " << listener.errorString().toStdString();
            EXPECT_EQ(received->data(), Bytes(payload));
            EXPECT_EQ(received->senderPort(), socket->Port());
        }
    }

    socket->Write("127.0.0.1:" + std::to_string(listener.localPort()), "next");
    const std::optional<QNetworkDatagram> next = Receive(listener);
    ASSERT_TRUE(next) << listener.errorString().toStdString();
    EXPECT_EQ(next->data(), "next");
    EXPECT_FALSE(listener.hasPendingDatagrams());
}

INSTANTIATE_TEST_SUITE_P(Texts, WriteDestination, testing::ValuesIn(writeCases),
                         [](const testing::TestParamInfo<WriteCase>& test) { return test.param.name; });

// A host name's look-up answers later; the writes after it wait for it and keep their order.
TEST_F(UdpSocketTest, AHostNameThatDoesNotResolveIsReportedOnceLookedUpAndTheWritesAfterItFollow)
{
    QUdpSocket listener;
    ASSERT_TRUE(Bind(listener, QHostAddress::Any));
    const std::string port = std::to_string(listener.localPort());
    socket->Write("no-such-host.invalid:" + port, "first");
    socket->Write("127.0.0.1:" + port, "second");
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(listener.hasPendingDatagrams());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); }, WaitMilliseconds));
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_NE(failures[0].find("SocketException: Cannot send to \"no-such-host.invalid:" + port + "\""),
              std::string::npos)
        << failures[0];
    EXPECT_NE(failures[0].find("cannot be resolved"), std::string::npos) << failures[0];
    const std::optional<QNetworkDatagram> received = Receive(listener);
    ASSERT_TRUE(received) << listener.errorString().toStdString();
    EXPECT_EQ(received->data(), "second");

    socket->Write("localhost:" + port, "third");
    socket->Write("127.0.0.1:" + port, "fourth");
    for (const char* expected : {"third", "fourth"}) {
        const std::optional<QNetworkDatagram> next = Receive(listener);
        ASSERT_TRUE(next) << expected << ": " << listener.errorString().toStdString();
        EXPECT_EQ(next->data(), expected);
    }
    EXPECT_EQ(failures.size(), 1U);
}

// The look-up's answer finds the socket gone: nothing is sent, no handler failed, nothing breaks.
TEST_F(UdpSocketTest, ASocketDroppedWhileAHostNameIsLookedUpSendsNothingAndSaysSo)
{
    QUdpSocket listener;
    ASSERT_TRUE(Bind(listener, QHostAddress::Any));
    const std::string destination = "localhost:" + std::to_string(listener.localPort());
    socket->Write(destination, "late");
    testing::internal::CaptureStderr();
    socket.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Velkantor Debugger: Cannot send to \"" + destination +
                  "\": the socket closed while the datagram waited for a host name's look-up.\n");

    QTest::qWait(200);
    EXPECT_FALSE(listener.hasPendingDatagrams());
    EXPECT_TRUE(failures.empty());
}
