#pragma once

#include "platform/log/LogModel.h"

#include <QAbstractItemView>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace platform {

// A single-column list whose rows all share one height, so finding, painting and scrolling to a
// row costs the same however many rows there are, and an insertion costs only the rows in view.
// Rows inserted above the rows in view leave them where they are; at the top, new rows show.
// The horizontal range follows the widest row painted so far: rows are never measured all at once.
// Rows are one line of plain text in the view's font, laid out left to right whatever they hold:
// characters that would set another direction show as U+FFFD; copying gives the text as it is.
// A row is measured once as it comes into view, and where each part of it read at a time starts is
// kept while it stays in view; a paint reads and lays out only the parts that reach into the view,
// so a row of a full-size datagram costs little more to paint than a short one. Of other models
// than a LogModel rows are read and measured whole.
// Scroll positions are int pixels, so rows lying more than INT_MAX pixels down cannot be scrolled to,
// and rows count as no wider than INT_MAX / 2 pixels.
class LogView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit LogView(QWidget* parent = nullptr);

    // The height of every row: the font's line height and a small margin.
    [[nodiscard]] int RowHeight() const noexcept { return rowHeight_; }

    [[nodiscard]] QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    [[nodiscard]] QModelIndex indexAt(const QPoint& point) const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    [[nodiscard]] QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    [[nodiscard]] int horizontalOffset() const override;
    [[nodiscard]] int verticalOffset() const override;
    [[nodiscard]] bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    void doItemsLayout() override;
    void reset() override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] bool IsRow(const QModelIndex& index) const;
    [[nodiscard]] int Rows() const;
    // The row whose band holds the viewport's y, which may lie outside the rows.
    [[nodiscard]] std::int64_t RowAtY(int y) const;
    // Rows from first to last as a rectangle in the viewport, clamped to what an int holds.
    [[nodiscard]] QRect RowsRect(int first, int last) const;
    [[nodiscard]] int RowWidth() const;
    [[nodiscard]] int RowsPerPage() const;
    // Where the parts of a row's text lie along the row.
    struct RowLayout {
        // Where each part starts in the text, and its x.
        std::vector<std::pair<std::uint64_t, qreal>> parts;
        int width = 0;
    };
    // The characters of a row's text that reach into the view, and where they start.
    struct ShownPart {
        QString text;
        qreal x = 0;
    };
    // The part of the row's text from `from` on that is read at a time; empty past the end.
    [[nodiscard]] LogModel::TextPart Read(const QModelIndex& index, std::uint64_t from) const;
    [[nodiscard]] RowLayout Measure(const QModelIndex& index, const QFontMetricsF& metrics);
    // Picks the characters of the row between the viewport's edges.
    [[nodiscard]] ShownPart Place(const QModelIndex& index, const RowLayout& layout, const QFontMetricsF& metrics);
    [[nodiscard]] qreal Width(const QString& text, const QFontMetricsF& metrics);
    // The advance of the character at `at`, and moves past it.
    [[nodiscard]] qreal Advance(const QString& text, qsizetype& at, const QFontMetricsF& metrics);
    [[nodiscard]] int TextMargin() const;
    // Draws the text from the font's glyphs for ASCII characters, sparing the text shaping that costs a
    // paint of a short row more than its pixels; other text is drawn as usual.
    void DrawText(QPainter& painter, const QPointF& at, const QString& text);
    void MeasureFont();
    void UpdateHorizontalRange();
    void RowsRemoved();

    int rowHeight_ = 0;
    // The font's advance for each ASCII character, which nearly every row is made of.
    static constexpr std::size_t AsciiCharacters = 128;
    std::array<qreal, AsciiCharacters> asciiAdvances_{};
    // The advances of other characters met so far.
    QHash<char32_t, qreal> otherAdvances_;
    QRawFont rawFont_;
    // The glyph of each ASCII character; 0 where the font has none or the character is not printable.
    std::array<quint32, AsciiCharacters> asciiGlyphs_{};
    QGlyphRun glyphRun_;
    QList<quint32> glyphs_;
    QList<QPointF> glyphPositions_;
    int widestRow_ = 0;
    // The layouts of the rows in view, as of their last paint, by their place counted from the bottom
    // row up: rows come in at the top, which leaves those places as they were.
    std::map<int, RowLayout> layouts_;
    // Set while the scroll position follows rows inserted above the view: what shows stays the same.
    bool followingInsert_ = false;
    // Whether the vertical range is wider than one position, as the scroll area last laid it out.
    bool verticalBarNeeded_ = false;
    QMetaObject::Connection rowsRemoved_;
};

} // namespace platform
