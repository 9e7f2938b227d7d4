/*
 * Tests LogModel, whose rows are stored at once and counted by RowCount, while Qt's rowCount and
 * views learn of them only when the model announces a block of new rows from the event loop. The
 * tests insert text rows and byte rows, then run the event loop until the announcements catch up.
 * They compare the stored rows with what views read, whole and in parts, with what match finds,
 * and with what is left once the log trims its oldest rows at its memory limit.
 * QAbstractItemModelTester watches many cases, so an announcement out of step with earlier ones
 * fails at once; LogMemoryLimit's arithmetic is checked too.
 */
#include "platform/log/LogMemoryLimit.h"
#include "platform/log/LogModel.h"
#include "platform/log/LogView.h"
#include "platform/object/FailureReport.h"
#include "platform/object/RuntimeException.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Runs the event loop until views have been told of every row.
void WaitForAnnouncement(const LogModel& model)
{
    // rowCount is what views have been told and RowCount is every stored row, so equality means no
    // row still waits; on timeout the message gives how many never arrived.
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
    // rowsInserted carries the parent, the first row and the last row; the pair is the first and
    // last.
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
    // The same inserts must give the same rows whether views hear of them together or one at a
    // time.
    for (const bool announcePerInsert : {false, true}) {
        SCOPED_TRACE(announcePerInsert ? "one announcement per insert" : "one announcement");
        LogModel model;
        // Fatal mode ends the run at the first announcement that disagrees with what views already
        // hold.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        for (const auto& [row, text] : GetParam().inserts) {
            model.InsertRow(row, text);
            if (announcePerInsert)
                WaitForAnnouncement(model);
        }
        // The stored rows are right before any announcement has happened.
        EXPECT_EQ(ModelRows(model), GetParam().rows);
        WaitForAnnouncement(model);
        EXPECT_EQ(ViewRows(model), GetParam().rows);
    }
}

// MidInsertsBehindEachOther traced: after three top inserts the log is c b a; x at 2 gives c b x
// a; t at 0 gives t c b x a; y at 4 gives t c b x y a.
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
    // Row 1 of an empty log is past RowCount, so the insert raises and nothing is stored.
    EXPECT_THROW(model.InsertRow(1, "x"), OutOfBoundsException);
    EXPECT_EQ(model.RowCount(), 0U);
    model.InsertRow(0, "x");
    // With one row, row 2 is out of range, while row 1, equal to RowCount, would append.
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
    // Stored but unannounced: views still see no rows and no signal has gone out.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(inserted.count(), 0);

    WaitForAnnouncement(model);
    ASSERT_EQ(inserted.count(), 1);
    // All three pending rows reach views as one insertion of rows 0 to 2.
    EXPECT_EQ(InsertedRange(inserted.at(0)), std::pair(0, 2));
    EXPECT_EQ(view.model()->rowCount(), 3);

    model.InsertRow(0, "d");
    model.InsertRow(0, "e");
    WaitForAnnouncement(model);
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(InsertedRange(inserted.at(1)), std::pair(0, 1));
    EXPECT_EQ(ViewRows(model), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    // Announcing never falls back to a model reset.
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

    // x waits at row 0; m at row 3 lies away from it, so x is announced at once as rows 0 to 0
    // before m is stored, and views see four rows.
    model.InsertRow(0, "x");
    model.InsertRow(3, "m");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(InsertedRange(inserted.at(0)), std::pair(0, 0));
    EXPECT_EQ(ViewRows(model), (std::vector<std::string>{"x", "c", "b", "a"}));

    WaitForAnnouncement(model);
    ASSERT_EQ(inserted.count(), 2);
    // m then arrives alone, at row 3.
    EXPECT_EQ(InsertedRange(inserted.at(1)), std::pair(3, 3));
    EXPECT_EQ(ViewRows(model), (std::vector<std::string>{"x", "c", "b", "m", "a"}));
}

