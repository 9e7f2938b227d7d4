#include "platform/log/LogView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// Far enough outside any viewport to stand for "off screen", near enough that rectangle arithmetic
// cannot overflow.
constexpr std::int64_t offScreen = INT_MAX / 2;

int ClampToScreen(std::int64_t coordinate)
{
    return static_cast<int>(std::clamp(coordinate, -offScreen, offScreen));
}

int ClampToRows(std::int64_t row, int rows)
{
    return static_cast<int>(std::clamp<std::int64_t>(row, 0, rows - 1));
}

} // namespace

LogView::LogView(QWidget* parent)
    : QAbstractItemView(parent)
{
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    MeasureRowHeight();
}

QRect LogView::visualRect(const QModelIndex& index) const
{
    return IsRow(index) ? RowsRect(index.row(), index.row()) : QRect();
}

void LogView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!IsRow(index))
        return;
    const std::int64_t top = static_cast<std::int64_t>(index.row()) * rowHeight_;
    const std::int64_t bottom = top + rowHeight_;
    const std::int64_t height = viewport()->height();
    const std::int64_t offset = verticalOffset();
    std::int64_t target = offset;
    switch (hint) {
    case EnsureVisible:
        if (top < offset || bottom - top > height)
            target = top;
        else if (bottom > offset + height)
            target = bottom - height;
        break;
    case PositionAtTop:
        target = top;
        break;
    case PositionAtBottom:
        target = bottom - height;
        break;
    case PositionAtCenter:
        target = top - (height - rowHeight_) / 2;
        break;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(static_cast<int>(std::clamp<std::int64_t>(target, bar->minimum(), bar->maximum())));
}

QModelIndex LogView::indexAt(const QPoint& point) const
{
    const std::int64_t row = RowAtY(point.y());
    if (row < 0 || row >= Rows() || point.x() < -horizontalOffset() || point.x() >= RowWidth() - horizontalOffset())
        return {};
    return model()->index(static_cast<int>(row), 0, rootIndex());
}

void LogView::setModel(QAbstractItemModel* model)
{
    disconnect(rowsRemoved_);
    QAbstractItemView::setModel(model);
    if (model != nullptr)
        rowsRemoved_ = connect(model, &QAbstractItemModel::rowsRemoved, this, &LogView::RowsRemoved);
}

QModelIndex LogView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = Rows();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    std::int64_t row = current.isValid() ? current.row() : 0;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        if (current.isValid())
            ++row;
        break;
    case MovePageUp:
        row -= RowsPerPage();
        break;
    case MovePageDown:
        row += RowsPerPage();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    // Sideways the current row stays; the view moves along rows wider than itself.
    case MoveLeft:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case MoveRight:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    }
    return model()->index(ClampToRows(row, rows), 0, rootIndex());
}

int LogView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LogView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool LogView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

// Rows span the whole width, so only the rectangle's height picks rows.
void LogView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (selectionModel() == nullptr)
        return;
    const QRect area = rect.normalized();
    const std::int64_t first = std::max<std::int64_t>(RowAtY(area.top()), 0);
    const std::int64_t last = std::min<std::int64_t>(RowAtY(area.bottom()), Rows() - 1);
    QItemSelection selection;
    if (first <= last)
        selection.select(model()->index(static_cast<int>(first), 0, rootIndex()),
                         model()->index(static_cast<int>(last), 0, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion LogView::visualRegionForSelection(const QItemSelection& selection) const
{
    const int rows = Rows();
    if (rows == 0)
        return {};
    const int firstShown = ClampToRows(RowAtY(0), rows);
    const int lastShown = ClampToRows(RowAtY(viewport()->height() - 1), rows);
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int first = std::max(range.top(), firstShown);
        const int last = std::min(range.bottom(), lastShown);
        if (first <= last)
            region += RowsRect(first, last);
    }
    return region;
}

void LogView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent != rootIndex())
        return;
    const int offset = verticalOffset();
    updateGeometries();
    // Rows inserted at or above the top row in view push it down by their height; scrolling by as
    // much keeps the operator's place, and the picture does not change.
    if (offset > 0 && static_cast<std::int64_t>(start) * rowHeight_ <= offset) {
        const std::int64_t inserted = (static_cast<std::int64_t>(end) - start + 1) * rowHeight_;
        followingInsert_ = true;
        verticalScrollBar()->setValue(static_cast<int>(std::min<std::int64_t>(offset + inserted, INT_MAX)));
        followingInsert_ = false;
    } else if (RowsRect(start, start).top() < viewport()->height()) {
        viewport()->update();
    }
}

