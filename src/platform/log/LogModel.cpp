#include "platform/log/LogModel.h"

#include "platform/log/LogMemoryLimit.h"
#include "platform/object/FailureReport.h"
#include "platform/object/MainThread.h"
#include "platform/object/RuntimeException.h"
#include "platform/object/Text.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <utility>

namespace platform {

namespace {

// What a row takes beside its bytes: where it ends and how long its head is, in one word.
constexpr std::uint64_t RowBookkeeping = sizeof(std::uint64_t);
constexpr int HeadShift = 48;
// Store coordinates have 48 bits and wrap around: only their differences count.
constexpr std::uint64_t CoordinateMask = (std::uint64_t{1} << HeadShift) - 1;
// The head length that stands for a row kept whole as text: a head that long has its bytes written
// out in decimal at once.
constexpr std::uint64_t WholeText = 0xFFFF;

// Rows give way until the log is this share of its limit below it, so that a full log removes rows
// in batches rather than one per insert.
constexpr std::uint64_t RoomShare = 32;

OutOfBoundsException RowOutsideLog(std::size_t row, std::size_t count)
{
    return OutOfBoundsException("Row " + Str(static_cast<std::int64_t>(row)) + " lies outside a log of " +
                                Str(static_cast<std::int64_t>(count)) + " rows.");
}

// A byte in decimal after one space.
constexpr std::size_t LongestByteText = 4;

std::uint64_t ByteTextLength(char byte) noexcept
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 100 ? 4 : value >= 10 ? 3 : 2;
}

// Writes the byte in decimal after one space into digits and returns the length.
std::size_t ByteText(char byte, std::array<char, LongestByteText>& digits) noexcept
{
    digits[0] = ' ';
    return static_cast<std::size_t>(
        std::to_chars(digits.data() + 1, digits.data() + digits.size(), static_cast<unsigned char>(byte)).ptr -
        digits.data());
}

} // namespace

LogModel::LogModel(QObject* parent)
    : QAbstractListModel(parent)
    , memoryLimit_(SystemLogMemoryLimit())
{
    announcement_.setSingleShot(true);
    // A coarse timer may fire a little early, and rows would then reach views sooner than an interval.
    announcement_.setTimerType(Qt::PreciseTimer);
    // Nothing a view does on hearing of new rows may reach the event loop.
    connect(&announcement_, &QTimer::timeout, this, [this] { ReportFailures([this] { Announce(); }); });
}

void LogModel::InsertRow(std::size_t row, std::string_view text)
{
    Insert(row, text, {});
}

void LogModel::InsertByteRow(std::size_t row, std::string_view head, std::string_view bytes)
{
    if (head.size() < WholeText) {
        Insert(row, head, bytes);
        return;
    }
    std::string text(head);
    std::array<char, LongestByteText> digits{};
    for (const char byte : bytes)
        text.append(digits.data(), ByteText(byte, digits));
    Insert(row, text, {});
}

void LogModel::Insert(std::size_t row, std::string_view head, std::string_view bytes)
{
    CheckMainThread();
    if (row > RowCount())
        throw RowOutsideLog(row, RowCount());
    // Views count rows in an int.
    if (RowCount() >= static_cast<std::size_t>(INT_MAX))
        throw OutOfBoundsException("The log holds as many rows as a view can show.");

    MakeRoom(head.size() + bytes.size());
    // The row that counts removed rows stays at the bottom.
    row = std::min(row, rows_.size());
    // The unannounced rows must stay one block, so views can be told of them in one insertion.
    if (pendingCount_ > 0 && (row < pendingFirst_ || row > pendingFirst_ + pendingCount_))
        Announce();

    // Started before the row goes in, so that a row never waits without it; with nothing to announce it
    // does nothing.
    if (!announcement_.isActive()) {
        // Rounded down: a frame all but a millisecond old is over, rather than a wake-up of its own.
        const auto wait = std::chrono::floor<std::chrono::milliseconds>(lastAnnounced_ + AnnouncementInterval -
                                                                         std::chrono::steady_clock::now());
        announcement_.start(std::max(wait, std::chrono::milliseconds::zero()));
    }

    decimalPlace_ = {};
    const std::size_t at = rows_.size() - row;
    const std::uint64_t begin = Begin(at);
    const std::uint64_t length = head.size() + bytes.size();
    const std::uint64_t headField = (bytes.empty() ? std::min<std::uint64_t>(head.size(), WholeText) : head.size())
                                    << HeadShift;
    std::copy(bytes.begin(), bytes.end(),
              std::copy(head.begin(), head.end(),
                        store_.insert(store_.begin() + Offset(begin), static_cast<std::size_t>(length), '\0')));
    try {
        if (at == 0) {
            rows_.push_front(storeBegin_ | headField);
            storeBegin_ = (storeBegin_ - length) & CoordinateMask;
        } else {
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), ((begin + length) & CoordinateMask) | headField);
        }
    } catch (...) {
        const auto inserted = store_.begin() + Offset(begin);
        store_.erase(inserted, inserted + static_cast<std::ptrdiff_t>(length));
        throw;
    }
    if (at != 0)
        for (std::size_t above = at + 1; above < rows_.size(); ++above)
            rows_[above] = ((rows_[above] + length) & CoordinateMask) | (rows_[above] & ~CoordinateMask);

    if (pendingCount_ == 0)
        pendingFirst_ = row;
    ++pendingCount_;
}

