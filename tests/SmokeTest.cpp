/*
 * Runs the built program as a separate process and checks it from outside. It checks that the
 * program keeps running on the offscreen platform and how it names arguments it ignores. It checks
 * which status and which single stderr line it ends with when it has no display or only answers
 * --help or --version. It also checks that it exits with 0 when another X client destroys its
 * window on a virtual X server. The Program fixture skips every test when the executable is
 * missing at the path fixed by a preprocessor macro.
 */
#include "VirtualXServer.h"
#include "XWindowDestroyer.h"

#include "shell/Version.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QString ProgramPath()
{
    return QStringLiteral(VELKANTOR_DEBUGGER_PATH);
}

// Qt's own platform option. With it the program needs no display, which is why most rows put it on
// the command line.
const QStringList Offscreen{"-platform", "offscreen"};

// The exact output expected on stdout for --version, including the trailing newline.
const std::string VersionLine = "Velkantor Debugger " + std::string(shell::VersionText) + "\n";

// A start-up that fails or crashes ends the process at once; a healthy one waits for the operator.
// Returns what it wrote on stderr meanwhile.
std::string ExpectKeepsRunning(const QStringList& arguments)
{
    QProcess process;
    process.start(ProgramPath(), arguments);
    EXPECT_TRUE(process.waitForStarted()) << process.errorString().toStdString();

    // A second without exiting counts as a healthy start. A failing or crashing start-up is
    // expected to end the process within that time.
    const bool ended = process.waitForFinished(1000);
    // Read before the kill so that, if the process ended early, the failure message can show what
    // it wrote.
    std::string error = process.readAllStandardError().toStdString();
    EXPECT_FALSE(ended) << "exit status " << process.exitCode() << ": " << error;

    // The program is stopped here whatever the outcome. Anything written to stderr between the
    // first read and the kill is appended to the returned text.
    process.kill();
    process.waitForFinished();
    return error + process.readAllStandardError().toStdString();
}

