#pragma once

#include <QAbstractListModel>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <string_view>

namespace platform {

// The rows of a traffic log: UTF-8 texts. A row may be a head followed by bytes in decimal; the bytes
// are kept as they are and written in decimal only when the row's text is read, which keeps a row's
// cost near its own bytes, a full-size datagram's about a quarter of its text. All rows share one
// store in bottom-up order, so an insert at the top costs the same however long the log is.
// The rows stay within a memory limit: at the limit the bottom rows give way to new ones, and one row
// at the very bottom counts them; the first time, one line on stderr says so.
// Inserted rows reach views as one insertion at most once an AnnouncementInterval, so a flood or a
// stream of rows costs one repaint an interval: on the event loop's next turn when the last
// announcement is an interval old, else an interval after it. Until then rowCount() leaves them
// out, while RowCount() and Row() include them.
// Show it in a LogView: a QListView lays out every row on each insertion, even with uniform item sizes.
// A failure while views read rows or are told of new ones is reported, never passed to the event loop.
class LogModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Part of a row's text, and the byte of the row where the next part starts.
    struct TextPart {
        QString text;
        std::uint64_t end = 0;
    };

    // Two display frames: a row after a quiet spell shows at once, one soon after another within two
    // frames, and a stream repaints views at half the display's rate, which halves what it costs them.
    static constexpr std::chrono::milliseconds AnnouncementInterval{33};

    // The memory limit is the system's (SystemLogMemoryLimit).
    explicit LogModel(QObject* parent = nullptr);

    // Row 0 is the top; RowCount() appends at the bottom, above the row that counts removed rows.
    void InsertRow(std::size_t row, std::string_view text);
    // A row that reads as the head followed by each byte in decimal after one space.
    void InsertByteRow(std::size_t row, std::string_view head, std::string_view bytes);
    [[nodiscard]] std::size_t RowCount() const noexcept { return rows_.size() + (removedRowsShown_ ? 1 : 0); }
    [[nodiscard]] std::string Row(std::size_t row) const;

    // The heap the rows take, as the log counts it, and the most they may take; a new limit holds
    // from the next insert on.
    [[nodiscard]] std::uint64_t MemoryUsed() const noexcept;
    [[nodiscard]] std::uint64_t MemoryLimit() const noexcept { return memoryLimit_; }
    void SetMemoryLimit(std::uint64_t bytes) noexcept { memoryLimit_ = bytes; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The whole characters that start within `limit` bytes (at least 4) of a view's row from byte `from`
    // on, which starts a character. A full-size datagram's row is over 200,000 characters: a view reads
    // and converts only the part of it in sight.
    [[nodiscard]] TextPart Part(const QModelIndex& index, std::uint64_t from, std::uint64_t limit) const;
    [[nodiscard]] QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                                        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                              Qt::MatchWrap)) const override;

private:
    // Where a byte's decimal text, read last, starts in its row's text, so that a row read a part after
    // another is not counted from its start again.
    struct DecimalPlace {
        std::uint64_t row = UINT64_MAX;
        std::size_t byte = 0;
        std::uint64_t offset = 0;
    };

    void Insert(std::size_t row, std::string_view head, std::string_view bytes);
    // A row in the store, counted from the bottom: where it begins and ends in the store's coordinates,
    // its length and its head's, and where a coordinate lies in the store.
    [[nodiscard]] std::uint64_t Begin(std::size_t storeRow) const noexcept;
    [[nodiscard]] std::uint64_t End(std::size_t storeRow) const noexcept;
    [[nodiscard]] std::uint64_t Length(std::size_t storeRow) const noexcept;
    [[nodiscard]] std::uint64_t HeadLength(std::size_t storeRow) const noexcept;
    [[nodiscard]] std::ptrdiff_t Offset(std::uint64_t coordinate) const noexcept;
    // Removes bottom rows until a row of rowBytes fits a little below the limit.
    void MakeRoom(std::uint64_t rowBytes);
    void RemoveBottomRows(std::size_t count);
    // "12,345 older rows removed to stay within 1.0 GiB"
    [[nodiscard]] std::string RemovedRowsText() const;
    // The row in the store that a view's row stands for: rows not yet announced lie between them.
    [[nodiscard]] std::size_t StoreRow(int row) const;
    // The row's text from byte `from` on, or as much of it as fits in limit bytes without splitting a
    // character.
    [[nodiscard]] std::string Text(std::size_t row, std::uint64_t from = 0, std::uint64_t limit = UINT64_MAX) const;
    void AppendDecimal(std::string& text, std::size_t storeRow, std::uint64_t from, std::uint64_t limit) const;
    void Announce();
    // Views read rows while they paint: the report waits for the event loop's next turn, one at a time.
    void ReportReadFailure() const noexcept;

    // Every row bottom-up, each its head then its bytes.
    std::deque<char> store_;
    // For each row bottom-up, where it ends in the store's coordinates (the low 48 bits) and how long its
    // head is (the high 16). Coordinates, not offsets: an insert at the bottom moves where the store
    // begins rather than every row above.
    std::deque<std::uint64_t> rows_;
    std::uint64_t storeBegin_ = 0;
    mutable DecimalPlace decimalPlace_;

    std::uint64_t memoryLimit_;
    std::uint64_t removedRows_ = 0;
    bool removedRowsShown_ = false;

    // Rows not yet announced to views: one block of rows, counted in RowCount().
    std::size_t pendingFirst_ = 0;
    std::size_t pendingCount_ = 0;
    QTimer announcement_;
    std::chrono::steady_clock::time_point lastAnnounced_;
    mutable std::exception_ptr readFailure_;
};

} // namespace platform
