/*
 * Drives the window that OpenWindow1 opens through real UDP traffic on this machine. Each test
 * types a target into TextField1 and TextField2, presses Return or PushButton1, then checks two
 * things: the bytes a bound QUdpSocket receives, and the rows the window logs in Listbox1, newest
 * at row 0. SetUp installs a failure observer that collects reported failures into the fixture's
 * failures vector, so tests can count and inspect them; TearDown removes it. Derived fixtures
 * cover unusable targets, a name server that never answers, a child process that closes the window
 * mid look-up, and incoming datagrams up to a ten-thousand-datagram burst.
 */
#include "OpenWindow1.h"
#include "UdpTestSupport.h"

#include "platform/network/HostLookup.h"
#include "platform/widgets/Listbox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/TextField.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <resolv.h>

#include <chrono>
#include <iostream>

using namespace platform;
using udptest::Bind;
using udptest::Bytes;
using udptest::Payload;
using udptest::Receive;

namespace {

// These are the 29 bytes the window sends when no selection has changed. The strings are built
// with explicit lengths because a plain C string would stop at the first embedded zero byte.
const std::string DefaultFrame = std::string("\xFE\x00", 2) + std::string(12, '\x7D') + std::string(12, '\x00') +
                                 std::string("\x0B\x0C\xFF", 3);
// This is DefaultFrame in the form LoggedBytes produces, so both tests and log agree on how bytes
// above 127 print.
const std::string DefaultFrameText =
    " - 254 0 125 125 125 125 125 125 125 125 125 125 125 125 0 0 0 0 0 0 0 0 0 0 0 0 11 12 255";

// " - b0 b1 ...", as the log shows a payload.
std::string LoggedBytes(const std::string& payload)
{
    // Starting with the bare dash means an empty payload yields " -", which the zero-length
    // datagram case expects.
    std::string text = " -";
    for (const char byte : payload)
        text += " " + std::to_string(static_cast<unsigned char>(byte));
    return text;
}

class Window1Traffic : public testing::Test {
protected:
    void SetUp() override
    {
        // The observer is installed before the window opens, so failures raised while it opens are
        // also caught; each one is stored as class name and message joined by ": ".
        SetFailureObserver([this](const std::string& className, const std::string& message) {
            failures.push_back(className + ": " + message);
        });
        window = OpenWindow1();
        // A fatal assertion in SetUp keeps gtest from running the test body, so no test runs
        // without a bound peer.
        ASSERT_TRUE(Bind(peer, QHostAddress::LocalHost));
    }
    // Clearing the observer stops later reports from writing into the failures vector of a fixture
    // that is being torn down.
    void TearDown() override { SetFailureObserver({}); }

    // Both texts go in exactly as given, so malformed addresses and ports reach the window
    // unchanged in the unusable-target cases.
    void Target(const QString& address, const QString& port)
    {
        Widget<QLineEdit>("TextField1")->setText(address);
        Widget<QLineEdit>("TextField2")->setText(port);
    }
    // Points the window at the fixture's peer on loopback, so sent frames can be read back with
    // Receive(peer).
    void TargetPeer() { Target("127.0.0.1", QString::number(peer.localPort())); }

    // The key goes to the address field; the tests rely on Return sending just as PushButton1
    // does.
    void PressReturn() { QTest::keyClick(Widget<QLineEdit>("TextField1"), Qt::Key_Return); }