// The program's own lines on stderr, each starting with its name; the toolkit's chatter aside.
std::vector<std::string> OwnLines(const std::string& error)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < error.size();) {
        // find returns npos when the last line has no newline, and min clamps it to the size so
        // that last piece is still taken. For example, with "a\nb", the first pass gives end 1 and
        // "a", and the second gives end 3 and "b".
        const std::size_t end = std::min(error.find('\n', start), error.size());
        // Only lines with the program's name prefix are kept, so Qt warnings and empty lines in
        // between are dropped.
        if (const std::string line = error.substr(start, end - start); line.starts_with("Velkantor Debugger: "))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class Program : public testing::Test {
protected:
    void SetUp() override
    {
        // The test is skipped rather than failed when no executable exists at the path.
        if (!QFileInfo::exists(ProgramPath()))
            GTEST_SKIP() << "not built: " << ProgramPath().toStdString();
    }
};

// The real program, started as an operator would, on the offscreen platform.
TEST_F(Program, StartsAndKeepsRunningUntilQuit)
{
    // The returned stderr is not needed: only the expectation that the process keeps running
    // matters here.
    ExpectKeepsRunning(Offscreen);
}

TEST_F(Program, QtsOwnOptionsKeepWorking)
{
    // An empty list of own lines means Qt's -style with its value and -reverse are not reported as
    // ignored arguments.
    EXPECT_EQ(OwnLines(ExpectKeepsRunning(Offscreen + QStringList{"-style", "fusion", "-reverse"})),
              std::vector<std::string>{});
}

struct IgnoredCase {
    const char* name;
    QStringList arguments;
    // The one line of the program's own on stderr.
    std::string line;
};

// gtest calls this to print a row by its name instead of dumping its bytes.
void PrintTo(const IgnoredCase& row, std::ostream* out)
{
    *out << row.name;
}

class IgnoredArguments : public Program, public testing::WithParamInterface<IgnoredCase> {};

// Whatever started the program with an argument it does not take still gets the window.
TEST_P(IgnoredArguments, AreNamedInOneLineAndTheWindowOpensAsBefore)
{
    const IgnoredCase& row = GetParam();
    EXPECT_EQ(OwnLines(ExpectKeepsRunning(row.arguments)), std::vector<std::string>{row.line});
}

// The line-break row expects the newline to be shown escaped as \n inside the quotes.
// FileAmongQtsOptions puts the file before the Qt options. The last row expects both ignored
// arguments in one line, in command-line order.
INSTANTIATE_TEST_SUITE_P(
    Table, IgnoredArguments,
    testing::Values(
        IgnoredCase{"UnknownOption", Offscreen + QStringList{"--bogus"},
                    "Velkantor Debugger: ignored argument \"--bogus\" (see --help)"},
        IgnoredCase{"OptionWithALineBreak", Offscreen + QStringList{"--a\nb"},
                    "Velkantor Debugger: ignored argument \"--a\\nb\" (see --help)"},
        IgnoredCase{"FileAmongQtsOptions", QStringList{"frame.bin", "-style", "fusion", "-reverse"} + Offscreen,
                    "Velkantor Debugger: ignored argument \"frame.bin\" (see --help)"},
        IgnoredCase{"AnOlderQtsOptionAndAFile", Offscreen + QStringList{"-sync", "frame.bin"},
                    "Velkantor Debugger: ignored arguments \"-sync\", \"frame.bin\" (see --help)"}),
    [](const testing::TestParamInfo<IgnoredCase>& param) { return std::string(param.param.name); });

struct RunCase {
    const char* name;
    QStringList arguments;
    // QT_QPA_PLATFORM; none: no platform and no display at all.
    const char* platform;
    // The exit code the run must end with.
    int status;
    // Start of stdout.
    std::string out{};
    // Start of the last line on stderr; nothing on stderr when empty.
    std::string lastError{};
};

void PrintTo(const RunCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProgramRun : public Program, public testing::WithParamInterface<RunCase> {};

TEST_P(ProgramRun, EndsWithItsStatusAndOneClearLine)
{
    const RunCase& row = GetParam();
    // Display variables are removed, so a row has no display unless its platform field or
    // arguments name one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(variable);
    if (row.platform)
        environment.insert("QT_QPA_PLATFORM", row.platform);
    QProcess process;
    process.setProcessEnvironment(environment);

    process.start(ProgramPath(), row.arguments);
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    // Twenty seconds bounds a program that hangs instead of ending. It is killed before the
    // assertion so that it does not outlive the test.
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    ASSERT_TRUE(ended) << "the program kept running";

    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string error = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << error;
    EXPECT_EQ(process.exitCode(), row.status) << error;
    EXPECT_TRUE(out.starts_with(row.out)) << out;
    // An empty lastError means the run must print nothing at all on stderr, not even toolkit
    // warnings.
    if (row.lastError.empty()) {
        EXPECT_EQ(error, "");
    } else {
        ASSERT_TRUE(error.ends_with('\n')) << error;
        // rfind starts at size-2 to skip the final newline, so it finds the break before the last
        // line. When stderr holds a single line, npos plus one wraps to 0 and the whole text is
        // the last line.
        const std::string lastLine = error.substr(error.rfind('\n', error.size() - 2) + 1);
        EXPECT_TRUE(lastLine.starts_with(row.lastError)) << error;
        // The first occurrence of the prefix must be where the last line begins, so any earlier
        // line of the program's own fails here.
        EXPECT_EQ(error.find("Velkantor Debugger: "), error.size() - lastLine.size()) << "more than one line of ours";
    }
}

// Rows match only this start, so whatever follows the colon is not checked.
const char* const CannotOpenTheDisplay = "Velkantor Debugger: cannot open the display: ";

// The help and version rows end with 0 and no stderr although no display is set. The -v row shows
// that a Qt option before it does not stop the version answer. Every row without a usable platform
// ends with 1 and the cannot-open line, whether the unknown platform comes from the variable or
// the option.
INSTANTIATE_TEST_SUITE_P(
    ArgumentsAndDisplays, ProgramRun,
    testing::Values(
        RunCase{"HelpWithoutADisplay", {"--help"}, nullptr, 0, "Usage: velkantor-debugger [Qt options]\n"},
        RunCase{"ShortHelp", {"-h"}, nullptr, 0, "Usage: velkantor-debugger [Qt options]\n"},
        RunCase{"VersionWithoutADisplay", {"--version"}, nullptr, 0, VersionLine},
        RunCase{"ShortVersionAfterAQtOption", Offscreen + QStringList{"-v"}, nullptr, 0, VersionLine},
        RunCase{"IgnoredArgumentWithoutADisplay", {"frame.bin"}, nullptr, 1, "", CannotOpenTheDisplay},
        RunCase{"NoDisplay", {}, nullptr, 1, "", CannotOpenTheDisplay},
        RunCase{"PlatformThatDoesNotExist", {}, "bogus", 1, "", CannotOpenTheDisplay},
        RunCase{"PlatformOptionThatDoesNotExist", {"-platform", "bogus"}, nullptr, 1, "", CannotOpenTheDisplay}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// Another X client destroys the main window: the run ends as when the operator closes it.
TEST_F(Program, EndsWithStatus0WhenAnotherClientDestroysItsWindow)
{
    VirtualXServer server;
    // The test is skipped when the server is not installed, and it stops when the server reports
    // an error.
    if (!server.Installed())
        GTEST_SKIP() << VirtualXServer::NotInstalled;
    ASSERT_EQ(server.Error(), "");
    const QString display = server.Display();
    QProcess process;
    // The program runs with the server's client environment, and the destroyer connects to the
    // same display name.
    process.setProcessEnvironment(server.ClientEnvironment());
    process.start(ProgramPath(), {});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();

    bool destroyed = false;
    // Polls up to 200 times, 100 ms apart (about 20 s), for the window titled with the version. It
    // stops early once the program has exited, since then no window can appear.
    for (int attempt = 0; attempt < 200 && !destroyed && process.state() == QProcess::Running; ++attempt) {
        destroyed = DestroyTopLevelWindow(display.toStdString(), "Velkantor Debugger v." + std::string(shell::VersionText));
        if (!destroyed)
            process.waitForFinished(100);
    }
    EXPECT_TRUE(destroyed) << "the window never showed: " << process.readAllStandardError().toStdString();
    const bool ended = process.waitForFinished(20000);
    EXPECT_TRUE(ended) << "the program kept running without its window";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    // Killed only after the checks, so a program that kept running does not outlive the test.
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace
