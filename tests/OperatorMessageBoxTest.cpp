/*
 * Tests ShowOperatorMessageBox by finding the QMessageBox it leaves among the application's
 * visible top-level widgets, then checking its text, format, icon and geometry. Boxes() flushes
 * deferred deletions before looking, so a box already closed and deleted is not counted. TearDown
 * closes every visible box and flushes again, so each test starts with none on screen. ShownBox
 * expects exactly one box, so these tests rely on each new message leaving only one box visible.
 */
#include "platform/widgets/OperatorMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

class OperatorMessageBox : public testing::Test {
protected:
    void TearDown() override
    {
        // Closing alone can leave a box waiting for deletion; the flush that follows removes it
        // before the next test looks.
        for (QMessageBox* box : Boxes())
            box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::vector<QMessageBox*> Boxes()
    {
        // Without this flush, a box closed earlier but still pending deletion would stay in
        // topLevelWidgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<QMessageBox*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Only a visible box counts, since a hidden one is nothing the operator sees.
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                boxes.push_back(box);
        }
        return boxes;
    }

    // The one box on screen, after the operator has waited for it to settle.
    static QMessageBox* ShownBox()
    {
        const std::vector<QMessageBox*> boxes = Boxes();
        EXPECT_EQ(boxes.size(), 1U) << "boxes on screen";
        // Returns null so that callers can ASSERT_NE and stop before using a missing box.
        if (boxes.size() != 1)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(boxes.front()));
        return boxes.front();
    }

    static std::string ShownText(const QMessageBox& box)
    {
        // QMessageBox gives its text label the object name qt_msgbox_label; its text is what the
        // box shows.
        return box.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
    }

    // Lines break at spaces or anywhere: text compares without its spaces and line breaks.
    static std::string Unwrapped(std::string text)
    {
        // For example, "a b\nc" becomes "abc", so wrapping cannot change the comparison.
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    }

    // Everything the operator needs is inside the box, and the box is inside the screen.
    static void ExpectFits(QMessageBox& box)
    {
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(box.rect().contains(ok->geometry())) << "the OK button lies outside the box";
        const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        EXPECT_TRUE(box.rect().contains(label->geometry())) << "the text lies outside the box";
        // A label narrower than its minimum size hint would cut its text.
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << "the text is cut off";
        // heightForWidth gives the height that all wrapped lines need at this width.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        // availableGeometry leaves out the desktop's panels, and frameGeometry includes the window
        // frame, so the whole box must fit the usable screen.
        EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()))
            << "box " << box.frameGeometry().width() << "x" << box.frameGeometry().height();
    }
};

TEST_F(OperatorMessageBox, ShowsAShortMessageAsItIsAndNeverAsMarkup)
{
    // The message holds <b> tags, which must show as literal characters and never as bold.
    ShowOperatorMessageBox("SocketException: Cannot send to \"<b>10.10.0.3</b>:1001\": not an address.");

    QMessageBox* box = ShownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Unwrapped(ShownText(*box)),
              Unwrapped("SocketException: Cannot send to \"<b>10.10.0.3</b>:1001\": not an address."));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    ExpectFits(*box);
}

// A host field of 32767 characters with no space, which leaves the box no place to break the line.
const std::string LongestField =
    "SocketException: Cannot send to \"" + std::string(32767, 'a') + ":1001\": not an address.";

TEST_F(OperatorMessageBox, EachMessageGetsABoxItFits)
{
    const std::string shorter = "SocketException: short.";
    const std::string longer = "SocketException: Cannot send to \"device.bench.example.org:1001\": the host name "
                               "was not found by the name server that this machine asks.";
    ShowOperatorMessageBox(shorter);
    ASSERT_NE(ShownBox(), nullptr);

    ShowOperatorMessageBox(longer);
    QMessageBox* box = ShownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Unwrapped(ShownText(*box)), Unwrapped(longer)) << "a message of a few lines is shown whole";
    ExpectFits(*box);

    ShowOperatorMessageBox(LongestField);
    box = ShownBox();
    ASSERT_NE(box, nullptr);
    ExpectFits(*box);
    // Kept so that the last step can show that a short message later gets a smaller box.
    const int longestHeight = box->height();

    ShowOperatorMessageBox(shorter);
    box = ShownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ShownText(*box), shorter);
    ExpectFits(*box);
    // Fails if the box is reused and keeps the height the longest message gave it.
    EXPECT_LT(box->height(), longestHeight) << "the box kept the size of an earlier message";
}

TEST_F(OperatorMessageBox, TheLongestFieldIsShownShortenedInBoundedLines)
{
    ShowOperatorMessageBox(LongestField);

    QMessageBox* box = ShownBox();
    ASSERT_NE(box, nullptr);
    const std::string shown = ShownText(*box);
    EXPECT_TRUE(Unwrapped(shown).starts_with(Unwrapped("SocketException: Cannot send to \"aaa"))) << shown;
    EXPECT_TRUE(Unwrapped(shown).ends_with(Unwrapped("aaa:1001\": not an address."))) << shown;
    // A line holding only an ellipsis marks where the long field was cut.
    EXPECT_NE(shown.find("\n…\n"), std::string::npos) << shown;
    // At most 8 line breaks, so at most 9 lines.
    EXPECT_LE(std::ranges::count(shown, '\n'), 8);
    // Counts UTF-8 bytes, and the ellipsis takes 3 of them.
    EXPECT_LT(shown.size(), 1000U);
    ExpectFits(*box);
}

// A failure reported while another program holds the focus gets a box of its own, with no window
// of the program's to sit on. Closing the last window must still end the run.
TEST_F(OperatorMessageBox, LeftOpenDoesNotKeepTheRunGoingOnceTheLastWindowCloses)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(nullptr);
    ShowOperatorMessageBox("SocketException: Cannot send to \"10.10.0.3:1001\": no route.");
    QMessageBox* box = ShownBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->parentWidget(), nullptr);

    // The close is posted so that it runs inside the loop that exec starts.
    QTimer::singleShot(0, &window, &QWidget::close);
    // Ends a loop that the closing failed to end, so that the failure shows instead of a hang.
    QTimer::singleShot(10000, QCoreApplication::instance(), [] { QCoreApplication::exit(2); });
    // exec returns 0 when closing the last window ends the loop; 2 means the timer had to end it.
    EXPECT_EQ(QApplication::exec(), 0) << "the box kept the run going";
}

} // namespace
