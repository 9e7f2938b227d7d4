#pragma once

#include <QAbstractListModel>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The rows of a traffic log: UTF-8 texts, never removed. Every text is kept once, in arrival order,
// in an append-only byte store, so a row costs little more than its text and an insert at the top
// costs the same however long the log is.
// Inserted rows reach views as one insertion at most once an AnnouncementInterval, so a flood or a
// stream of rows costs one repaint an interval: on the event loop's next turn when the last
// announcement is an interval old, else an interval after it. Until then rowCount() leaves them
// out, while RowCount() and Row() include them.
// Show it in a LogView: a QListView lays out every row on each insertion, even with uniform item sizes.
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

    explicit LogModel(QObject* parent = nullptr);

    // Row 0 is the top; RowCount() appends at the bottom.
    void InsertRow(std::size_t row, std::string_view text);
    [[nodiscard]] std::size_t RowCount() const noexcept { return ends_.size(); }
    [[nodiscard]] std::string Row(std::size_t row) const;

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
    // The row in the store that a view's row stands for: rows not yet announced lie between them.
    [[nodiscard]] std::size_t StoreRow(int row) const;
    // Where the row's text begins and ends in text_.
    [[nodiscard]] std::pair<std::uint64_t, std::uint64_t> Bounds(std::size_t row) const;
    // The row's text from byte `from` on, or as much of it as fits in limit bytes without splitting a
    // character.
    [[nodiscard]] std::string Text(std::size_t row, std::uint64_t from = 0, std::uint64_t limit = UINT64_MAX) const;
    void Announce();

    std::deque<char> text_;
    // Where each arrival's text ends in text_; the next one starts there.
    std::deque<std::uint64_t> ends_;
    // Arrival indexes from the bottom row up. Empty while every insert has been at the top, which
    // leaves the rows bottom-up in arrival order.
    std::vector<std::size_t> bottomUp_;
    // Rows not yet announced to views: one block of rows, counted in RowCount().
    std::size_t pendingFirst_ = 0;
    std::size_t pendingCount_ = 0;
    QTimer announcement_;
    std::chrono::steady_clock::time_point lastAnnounced_;
};

} // namespace platform