    template <class W>
    W* Widget(const char* name) const
    {
        // The child is looked up by object name under the window's top widget. EXPECT_NE only
        // records the missing name, and the pointer is still returned to the caller.
        auto* widget = window->Widget()->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Row 0 is the newest entry, because the window inserts each logged line on top.
    std::string Row(std::size_t row) const { return window->Listbox1()->List(row); }
    std::size_t Rows() const { return window->Listbox1()->ListCount(); }
    [[nodiscard]] bool WaitForRows(std::size_t rows) const
    {
        // qWaitFor keeps processing events while it polls, so incoming datagrams get logged during
        // the wait. It returns false if the count is not reached within udptest::WaitMilliseconds,
        // which [[nodiscard]] forces callers to check.
        return QTest::qWaitFor([&] { return Rows() >= rows; }, udptest::WaitMilliseconds);
    }

    Ref<Window1> window;
    QUdpSocket peer;
    // Filled by the observer in report order; tests compare its size before and after a press to
    // tell which press failed.
    std::vector<std::string> failures;
};

} // namespace

TEST_F(Window1Traffic, ReturnSendsTheDefaultFrameToTheDefaultTargetAndLogsIt)
{
    // No target is typed, so the window's default target is used; this socket binds that address
    // and port to receive the frame.
    QUdpSocket device;
    // The default target must be this machine's own address, never a real device.
    ASSERT_TRUE(device.bind(QHostAddress("10.10.0.3"), 1001))
        << "10.10.0.3:1001 is not a local address here (" << device.errorString().toStdString()
        << "); run the tests with scripts/test.sh, which gives them a private network with 10.10.0.3 on loopback";

    PressReturn();

    // The row is written at the press itself, before anything is read back, and shows the target
    // as typed.
    EXPECT_EQ(Row(0), "<-- 10.10.0.3:1001" + DefaultFrameText);
    const auto received = Receive(device);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->data(), Bytes(DefaultFrame));
    // The frame must leave from UDPSocket1's own port, the port that replies come back to.
    EXPECT_EQ(received->senderPort(), window->UDPSocket1()->Port());
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window1Traffic, ChangedSelectionsChangeExactlyTheirBytesAndEachPressAddsARowOnTop)
{
    TargetPeer();
    // A popup's index selects its byte's value: index 200 puts 200 at byte 5, and index 0 puts
    // zero at byte 28 in place of the default 255.
    Widget<QComboBox>("PopupMenu1_5")->setCurrentIndex(200);
    Widget<QComboBox>("PopupMenu1_28")->setCurrentIndex(0);
    std::string expected = DefaultFrame;
    expected[5] = static_cast<char>(200);
    expected[28] = '\0';

    // A click and a Return press must send the same frame, so the two rows read alike.
    QTest::mouseClick(Widget<QPushButton>("PushButton1"), Qt::LeftButton);
    PressReturn();

    const std::string head = "<-- 127.0.0.1:" + std::to_string(peer.localPort());
    ASSERT_EQ(Rows(), 2U);
    EXPECT_EQ(Row(0), head + LoggedBytes(expected));
    EXPECT_EQ(Row(1), Row(0));
    // Two datagrams arrive, one per press; comparing whole payloads also shows that no other byte
    // moved.
    for (int press = 0; press < 2; ++press) {
        const auto received = Receive(peer);
        ASSERT_TRUE(received) << press;
        EXPECT_EQ(received->data(), Bytes(expected));
    }
}

// One row of the unusable-target table; name becomes the test's suffix.
struct UnusableTarget {
    const char* name;
    const char* address;
    // nullptr for the peer's own port.
    const char* port;
    // Refused at the press, or reported once the host name's look-up has answered.
    bool atPress;
};

class Window1UnusableTarget : public Window1Traffic, public testing::WithParamInterface<UnusableTarget> {};

