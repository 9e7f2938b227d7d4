#include <QCoreApplication>

#include <gtest/gtest.h>

// The main of suites without widgets: an event loop, and nothing that needs a display.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
