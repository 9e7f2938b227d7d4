#include "UdpTestSupport.h"

#include "platform/object/RuntimeException.h"

#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;
using namespace udptest;

namespace {

sockaddr_in LoopbackTarget(int port)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return target;
}

class DataAvailable : public SocketTest {
protected:
    void SetUp() override
    {
        SocketTest::SetUp();
        socket->Connect();
        ASSERT_TRUE(Bind(peer, QHostAddress::LocalHost));
    }

    // Sends numbered datagrams without running the event loop, so all of them wait at once.
    void SendBurst(quint32 first, quint32 count)
    {
        for (quint32 number = first; number < first + count; ++number) {
            const quint32 bigEndian = qToBigEndian(number);
            ASSERT_EQ(peer.writeDatagram(reinterpret_cast<const char*>(&bigEndian), 4, QHostAddress::LocalHost,
                                         static_cast<quint16>(socket->Port())),
                      4)
                << peer.errorString().toStdString();
        }
    }

    [[nodiscard]] std::vector<quint32> ReadNumbers() const
    {
        std::vector<quint32> numbers;
        for (const Ref<Datagram>& datagram : handler->datagrams) {
            if (!datagram || datagram->Data().size() != 4)
                ADD_FAILURE() << "not a numbered datagram";
            else
                numbers.push_back(qFromBigEndian<quint32>(datagram->Data().data()));
        }
        return numbers;
    }

    static std::vector<quint32> Numbers(quint32 count)
    {
        std::vector<quint32> numbers(count);
        for (quint32 i = 0; i < count; ++i)
            numbers[i] = i;
        return numbers;
    }

    QUdpSocket peer;
};

} // namespace