std::uint64_t LogModel::End(std::size_t storeRow) const noexcept
{
    return rows_[storeRow] & CoordinateMask;
}

std::uint64_t LogModel::Begin(std::size_t storeRow) const noexcept
{
    return storeRow == 0 ? storeBegin_ : End(storeRow - 1);
}

std::uint64_t LogModel::Length(std::size_t storeRow) const noexcept
{
    return (End(storeRow) - Begin(storeRow)) & CoordinateMask;
}

std::uint64_t LogModel::HeadLength(std::size_t storeRow) const noexcept
{
    const std::uint64_t head = rows_[storeRow] >> HeadShift;
    return head == WholeText ? Length(storeRow) : head;
}

std::ptrdiff_t LogModel::Offset(std::uint64_t coordinate) const noexcept
{
    return static_cast<std::ptrdiff_t>((coordinate - storeBegin_) & CoordinateMask);
}

std::uint64_t LogModel::MemoryUsed() const noexcept
{
    return store_.size() + rows_.size() * RowBookkeeping;
}

void LogModel::MakeRoom(std::uint64_t rowBytes)
{
    const std::uint64_t needed = rowBytes + RowBookkeeping;
    std::uint64_t used = MemoryUsed();
    if (used + needed <= memoryLimit_)
        return;
    const std::uint64_t target = memoryLimit_ - memoryLimit_ / RoomShare;
    std::size_t count = 0;
    for (; count < rows_.size() && used + needed > target; ++count)
        used -= Length(count) + RowBookkeeping;
    if (count > 0)
        RemoveBottomRows(count);
}

void LogModel::RemoveBottomRows(std::size_t count)
{
    const std::size_t stored = rows_.size();
    if (pendingCount_ > 0 && pendingFirst_ + pendingCount_ > stored - count)
        Announce();
    // Announced rows below the unannounced ones: views know them by their row less the unannounced.
    const auto first = static_cast<int>(stored - count - pendingCount_);
    beginRemoveRows({}, first, first + static_cast<int>(count) - 1);
    decimalPlace_ = {};
    const std::uint64_t end = End(count - 1);
    store_.erase(store_.begin(), store_.begin() + Offset(end));
    storeBegin_ = end;
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(count));
    endRemoveRows();
    // Counted once views have the removal: until then the count row reads as it did.
    removedRows_ += count;

    const int last = rowCount();
    if (removedRowsShown_) {
        emit dataChanged(index(last - 1), index(last - 1), {Qt::DisplayRole});
        return;
    }
    beginInsertRows({}, last, last);
    removedRowsShown_ = true;
    endInsertRows();
    WriteErrorLine("Traffic log: " + RemovedRowsText());
}

std::string LogModel::RemovedRowsText() const
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(static_cast<qulonglong>(removedRows_)).toStdString() + " older " +
           (removedRows_ == 1 ? "row" : "rows") + " removed to stay within " +
           english.formattedDataSize(static_cast<qint64>(std::min<std::uint64_t>(memoryLimit_, INT64_MAX)), 1,
                                     QLocale::DataSizeIecFormat)
               .toStdString();
}

std::string LogModel::Row(std::size_t row) const
{
    if (row >= RowCount())
        throw RowOutsideLog(row, RowCount());
    return Text(row);
}

std::string LogModel::Text(std::size_t row, std::uint64_t from, std::uint64_t limit) const
{
    std::string text;
    if (row == rows_.size()) {
        text = "... " + RemovedRowsText();
        text.erase(0, static_cast<std::size_t>(std::min<std::uint64_t>(from, text.size())));
        text.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, text.size())));
        return text;
    }
    const std::size_t at = rows_.size() - 1 - row;
    const std::uint64_t head = HeadLength(at);
    const std::uint64_t bytes = Length(at) - head;
    text.reserve(static_cast<std::size_t>(std::min(limit, head + bytes * LongestByteText)));
    if (from < head) {
        const auto start = store_.begin() + Offset(Begin(at)) + static_cast<std::ptrdiff_t>(from);
        auto stop = start + static_cast<std::ptrdiff_t>(std::min(head - from, limit));
        // A continuation byte just past the cut would leave the last character split. A character takes at
        // most four bytes: in text that is not UTF-8 the cut stays near the limit. Past the head the text
        // is ASCII.
        if (head - from > limit)
            for (int back = 0; back < 3 && stop != start && (static_cast<unsigned char>(*stop) & 0xC0) == 0x80; ++back)
                --stop;
        text.resize(static_cast<std::size_t>(stop - start));
        // Copied a block of the store at a time rather than a byte at a time.
        std::copy(start, stop, text.data());
        if (head - from >= limit)
            return text;
    }
    AppendDecimal(text, at, std::max(from, head) - head, limit - text.size());
    return text;
}

