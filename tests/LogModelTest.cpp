#include "platform/log/LogModel.h"
#include "platform/object/RuntimeException.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Runs the event loop until views have been told of every row.
void WaitForAnnouncement(const LogModel& model)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == static_cast<int>(model.RowCount()); }))
        << model.RowCount() - static_cast<std::size_t>(model.rowCount()) << " rows never announced";
}

std::vector<std::string> ModelRows(const LogModel& model)
{
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < model.RowCount(); ++row)
        rows.push_back(model.Row(row));
    return rows;
}

// What a view reads, in the model's own encoding for comparison.
std::vector<std::string> ViewRows(const LogModel& model)
{
    std::vector<std::string> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(model.data(model.index(row)).toString().toStdString());
    return rows;
}

std::pair<int, int> InsertedRange(const QList<QVariant>& signal)
{
    return {signal.at(1).toInt(), signal.at(2).toInt()};
}

struct InsertCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> inserts;
    std::vector<std::string> rows;
};

void PrintTo(const InsertCase& row, std::ostream* out)
{
    *out << row.name;
}

class LogModelOrder : public testing::TestWithParam<InsertCase> {};

// Each sequence runs twice: all in one announcement, and one announcement per insert. The tester checks every
// announcement against the rows views already hold.
TEST_P(LogModelOrder, RowsLandWhereInsertedAndViewsAgree)
{
    for (const bool announcePerInsert : {false, true}) {
        SCOPED_TRACE(announcePerInsert ? "one announcement per insert" : "one announcement");
        LogModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        for (const auto& [row, text] : GetParam().inserts) {
            model.InsertRow(row, text);
            if (announcePerInsert)
                WaitForAnnouncement(model);
        }
        EXPECT_EQ(ModelRows(model), GetParam().rows);
        WaitForAnnouncement(model);
        EXPECT_EQ(ViewRows(model), GetParam().rows);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LogModelOrder,
    testing::Values(
        InsertCase{"TopInsertsShowNewestFirst", {{0, "a"}, {0, "b"}, {0, "c"}}, {"c", "b", "a"}},
        InsertCase{"MidInsertLandsAtItsRow", {{0, "a"}, {0, "b"}, {0, "c"}, {1, "m"}}, {"c", "m", "b", "a"}},
        InsertCase{"InsertAtRowCountAppends", {{0, "a"}, {0, "b"}, {2, "z"}}, {"b", "a", "z"}},
        InsertCase{"TopInsertsAfterAMidInsert",
                   {{0, "a"}, {0, "b"}, {1, "m"}, {0, "c"}, {0, "d"}},
                   {"d", "c", "b", "m", "a"}},
        InsertCase{"MidInsertsBehindEachOther",
                   {{0, "a"}, {0, "b"}, {0, "c"}, {2, "x"}, {0, "t"}, {4, "y"}},
                   {"t", "c", "b", "x", "y", "a"}},
        InsertCase{"EmptyTexts", {{0, ""}, {0, "x"}, {1, ""}}, {"x", "", ""}}),
    [](const testing::TestParamInfo<InsertCase>& row) { return std::string(row.param.name); });

TEST(LogModel, RowsOutsideTheLogRaise)
{
    LogModel model;
    EXPECT_THROW(model.InsertRow(1, "x"), OutOfBoundsException);
    EXPECT_EQ(model.RowCount(), 0U);
    model.InsertRow(0, "x");
    EXPECT_THROW(model.InsertRow(2, "y"), OutOfBoundsException);
    EXPECT_THROW((void)model.Row(1), OutOfBoundsException);
    EXPECT_EQ(ModelRows(model), std::vector<std::string>{"x"});
}

TEST(LogModel, RowsPendingTogetherReachTheViewAsOneInsertion)
{
    LogModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    QSignalSpy inserted(&model, &LogModel::rowsInserted);
    QSignalSpy reset(&model, &LogModel::modelReset);

    for (const char* text : {"a", "b", "c"})
        model.InsertRow(0, text);
    EXPECT_EQ(model.RowCount(), 3U);
    EXPECT_EQ(model.Row(0), "c");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(inserted.count(), 0);

    WaitForAnnouncement(model);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(InsertedRange(inserted.at(0)), std::pair(0, 2));
    EXPECT_EQ(view.model()->rowCount(), 3);

    model.InsertRow(0, "d");
    model.InsertRow(0, "e");
    WaitForAnnouncement(model);
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(InsertedRange(inserted.at(1)), std::pair(0, 1));
    EXPECT_EQ(ViewRows(model), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    EXPECT_EQ(reset.count(), 0);
}

// Unannounced rows must stay one block for views to be told of them in one insertion, so an insert
// elsewhere first announces the rows before it.
TEST(LogModel, AnInsertAwayFromTheUnannouncedRowsAnnouncesThemFirst)
{
    LogModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const char* text : {"a", "b", "c"})
        model.InsertRow(0, text);
    WaitForAnnouncement(model);
    QSignalSpy inserted(&model, &LogModel::rowsInserted);

    model.InsertRow(0, "x");
    model.InsertRow(3, "m");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(InsertedRange(inserted.at(0)), std::pair(0, 0));
    EXPECT_EQ(ViewRows(model), (std::vector<std::string>{"x", "c", "b", "a"}));

    WaitForAnnouncement(model);
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(InsertedRange(inserted.at(1)), std::pair(3, 3));
    EXPECT_EQ(ViewRows(model), (std::vector<std::string>{"x", "c", "b", "m", "a"}));
}

// A row after a quiet frame reaches views on the event loop's next turn; rows soon after it wait for
// the frame to end and come together.
TEST(LogModel, ARowAfterAQuietFrameReachesViewsAtOnceAndRowsSoonAfterItWaitForTheFrame)
{
    using std::chrono::steady_clock;
    const auto frameAllButAMillisecond = LogModel::AnnouncementInterval - std::chrono::milliseconds(1);
    LogModel model;
    QSignalSpy inserted(&model, &LogModel::rowsInserted);

    model.InsertRow(0, "a");
    const auto before = steady_clock::now();
    QCoreApplication::processEvents();
    ASSERT_EQ(inserted.count(), 1);

    model.InsertRow(0, "b");
    model.InsertRow(0, "c");
    QCoreApplication::processEvents();
    if (steady_clock::now() - before < frameAllButAMillisecond) {
        EXPECT_EQ(inserted.count(), 1);
    }
    WaitForAnnouncement(model);
    EXPECT_GE(steady_clock::now() - before, frameAllButAMillisecond);
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(InsertedRange(inserted.at(1)), std::pair(0, 1));
}

TEST(LogModel, DisplaysTheRowsUtf8Text)
{
    const std::string text = "<-- Grüße aus Köln – 東京 ✓ 😀";
    LogModel model;
    model.InsertRow(0, text);
    model.InsertRow(0, "plain");
    WaitForAnnouncement(model);

    EXPECT_EQ(model.Row(1), text);
    EXPECT_EQ(model.data(model.index(1)).toString(), u"<-- Grüße aus Köln – 東京 ✓ 😀"_qs);
    EXPECT_EQ(model.data(model.index(0)).toString(), u"plain"_qs);
    EXPECT_FALSE(model.data(model.index(0), Qt::EditRole).isValid());
    EXPECT_FALSE(model.data(model.index(2)).isValid());
}

struct PartCase {
    const char* name;
    std::string row;
    std::uint64_t limit;
    // Where each part read from where the last one ended ends.
    std::vector<std::uint64_t> ends;
};

void PrintTo(const PartCase& row, std::ostream* out)
{
    *out << row.name;
}

class LogModelParts : public testing::TestWithParam<PartCase> {};

// Views read a long row a part at a time; the parts make up the row, and each is cut where a
// character starts, while the row itself stays whole.
TEST_P(LogModelParts, MakeUpTheRowCutWhereCharactersBegin)
{
    const PartCase& c = GetParam();
    LogModel model;
    model.InsertRow(0, c.row);
    WaitForAnnouncement(model);

    std::vector<std::uint64_t> ends;
    QString parts;
    for (std::uint64_t from = 0;;) {
        const LogModel::TextPart part = model.Part(model.index(0), from, c.limit);
        if (part.text.isEmpty()) {
            EXPECT_EQ(part.end, from);
            break;
        }
        ASSERT_LT(ends.size(), c.row.size()) << "every part moves on";
        ends.push_back(part.end);
        parts += part.text;
        from = part.end;
    }
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(parts, model.data(model.index(0)).toString());
    EXPECT_EQ(model.data(model.index(0)).toString(), QString::fromStdString(c.row));
    EXPECT_EQ(model.Row(0), c.row);
    EXPECT_TRUE(model.Part(model.index(1), 0, c.limit).text.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LogModelParts,
    testing::Values(PartCase{"Empty", "", 4, {}},
                    PartCase{"Short", "--> 10.10.0.3:1001 - 1 2 255", 512, {28}},
                    PartCase{"ExactlyAPart", "7777", 4, {4}},
                    PartCase{"OneByteLonger", "77777", 4, {4, 5}},
                    PartCase{"TwoByteCharacterAcrossTheCut", "777é", 4, {3, 5}},
                    PartCase{"FourByteCharacterAcrossTheCut", "77😀x", 4, {2, 6, 7}},
                    PartCase{"CharacterEndingAtTheCut", "77é1", 4, {4, 5}},
                    PartCase{"FullSizeDatagram", std::string(233'889, '7'), 100'000, {100'000, 200'000, 233'889}},
                    // Not UTF-8: a cut looks no further back than a character can reach, and moves on.
                    PartCase{"RunOfContinuationBytes", "7" + std::string(8, '\x80'), 4, {1, 2, 3, 4, 5, 9}}),
    [](const testing::TestParamInfo<PartCase>& row) { return std::string(row.param.name); });

struct MatchCase {
    const char* name;
    std::string sought;
    int start;
    int hits;
    Qt::MatchFlags flags;
};

void PrintTo(const MatchCase& row, std::ostream* out)
{
    *out << row.name;
}

class LogModelMatch : public testing::TestWithParam<MatchCase> {};

// Typing in a view looks rows up by their start; the log finds the rows any list model would, also
// while rows wait to be announced, without reading whole rows.
TEST_P(LogModelMatch, FindsTheRowsAListOfTheSameTextsFinds)
{
    const MatchCase& c = GetParam();
    const std::vector<std::string> rows{"--> 10.10.0.3:1001 - 1 2 255",  "<-- 10.10.0.3:1001 - 254 0",
                                        "--> 127.0.0.1:40000 - 7",       "Grüße aus Köln",
                                        "--> 10.10.0.3:1001 - 3",        "",
                                        std::string(12'000, '9')};
    LogModel model;
    QStringList texts;
    for (const std::string& row : rows) {
        model.InsertRow(model.RowCount(), row);
        texts.append(QString::fromStdString(row));
    }
    WaitForAnnouncement(model);
    model.InsertRow(0, "--> unannounced");
    QStringListModel list(texts);

    const auto rowsOf = [](const QModelIndexList& indexes) {
        std::vector<int> found;
        for (const QModelIndex& index : indexes)
            found.push_back(index.row());
        return found;
    };
    const QString sought = QString::fromStdString(c.sought);
    EXPECT_EQ(rowsOf(model.match(model.index(c.start), Qt::DisplayRole, sought, c.hits, c.flags)),
              rowsOf(list.match(list.index(c.start), Qt::DisplayRole, sought, c.hits, c.flags)));
}

using enum Qt::MatchFlag;

INSTANTIATE_TEST_SUITE_P(
    Queries, LogModelMatch,
    testing::Values(MatchCase{"FirstFromTheTop", "-", 0, 1, MatchStartsWith | MatchWrap},
                    MatchCase{"NextFromTheMiddle", "-->", 3, 1, MatchStartsWith | MatchWrap},
                    MatchCase{"WrapsToTheTop", "<", 2, 1, MatchStartsWith | MatchWrap},
                    MatchCase{"StopsAtTheEndWithoutWrap", "<", 2, 1, MatchStartsWith},
                    MatchCase{"EveryHit", "--> 10.10.0.3", 0, -1, MatchStartsWith | MatchWrap},
                    MatchCase{"IgnoresCase", "grüSSE", 0, 1, MatchStartsWith | MatchWrap},
                    MatchCase{"IgnoresCaseOfOtherThanAscii", "GRÜ", 0, 1, MatchStartsWith | MatchWrap},
                    MatchCase{"MindsCaseWhenAsked", "gr", 0, 1, MatchStartsWith | MatchWrap | MatchCaseSensitive},
                    MatchCase{"NothingStartsSo", "x", 1, -1, MatchStartsWith | MatchWrap},
                    MatchCase{"EmptyMatchesAll", "", 0, -1, MatchStartsWith | MatchWrap},
                    MatchCase{"LongerThanAPartOfARow", std::string(4101, '9'), 0, -1,
                              MatchStartsWith | MatchWrap},
                    MatchCase{"OtherKindsOfMatch", "10.10", 0, -1, MatchContains | MatchWrap}),
    [](const testing::TestParamInfo<MatchCase>& row) { return std::string(row.param.name); });

TEST(LogModel, TwoHundredThousandTopInsertsKeepTheirOrder)
{
    constexpr std::size_t rows = 200'000;
    LogModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    for (std::size_t row = 0; row < rows; ++row) {
        model.InsertRow(0, "row " + std::to_string(row));
        if (row % 1000 == 0)
            QCoreApplication::processEvents();
    }
    WaitForAnnouncement(model);

    ASSERT_EQ(model.RowCount(), rows);
    EXPECT_EQ(model.rowCount(), static_cast<int>(rows));
    EXPECT_EQ(model.Row(0), "row 199999");
    EXPECT_EQ(model.Row(100'000), "row 99999");
    EXPECT_EQ(model.Row(rows - 1), "row 0");
    EXPECT_EQ(model.data(model.index(static_cast<int>(rows) - 1)).toString(), u"row 0"_qs);
}

} // namespace
