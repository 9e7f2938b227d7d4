#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <string>

// An Xvfb of the test's own, for what only a real X server shows, and the environment that puts a
// Qt program on it.
class VirtualXServer {
public:
    VirtualXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        installed_ = true;
        // Xvfb prints the number of a free display once it takes clients.
        server_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        if (!server_.waitForStarted()) {
            error_ = server_.errorString().toStdString();
            return;
        }
        if (!server_.waitForReadyRead(20000)) {
            error_ = "Xvfb took no clients: " + server_.readAllStandardError().toStdString();
            return;
        }
        display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    }

    ~VirtualXServer()
    {
        server_.terminate();
        server_.waitForFinished();
    }

    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    static constexpr const char* NotInstalled =
        "Xvfb is not installed (apt-get install xvfb): this test needs a real X server";
    [[nodiscard]] bool Installed() const noexcept { return installed_; }
    // Empty once the server takes clients; otherwise why it does not.
    [[nodiscard]] const std::string& Error() const noexcept { return error_; }
    [[nodiscard]] const QString& Display() const noexcept { return display_; }

    // This process's environment, on the server's display with Qt's X platform.
    QProcessEnvironment ClientEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
#ifdef __SANITIZE_ADDRESS__
        // D-Bus and fontconfig, which the X platform loads, keep memory to the end of the process;
        // the leak checker would turn that into status 1.
        if (suppressions_.open()) {
            suppressions_.write("leak:libdbus-1\nleak:libfontconfig\n");
            suppressions_.flush();
            environment.insert("LSAN_OPTIONS", "suppressions=" + suppressions_.fileName());
        }
#endif
        return environment;
    }

private:
    QProcess server_;
    bool installed_ = false;
    std::string error_;
    QString display_;
#ifdef __SANITIZE_ADDRESS__
    QTemporaryFile suppressions_;
#endif
};
