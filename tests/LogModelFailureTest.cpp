// Allocations on this test's thread fail on demand: operator new is replaced for the whole program,
// which is why these tests have a program of their own.
#include "ReplacedAllocation.h"

#include "platform/log/LogModel.h"
#include "platform/object/FailureReport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// How many allocations on this thread succeed before one fails; none fails while negative.
thread_local long allocationsBeforeFailure = -1;

// Fails the allocation after `succeeding` ones on this thread while it lives.
class FailingAllocation {
public:
    explicit FailingAllocation(long succeeding) { allocationsBeforeFailure = succeeding; }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation() { allocationsBeforeFailure = -1; }
    // Whether the failure has come.
    [[nodiscard]] static bool Failed() { return allocationsBeforeFailure == -2; }
};

} // namespace

bool AllocationFails(std::size_t /*size*/)
{
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -2;
        return true;
    }
    if (allocationsBeforeFailure > 0)
        --allocationsBeforeFailure;
    return false;
}

using namespace platform;

namespace {

void WaitForAnnouncement(const LogModel& model)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == static_cast<int>(model.RowCount()); }));
}

std::vector<std::string> ModelRows(const LogModel& model)
{
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < model.RowCount(); ++row)
        rows.push_back(model.Row(row));
    return rows;
}

class LogModelFailure : public testing::Test {
protected:
    void SetUp() override
    {
        SetFailureObserver([this](const std::string& className, const std::string& message) {
            reports.push_back(className + ": " + message);
        });
    }

    std::vector<std::string> reports;
};

std::string DecimalText(const std::string& bytes)
{
    std::string text;
    for (const char byte : bytes)
        text += " " + std::to_string(static_cast<unsigned char>(byte));
    return text;
}

// Whichever allocation of an insert fails, the log is as it was; the next insert goes in.
TEST_F(LogModelFailure, AnInsertThatCannotAllocateLeavesTheLogAsItWas)
{
    LogModel model;
    // A first row starts the announcement: later inserts then allocate only in the log itself, for
    // Qt's timers are not safe against a failing allocation. Rows stay unannounced, one block, so an
    // insert at the bottom needs no announcement either.
    model.InsertRow(0, "first");
    std::vector<std::string> expected{"first"};
    for (int arrival = 0; arrival < 300; ++arrival) {
        const std::string head = "--> 127.0.0.1:" + std::to_string(arrival) + " -";
        const std::string bytes(static_cast<std::size_t>(arrival % 50) * 7, static_cast<char>(arrival));
        const bool atTheBottom = arrival % 3 == 0;
        const std::uint64_t used = model.MemoryUsed();
        for (long succeeding = 0;; ++succeeding) {
            bool inserted = false;
            {
                const FailingAllocation failing(succeeding);
                try {
                    model.InsertByteRow(atTheBottom ? model.RowCount() : 0, head, bytes);
                    inserted = true;
                } catch (const std::bad_alloc&) {
                    ASSERT_TRUE(FailingAllocation::Failed());
                }
            }
            if (inserted)
                break;
            ASSERT_EQ(ModelRows(model), expected) << "arrival " << arrival << ", allocation " << succeeding;
            ASSERT_EQ(model.MemoryUsed(), used);
        }
        expected.insert(atTheBottom ? expected.end() : expected.begin(), head + DecimalText(bytes));
    }
    EXPECT_EQ(ModelRows(model), expected);
    WaitForAnnouncement(model);
    for (std::size_t row = 0; row < expected.size(); ++row)
        ASSERT_EQ(model.data(model.index(static_cast<int>(row))).toString().toStdString(), expected[row]);
}

// A view that cannot get a row's text gets none (Qt's own allocations do not go through operator new,
// so only the log's own can be made to fail here); the failure is reported once the event loop turns,
// and the row reads again afterwards.
TEST_F(LogModelFailure, AReadThatCannotAllocateIsReportedAndTheRowReadsAfterwards)
{
    LogModel model;
    const std::string bytes(65'507, '\xFF');
    model.InsertByteRow(0, "--> 127.0.0.1:5000 -", bytes);
    WaitForAnnouncement(model);
    const QModelIndex row = model.index(0);
    {
        const FailingAllocation failing(0);
        EXPECT_FALSE(model.data(row).isValid());
    }
    {
        const FailingAllocation failing(0);
        EXPECT_TRUE(model.Part(row, 0, 512).text.isEmpty());
    }
    EXPECT_TRUE(reports.empty()) << "reported while a view reads";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }));
    QTest::qWait(10);
    // One report for failures that come before it is made.
    EXPECT_EQ(reports, std::vector<std::string>{"std::exception: std::bad_alloc"});

    EXPECT_EQ(model.data(row).toString().toStdString(), "--> 127.0.0.1:5000 -" + DecimalText(bytes));
    EXPECT_EQ(model.Part(row, 0, 512).text.size(), 512);
}

// Whatever a view does on hearing of new rows throws, the failure is reported and later rows reach views.
TEST_F(LogModelFailure, AViewFailingOnNewRowsIsReportedAndLaterRowsReachViews)
{
    LogModel model;
    QSignalSpy inserted(&model, &LogModel::rowsInserted);
    bool failNext = true;
    QObject::connect(&model, &LogModel::rowsInserted, &model, [&] {
        if (std::exchange(failNext, false))
            throw std::bad_alloc();
    });
    model.InsertRow(0, "a");
    WaitForAnnouncement(model);
    EXPECT_EQ(reports, std::vector<std::string>{"std::exception: std::bad_alloc"});

    model.InsertRow(0, "b");
    WaitForAnnouncement(model);
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(reports.size(), 1U);
    EXPECT_EQ(model.data(model.index(0)).toString(), u"b"_qs);
}

} // namespace
