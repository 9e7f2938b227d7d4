#pragma once

#include <QAbstractItemView>

#include <cstdint>

namespace platform {

// A single-column list whose rows all share one height, so finding, painting and scrolling to a
// row costs the same however many rows there are, and an insertion costs only the rows in view.
// Rows inserted above the rows in view leave them where they are; at the top, new rows show.
// The horizontal range follows the widest row painted so far: rows are never measured all at once.
// Scroll positions are int pixels, so rows lying more than INT_MAX pixels down cannot be scrolled to.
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
    void MeasureRowHeight();
    void UpdateHorizontalRange();
    void RowsRemoved();

    int rowHeight_ = 0;
    int widestRow_ = 0;
    // Set while the scroll position follows rows inserted above the view: what shows stays the same.
    bool followingInsert_ = false;
    QMetaObject::Connection rowsRemoved_;
};

} // namespace platform