void LogView::RowsRemoved()
{
    updateGeometries();
    viewport()->update();
}

void LogView::reset()
{
    widestRow_ = 0;
    QAbstractItemView::reset();
    updateGeometries();
    viewport()->update();
}

void LogView::updateGeometries()
{
    const int height = viewport()->height();
    const std::int64_t contentHeight = static_cast<std::int64_t>(Rows()) * rowHeight_;
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(rowHeight_);
    bar->setPageStep(height);
    bar->setRange(0, static_cast<int>(std::clamp<std::int64_t>(contentHeight - height, 0, INT_MAX)));
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 4);
    UpdateHorizontalRange();
    QAbstractItemView::updateGeometries();
}

void LogView::scrollContentsBy(int dx, int dy)
{
    if (!followingInsert_)
        viewport()->scroll(dx, dy);
}

void LogView::paintEvent(QPaintEvent* event)
{
    const int rows = Rows();
    const QRect area = event->rect();
    if (rows == 0 || RowAtY(area.top()) >= rows)
        return;
    const int first = ClampToRows(RowAtY(area.top()), rows);
    const int last = ClampToRows(RowAtY(area.bottom()), rows);

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state & ~(QStyle::State_Selected | QStyle::State_HasFocus);

    // Measured before painting so that a row wider than any before is painted whole.
    const int widest = widestRow_;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        widestRow_ = std::max(widestRow_, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    if (widestRow_ > widest)
        UpdateHorizontalRange();

    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = RowsRect(row, row);
        option.state = state;
        if (!(model()->flags(index) & Qt::ItemIsEnabled))
            option.state &= ~QStyle::State_Enabled;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        option.palette.setCurrentColorGroup(option.state & QStyle::State_Enabled ? QPalette::Normal
                                                                                 : QPalette::Disabled);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void LogView::changeEvent(QEvent* event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange)
        return;
    const std::int64_t topRow = RowAtY(0);
    MeasureRowHeight();
    widestRow_ = 0;
    updateGeometries();
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::int64_t>(topRow * rowHeight_, INT_MAX)));
    viewport()->update();
}

bool LogView::IsRow(const QModelIndex& index) const
{
    return index.isValid() && index.model() == model() && index.column() == 0 && index.parent() == rootIndex();
}

int LogView::Rows() const
{
    return model() == nullptr ? 0 : model()->rowCount(rootIndex());
}

std::int64_t LogView::RowAtY(int y) const
{
    const std::int64_t content = static_cast<std::int64_t>(y) + verticalOffset();
    return content < 0 ? -1 : content / rowHeight_;
}

QRect LogView::RowsRect(int first, int last) const
{
    const std::int64_t offset = verticalOffset();
    const int top = ClampToScreen(static_cast<std::int64_t>(first) * rowHeight_ - offset);
    const int bottom = ClampToScreen((static_cast<std::int64_t>(last) + 1) * rowHeight_ - offset);
    return {-horizontalOffset(), top, RowWidth(), bottom - top};
}

int LogView::RowWidth() const
{
    return std::max(widestRow_, viewport()->width());
}

int LogView::RowsPerPage() const
{
    return std::max(1, viewport()->height() / rowHeight_);
}

void LogView::MeasureRowHeight()
{
    rowHeight_ = fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    rowHeight_ = std::max(rowHeight_, 1);
}

void LogView::UpdateHorizontalRange()
{
    const int width = viewport()->width();
    QScrollBar* bar = horizontalScrollBar();
    bar->setPageStep(width);
    bar->setRange(0, std::max(0, widestRow_ - width));
}

} // namespace platform
