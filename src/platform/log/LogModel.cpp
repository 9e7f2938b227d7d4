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

// What a row takes beside its bytes: where it ends and how long its head is.
constexpr std::uint64_t RowBookkeeping = sizeof(std::uint64_t) + sizeof(std::uint32_t);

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

// The last resort once a failure has left the log: if even its report fails, nothing is left to tell.
void Report(const std::exception_ptr& failure) noexcept
{
    try {
        ReportFailedHandler(failure);
    } catch (...) {
    }
}

} // namespace

LogModel::LogModel(QObject* parent)
    : QAbstractListModel(parent)
    , memoryLimit_(SystemLogMemoryLimit())
{
    announcement_.setSingleShot(true);
    // Nothing a view does on hearing of new rows may reach the event loop.
    connect(&announcement_, &QTimer::timeout, this, [this] {
        try {
            Announce();
        } catch (...) {
            Report(std::current_exception());
        }
    });
}

void LogModel::InsertRow(std::size_t row, std::string_view text)
{
    Insert(row, text, {});
}

void LogModel::InsertByteRow(std::size_t row, std::string_view head, std::string_view bytes)
{
    Insert(row, head, bytes);
}

void LogModel::Insert(std::size_t row, std::string_view head, std::string_view bytes)
{
    CheckMainThread();
    if (row > RowCount())
        throw RowOutsideLog(row, RowCount());
    // Views count rows in an int.
    if (RowCount() >= static_cast<std::size_t>(INT_MAX))
        throw OutOfBoundsException("The log holds as many rows as a view can show.");
    if (head.size() > UINT32_MAX)
        throw OutOfBoundsException("A log row's text before its bytes is longer than 4 GiB.");

    MakeRoom(head.size() + bytes.size());
    // The row that counts removed rows stays at the bottom.
    row = std::min(row, ends_.size());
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
    const std::size_t at = ends_.size() - row;
    const std::uint64_t begin = at == 0 ? storeBegin_ : ends_[at - 1];
    const auto where = store_.begin() + static_cast<std::ptrdiff_t>(begin - storeBegin_);
    const std::uint64_t length = head.size() + bytes.size();
    std::copy(bytes.begin(), bytes.end(),
              std::copy(head.begin(), head.end(), store_.insert(where, static_cast<std::size_t>(length), '\0')));
    try {
        // Coordinates may wrap around: only their differences count.
        if (at == 0) {
            ends_.push_front(storeBegin_);
            storeBegin_ -= length;
        } else {
            ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(at), begin + length);
        }
        try {
            heads_.insert(heads_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint32_t>(head.size()));
        } catch (...) {
            if (at == 0)
                storeBegin_ += length;
            ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(at));
            throw;
        }
    } catch (...) {
        const auto inserted = store_.begin() + static_cast<std::ptrdiff_t>(begin - storeBegin_);
        store_.erase(inserted, inserted + static_cast<std::ptrdiff_t>(length));
        throw;
    }
    if (at != 0)
        for (std::size_t above = at + 1; above < ends_.size(); ++above)
            ends_[above] += length;

    if (pendingCount_ == 0)
        pendingFirst_ = row;
    ++pendingCount_;
}

std::uint64_t LogModel::MemoryUsed() const noexcept
{
    return store_.size() + ends_.size() * RowBookkeeping;
}

void LogModel::MakeRoom(std::uint64_t rowBytes)
{
    const std::uint64_t needed = rowBytes + RowBookkeeping;
    std::uint64_t used = MemoryUsed();
    if (used + needed <= memoryLimit_)
        return;
    const std::uint64_t target = memoryLimit_ - memoryLimit_ / RoomShare;
    std::size_t count = 0;
    for (std::uint64_t end = storeBegin_; count < ends_.size() && used + needed > target; ++count) {
        used -= ends_[count] - end + RowBookkeeping;
        end = ends_[count];
    }
    if (count > 0)
        RemoveBottomRows(count);
}

void LogModel::RemoveBottomRows(std::size_t count)
{
    const std::size_t stored = ends_.size();
    if (pendingCount_ > 0 && pendingFirst_ + pendingCount_ > stored - count)
        Announce();
    // Announced rows below the unannounced ones: views know them by their row less the unannounced.
    const auto first = static_cast<int>(stored - count - pendingCount_);
    beginRemoveRows({}, first, first + static_cast<int>(count) - 1);
    decimalPlace_ = {};
    const std::uint64_t end = ends_[count - 1];
    store_.erase(store_.begin(), store_.begin() + static_cast<std::ptrdiff_t>(end - storeBegin_));
    storeBegin_ = end;
    ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(count));
    heads_.erase(heads_.begin(), heads_.begin() + static_cast<std::ptrdiff_t>(count));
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
    if (row == ends_.size()) {
        text = "... " + RemovedRowsText();
        text.erase(0, std::min<std::uint64_t>(from, text.size()));
        text.resize(std::min<std::uint64_t>(limit, text.size()));
        return text;
    }
    const std::size_t at = ends_.size() - 1 - row;
    const std::uint64_t begin = at == 0 ? storeBegin_ : ends_[at - 1];
    const std::uint64_t head = heads_[at];
    const std::uint64_t bytes = ends_[at] - begin - head;
    text.reserve(static_cast<std::size_t>(std::min(limit, head + bytes * LongestByteText)));
    if (from < head) {
        const auto start = store_.begin() + static_cast<std::ptrdiff_t>(begin - storeBegin_ + from);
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
    const std::uint64_t begin = (storeRow == 0 ? storeBegin_ : ends_[storeRow - 1]) + heads_[storeRow];
    const auto bytes = store_.begin() + static_cast<std::ptrdiff_t>(begin - storeBegin_);
    const auto end = store_.begin() + static_cast<std::ptrdiff_t>(ends_[storeRow] - storeBegin_);
    // Where the text of the byte that holds `from` starts.
    DecimalPlace place = decimalPlace_.row == begin && decimalPlace_.offset <= from ? decimalPlace_
                                                                                    : DecimalPlace{begin, 0, 0};
    auto byte = bytes + static_cast<std::ptrdiff_t>(place.byte);
    for (; byte != end && place.offset + ByteTextLength(*byte) <= from; ++byte)
        place.offset += ByteTextLength(*byte);
    std::array<char, LongestByteText> digits{' '};
    std::uint64_t skip = from - place.offset;
    for (; byte != end && limit > 0; ++byte) {
        const auto value = static_cast<unsigned char>(*byte);
        const auto length = static_cast<std::uint64_t>(
            std::to_chars(digits.data() + 1, digits.data() + digits.size(), value).ptr - digits.data());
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
        QTimer::singleShot(0, this, [this] { Report(std::exchange(readFailure_, nullptr)); });
    } catch (...) {
        readFailure_ = nullptr;
    }
}

} // namespace platform
