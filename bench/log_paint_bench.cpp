// Repaints views full of the rows of full-size datagrams, scrolled to the start, the middle and the
// end of the rows, and a view full of the rows of the default frame, and compares them.
#include "DefaultFrame.h"
#include "Median.h"

#include "platform/log/LogModel.h"
#include "platform/log/LogView.h"

#include <QApplication>
#include <QScrollBar>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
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

    // A share of the horizontal range, from 0 to 1.
    void ScrollAlong(double share)
    {
        QApplication::processEvents();
        view_.viewport()->repaint();
        QScrollBar& bar = *view_.horizontalScrollBar();
        bar.setValue(static_cast<int>(share * bar.maximum()));
        QApplication::processEvents();
    }

    [[nodiscard]] int HorizontalOffset() const { return view_.horizontalScrollBar()->value(); }

    // Milliseconds.
    [[nodiscard]] double TimeRepaint()
    {
        const auto start = Clock::now();
        view_.viewport()->repaint();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Milliseconds to scroll between the top and the bottom, to rows that were not in view, and paint them.
    [[nodiscard]] double TimeScrollToOtherRows()
    {
        QScrollBar& bar = *view_.verticalScrollBar();
        const auto start = Clock::now();
        bar.setValue(bar.value() == 0 ? bar.maximum() : 0);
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

    // Alternately, so that a busy moment of the machine weighs on all alike.
    ShownRows frames(frameRow);
    const std::vector<std::pair<const char*, double>> shares{{"at their start", 0.0}, {"in their middle", 0.5},
                                                       {"at their end", 1.0}};
    std::deque<ShownRows> large;
    for (const auto& share : shares) {
        large.emplace_back(largeRow);
        large.back().ScrollAlong(share.second);
    }
    std::vector<double> frameTimes;
    std::vector<std::vector<double>> largeTimes(large.size());
    for (int i = 0; i < Repaints; ++i) {
        frameTimes.push_back(frames.TimeRepaint());
        for (std::size_t view = 0; view < large.size(); ++view)
            largeTimes[view].push_back(large[view].TimeRepaint());
    }
    std::vector<double> frameScrolls;
    std::vector<double> largeScrolls;
    for (int i = 0; i < Repaints; ++i) {
        frameScrolls.push_back(frames.TimeScrollToOtherRows());
        largeScrolls.push_back(large.back().TimeScrollToOtherRows());
    }
    const double frameMs = Median(frameTimes);
    std::printf("Log repaint: 800x600 views full of rows, repainted %d times each in turn, median: rows of %zu-byte frames\n"
                "(%zu characters) %.3f ms; rows of %zu-byte datagrams (%zu characters):\n",
                Repaints, DefaultFrame.size(), frameRow.size(), frameMs, LargestDatagram, largeRow.size());
    for (std::size_t view = 0; view < large.size(); ++view) {
        const double largeMs = Median(largeTimes[view]);
        const std::string what = std::string("repaint, full-size datagrams' rows ") + shares[view].first + " (x " +
                                 std::to_string(large[view].HorizontalOffset()) + ")";
        std::printf("%-60s %7.3f ms %5.2fx   (goal: at most 2x the frames' rows)\n", what.c_str(), largeMs,
                    largeMs / frameMs);
    }
    // Rows coming into view are measured whole once.
    const double frameScrollMs = Median(frameScrolls);
    const double largeScrollMs = Median(largeScrolls);
    std::printf("scroll to rows not in view and paint them, median: frames' rows %.3f ms, full-size datagrams' rows\n"
                "at their end %.3f ms (%.2fx)\n",
                frameScrollMs, largeScrollMs, largeScrollMs / frameScrollMs);
    return 0;
}
