#include "platform/FailureReport.h"

#include <QApplication>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
// Fontconfig keeps its configuration until the process ends; nothing asks it to free it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Never destroyed: objects held in process-wide statics (the menu bar, the application object)
    // may still own widgets when main returns.
    new QApplication(argc, argv);
    platform::SetOperatorMessagesEnabled(false);
    return RUN_ALL_TESTS();
}