TEST_P(Window1UnusableTarget, IsReportedKeepsItsRowSendsNothingAndTheNextPressWorks)
{
    const UnusableTarget& target = GetParam();
    // A null port means the peer's real port, so the address alone is what makes the send fail.
    const QString port = target.port ? QString::fromUtf8(target.port) : QString::number(peer.localPort());
    Target(QString::fromUtf8(target.address), port);
    PressReturn();

    // Even a failing target gets its log row at the press.
    EXPECT_EQ(Row(0), "<-- " + std::string(target.address) + ":" + port.toStdString() + DefaultFrameText);
    // Targets refused at the press report at once, so exactly one failure is already there. A host
    // name reports only after its look-up answers, so the test waits for that failure instead.
    if (target.atPress)
        ASSERT_EQ(failures.size(), 1U);
    else
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); }, udptest::WaitMilliseconds));
    // Only the exception class is checked, not the message wording.
    EXPECT_NE(failures[0].find("SocketException"), std::string::npos) << failures[0];

    // Retargeting to the peer shows the failure left the window usable. One datagram, two rows and
    // still one failure mean the failed press sent nothing.
    TargetPeer();
    PressReturn();
    const auto received = Receive(peer);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->data(), Bytes(DefaultFrame));
    EXPECT_FALSE(peer.hasPendingDatagrams());
    EXPECT_EQ(Rows(), 2U);
    EXPECT_EQ(failures.size(), 1U);
}

// Every case but UnknownHost is refused before any look-up. The names contain only letters, as
// gtest requires for test suffixes.
INSTANTIATE_TEST_SUITE_P(
    Targets, Window1UnusableTarget,
    testing::Values(UnusableTarget{"BothEmpty", "", "", true}, UnusableTarget{"BadAddress", "300.1.1.1", "1001", true},
                    UnusableTarget{"ShortAddress", "1.2.3", "1001", true},
                    UnusableTarget{"LettersInPort", "127.0.0.1", "10a1", true},
                    UnusableTarget{"PortTooLarge", "127.0.0.1", "70000", true},
                    UnusableTarget{"PortZero", "127.0.0.1", "0", true},
                    // Texts the resolver would have folded into the peer's address.
                    UnusableTarget{"FullWidthDottedQuad", "\uFF11\uFF12\uFF17.\uFF10.\uFF10.\uFF11", nullptr, true},
                    UnusableTarget{"FullWidthShortForm", "\uFF11\uFF12\uFF17.\uFF11", nullptr, true},
                    UnusableTarget{"FullWidthHexadecimal", "\uFF10\uFF58\uFF17\uFF46.\uFF11", nullptr, true},
                    UnusableTarget{"FullWidthDigitsInPort", "127.0.0.1", "\uFF11\uFF10\uFF10\uFF11", true},
                    UnusableTarget{"ArabicIndicDottedQuad", "\u0661\u0662\u0667.\u0660.\u0660.\u0661", nullptr, true},
                    UnusableTarget{"HexadecimalAndAFinalDot", "0x7f.0.0.1.", nullptr, true},
                    UnusableTarget{"UnknownZone", "::1%nosuchif", nullptr, true},
                    UnusableTarget{"UnknownHost", "no-such-host.invalid", nullptr, false}),
    [](const testing::TestParamInfo<UnusableTarget>& param) { return param.param.name; });

namespace {

// The name server the resolver asks; on the test network nothing answers there unless a test
// binds it.
QHostAddress NameServer()
{
    // res_ninit fills a zeroed state from the resolver configuration; if it fails, an empty
    // QHostAddress comes back.
    struct __res_state state {};
    if (res_ninit(&state) != 0)
        return {};
    // Only the first configured name server is taken, and the address is built before res_nclose
    // releases the state.
    const QHostAddress address(reinterpret_cast<const sockaddr*>(&state.nsaddr_list[0]));
    res_nclose(&state);
    return address;
}

// Stands in for the name server: reads every query and answers none.
class Window1SilentNameServer : public Window1Traffic {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the window, peer and observer exist even when the bind
        // below skips the test.
        Window1Traffic::SetUp();
        const QHostAddress address = NameServer();
        // Port 53 on the resolver's address receives its queries; ShareAddress lets this bind
        // coexist with other sockets on that port. When the bind fails, the test is skipped rather
        // than failed.
        if (!nameServer.bind(address, 53, QUdpSocket::ShareAddress))
            GTEST_SKIP() << "cannot stand in for the name server " << address.toString().toStdString() << " ("
                         << nameServer.errorString().toStdString()
                         << "); scripts/in-test-network.sh gives it an address on loopback";
    }

