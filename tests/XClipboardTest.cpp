#include "SilentSelectionOwner.h"
#include "VirtualXServer.h"

#include "platform/widgets/EditCommands.h"
#include "platform/widgets/FieldEditRoutes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>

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

QMenu* OpenContextMenu(QLineEdit& field)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&field, &click);
    auto* menu = field.findChild<QMenu*>();
    return menu && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
}

TEST_F(OnXWithASilentClipboardOwner, TheFieldsContextMenuOpensWithoutAskingIt)
{
    QMenu* menu = OpenContextMenu(field);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    const auto paste =
        std::ranges::find_if(actions, [](const QAction* action) { return action->text() == u"&Paste"_qs; });
    ASSERT_NE(paste, actions.end());
    EXPECT_TRUE((*paste)->isEnabled()) << "another program's data may be text";
    menu->close();
    EXPECT_EQ(owner.TakeRequestCount(), 0);
}

enum class Route { EditMenu, CtrlV, ContextMenu, MiddleClick };

struct RouteCase {
    const char* name;
    Route route;
};

void PrintTo(const RouteCase& row, std::ostream* out)
{
    *out << row.name;
}

class PasteOnX : public OnXWithASilentClipboardOwner, public testing::WithParamInterface<RouteCase> {};

// Each request waits seconds for an owner that never answers: every route makes one, as the Edit
// menu's Paste does, and takes away nothing when no text arrives.
TEST_P(PasteOnX, AsksTheSilentOwnerOnceAndLosesNoText)
{
    switch (GetParam().route) {
    case Route::EditMenu:
        Perform(EditCommand::Paste, &field);
        break;
    case Route::CtrlV:
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ContextMenu:
        if (QMenu* menu = OpenContextMenu(field)) {
            for (QAction* action : menu->actions()) {
                if (action->text() == u"&Paste"_qs)
                    action->trigger();
            }
            menu->close();
        }
        break;
    case Route::MiddleClick:
        QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(5, field.height() / 2));
        break;
    }

    EXPECT_EQ(field.text().toStdString(), "hello world");
    EXPECT_EQ(owner.TakeRequestCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PasteOnX,
                         testing::Values(RouteCase{"EditMenu", Route::EditMenu}, RouteCase{"CtrlV", Route::CtrlV},
                                         RouteCase{"ContextMenu", Route::ContextMenu},
                                         RouteCase{"MiddleClick", Route::MiddleClick}),
                         [](const testing::TestParamInfo<RouteCase>& row) { return std::string(row.param.name); });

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