void LogModel::AppendDecimal(std::string& text, std::size_t storeRow, std::uint64_t from, std::uint64_t limit) const
{
    const std::uint64_t begin = (Begin(storeRow) + HeadLength(storeRow)) & CoordinateMask;
    const auto bytes = store_.begin() + Offset(begin);
    const auto end = store_.begin() + Offset(End(storeRow));
    // Where the text of the byte that holds `from` starts.
    DecimalPlace place = decimalPlace_.row == begin && decimalPlace_.offset <= from ? decimalPlace_
                                                                                    : DecimalPlace{begin, 0, 0};
    auto byte = bytes + static_cast<std::ptrdiff_t>(place.byte);
    for (; byte != end && place.offset + ByteTextLength(*byte) <= from; ++byte)
        place.offset += ByteTextLength(*byte);
    std::array<char, LongestByteText> digits{};
    std::uint64_t skip = from - place.offset;
    for (; byte != end && limit > 0; ++byte) {
        const std::uint64_t length = ByteText(*byte, digits);
        const std::uint64_t taken = std::min(length - skip, limit);
        text.append(digits.data() + skip, static_cast<std::size_t>(taken));
        limit -= taken;
        if (skip + taken < length)
            break;
        place.offset += length;
        skip = 0;
    }
    place.byte = static_cast<std::size_t>(byte - bytes);
    decimalPlace_ = place;
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(RowCount() - pendingCount_);
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    using enum CheckIndexOption;
    if (role != Qt::DisplayRole || !checkIndex(index, IndexIsValid | ParentIsInvalid))
        return {};
    try {
        return QString::fromStdString(Text(StoreRow(index.row())));
    } catch (...) {
        ReportReadFailure();
        return {};
    }
}

LogModel::TextPart LogModel::Part(const QModelIndex& index, std::uint64_t from, std::uint64_t limit) const
{
    using enum CheckIndexOption;
    if (!checkIndex(index, IndexIsValid | ParentIsInvalid))
        return {};
    try {
        const std::string text = Text(StoreRow(index.row()), from, limit);
        return {QString::fromStdString(text), from + text.size()};
    } catch (...) {
        ReportReadFailure();
        return {QString(), from};
    }
}

QModelIndexList LogModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                Qt::MatchFlags flags) const
{
    // As typing in a view looks rows up: only as much of each row is read as the text sought can span.
    if (role != Qt::DisplayRole || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith ||
        value.userType() != QMetaType::QString || !checkIndex(start, CheckIndexOption::IndexIsValid))
        return QAbstractListModel::match(start, role, value, hits, flags);
    try {
        const QString sought = value.toString();
        const Qt::CaseSensitivity sensitivity =
            flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // A UTF-16 code unit takes at most three bytes of UTF-8.
        const auto span = 3 * static_cast<std::uint64_t>(sought.size());
        const int rows = rowCount();
        const int first = start.row();
        const int last = flags & Qt::MatchWrap ? first + rows : rows;
        QModelIndexList found;
        for (int at = first; at < last && (hits < 0 || found.size() < hits); ++at) {
            const int row = at % rows;
            if (QString::fromStdString(Text(StoreRow(row), 0, span)).startsWith(sought, sensitivity))
                found.append(index(row));
        }
        return found;
    } catch (...) {
        ReportReadFailure();
        return {};
    }
}

std::size_t LogModel::StoreRow(int row) const
{
    const auto stored = static_cast<std::size_t>(row);
    return stored >= pendingFirst_ ? stored + pendingCount_ : stored;
}

void LogModel::Announce()
{
    if (pendingCount_ == 0)
        return;
    const auto first = static_cast<int>(pendingFirst_);
    beginInsertRows({}, first, first + static_cast<int>(pendingCount_) - 1);
    pendingCount_ = 0;
    endInsertRows();
    lastAnnounced_ = std::chrono::steady_clock::now();
}

void LogModel::ReportReadFailure() const noexcept
{
    if (readFailure_)
        return;
    readFailure_ = std::current_exception();
    try {
        QTimer::singleShot(0, this, [this] { ReportFailure(std::exchange(readFailure_, nullptr)); });
    } catch (...) {
        readFailure_ = nullptr;
    }
}

} // namespace platform