    // Qt keeps look-up answers for a while: every look-up asks for a name of its own.
    static QString UnansweredName()
    {
        // A counter plus the process id gives each call a new name, for example
        // silent-<pid>-1.example and then silent-<pid>-2.example.
        static int names = 0;
        return QStringLiteral("silent-%1-%2.example").arg(QCoreApplication::applicationPid()).arg(++names);
    }

    // Receives queries and never writes back, so every look-up sent here goes unanswered.
    QUdpSocket nameServer;
};

} // namespace

TEST_F(Window1SilentNameServer, TheWindowKeepsWorkingAndThePressFailsAfterTheTimeLimitAndThePressesAfterItFollow)
{
    // The 300 ms limit makes the unanswered look-up fail well within the wait, instead of lasting
    // as long as the resolver's own retries.
    window->UDPSocket1()->SetLookupTimeLimit(std::chrono::milliseconds(300));
    const QString name = UnansweredName();
    const QString port = QString::number(peer.localPort());

    // The first press targets the unanswered name; the second targets the peer with byte 0 set to
    // 1. Both are logged at once, in press order.
    Target(name, port);
    PressReturn();
    TargetPeer();
    Widget<QComboBox>("PopupMenu1_0")->setCurrentIndex(1);
    PressReturn();
    std::string second = DefaultFrame;
    second[0] = '\x01';

    ASSERT_EQ(Rows(), 2U);
    EXPECT_EQ(Row(1), "<-- " + name.toStdString() + ":" + port.toStdString() + DefaultFrameText);
    EXPECT_EQ(Row(0), "<-- 127.0.0.1:" + port.toStdString() + LoggedBytes(second));
    bool timerRan = false;
    bool heldBack = false;
    // At 50 ms, well inside the 300 ms limit, this records whether there is still no failure and
    // no datagram at the peer. That would mean the peer's frame is held behind the pending name.
    QTimer::singleShot(50, [&] {
        timerRan = true;
        heldBack = failures.empty() && !peer.hasPendingDatagrams();
    });
    // qWaitFor runs the event loop, so the timer fires during this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); }, udptest::WaitMilliseconds));
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(heldBack);
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_NE(failures[0].find("SocketException: Cannot send to \"" + name.toStdString() + ":" + port.toStdString() +
                               "\": the name server gave no answer"),
              std::string::npos)
        << failures[0];

    // The second frame goes out only after the first one fails, and it is the only datagram.
    const auto received = Receive(peer);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->data(), Bytes(second));
    EXPECT_FALSE(peer.hasPendingDatagrams());
    EXPECT_EQ(failures.size(), 1U);
}

TEST_F(Window1SilentNameServer, ClosingTheWindowWhileANameIsLookedUpNamesEachFrameNotSent)
{
    // A non-ASCII first label checks that the name is printed back as UTF-8 text.
    const QString name = QString::fromUtf8("b\u00FC") + UnansweredName();
    const QString port = QString::number(peer.localPort());
    Target(name, port);
    PressReturn();
    TargetPeer();
    PressReturn();
    // A weak_ptr watches the socket without keeping it alive, so its expiry shows that every owner
    // has let it go.
    const std::weak_ptr<UDPSocket> socket = window->UDPSocket1();

    // Frames left unsent at close are reported on standard error, not through the observer, so
    // stderr is captured around the close.
    testing::internal::CaptureStderr();
    window->Widget()->close();
    window.reset();
    const bool closed = QTest::qWaitFor([&] { return socket.expired(); }, udptest::WaitMilliseconds);
    const std::string lines = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(closed);
    const std::string notSent = "\": the socket closed while the datagram waited for a host name's look-up.\n";
    // Both frames are named in press order, including the one that was only waiting behind the
    // first.
    EXPECT_EQ(lines, "Velkantor Debugger: Cannot send to \"" + name.toStdString() + ":" + port.toStdString() + notSent +
                         "Velkantor Debugger: Cannot send to \"127.0.0.1:" + port.toStdString() + notSent);
    // Waiting after the close gives any late send time to reach the peer.
    QTest::qWait(300);
    EXPECT_FALSE(peer.hasPendingDatagrams());
    EXPECT_TRUE(failures.empty());
}

// Look-ups given up on still wait on the name server; no other name waits for them, however many
// there are (a pool of 20 threads that waited for them would take twice the resolver's time).
TEST_F(Window1SilentNameServer, FortyNamesGivenUpOnHoldNoNameFromTheHostsFileBack)
{
    QUdpSocket device;
    ASSERT_TRUE(Bind(device, QHostAddress::Any));
    const QString port = QString::number(device.localPort());
    const Ref<UDPSocket> socket = window->UDPSocket1();
    // The 100 ms limit makes all 40 presses fail quickly while their look-ups still wait on the
    // silent server.
    socket->SetLookupTimeLimit(std::chrono::milliseconds(100));
    for (int press = 0; press < 40; ++press) {
        Target(UnansweredName(), port);
        PressReturn();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.size() == 40; }, udptest::WaitMilliseconds));

    // Well before the resolver gives up on the names pressed before it.
    socket->SetLookupTimeLimit(std::chrono::milliseconds(1500));
    // localhost must be answered while the 40 abandoned look-ups still wait on the name server.
    Target("localhost", port);
    PressReturn();
    const auto received = Receive(device);
    // If nothing arrives, the last reported failure explains why.
    ASSERT_TRUE(received) << failures.back();
    EXPECT_EQ(received->data(), Bytes(DefaultFrame));
    EXPECT_EQ(failures.size(), 40U);
}

TEST_F(Window1SilentNameServer, ANameBeyondTheLookUpsThatMayRunAtOnceIsRefusedAtThePress)
{
    window->UDPSocket1()->SetLookupTimeLimit(std::chrono::milliseconds(100));
    const QString port = QString::number(peer.localPort());
    // Fills every look-up slot with a distinct unanswered name.
    for (std::size_t press = 0; press < HostLookup::MaxRunning; ++press) {
        Target(UnansweredName(), port);
        PressReturn();
    }
    // A name already being looked up waits for that look-up.
    PressReturn();
    // The repeated press above must not take a slot, or the refusal would come one press early.
    const QString refused = UnansweredName();
    Target(refused, port);
    const std::size_t before = failures.size();

    PressReturn();

    // The refusal is immediate: the count rises by one at the press, while the earlier look-ups
    // are still waiting.
    ASSERT_EQ(failures.size(), before + 1);
    EXPECT_EQ(failures.back(), "SocketException: Cannot send to \"" + refused.toStdString() + ":" + port.toStdString() +
                                   "\": " + std::to_string(HostLookup::MaxRunning) +
                                   " host names are being looked up already; try again once a name server has "
                                   "answered.");
    // In the end all MaxRunning look-ups time out; with the repeated press and the refusal, that
    // makes MaxRunning + 2 failures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.size() == HostLookup::MaxRunning + 2; },
                                udptest::WaitMilliseconds));
}

#ifndef VELKANTOR_UNDER_EMULATOR
// Run by the test below in a process of its own: leaves a name's look-up waiting on the silent
// name server, and when told, closes the window and ends as the program does.
TEST_F(Window1Traffic, DISABLED_ClosesWhileANameIsLookedUp)
{
    // The process id keeps this name apart from names used by the parent run.
    Target(QStringLiteral("silent-%1.example").arg(QCoreApplication::applicationPid()), "9");
    PressReturn();
    std::string told;
    // Blocks on standard input until the parent writes a line, so the look-up stays pending until
    // then.
    std::getline(std::cin, told);
    // The window is closed and released while the look-up still waits; the test then returns and
    // gtest ends the process.
    window->Widget()->close();
    window.reset();
}

