/*
 * Reads the raw arguments twice. Before the toolkit starts, a QCommandLineParser that knows only
 * -h/--help and -v/--version decides whether the process prints a text and exits with status 0.
 * After the toolkit has taken its own options, whatever is left is named on stderr as ignored. The
 * usage text names the program by the file name of argv[0].
 */
#include "shell/CommandLine.h"

#include "shell/Version.h"

#include "platform/object/FailureReport.h"

#include <QCommandLineParser>
#include <QStringList>

#include <filesystem>
#include <iostream>
#include <string>

namespace shell {

namespace {

// A null program name prints as an empty name instead of failing.
void WriteUsage(const char* program)
{
    std::cout << "Usage: " << std::filesystem::path(program ? program : "").filename().string()
              << " [Qt options]\n"
                 "Sends hand-set 29-byte frames over UDP and shows the traffic.\n"
                 "\n"
                 "  -h, --help     show this help and exit\n"
                 "  -v, --version  show the version and exit\n"
                 "\n"
                 "Qt's own options work as in any Qt program, such as -platform offscreen, -display :1\n"
                 "or -style fusion; any other argument is ignored. The program reads no files and keeps\n"
                 "no settings.\n";
}

} // namespace

std::optional<int> AnswerInformationOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    // Qt's options are single-dash words; none of them must read as a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options are not known before the toolkit starts: they, and any error, wait for it.
    (void)parser.parse(arguments);
    // When both options are given, help is answered and version is not.
    if (parser.isSet(help)) {
        WriteUsage(argc > 0 ? argv[0] : nullptr);
        return 0;
    }
    if (parser.isSet(version)) {
        std::cout << "Velkantor Debugger " << VersionText << "\n";
        return 0;
    }
    return std::nullopt;
}

void ReportIgnoredArguments(int argc, char** argv)
{
    // With only argv[0] left there is nothing to report.
    if (argc < 2)
        return;
    std::string named;
    for (int i = 1; i < argc; ++i)
        named += std::string(i > 1 ? ", \"" : "\"") + argv[i] + "\"";
    platform::WriteErrorLine((argc > 2 ? "ignored arguments " : "ignored argument ") + named + " (see --help)");
}

} // namespace shell
