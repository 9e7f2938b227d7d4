/*
 * Tests QtRuntime one call at a time: initializers build class records that FindClass can then
 * find, the interface version is checked, the late start-up callback runs, and the event loop's
 * status passes to RuntimeExit. It also checks that a reported exception forces status 1 and that
 * finalizers release the app object and the open windows. Each test makes its own runtime, and the
 * loop tests post an exit before calling RuntimeRun so that the loop ends at once.
 */
#include "platform/run/Application.h"
#include "platform/run/QtRuntime.h"
#include "platform/widgets/Window.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Initialized : public Object {
public:
    static const ClassRecord& Record()
    {
        // The lambda is the record's factory, which makes an Initialized when the runtime asks for
        // one.
        static const ClassRecord record("Test.Initialized", &Object::Record(), {},
                                        [] { return std::make_shared<Initialized>(); });
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }
};

// Ends the loop with the given status once it runs.
void ExitLoopSoon(int status)
{
    // A zero-delay timer fires only once the loop runs, so exit reaches the loop that RuntimeRun
    // starts.
    QTimer::singleShot(0, QCoreApplication::instance(), [status] { QCoreApplication::exit(status); });
}

// A class record, once built, stays for the rest of the process: what shows that the runtime
// built it is that its initializer ran.
int initializerCalls = 0;

const ClassRecord& CountedInitializer()
{
    // Counts calls, because a record built earlier in the process would be found by name even
    // without this call.
    ++initializerCalls;
    return Initialized::Record();
}

TEST(QtRuntime, InitializersBuildTheClassRecordsSoTheyAreFoundByName)
{
    initializerCalls = 0;
    QtRuntime runtime({&CountedInitializer});

    runtime.RuntimePerformInitializers();

    EXPECT_EQ(initializerCalls, 1);
    EXPECT_EQ(FindClass("Test.Initialized"), &Initialized::Record());
}

TEST(QtRuntime, AcceptsOnlyTheInterfaceVersionItProvides)
{
    QtRuntime runtime({});
    EXPECT_NO_THROW(runtime.RuntimeSetInterfaceVersion(2017.01));
    // Any version other than 2017.01 raises RuntimeException.
    EXPECT_THROW(runtime.RuntimeSetInterfaceVersion(2019.02), RuntimeException);
}

TEST(QtRuntime, FrameworkInitializationCallsTheLateStartupBackAndPassesItsFailureOn)
{
    QtRuntime runtime({});
    int calls = 0;
    runtime.RunFrameworkInitialization([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // The exception thrown by the callback reaches the caller with its own type.
    EXPECT_THROW(runtime.RunFrameworkInitialization([] { throw NilObjectException(); }), NilObjectException);
}

TEST(QtRuntime, ExitCallGivesTheEventLoopsResult)
{
    QtRuntime runtime({});
    ExitLoopSoon(3);
    runtime.RuntimeRun();
    EXPECT_EQ(runtime.RuntimeExit(), 3);
}

TEST(QtRuntime, ReportWritesClassAndMessageAndTheExitCallThenGives1)
{
    QtRuntime runtime({});
    testing::internal::CaptureStderr();
    runtime.RuntimeUnhandledException(std::make_exception_ptr(NilObjectException("No window.")));
    const std::string written = testing::internal::GetCapturedStderr();
    ExitLoopSoon(0);
    runtime.RuntimeRun();

    EXPECT_NE(written.find("NilObjectException: No window."), std::string::npos) << written;
    // The loop ended with 0, but a reported exception makes the exit status 1.
    EXPECT_EQ(runtime.RuntimeExit(), 1);
}

TEST(QtRuntime, FinalizersReleaseTheAppObjectAndTheOpenWindows)
{
    // Window::Record is given as an initializer, so that OpenImplicitWindow can find the "Window"
    // class by name.
    QtRuntime runtime({&Window::Record});
    runtime.RuntimePerformInitializers();
    // The object is made inside a lambda, so once it returns the registration holds the only
    // strong reference; expired() then shows that the finalizers released it.
    const std::weak_ptr<Object> application = [&] {
        const Ref<Object> made = RuntimeNewObject(Application::Record());
        runtime.RuntimeRegisterAppObject(made);
        return made;
    }();
    const std::weak_ptr<Window> window = OpenImplicitWindow("Window");
    const QPointer<QWidget> widget = window.lock()->Widget();
    ASSERT_EQ(_GetAppObject(), application.lock());
    ASSERT_FALSE(window.expired());

    runtime.RuntimePerformFinalizers();

    EXPECT_EQ(_GetAppObject(), nullptr);
    EXPECT_TRUE(application.expired());
    EXPECT_TRUE(window.expired());
    EXPECT_EQ(_GetImplicitWindow("Window"), nullptr);
    EXPECT_TRUE(widget.isNull());
}

} // namespace