TEST_F(Window1SilentNameServer, TheProcessEndsAtOnceWhenTheWindowClosesWhileANameIsLookedUp)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A resolver set up to try long: a process waiting for its look-up would last minutes.
    environment.insert("RES_OPTIONS", "timeout:30 attempts:5");
    QProcess child;
    child.setProcessEnvironment(environment);
    // Runs this same binary with only the disabled test selected; the flag lets gtest run a
    // disabled test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=Window1Traffic.DISABLED_ClosesWhileANameIsLookedUp"});
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    // A query reaching the socket shows the child's look-up is really pending before the child is
    // told to close.
    const bool asked = nameServer.waitForReadyRead(udptest::WaitMilliseconds);
    child.write("close\n");
    QElapsedTimer closing;
    // Timing starts at the close command, so the reported milliseconds cover only the shutdown.
    closing.start();
    const bool ended = child.waitForFinished(udptest::WaitMilliseconds);
    const qint64 milliseconds = closing.elapsed();
    // A child still running is killed and reaped, so it does not outlive the test.
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const std::string errors = child.readAllStandardError().toStdString();
    ASSERT_TRUE(asked) << "the name server was never asked: " << errors;
    ASSERT_TRUE(ended) << "still running " << milliseconds << " ms after the window closed: " << errors;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString() << errors;
    // The child must still report its unsent frame on standard error.
    EXPECT_NE(errors.find("Cannot send to \"silent-"), std::string::npos) << errors;
}
#endif

TEST_F(Window1Traffic, AFrameToAHostNameGoesOutBeforeTheFramesPressedAfterIt)
{
    QUdpSocket device;
    ASSERT_TRUE(Bind(device, QHostAddress::Any));
    const QString port = QString::number(device.localPort());
    // localhost needs a look-up while the literal address does not; the later frame must still
    // wait its turn.
    Target("localhost", port);
    PressReturn();
    Target("127.0.0.1", port);
    Widget<QComboBox>("PopupMenu1_0")->setCurrentIndex(1);
    PressReturn();
    std::string second = DefaultFrame;
    second[0] = '\x01';

    EXPECT_EQ(Row(1), "<-- localhost:" + port.toStdString() + DefaultFrameText);
    // Receiving the frames in this order shows the frame to the name left first.
    for (const std::string& expected : {DefaultFrame, second}) {
        const auto received = Receive(device);
        ASSERT_TRUE(received);
        EXPECT_EQ(received->data(), Bytes(expected));
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window1Traffic, PeerDatagramsAreLoggedOnTopWithTheSendersAddressAndPort)
{
    // Datagrams go to the port the window's socket listens on.
    const quint16 port = static_cast<quint16>(window->UDPSocket1()->Port());
    // The sizes cover a short payload, an empty one, one as long as a frame, and a large one.
    const std::vector<std::string> payloads = {Payload(3), Payload(0), Payload(29), Payload(1400)};
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        ASSERT_EQ(peer.writeDatagram(Bytes(payloads[i]), QHostAddress::LocalHost, port),
                  static_cast<qint64>(payloads[i].size()))
            << peer.errorString().toStdString();
        // Waiting for each row before the next send keeps row 0 on the datagram just sent.
        ASSERT_TRUE(WaitForRows(i + 1));
        EXPECT_EQ(Row(0), "--> 127.0.0.1:" + std::to_string(peer.localPort()) + LoggedBytes(payloads[i]));
    }
    // After four datagrams, row 2 holds the second one sent, the empty payload, with nothing after
    // the dash.
    EXPECT_EQ(Row(2), "--> 127.0.0.1:" + std::to_string(peer.localPort()) + " -");
}

