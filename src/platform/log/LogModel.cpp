#include "platform/log/LogModel.h"

#include "platform/object/MainThread.h"
#include "platform/object/RuntimeException.h"
#include "platform/object/Text.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <numeric>

namespace platform {

namespace {

OutOfBoundsException RowOutsideLog(std::size_t row, std::size_t count)
{
    return OutOfBoundsException("Row " + Str(static_cast<std::int64_t>(row)) + " lies outside a log of " +
                                Str(static_cast<std::int64_t>(count)) + " rows.");
}
} // namespace

LogModel::LogModel(QObject* parent)
    : QAbstractListModel(parent)
{
    announcement_.setSingleShot(true);
    // A coarse timer may fire a little early, and rows would then reach views sooner than an interval.
    announcement_.setTimerType(Qt::PreciseTimer);
    connect(&announcement_, &QTimer::timeout, this, &LogModel::Announce);
}

void LogModel::InsertRow(std::size_t row, std::string_view text)
{
    CheckMainThread();
    const std::size_t count = RowCount();
    if (row > count)
        throw RowOutsideLog(row, count);
    // Views count rows in an int.
    if (count >= static_cast<std::size_t>(INT_MAX))
        throw OutOfBoundsException("The log holds as many rows as a view can show.");

    // The unannounced rows must stay one block, so views can be told of them in one insertion.
    if (pendingCount_ > 0 && (row < pendingFirst_ || row > pendingFirst_ + pendingCount_))
        Announce();

    if (row != 0 && bottomUp_.empty()) {
        bottomUp_.resize(count);
        std::iota(bottomUp_.begin(), bottomUp_.end(), std::size_t{0});
    }
    if (!bottomUp_.empty())
        bottomUp_.insert(bottomUp_.begin() + static_cast<std::ptrdiff_t>(count - row), count);
    text_.insert(text_.end(), text.begin(), text.end());
    ends_.push_back(text_.size());

    if (pendingCount_ == 0)
        pendingFirst_ = row;
    ++pendingCount_;
    if (!announcement_.isActive()) {
        // Rounded down: a frame all but a millisecond old is over, rather than a wake-up of its own.
        const auto wait = std::chrono::floor<std::chrono::milliseconds>(lastAnnounced_ + AnnouncementInterval -
                                                                         std::chrono::steady_clock::now());
        announcement_.start(std::max(wait, std::chrono::milliseconds::zero()));
    }
}

std::string LogModel::Row(std::size_t row) const
{
    if (row >= RowCount())
        throw RowOutsideLog(row, RowCount());
    return Text(row);
}

std::pair<std::uint64_t, std::uint64_t> LogModel::Bounds(std::size_t row) const
{
    const std::size_t fromBottom = RowCount() - 1 - row;
    const std::size_t arrival = bottomUp_.empty() ? fromBottom : bottomUp_[fromBottom];
    return {arrival == 0 ? 0 : ends_[arrival - 1], ends_[arrival]};
}

std::string LogModel::Text(std::size_t row, std::uint64_t from, std::uint64_t limit) const
{
    const auto [begin, end] = Bounds(row);
    const std::uint64_t rest = end - begin - std::min(from, end - begin);
    const auto start = text_.begin() + static_cast<std::ptrdiff_t>(end - rest);
    auto stop = start + static_cast<std::ptrdiff_t>(std::min(rest, limit));
    // A continuation byte just past the cut would leave the last character split. A character takes at
    // most four bytes: in text that is not UTF-8 the cut stays near the limit.
    if (rest > limit)
        for (int back = 0; back < 3 && stop != start && (static_cast<unsigned char>(*stop) & 0xC0) == 0x80; ++back)
            --stop;
    // Copied a block of the store at a time rather than a byte at a time.
    std::string text(static_cast<std::size_t>(stop - start), '\0');
    std::copy(start, stop, text.data());
    return text;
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
    return QString::fromStdString(Text(StoreRow(index.row())));
}

LogModel::TextPart LogModel::Part(const QModelIndex& index, std::uint64_t from, std::uint64_t limit) const
{
    using enum CheckIndexOption;
    if (!checkIndex(index, IndexIsValid | ParentIsInvalid))
        return {};
    const std::string text = Text(StoreRow(index.row()), from, limit);
    return {QString::fromStdString(text), from + text.size()};
}

QModelIndexList LogModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                Qt::MatchFlags flags) const
{
    // As typing in a view looks rows up: only as much of each row is read as the text sought can span.
    if (role != Qt::DisplayRole || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith ||
        value.userType() != QMetaType::QString || !checkIndex(start, CheckIndexOption::IndexIsValid))
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString sought = value.toString();
    const Qt::CaseSensitivity sensitivity = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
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

} // namespace platform