// A row after a quiet frame reaches views on the event loop's next turn; rows soon after it wait for
// the frame to end and come together.
TEST(LogModel, ARowAfterAQuietFrameReachesViewsAtOnceAndRowsSoonAfterItWaitForTheFrame)
{
    using std::chrono::steady_clock;
    // One millisecond under the interval is the least time the second announcement is expected to
    // wait after the first.
    const auto frameAllButAMillisecond = LogModel::AnnouncementInterval - std::chrono::milliseconds(1);
    LogModel model;
    QSignalSpy inserted(&model, &LogModel::rowsInserted);

    model.InsertRow(0, "a");
    const auto before = steady_clock::now();
    // A row after a quiet spell goes out on this very turn of the loop.
    QCoreApplication::processEvents();
    ASSERT_EQ(inserted.count(), 1);

    model.InsertRow(0, "b");
    model.InsertRow(0, "c");
    QCoreApplication::processEvents();
    // Checked only if the frame has not already passed, so a slow machine does not fail it.
    if (steady_clock::now() - before < frameAllButAMillisecond) {
        EXPECT_EQ(inserted.count(), 1);
    }
    WaitForAnnouncement(model);
    EXPECT_GE(steady_clock::now() - before, frameAllButAMillisecond);
    ASSERT_EQ(inserted.count(), 2);
    // b and c arrive together as rows 0 to 1.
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
    // Stored as UTF-8 bytes and shown as the same characters.
    EXPECT_EQ(model.data(model.index(1)).toString(), u"<-- Grüße aus Köln – 東京 ✓ 😀"_qs);
    EXPECT_EQ(model.data(model.index(0)).toString(), u"plain"_qs);
    // Only the display role has data, and a row past the end gives an invalid QVariant.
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
        // Each part starts where the last one ended.
        const LogModel::TextPart part = model.Part(model.index(0), from, c.limit);
        // An empty part marks the end of the row and must end where it began.
        if (part.text.isEmpty()) {
            EXPECT_EQ(part.end, from);
            break;
        }
        // A row of n bytes can have at most n nonempty parts, so more means a part did not move
        // on.
        ASSERT_LT(ends.size(), c.row.size()) << "every part moves on";
        ends.push_back(part.end);
        parts += part.text;
        from = part.end;
    }
    EXPECT_EQ(ends, c.ends);
    // The parts joined together give exactly the row a view reads whole.
    EXPECT_EQ(parts, model.data(model.index(0)).toString());
    EXPECT_EQ(model.data(model.index(0)).toString(), QString::fromStdString(c.row));
    EXPECT_EQ(model.Row(0), c.row);
    // Row 1 does not exist, so its part is empty.
    EXPECT_TRUE(model.Part(model.index(1), 0, c.limit).text.isEmpty());
}

