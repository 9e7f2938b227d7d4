/*
 * Checks what a target pasted from the clipboard into the address and port fields does when the
 * operator presses Return in the address field. Each test binds a Qt socket on the loopback
 * address as the peer, opens the window, fills both fields and then checks three things: the one
 * row the log gains, what went to stderr and whether the peer received the frame. The fixture
 * opens nothing itself, and its TearDown leaves no clipboard text, no failure observer and no
 * registered application object for the next test.
 */
#include "OpenWindow1.h"
#include "UdpTestSupport.h"

#include "platform/widgets/Listbox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace platform;

namespace {

class Window1PastedTarget : public testing::Test {
protected:
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        SetFailureObserver({});
        RuntimeRegisterAppObject(nullptr);
    }
};

// The operator pastes an address that ends in a line break, as copied from a terminal, with more
// text on the next line; the frame cannot go out.
TEST_F(Window1PastedTarget, IsRefusedOnOneStderrLineAndItsLogRowIsOneLine)
{
    QUdpSocket peer;
    ASSERT_TRUE(udptest::Bind(peer, QHostAddress::LocalHost));
    std::vector<std::string> failures;
    // Only class names are kept, because the report's text is checked on stderr instead.
    SetFailureObserver([&](const std::string& className, const std::string&) { failures.push_back(className); });
    const Ref<Window1> window = OpenWindow1();
    auto* addressField = window->Widget()->findChild<QLineEdit*>("TextField1");
    auto* portField = window->Widget()->findChild<QLineEdit*>("TextField2");
    ASSERT_TRUE(addressField && portField);
    // The address, the peer's port and a final line break each end a line of the clipboard text.
    QApplication::clipboard()->setText("127.0.0.1\n" + QString::number(peer.localPort()) + "\n");
    addressField->selectAll();
    addressField->paste();
    // The port is set directly, so only the address field holds the pasted line breaks.
    portField->setText(QString::number(peer.localPort()));

    // Capture starts just before the key press, so written holds only what that send printed.
    testing::internal::CaptureStderr();
    QTest::keyClick(addressField, Qt::Key_Return);
    const std::string written = testing::internal::GetCapturedStderr();

    const std::string port = std::to_string(peer.localPort());
    const std::string target = "127.0.0.1 " + port + " :" + port;
    ASSERT_EQ(window->Listbox1()->ListCount(), 1U);
    const std::string row = window->Listbox1()->List(0);
    // 254 0 125 are the first three bytes of the default frame, which follow the target in the
    // row.
    EXPECT_TRUE(row.starts_with("<-- " + target + " - 254 0 125")) << row;
    EXPECT_EQ(std::ranges::count(row, '\n'), 0) << row;
    EXPECT_EQ(failures, std::vector<std::string>{"SocketException"});
    EXPECT_TRUE(written.starts_with("Velkantor Debugger: SocketException: ")) << written;
    // One line break, and it is the last character: the whole report is a single stderr line.
    EXPECT_EQ(std::ranges::count(written, '\n'), 1) << written;
    EXPECT_TRUE(written.ends_with("\n"));
    EXPECT_FALSE(peer.waitForReadyRead(100)) << "the frame went out";
}

// A bidi override pasted before the address would show the frame's row, and the report, read
// backwards: the field never holds it, so the frame goes out and its row reads as sent.
TEST_F(Window1PastedTarget, LosesItsInvisibleFormatCharactersAndTheFrameGoesOut)
{
    QUdpSocket peer;
    ASSERT_TRUE(udptest::Bind(peer, QHostAddress::LocalHost));
    const Ref<Window1> window = OpenWindow1();
    auto* addressField = window->Widget()->findChild<QLineEdit*>("TextField1");
    auto* portField = window->Widget()->findChild<QLineEdit*>("TextField2");
    ASSERT_TRUE(addressField && portField);
    // U+202E is a right-to-left override and U+200B a zero-width space, placed around the address.
    QApplication::clipboard()->setText(u"\u202E127.0.0.1\u200B"_qs);
    addressField->selectAll();
    addressField->paste();
    // U+2066 and U+2069 open and close a bidi isolate around the port.
    QApplication::clipboard()->setText(u"\u2066"_qs + QString::number(peer.localPort()) + u"\u2069"_qs);
    portField->selectAll();
    portField->paste();

    QTest::keyClick(addressField, Qt::Key_Return);

    ASSERT_EQ(window->Listbox1()->ListCount(), 1U);
    const std::string row = window->Listbox1()->List(0);
    // No format character is left in the row, so the target reads as address, colon and port.
    EXPECT_TRUE(row.starts_with("<-- 127.0.0.1:" + std::to_string(peer.localPort()) + " - 254 0 125 ")) << row;
    // 11 12 255 are the last three bytes of the default frame.
    EXPECT_TRUE(row.ends_with(" 11 12 255")) << row;
    EXPECT_TRUE(udptest::Receive(peer).has_value()) << "the frame never arrived";
}

} // namespace
