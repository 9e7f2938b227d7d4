#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

// The real program, started as an operator would, on the offscreen platform.
TEST(Program, StartsAndKeepsRunningUntilQuit)
{
    const QString program = QStringLiteral(VELKANTOR_DEBUGGER_PATH);
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "not built: " << program.toStdString();

    QProcess process;
    process.start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();

    // A start-up that fails or crashes ends the process at once; a healthy one waits for the operator.
    const bool ended = process.waitForFinished(1000);
    EXPECT_FALSE(ended) << "exit status " << process.exitCode() << ": "
                        << process.readAllStandardError().toStdString();

    process.kill();
    process.waitForFinished();
}