// TwoByteCharacterAcrossTheCut: é takes bytes 3 and 4, so a cut at 4 would split it; the part ends
// at 3, and the next ends at 5. FourByteCharacterAcrossTheCut: the emoji takes bytes 2 to 5, so
// the parts end at 2, 6 and 7.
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
    // The rows include an empty one and one of 12,000 bytes, which the LongerThanAPartOfARow case
    // seeks by its first 4,101 characters.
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
    // Inserted after the announcement and still unannounced, so the model must answer as the list
    // of the other seven rows does.
    model.InsertRow(0, "--> unannounced");
    // A plain list model of the same texts gives the expected answers.
    QStringListModel list(texts);

    const auto rowsOf = [](const QModelIndexList& indexes) {
        std::vector<int> found;
        for (const QModelIndex& index : indexes)
            found.push_back(index.row());
        return found;
    };
    const QString sought = QString::fromStdString(c.sought);
    // Both get the same start row, role, text, hit count and flags; a hit count of -1 asks for
    // every hit.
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
        // Turning the loop every thousand rows lets announcements happen mid-stream, so top
        // inserts keep arriving after earlier rows were announced.
        if (row % 1000 == 0)
            QCoreApplication::processEvents();
    }
    WaitForAnnouncement(model);

    ASSERT_EQ(model.RowCount(), rows);
    EXPECT_EQ(model.rowCount(), static_cast<int>(rows));
    // Newest first: row i holds insert number 199,999 minus i.
    EXPECT_EQ(model.Row(0), "row 199999");
    EXPECT_EQ(model.Row(100'000), "row 99999");
    EXPECT_EQ(model.Row(rows - 1), "row 0");
    EXPECT_EQ(model.data(model.index(static_cast<int>(rows) - 1)).toString(), u"row 0"_qs);
}

// Each byte in decimal after one space, as the window's handlers showed them when they wrote rows out.
std::string DecimalText(const std::string& bytes)
{
    std::string text;
    // Each byte is read as unsigned, so bytes above 127 print as 128 to 255; bytes 1 and 255 give
    // " 1 255".
    for (const char byte : bytes)
        text += " " + std::to_string(static_cast<unsigned char>(byte));
    return text;
}

std::string AllBytesFrom(unsigned first)
{
    std::string bytes;
    // Counts in unsigned up to 255 inclusive, so the loop ends where a char counter would wrap.
    for (unsigned byte = first; byte <= 255; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

std::string FullSizePayload()
{
    // 65,507 bytes, each (position × 7) mod 256; since 7 and 256 share no factor, the first 256
    // positions already give every value.
    std::string bytes(65'507, '\0');
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>((at * 7) % 256);
    return bytes;
}

std::string LongTarget()
{
    std::string target;
    // 32,767 two-byte characters, a head of 65,534 bytes of UTF-8.
    for (int character = 0; character < 32'767; ++character)
        target += "ö";
    return target;
}

struct ByteRowCase {
    const char* name;
    std::string head;
    std::string bytes;
    std::string text;
};

void PrintTo(const ByteRowCase& row, std::ostream* out)
{
    *out << row.name;
}

class LogModelByteRows : public testing::TestWithParam<ByteRowCase> {};

// A row kept as its bytes reads as the text the handlers wrote out, whole and in the parts a view reads,
// from the start or from any byte of its text, in order or not.
TEST_P(LogModelByteRows, ReadAsTheirDecimalTextWholeAndInParts)
{
    const ByteRowCase& c = GetParam();
    LogModel model;
    model.InsertRow(0, "plain below");
    // Rows above and below check that reads of the byte row stay within it.
    model.InsertByteRow(0, c.head, c.bytes);
    model.InsertByteRow(0, "--> 127.0.0.1:5000 -", "\x01\x02");
    WaitForAnnouncement(model);

    EXPECT_EQ(model.Row(1), c.text);
    EXPECT_EQ(model.data(model.index(1)).toString(), QString::fromStdString(c.text));
    // Bytes 1 and 2 after the head read as " 1 2".
    EXPECT_EQ(model.Row(0), "--> 127.0.0.1:5000 - 1 2");
    EXPECT_EQ(model.Row(2), "plain below");

    // The part from `from` on: cut where a character starts, at most three bytes short of the limit.
    const auto readPart = [&](std::uint64_t from, std::uint64_t limit) {
        const LogModel::TextPart part = model.Part(model.index(1), from, limit);
        const std::string text = part.text.toStdString();
        // end is the byte just after the part's text, so the part covers exactly from..end.
        EXPECT_EQ(part.end, from + text.size());
        // From past the end, the expected text is empty.
        EXPECT_EQ(text, c.text.substr(static_cast<std::size_t>(std::min<std::uint64_t>(from, c.text.size())), text.size()))
            << "from " << from;
        EXPECT_LE(text.size(), limit);
        // At most three bytes short, since a UTF-8 character spans at most four bytes and a cut
        // backs up only to where one starts.
        if (from + limit <= c.text.size()) {
            EXPECT_GT(text.size() + 3, limit) << "from " << from;
        }
        return part;
    };
    for (const std::uint64_t limit : {std::uint64_t{4}, std::uint64_t{7}, std::uint64_t{512}}) {
        SCOPED_TRACE("parts of " + std::to_string(limit));
        std::string parts;
        for (std::uint64_t from = 0;;) {
            const LogModel::TextPart part = readPart(from, limit);
            if (part.text.isEmpty() || HasFailure())
                break;
            parts += part.text.toStdString();
            from = part.end;
        }
        EXPECT_EQ(parts, c.text);
    }
    // From past the far end back to the start, as a view scrolled right and then left reads.
    std::vector<std::uint64_t> starts;
    // Steps down by 997 while above the head; min keeps the last step from taking the unsigned
    // count below zero. For a 30-byte text with a 20-byte head the starts are 33, then 20 and 0.
    for (std::uint64_t from = c.text.size() + 3; from > c.head.size(); from -= std::min<std::uint64_t>(997, from))
        starts.push_back(from);
    starts.insert(starts.end(), {c.head.size(), 0});
    for (const std::uint64_t from : starts)
        readPart(from, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, LogModelByteRows,
    testing::Values(ByteRowCase{"Empty", "--> 10.10.0.3:1001 -", "", "--> 10.10.0.3:1001 -"},
                    ByteRowCase{"OneByte", "--> 10.10.0.3:1001 -", "\x07", "--> 10.10.0.3:1001 - 7"},
                    ByteRowCase{"DefaultFrame", "<-- 10.10.0.3:1001 -",
                                std::string("\xFE\x00", 2) + std::string(12, '\x7D') + std::string(12, '\0') +
                                    "\x0B\x0C\xFF",
                                "<-- 10.10.0.3:1001 - 254 0 125 125 125 125 125 125 125 125 125 125 125 125 0 0 0 0 0 "
                                "0 0 0 0 0 0 0 11 12 255"},
                    ByteRowCase{"Bytes128To255", "--> 10.10.0.3:1001 -", AllBytesFrom(128),
                                "--> 10.10.0.3:1001 -" + DecimalText(AllBytesFrom(128))},
                    ByteRowCase{"ZeroByteAmongOthers", "--> 127.0.0.1:5000 -", std::string("\x09\x00\x0A", 3),
                                "--> 127.0.0.1:5000 - 9 0 10"},
                    ByteRowCase{"FullSizeDatagram", "--> 127.0.0.1:5000 -", FullSizePayload(),
                                "--> 127.0.0.1:5000 -" + DecimalText(FullSizePayload())},
                    ByteRowCase{"IPv6Sender", "--> [::1]:55282 -", "\x01\x02\xFF", "--> [::1]:55282 - 1 2 255"},
                    ByteRowCase{"HeadAsTyped", "<-- Köln :x -", "\x05", "<-- Köln :x - 5"},
                    // A pasted target as long as a text field takes.
                    ByteRowCase{"LongHead", "<-- " + LongTarget() + ":1 -", std::string("\x00\xFF", 2),
                                "<-- " + LongTarget() + ":1 - 0 255"}),
    [](const testing::TestParamInfo<ByteRowCase>& row) { return std::string(row.param.name); });

// Rows kept as bytes land where inserted among text rows, at the top, between rows and at the bottom.
TEST(LogModel, ByteRowsLandWhereInserted)
{
    LogModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.InsertByteRow(0, "a -", "\x01");
    model.InsertRow(0, "b");
    // Traced: a - 1; b, a - 1; b, m - 2 3, a - 1; then z - at the bottom and c - 255 at the top.
    model.InsertByteRow(1, "m -", "\x02\x03");
    model.InsertByteRow(model.RowCount(), "z -", "");
    model.InsertByteRow(0, "c -", "\xFF");
    const std::vector<std::string> rows{"c - 255", "b", "m - 2 3", "a - 1", "z -"};
    EXPECT_EQ(ModelRows(model), rows);
    WaitForAnnouncement(model);
    EXPECT_EQ(ViewRows(model), rows);
}

struct LimitCase {
    const char* name;
    std::uint64_t physicalMemory;
    std::uint64_t addressSpaceLimit;
    std::uint64_t limit;
};

void PrintTo(const LimitCase& row, std::ostream* out)
{
    *out << row.name;
}

class LogMemoryLimits : public testing::TestWithParam<LimitCase> {};

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

TEST_P(LogMemoryLimits, AreAQuarterOfTheLessAndAtMost1GiBWith32BitAddresses)
{
    const LimitCase& c = GetParam();
    // The expected limit is the table's value, capped at 1 GiB where pointers are smaller than 8
    // bytes.
    const std::uint64_t expected = sizeof(void*) < 8 ? std::min(c.limit, GiB) : c.limit;
    EXPECT_EQ(LogMemoryLimit(c.physicalMemory, c.addressSpaceLimit), expected);
}

// A quarter of the lesser of memory and address-space limit: 16 GiB of memory with a 1,500 MiB
// address-space limit gives 375 MiB.
INSTANTIATE_TEST_SUITE_P(
    Machines, LogMemoryLimits,
    testing::Values(LimitCase{"NoAddressSpaceLimit", 16 * GiB, UINT64_MAX, 4 * GiB},
                    LimitCase{"AddressSpaceLimitBelowMemory", 16 * GiB, 1500 * MiB, 375 * MiB},
                    LimitCase{"MemoryBelowAddressSpaceLimit", 2 * GiB, 3 * GiB, 512 * MiB},
                    LimitCase{"SmallTarget", 512 * MiB, UINT64_MAX, 128 * MiB},
                    LimitCase{"NeitherKnown", UINT64_MAX, UINT64_MAX, UINT64_MAX / 4}),
    [](const testing::TestParamInfo<LimitCase>& row) { return std::string(row.param.name); });

TEST(LogModel, StartsWithTheSystemsLimit)
{
    // A new log starts with the limit worked out for this machine.
    EXPECT_EQ(LogModel().MemoryLimit(), SystemLogMemoryLimit());
}

// "12345" as "12,345".
std::string WithThousandsSeparators(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Inserts a comma every three digits from the right: 1234567 gets one at 4, then at 1, giving
    // "1,234,567". A position at or below 0 ends the loop, so 123 gets none.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::string NewestFirstHead(std::size_t arrival)
{
    // Each head carries its arrival number, so every row can be told apart and its place checked.
    return "--> 127.0.0.1:" + std::to_string(arrival) + " -";
}

struct FloodCase {
    const char* name;
    std::uint64_t limit;
    const char* limitText;
    std::string payload;
    std::size_t rows;
};

void PrintTo(const FloodCase& row, std::ostream* out)
{
    *out << row.name;
}

class LogModelAtItsLimit : public testing::TestWithParam<FloodCase> {};

// Where a row ends and how long its head is.
constexpr std::size_t RowBookkeeping = 12;
// Few enough rows from the last that the selected one is kept.
constexpr std::size_t SelectedFromTheTop = 10;

// A log flooded past its limit keeps the newest rows whole, in order, and one row at the bottom that
// counts the rows that gave way; it stays near its limit, says so on stderr once, and its views follow.
TEST_P(LogModelAtItsLimit, OldestRowsGiveWayAndOneRowCountsThem)
{
    const FloodCase& c = GetParam();
    LogModel model;
    model.SetMemoryLimit(c.limit);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    LogView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    std::vector<std::string> failures;
    // Any failure reported during the flood fails the test.
    SetFailureObserver([&](const std::string& className, const std::string&) { failures.push_back(className); });

    // A selected row that stays, and one that gives way.
    model.InsertByteRow(0, NewestFirstHead(0), c.payload);
    // The second insert pushes the first row to index 1, which is selected next; being the oldest,
    // it gives way.
    model.InsertByteRow(0, NewestFirstHead(1), c.payload);
    WaitForAnnouncement(model);
    view.selectionModel()->select(model.index(1), QItemSelectionModel::Select);

    testing::internal::CaptureStderr();
    // The head with the largest arrival number is the longest, so this bounds the size of any one
    // row.
    const std::size_t rowBytes = NewestFirstHead(c.rows).size() + c.payload.size();
    std::uint64_t highest = 0;
    for (std::size_t arrival = 2; arrival < c.rows; ++arrival) {
        model.InsertByteRow(0, NewestFirstHead(arrival), c.payload);
        highest = std::max(highest, model.MemoryUsed());
        // Turning the loop now and then lets announcements and trimming happen mid-flood, not only
        // at the end.
        if (arrival % 97 == 0)
            QCoreApplication::processEvents();
        // Ten rows before the end, the newest row is selected; it is young enough to stay among
        // the kept rows.
        if (arrival == c.rows - SelectedFromTheTop) {
            WaitForAnnouncement(model);
            view.selectionModel()->select(model.index(0), QItemSelectionModel::Select);
        }
    }
    WaitForAnnouncement(model);
    const std::string errors = testing::internal::GetCapturedStderr();

    // The last row counts the removed ones, so it is not a kept row.
    const std::size_t kept = model.RowCount() - 1;
    const std::size_t removed = c.rows - kept;
    ASSERT_GT(removed, 0U);
    // The count uses thousands separators, so 12345 removed rows show as 12,345.
    EXPECT_EQ(model.Row(kept), "... " + WithThousandsSeparators(removed) + " older rows removed to stay within " +
                                   c.limitText);
    // Reported once, however many rows gave way.
    EXPECT_EQ(std::ranges::count(errors, '\n'), 1) << errors;
    EXPECT_TRUE(errors.starts_with("Velkantor Debugger: Traffic log: ")) << errors;
    EXPECT_TRUE(errors.ends_with(std::string(" older rows removed to stay within ") + c.limitText + "\n")) << errors;
    for (std::size_t row = 0; row < kept; ++row)
        ASSERT_EQ(model.Row(row), NewestFirstHead(c.rows - 1 - row) + DecimalText(c.payload)) << "row " << row;
    EXPECT_EQ(ViewRows(model), ModelRows(model));

    // Never above the limit at any point during the flood.
    EXPECT_LE(highest, c.limit);
    // Rows give way until a new one fits 1/32 of the limit below it.
    EXPECT_GE(model.MemoryUsed(), c.limit - c.limit / 32 - 2 * (rowBytes + RowBookkeeping));
    // The row selected late stays selected, wherever it is now; the first one selected is gone.
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    // Only the late selection survives, because the row selected first gave way and its selection
    // went with it.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(model.data(selected.front()).toString().toStdString(), NewestFirstHead(c.rows - SelectedFromTheTop) + DecimalText(c.payload));
    EXPECT_TRUE(failures.empty());
}

// 29-byte frames flood a 64 KiB log with 20,000 rows, and 65,507-byte datagrams flood a 2 MiB log
// with 100.
INSTANTIATE_TEST_SUITE_P(
    Floods, LogModelAtItsLimit,
    testing::Values(FloodCase{"FramesOf29Bytes", 64 * 1024, "64.0 KiB", std::string(29, '\x7D'), 20'000},
                    FloodCase{"FullSizeDatagrams", 2 * MiB, "2.0 MiB", FullSizePayload(), 100}),
    [](const testing::TestParamInfo<FloodCase>& row) { return std::string(row.param.name); });

// Rows giving way at the bottom leave a view's rows where they are; a view at the bottom shows the new
// bottom, the row that counts them.
TEST(LogModel, ViewsKeepTheirPlaceWhileBottomRowsGiveWay)
{
    const std::string frame(29, '\x7D');
    // The bytes one row takes in the log (head, frame and bookkeeping); 80 of them make the limit,
    // so 75 rows fit and 105 do not.
    const auto rowBytes = NewestFirstHead(0).size() + frame.size() + RowBookkeeping;
    LogModel model;
    model.SetMemoryLimit(80 * rowBytes);
    LogView middle;
    LogView bottom;
    for (LogView* view : {&middle, &bottom}) {
        view->setModel(&model);
        // Each view is ten rows tall.
        view->resize(400, 10 * view->RowHeight());
        view->show();
    }
    for (std::size_t arrival = 0; arrival < 75; ++arrival)
        model.InsertByteRow(0, NewestFirstHead(arrival), frame);
    WaitForAnnouncement(model);
    // Five rows down, so the top row is index 5, which is arrival 74 − 5 = 69.
    middle.verticalScrollBar()->setValue(5 * middle.RowHeight());
    // The other view sits at the bottom.
    bottom.verticalScrollBar()->setValue(bottom.verticalScrollBar()->maximum());
    const auto topRowText = [](const LogView& view) { return view.indexAt(QPoint(1, 1)).data().toString().toStdString(); };
    const auto bottomRowText = [](const LogView& view) {
        return view.indexAt(QPoint(1, view.viewport()->height() - 2)).data().toString().toStdString();
    };
    ASSERT_EQ(topRowText(middle), NewestFirstHead(69) + DecimalText(frame));

    for (std::size_t arrival = 75; arrival < 105; ++arrival) {
        model.InsertByteRow(0, NewestFirstHead(arrival), frame);
        // Turning the loop every seventh arrival lets views hear of rows while bottom rows give
        // way.
        if (arrival % 7 == 0)
            QCoreApplication::processEvents();
    }
    WaitForAnnouncement(model);
    QCoreApplication::processEvents();

    ASSERT_TRUE(model.Row(model.RowCount() - 1).starts_with("... ")) << "no rows gave way";
    // Thirty rows arrived above arrival 69, which is now at index 35, and the view still shows it
    // at its top, since only bottom rows gave way.
    EXPECT_EQ(topRowText(middle), NewestFirstHead(69) + DecimalText(frame));
    // The bottom view stays at the bottom and so shows the row that counts the removed ones.
    EXPECT_EQ(bottom.verticalScrollBar()->value(), bottom.verticalScrollBar()->maximum());
    EXPECT_EQ(bottomRowText(bottom), model.Row(model.RowCount() - 1));
}

} // namespace