TEST_F(Window1Traffic, AReplyToASentFrameLandsAboveIt)
{
    TargetPeer();
    PressReturn();
    const auto frame = Receive(peer);
    ASSERT_TRUE(frame);
    // makeReply addresses the datagram back to the frame's sender, which is the window's socket.
    peer.writeDatagram(frame->makeReply(QByteArray("\x01\x02\xFF", 3)));

    // The sent frame's row is pushed down to row 1 by the reply.
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(Row(0), "--> 127.0.0.1:" + std::to_string(peer.localPort()) + " - 1 2 255");
    EXPECT_EQ(Row(1), "<-- 127.0.0.1:" + std::to_string(peer.localPort()) + DefaultFrameText);
}

// An IPv6 sender reads apart from its port; a frame back to it is logged as typed.
TEST_F(Window1Traffic, AnIPv6SenderIsLoggedInBracketsAndAReplyToItAsTyped)
{
    QUdpSocket peer6;
    // Machines without IPv6 loopback skip this test rather than fail it.
    if (!peer6.bind(QHostAddress::LocalHostIPv6, 0))
        GTEST_SKIP() << "no IPv6 loopback here: " << peer6.errorString().toStdString();
    const quint16 port = static_cast<quint16>(window->UDPSocket1()->Port());
    ASSERT_EQ(peer6.writeDatagram("\x01\x02\xFF", 3, QHostAddress::LocalHostIPv6, port), 3)
        << peer6.errorString().toStdString();

    ASSERT_TRUE(WaitForRows(1));
    const std::string peerPort = std::to_string(peer6.localPort());
    // Incoming IPv6 senders are bracketed, so the port's colon stands apart from the address's own
    // colons.
    EXPECT_EQ(Row(0), "--> [::1]:" + peerPort + " - 1 2 255");

    Target("::1", QString::number(peer6.localPort()));
    PressReturn();
    // Outgoing rows show the target exactly as typed, without brackets.
    EXPECT_EQ(Row(0), "<-- ::1:" + peerPort + DefaultFrameText);
    const auto received = Receive(peer6);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->data(), Bytes(DefaultFrame));
    EXPECT_TRUE(failures.empty());
}

TEST_F(Window1Traffic, TenThousandDatagramsInBurstsAreAllLoggedInArrivalOrder)
{
    const quint16 port = static_cast<quint16>(window->UDPSocket1()->Port());
    constexpr std::uint32_t Bursts = 50;
    constexpr std::uint32_t BurstSize = 200;
    for (std::uint32_t burst = 0; burst < Bursts; ++burst) {
        for (std::uint32_t i = 0; i < BurstSize; ++i) {
            const std::uint32_t sequence = burst * BurstSize + i;
            // Each datagram carries its sequence number as two bytes, high byte first; for
            // example, sequence 300 is sent as 1 and 44.
            const char bytes[] = {static_cast<char>(sequence >> 8), static_cast<char>(sequence & 0xFF)};
            ASSERT_EQ(peer.writeDatagram(bytes, 2, QHostAddress::LocalHost, port), 2)
                << peer.errorString().toStdString();
        }
        // Waiting after each burst of 200 bounds how many datagrams are in flight at once; the
        // rows must reach 200 times the number of bursts done.
        ASSERT_TRUE(WaitForRows((burst + 1) * BurstSize)) << "burst " << burst << ": " << Rows() << " rows";
    }
    ASSERT_EQ(Rows(), Bursts * BurstSize);
    const std::string head = "--> 127.0.0.1:" + std::to_string(peer.localPort()) + " - ";
    for (std::uint32_t sequence = 0; sequence < Bursts * BurstSize; ++sequence) {
        const std::string expected = head + std::to_string(sequence >> 8) + " " + std::to_string(sequence & 0xFF);
        // Newest is on top, so sequence s sits at row 9999 - s: sequence 0 is the last row and
        // 9999 is row 0.
        ASSERT_EQ(Row(Bursts * BurstSize - 1 - sequence), expected) << sequence;
    }
}
