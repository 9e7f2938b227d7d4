#include "LeakSuppressions.h"
#include "ProcessStateReset.h"

#include "platform/object/FailureReport.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Never destroyed: objects held in process-wide statics (the menu bar, the application object)
    // may still own widgets when main returns.
    new QApplication(argc, argv);
    platform::SetOperatorMessagesEnabled(false);
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}