TEST_F(DataAvailable, EveryDatagramOfEachBurstIsReadOnceInOrder)
{
    constexpr quint32 burst = 200;
    constexpr quint32 bursts = 10;
    for (quint32 round = 0; round < bursts; ++round) {
        SendBurst(round * burst, burst);
        ASSERT_TRUE(WaitForDatagrams((round + 1) * burst)) << handler->datagrams.size() << " read";
    }
    QTest::qWait(50);

    EXPECT_EQ(ReadNumbers(), Numbers(burst * bursts));
    EXPECT_EQ(handler->events, static_cast<int>(burst * bursts));
    EXPECT_EQ(socket->Read(), nullptr);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Each datagram is sent once the one before it was read, from another thread while the event loop
// runs: a notification that arrives after its datagram was read must not stop the next ones. Each
// one comes to a reader that has just found nothing waiting, so each waits out the notice interval.
TEST_F(DataAvailable, DatagramsThatArriveOneByOneWhileTheLoopRunsAreAllRead)
{
    constexpr quint32 count = 150;
    constexpr auto patience = std::chrono::milliseconds(WaitMilliseconds) + count * DatagramReceiver::NoticeInterval;
    std::atomic<std::size_t> read = 0;
    // The loop itself runs, without the pauses of QTest's waits.
    QEventLoop loop;
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    handler->work = [&](const Ref<UDPSocket>& sender) {
        handler->ReadOne(sender);
        read = handler->datagrams.size();
        if (read == count)
            loop.quit();
    };
    const int port = socket->Port();
    std::thread sender([&read, port, patience] {
        const int plain = ::socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in target = LoopbackTarget(port);
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        for (quint32 number = 0; number < count && std::chrono::steady_clock::now() < giveUp; ++number) {
            const quint32 bigEndian = qToBigEndian(number);
            sendto(plain, &bigEndian, sizeof bigEndian, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
            while (read < number + 1 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
        }
        close(plain);
    });
    loop.exec();
    sender.join();

    ASSERT_EQ(handler->datagrams.size(), count);
    EXPECT_EQ(ReadNumbers(), Numbers(count));
}

// Handlers that take a while each: after a share of the burst, the event loop runs other events
// before the rest of the burst is read.
TEST_F(DataAvailable, OtherEventsRunWhileABurstIsRead)
{
    constexpr quint32 burst = 50;
    std::size_t readWhenOtherEventRan = 0;
    handler->work = [&](const Ref<UDPSocket>& sender) {
        handler->ReadOne(sender);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (handler->datagrams.size() == 1)
            QMetaObject::invokeMethod(
                qApp, [&] { readWhenOtherEventRan = handler->datagrams.size(); }, Qt::QueuedConnection);
    };
    SendBurst(0, burst);
    ASSERT_TRUE(WaitForDatagrams(burst)) << handler->datagrams.size() << " read";

    EXPECT_GT(readWhenOtherEventRan, 0u);
    EXPECT_LT(readWhenOtherEventRan, burst);
    EXPECT_EQ(ReadNumbers(), Numbers(burst));
}

// Far more datagrams than the system holds for a socket arrive while the event loop is busy
// sending them: none may be lost.
TEST_F(DataAvailable, DatagramsArrivingWhileTheEventLoopIsBusyAreKept)
{
    // The system counts well under 1 KiB of its buffer for a small datagram: each chunk fills at
    // most a quarter of the buffer it granted, which may be far less than the socket asked for.
    const auto chunk = static_cast<quint32>(std::min(socket->ReceiveBufferSize() / 4 / 1024, 1000));
    ASSERT_GT(chunk, 0u);
    const quint32 count = 40 * chunk;
    for (quint32 first = 0; first < count; first += chunk) {
        SendBurst(first, chunk);
        // Paced, so the receiving side only has to keep up with a steady sender, even on a busy
        // machine; the total is still several times what the system's buffer holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WaitForDatagrams(count)) << handler->datagrams.size() << " read";

    EXPECT_EQ(ReadNumbers(), Numbers(count));
    EXPECT_EQ(socket->Read(), nullptr);
}

// The receiving thread stops and the socket goes while datagrams still pour in.
TEST_F(DataAvailable, SocketDroppedDuringAFloodGoesAtOnce)
{
    const std::weak_ptr<UDPSocket> watched = socket;
    std::atomic<bool> flooding = true;
    const int port = socket->Port();
    std::thread sender([&flooding, port] {
        const int plain = ::socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in target = LoopbackTarget(port);
        for (quint32 number = 0; flooding; ++number) {
            const quint32 bigEndian = qToBigEndian(number);
            sendto(plain, &bigEndian, sizeof bigEndian, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
        }
        close(plain);
    });
    const bool someRead = WaitForDatagrams(100);
    socket.reset();
    flooding = false;
    sender.join();

    ASSERT_TRUE(someRead);
    EXPECT_TRUE(watched.expired());
    QTest::qWait(50);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DataAvailable, HandlerThatFailsAfterReadingIsReportedAndTheRestAreRead)
{
    handler->work = [&](const Ref<UDPSocket>& sender) {
        handler->ReadOne(sender);
        throw NilObjectException("no log");
    };
    SendBurst(0, 5);
    ASSERT_TRUE(WaitForDatagrams(5)) << handler->datagrams.size() << " read";

    EXPECT_EQ(ReadNumbers(), Numbers(5));
    ASSERT_EQ(failures.size(), 5u);
    EXPECT_EQ(failures.front(), "NilObjectException: no log");
}

// Raising the event again for a handler that never reads would never end; the datagrams wait
// for the next Read, after which the events resume.
TEST_F(DataAvailable, HandlerThatReadsNothingIsNotRaisedAgainUntilTheNextRead)
{
    handler->work = [](const Ref<UDPSocket>&) { throw NilObjectException("gone before reading"); };
    SendBurst(0, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler->events > 0; }, WaitMilliseconds));
    QTest::qWait(200);
    EXPECT_EQ(handler->events, 1);
    EXPECT_EQ(failures.size(), 1u);

    handler->work = nullptr;
    const Ref<Datagram> first = socket->Read();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(qFromBigEndian<quint32>(first->Data().data()), 0u);
    ASSERT_TRUE(WaitForDatagrams(2)) << handler->datagrams.size() << " read";
    EXPECT_EQ(ReadNumbers(), (std::vector<quint32>{1, 2}));
}

TEST_F(DataAvailable, HandlerMayDropTheLastReferenceToItsSocket)
{
    const std::weak_ptr<UDPSocket> watched = socket;
    handler->work = [&](const Ref<UDPSocket>& sender) {
        handler->ReadOne(sender);
        socket.reset();
    };
    SendBurst(0, 3);
    ASSERT_TRUE(WaitForDatagrams(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }, WaitMilliseconds));
    QTest::qWait(50);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Datagrams sent to a port nobody listens on are answered with errors by the system: the socket
// keeps receiving, and nothing is reported.
TEST_F(DataAvailable, SendingToAClosedPortLeavesReceptionAlone)
{
    QUdpSocket closed;
    ASSERT_TRUE(Bind(closed, QHostAddress::LocalHost));
    const std::string target = "127.0.0.1:" + std::to_string(closed.localPort());
    closed.close();
    for (int attempt = 0; attempt < 5; ++attempt)
        socket->Write(target, "unanswered");
    SendBurst(0, 3);
    ASSERT_TRUE(WaitForDatagrams(3)) << handler->datagrams.size() << " read";
    EXPECT_EQ(ReadNumbers(), Numbers(3));
    QTest::qWait(50);
    EXPECT_TRUE(failures.empty()) << failures.front();
}
