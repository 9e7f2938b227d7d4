// The real program under an unpaced flood of full-size datagrams, in an address space as small as a
// small target's: it keeps running, and its log gives up its oldest rows to stay within its limit.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Limit in bytes on the child's virtual address space (RLIMIT_AS), set as both the soft and the
// hard limit.
constexpr rlim_t AddressSpace = 1'500'000'000;
// The largest UDP payload over IPv4: 65535 bytes less a 20-byte IP header and an 8-byte UDP
// header.
constexpr std::size_t FullSize = 65'507;
constexpr auto FloodTime = std::chrono::seconds(10);

QString ProgramPath()
{
    return QStringLiteral(VELKANTOR_DEBUGGER_PATH);
}

// The inodes of the sockets the process holds.
std::vector<QString> SocketInodes(qint64 pid)
{
    std::vector<QString> inodes;
    // Each entry in /proc/<pid>/fd is a symbolic link, and a socket's link reads socket:[inode].
    // QDir::System is needed because such a target is no file on disk.
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::Files | QDir::System)) {
        const QString target = descriptor.symLinkTarget().section('/', -1);
        // mid(8) drops "socket:[" and chopped(1) drops the closing "]", which leaves the inode
        // number.
        if (target.startsWith("socket:["))
            inodes.push_back(target.mid(8).chopped(1));
    }
    return inodes;
}

// The port of a UDP socket the process holds, from the network namespace's socket tables.
std::optional<quint16> UdpPortOf(qint64 pid)
{
    const std::vector<QString> inodes = SocketInodes(pid);
    // Both tables are searched, because the program's socket may be IPv4 or IPv6.
    for (const char* table : {"/proc/net/udp6", "/proc/net/udp"}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Skips the header row.
        file.readLine();
        while (!file.atEnd()) {
            const QStringList fields = QString::fromLatin1(file.readLine()).simplified().split(' ');
            // After simplified, field 1 is the local address and port in hex, and field 9 is the
            // inode. For example, 00000000:1F90 gives port 8080.
            if (fields.size() > 9 && std::ranges::find(inodes, fields[9]) != inodes.end())
                return static_cast<quint16>(fields[1].section(':', -1).toUInt(nullptr, 16));
        }
    }
    return std::nullopt;
}

// Sends full-size datagrams to 127.0.0.1:port as fast as the system takes them until told to stop.
void Flood(quint16 port, const std::atomic<bool>& stop, std::atomic<long>& sent, std::string& error)
{
    const int sender = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sender < 0) {
        error = std::strerror(errno);
        return;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::vector<char> payload(FullSize, '\x7D');
    // A send that fails with ENOBUFS, EAGAIN or ECONNREFUSED counts nothing and the flood goes on.
    // Any other error stops it and is reported through error.
    while (!stop) {
        if (sendto(sender, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                   sizeof target) == static_cast<ssize_t>(payload.size()))
            ++sent;
        else if (errno != ENOBUFS && errno != EAGAIN && errno != ECONNREFUSED) {
            error = std::strerror(errno);
            break;
        }
    }
    close(sender);
}

TEST(ProgramUnderAFlood, KeepsRunningInASmallAddressSpaceAndTrimsItsLog)
{
#ifdef VELKANTOR_SANITIZE
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit this test sets";
#endif
    if (!QFileInfo::exists(ProgramPath()))
        GTEST_SKIP() << "not built: " << ProgramPath().toStdString();
    QProcess program;
    // The modifier runs in the child between fork and exec, so the limit binds the program and not
    // this test.
    program.setChildProcessModifier([] {
        const rlimit limit{AddressSpace, AddressSpace};
        setrlimit(RLIMIT_AS, &limit);
    });
    program.start(ProgramPath(), {"-platform", "offscreen"});
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();

    std::optional<quint16> port;
    // Polls for up to 20 seconds until the program has bound a UDP socket, and the lambda stores
    // the port as it checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (port = UdpPortOf(program.processId())).has_value(); }, 20'000))
        << "the program opened no UDP socket: " << program.readAllStandardError().toStdString();

    std::atomic<bool> stop = false;
    std::atomic<long> sent = 0;
    std::string error;
    // std::cref and std::ref hand the thread references, so the test reads the same stop flag,
    // count and error.
    std::thread flood(Flood, *port, std::cref(stop), std::ref(sent), std::ref(error));
    // Waits the whole flood time unless the program exits first, and only then is ended true.
    const bool ended = program.waitForFinished(static_cast<int>(std::chrono::milliseconds(FloodTime).count()));
    // The thread is stopped and joined before error is read, because it may still write error
    // until it ends.
    stop = true;
    flood.join();
    ASSERT_EQ(error, "");
    // Still running once the datagrams that wait have been logged.
    EXPECT_FALSE(ended || program.waitForFinished(1000))
        << "exit status " << program.exitCode() << " after " << sent << " datagrams: "
        << program.readAllStandardError().toStdString();
    // Killed only after the check, then waited for, so its stderr is complete before it is read.
    program.kill();
    program.waitForFinished();

    const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    const QStringList trims = lines.filter("Velkantor Debugger: Traffic log: ");
    // The run must report its log trimming exactly once.
    ASSERT_EQ(trims.size(), 1) << sent << " datagrams sent; stderr: " << lines.join('\n').toStdString();
    EXPECT_TRUE(trims.front().contains(" older rows removed to stay within ")) << trims.front().toStdString();
}

} // namespace
