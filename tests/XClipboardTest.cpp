#include "PasteRoutes.h"
#include "SilentSelectionOwner.h"
#include "VirtualXServer.h"

#include "platform/widgets/FieldEditRoutes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Only X has a clipboard owned by another program, and a selection that a middle click pastes.
// This suite runs when the test below starts this program again on a virtual X server.
class OnXWithASilentClipboardOwner : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "runs on X only, started by PasteRoutes.WaitOnASilentClipboardOwnerNoLongerThanTheEditMenu";
        RouteEditingThroughEditCommands(field);
        field.show();
        // A bare X server has no window manager to activate it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
        QTest::keyClicks(&field, u"hello world"_qs);
        field.setSelection(6, 5);
        ASSERT_TRUE(owner.Holds()) << "another client could not take the clipboard";
    }

    QLineEdit field;
    SilentSelectionOwner owner{qEnvironmentVariable("DISPLAY").toStdString()};
};

TEST_F(OnXWithASilentClipboardOwner, TheFieldsContextMenuOpensWithoutAskingIt)
{
    QMenu* menu = OpenContextMenu(field);
    ASSERT_NE(menu, nullptr);
    const QAction* paste = ContextMenuItem(*menu, u"&Paste"_qs);
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled()) << "another program's data may be text";
    menu->close();
    EXPECT_EQ(owner.TakeRequestCount(), 0);
}

class PasteOnX : public OnXWithASilentClipboardOwner, public testing::WithParamInterface<PasteRoute> {};

// Each request waits seconds for an owner that never answers: every route makes one, as the Edit
// menu's Paste does, and takes away nothing when no text arrives.
TEST_P(PasteOnX, AsksTheSilentOwnerOnceAndLosesNoText)
{
    ASSERT_TRUE(PasteBy(GetParam(), field));

    EXPECT_EQ(field.text().toStdString(), "hello world");
    EXPECT_EQ(owner.TakeRequestCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PasteOnX,
                         testing::Values(PasteRoute::EditMenu, PasteRoute::CtrlV, PasteRoute::ContextMenu,
                                         PasteRoute::MiddleClick),
                         [](const testing::TestParamInfo<PasteRoute>& row) { return PasteRouteName(row.param); });

// Runs the suite above in this same program, started again on a virtual X server.
TEST(PasteRoutes, WaitOnASilentClipboardOwnerNoLongerThanTheEditMenu)
{
    VirtualXServer server;
    if (!server.Installed())
        GTEST_SKIP() << VirtualXServer::NotInstalled;
    ASSERT_EQ(server.Error(), "");
    QProcess run;
    run.setProcessEnvironment(server.ClientEnvironment());
    run.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=OnXWithASilentClipboardOwner.*:Table/PasteOnX.*"});
    ASSERT_TRUE(run.waitForStarted()) << run.errorString().toStdString();
    const bool ended = run.waitForFinished(100000);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    const std::string out = run.readAllStandardOutput().toStdString();
    ASSERT_TRUE(ended) << out;
    EXPECT_EQ(run.exitCode(), 0) << out << run.readAllStandardError().toStdString();
    EXPECT_EQ(out.find("[  SKIPPED ]"), std::string::npos) << out;
    EXPECT_NE(out.find("[  PASSED  ] 5 tests."), std::string::npos) << out;
}

} // namespace
