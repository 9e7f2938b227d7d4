// Inserts a million typical log rows at the top of a log shown in its view, and compares the cost
// of the last thousand inserts with the first thousand, and the heap each row takes with its text.
// Each end's cost is the median of ten batches of a thousand, so one stall of the machine does not
// decide the figure.
#include "platform/log/LogModel.h"
#include "platform/log/LogView.h"

#include <QApplication>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t rowCount = 1'000'000;
constexpr std::size_t batch = 1'000;
constexpr std::size_t sampledBatches = 10;

// Per batch: the inserts alone, and the inserts with the turns that show them.
struct Cost {
    Clock::duration model{};
    Clock::duration shown{};
};

Clock::duration Median(const std::vector<Cost>& costs, Clock::duration Cost::*part)
{
    std::vector<Clock::duration> values;
    for (const Cost& cost : costs)
        values.push_back(cost.*part);
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

// The default frame with two bytes varied, sent and received, as a bench session logs it.
std::vector<std::string> TypicalRows()
{
    std::vector<unsigned> frame{0xFE, 0x00};
    frame.insert(frame.end(), 12, 0x7D);
    frame.insert(frame.end(), 12, 0x00);
    frame.insert(frame.end(), {0x0B, 0x0C, 0xFF});

    std::vector<std::string> rows;
    for (unsigned n = 0; n < 4096; ++n) {
        frame[1] = n % 256;
        frame[2] = (n * 31) % 256;
        std::string row = n % 2 == 0 ? "<-- 10.10.0.3:1001 -" : "--> 10.10.0.3:1001 -";
        for (const unsigned byte : frame)
            row += ' ' + std::to_string(byte);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void PrintRatio(const char* figure, double ratio, const char* goal)
{
    std::printf("%-60s %7.2fx   (goal: %s)\n", figure, ratio, goal);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const std::vector<std::string> rows = TypicalRows();
    platform::LogModel model;
    platform::LogView view;
    view.setModel(&model);
    view.resize(640, 480);
    view.show();
    QApplication::processEvents();

    std::vector<Cost> firstBatches;
    std::vector<Cost> lastBatches;
    std::size_t textBytes = 0;
    const std::size_t heapBefore = HeapInUse();
    for (std::size_t row = 0; row < rowCount; row += batch) {
        const auto start = Clock::now();
        for (std::size_t i = row; i < row + batch; ++i) {
            const std::string& text = rows[i % rows.size()];
            model.InsertRow(0, text);
            textBytes += text.size();
        }
        const auto inserted = Clock::now();
        // The rows reach the view in one turn, and are painted in the next.
        QApplication::processEvents();
        QApplication::processEvents();
        const Cost cost{inserted - start, Clock::now() - start};
        if (row < sampledBatches * batch)
            firstBatches.push_back(cost);
        else if (row >= rowCount - sampledBatches * batch)
            lastBatches.push_back(cost);
    }
    const std::size_t heapAfter = HeapInUse();
    const Cost first{Median(firstBatches, &Cost::model), Median(firstBatches, &Cost::shown)};
    const Cost last{Median(lastBatches, &Cost::model), Median(lastBatches, &Cost::shown)};

    const double averageText = static_cast<double>(textBytes) / rowCount;
    const double bytesPerRow = static_cast<double>(heapAfter - heapBefore) / rowCount;
    std::printf("%zu rows of %.1f bytes of UTF-8 on average, inserted at the top, events processed every %zu\n",
                rowCount, averageText, batch);
    std::printf("first thousand: %.3f ms (log model %.3f ms); last thousand: %.3f ms (log model %.3f ms)\n",
                Milliseconds(first.shown), Milliseconds(first.model), Milliseconds(last.shown),
                Milliseconds(last.model));
    std::printf("heap per row, log model and view: %.1f bytes\n", bytesPerRow);
    PrintRatio("last thousand inserts against the first, shown in the view",
               Milliseconds(last.shown) / Milliseconds(first.shown), "at most 1.5x");
    PrintRatio("last thousand inserts against the first, log model alone",
               Milliseconds(last.model) / Milliseconds(first.model), "at most 1.5x");
    PrintRatio("heap per row against its UTF-8 length", bytesPerRow / averageText, "at most 2x");
    return 0;
}
