// Repaints a view full of the rows of full-size datagrams and a view full of the rows of the default
// frame, and compares the two.
#include "DefaultFrame.h"
#include "Median.h"

#include "platform/log/LogModel.h"
#include "platform/log/LogView.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t LargestDatagram = 65'507;
constexpr int Rows = 100;
constexpr int Repaints = 100;

// A received datagram's row, as the window logs it.
std::string ReceivedRow(const std::vector<unsigned char>& payload)
{
    std::string row = "--> 127.0.0.1:40000 -";
    for (const unsigned char byte : payload)
        row += ' ' + std::to_string(byte);
    return row;
}

// A view full of one row over and over.
class ShownRows {
public:
    explicit ShownRows(const std::string& row)
    {
        view_.setModel(&model_);
        view_.resize(800, 600);
        for (int i = 0; i < Rows; ++i)
            model_.InsertRow(0, row);
        view_.show();
        const auto shown = Clock::now();
        while (model_.rowCount() < Rows || !view_.windowHandle()->isExposed()) {
            if (Clock::now() - shown > std::chrono::seconds(10))
                throw std::runtime_error("the view never showed its rows");
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Milliseconds.
    [[nodiscard]] double TimeRepaint()
    {
        const auto start = Clock::now();
        view_.viewport()->repaint();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    platform::LogModel model_;
    platform::LogView view_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    std::vector<unsigned char> largest(LargestDatagram);
    for (std::size_t i = 0; i < largest.size(); ++i)
        largest[i] = static_cast<unsigned char>(i % 256);
    const std::string largeRow = ReceivedRow(largest);
    const std::string frameRow = ReceivedRow({DefaultFrame.begin(), DefaultFrame.end()});

    // Alternately, so that a busy moment of the machine weighs on both alike.
    ShownRows large(largeRow);
    ShownRows frames(frameRow);
    std::vector<double> largeTimes;
    std::vector<double> frameTimes;
    for (int i = 0; i < Repaints; ++i) {
        largeTimes.push_back(large.TimeRepaint());
        frameTimes.push_back(frames.TimeRepaint());
    }
    const double largeMs = Median(largeTimes);
    const double frameMs = Median(frameTimes);
    std::printf("Log repaint: 800x600 views full of rows, repainted %d times each in turn, median: rows of %zu-byte datagrams\n"
                "(%zu characters) %.3f ms, rows of %zu-byte frames (%zu characters) %.3f ms\n",
                Repaints, LargestDatagram, largeRow.size(), largeMs, DefaultFrame.size(), frameRow.size(), frameMs);
    std::printf("%-60s %7.2fx   (goal: at most 2x)\n", "repaint, full-size datagrams' rows against frames' rows",
                largeMs / frameMs);
    return 0;
}
