// Inserts a million typical log rows at the top of a log shown in its view, and compares the cost
// of the last thousand inserts with the first thousand, and the heap each row takes with its own bytes
// (its head and its payload); then the heap each row of a full-size datagram takes.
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
constexpr std::size_t fullSizeRows = 2'000;
constexpr std::size_t fullSizeBytes = 65'507;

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

// A row as the handlers hand it to the log: its head and its payload.
struct Row {
    std::string head;
    std::string bytes;
};

// The default frame with two bytes varied, sent and received, as a bench session logs it.
std::vector<Row> TypicalRows()
{
    std::string frame{'\xFE', '\x00'};
    frame.append(12, '\x7D');
    frame.append(12, '\x00');
    frame.append({'\x0B', '\x0C', '\xFF'});

    std::vector<Row> rows;
    for (unsigned n = 0; n < 4096; ++n) {
        frame[1] = static_cast<char>(n % 256);
        frame[2] = static_cast<char>((n * 31) % 256);
        rows.push_back({n % 2 == 0 ? "<-- 10.10.0.3:1001 -" : "--> 10.10.0.3:1001 -", frame});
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

    const std::vector<Row> rows = TypicalRows();
    platform::LogModel model;
    platform::LogView view;
    view.setModel(&model);
    view.resize(640, 480);
    view.show();
    QApplication::processEvents();

    std::vector<Cost> firstBatches;
    std::vector<Cost> lastBatches;
    std::size_t ownBytes = 0;
    const std::size_t heapBefore = HeapInUse();
    for (std::size_t row = 0; row < rowCount; row += batch) {
        const auto start = Clock::now();
        for (std::size_t i = row; i < row + batch; ++i) {
            const Row& typical = rows[i % rows.size()];
            model.InsertByteRow(0, typical.head, typical.bytes);
            ownBytes += typical.head.size() + typical.bytes.size();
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

    const double averageOwn = static_cast<double>(ownBytes) / rowCount;
    const double bytesPerRow = static_cast<double>(heapAfter - heapBefore) / rowCount;

    // Full-size datagrams, in a log of their own.
    const std::string head = "--> 127.0.0.1:5000 -";
    const std::string payload(fullSizeBytes, '\xA5');
    platform::LogModel fullSizeModel;
    view.setModel(&fullSizeModel);
    const std::size_t fullSizeBefore = HeapInUse();
    for (std::size_t row = 0; row < fullSizeRows; ++row) {
        fullSizeModel.InsertByteRow(0, head, payload);
        if (row % 100 == 0)
            QApplication::processEvents();
    }
    QApplication::processEvents();
    QApplication::processEvents();
    const double fullSizePerRow = static_cast<double>(HeapInUse() - fullSizeBefore) / fullSizeRows;
    const auto fullSizeOwn = static_cast<double>(head.size() + payload.size());

    std::printf("%zu rows of %.1f bytes of head and payload on average, inserted at the top, events processed every "
                "%zu\n",
                rowCount, averageOwn, batch);
    std::printf("first thousand: %.3f ms (log model %.3f ms); last thousand: %.3f ms (log model %.3f ms)\n",
                Milliseconds(first.shown), Milliseconds(first.model), Milliseconds(last.shown),
                Milliseconds(last.model));
    std::printf("heap per row, log model and view: %.1f bytes; of %zu full-size datagrams' rows (%.0f bytes each): "
                "%.0f bytes\n",
                bytesPerRow, fullSizeRows, fullSizeOwn, fullSizePerRow);
    PrintRatio("last thousand inserts against the first, shown in the view",
               Milliseconds(last.shown) / Milliseconds(first.shown), "at most 1.5x");
    PrintRatio("last thousand inserts against the first, log model alone",
               Milliseconds(last.model) / Milliseconds(first.model), "at most 1.5x");
    PrintRatio("heap per row of a 29-byte frame against its own bytes", bytesPerRow / averageOwn, "at most 1.3x");
    PrintRatio("heap per row of a 65,507-byte datagram against its own bytes", fullSizePerRow / fullSizeOwn,
               "at most 1.3x");
    return 0;
}
