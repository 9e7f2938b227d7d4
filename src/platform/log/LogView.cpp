/*
 * Paints each model row as one line of text, read left to right, and keeps the work of a frame
 * near what is on screen. A row is measured once by reading it in parts (LogModel::Part, or the
 * whole text for another model), recording where each part starts across the row; painting then
 * reads only the parts in sight (Place) and draws them as one glyph run when every character has a
 * cached glyph. Layouts are cached only for rows in view and are keyed by row counted from the
 * bottom, so rows added at the top leave most keys alone. When rows are inserted, the vertical
 * bar's range and value change together through LogScrollBar::ChangeAtOnce, and the pixels already
 * painted are moved rather than repainted. MeasureFont has to run before any geometry or paint,
 * because every row position divides by rowHeight_.
 */
#include "platform/log/LogView.h"

#include "platform/log/LogScrollBar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

namespace platform {

namespace {

// Far enough outside any viewport to stand for "off screen", near enough that rectangle arithmetic
// cannot overflow.
constexpr std::int64_t offScreen = INT_MAX / 2;

// Keeps a pixel coordinate within ±offScreen. For example, row 200,000,000 at a height of 20 lies
// 4e9 pixels down, so it becomes INT_MAX / 2.
int ClampToScreen(std::int64_t coordinate)
{
    return static_cast<int>(std::clamp(coordinate, -offScreen, offScreen));
}

// How much of a LogModel's row is read at a time: what a paint reads and lays out of a row left of the
// view is less than this.
constexpr std::uint64_t PartLength = 512;

// Callers return first when there are no rows, so the range 0..rows-1 is never empty.
int ClampToRows(std::int64_t row, int rows)
{
    return static_cast<int>(std::clamp<std::int64_t>(row, 0, rows - 1));
}

// A row is one line read from left to right, whatever it holds. A character that sets the direction
// of the text after it shows as a mark instead: drawn as it is, one typed into an address would lay
// the row's bytes out right to left.
bool SetsDirection(QChar character)
{
    // These are the Unicode bidirectional controls: the Arabic letter mark, the left-to-right and
    // right-to-left marks, the embeddings and overrides U+202A–U+202E, and the isolates
    // U+2066–U+2069.
    const char16_t unit = character.unicode();
    return unit == u'\u061C' || unit == u'\u200E' || unit == u'\u200F' || (unit >= u'\u202A' && unit <= u'\u202E') ||
           (unit >= u'\u2066' && unit <= u'\u2069');
}

// Used both when measuring (Advance) and when drawing (DrawText), so a replaced character takes
// the width it is drawn with.
constexpr QChar DirectionMark(QChar::ReplacementCharacter);

} // namespace

LogView::LogView(QWidget* parent)
    : QAbstractItemView(parent)
{
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    // The rows' background is painted with them: a frame of rows then takes one painter, not two.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // rowsInserted looks for this type so that it can change the range and the value as one step.
    auto* bar = new LogScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(bar);
    // The scroll area lays its children out again whenever the bar's range changes, which a stream
    // of rows does every frame; only whether the bar is needed can change that layout.
    disconnect(bar, &QAbstractSlider::rangeChanged, this, nullptr);
    // The lambda acts only when the need for the bar flips. Setting the margins again, even
    // unchanged, lays the area out once more. It is queued so that this happens after the range
    // change in progress is finished.
    connect(bar, &QAbstractSlider::rangeChanged, this, [this](int minimum, int maximum) {
        if ((minimum < maximum) == verticalBarNeeded_)
            return;
        verticalBarNeeded_ = minimum < maximum;
        QMetaObject::invokeMethod(this, [this] { setViewportMargins(viewportMargins()); }, Qt::QueuedConnection);
    });
    // Sets rowHeight_ and the advance and glyph tables before anything divides by the row height
    // or paints.
    MeasureFont();
}

QRect LogView::visualRect(const QModelIndex& index) const
{
    return IsRow(index) ? RowsRect(index.row(), index.row()) : QRect();
}

void LogView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!IsRow(index))
        return;
    // Rows are rowHeight_ apart from content y 0. This is worked in 64 bits so that a row far down
    // cannot overflow.
    const std::int64_t top = static_cast<std::int64_t>(index.row()) * rowHeight_;
    const std::int64_t bottom = top + rowHeight_;
    const std::int64_t height = viewport()->height();
    const std::int64_t offset = verticalOffset();
    std::int64_t target = offset;
    switch (hint) {
    case EnsureVisible:
        // A row taller than the viewport is put at the top. For example, with a height of 100,
        // rowHeight 20 and offset 0, row 7 spans 140–160, so the target is 60.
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
    // Top and bottom hints for rows near either end are clamped to the bar's range.
    bar->setValue(static_cast<int>(std::clamp<std::int64_t>(target, bar->minimum(), bar->maximum())));
}

QModelIndex LogView::indexAt(const QPoint& point) const
{
    const std::int64_t row = RowAtY(point.y());
    // RowAtY gives -1 above the content. A point left or right of the row's drawn width hits no
    // row.
    if (row < 0 || row >= Rows() || point.x() < -horizontalOffset() || point.x() >= RowWidth() - horizontalOffset())
        return {};
    return model()->index(static_cast<int>(row), 0, rootIndex());
}

void LogView::setModel(QAbstractItemModel* model)
{
    // Drops the rowsRemoved link to the previous model, so that an old model no longer clears this
    // view's layouts.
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
    // The row is kept in 64 bits so that a page step past either end is clamped rather than
    // overflowing.
    std::int64_t row = current.isValid() ? current.row() : 0;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        // With no current row, Down lands on row 0 instead of skipping it.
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
    // Sideways moves fall through to here, so they return the current row itself.
    return model()->index(ClampToRows(row, rows), 0, rootIndex());
}

int LogView::horizontalOffset() const
{
    // Offsets are the bars' values, in pixels.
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
    // Positions above the content give -1, so the start is raised to row 0. The end is lowered to
    // the last row.
    const std::int64_t first = std::max<std::int64_t>(RowAtY(area.top()), 0);
    const std::int64_t last = std::min<std::int64_t>(RowAtY(area.bottom()), Rows() - 1);
    QItemSelection selection;
    if (first <= last)
        selection.select(model()->index(static_cast<int>(first), 0, rootIndex()),
                         model()->index(static_cast<int>(last), 0, rootIndex()));
    // This is called even when the selection is empty, so a command such as Clear still takes
    // effect.
    selectionModel()->select(selection, command);
}

QRegion LogView::visualRegionForSelection(const QItemSelection& selection) const
{
    const int rows = Rows();
    if (rows == 0)
        return {};
    // Limiting to the rows in view keeps the region as small as the viewport, even when a
    // selection spans millions of rows.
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
    const int count = end - start + 1;
    // Only the rows above the insertion move away from the bottom. Moved in place from the top down,
    // so that no place meets one not yet moved.
    const int firstPlaceAbove = Rows() - count - start;
    auto shifted = layouts_.end();
    while (shifted != layouts_.begin() && std::prev(shifted)->first >= firstPlaceAbove) {
        // Re-inserting a node gives the position of the moved key. The next node down is the one
        // just before that position, whose key has not yet moved.
        auto layout = layouts_.extract(std::prev(shifted));
        layout.key() += count;
        shifted = layouts_.insert(std::move(layout)).position;
    }

    // Rows inserted at or above the top row in view push it down by their height; scrolling by as
    // much keeps the operator's place, and the picture does not change.
    const int offset = verticalOffset();
    const std::int64_t inserted = static_cast<std::int64_t>(count) * rowHeight_;
    // At offset 0 the view stays at the top and shows the new rows. For example, with offset 100,
    // rowHeight 20 and 3 rows inserted at row 0, the offset becomes 160 and the same rows stay in
    // view.
    const bool keepPlace = offset > 0 && static_cast<std::int64_t>(start) * rowHeight_ <= offset;
    const auto place = [&] {
        updateGeometries();
        if (keepPlace) {
            // scrollContentsBy skips moving pixels while this is set, since the picture does not
            // change.
            followingInsert_ = true;
            verticalScrollBar()->setValue(static_cast<int>(std::min<std::int64_t>(offset + inserted, INT_MAX)));
            followingInsert_ = false;
        }
    };
    if (auto* bar = qobject_cast<LogScrollBar*>(verticalScrollBar()))
        bar->ChangeAtOnce(place);
    else
        place();
    // This is worked out after the new range and offset, so it is where the first inserted row now
    // lies.
    const int top = RowsRect(start, start).top();
    if (keepPlace || top >= viewport()->height())
        return;
    // The rows from the insertion down move by the inserted rows' height: moving their pixels
    // leaves only the inserted rows to paint.
    const QRect below(0, top, viewport()->width(), viewport()->height() - top);
    // When the inserted rows are at least as tall as the area below them, everything there is new
    // and is repainted instead.
    if (inserted < below.height())
        viewport()->scroll(0, static_cast<int>(inserted), below);
    else
        viewport()->update(below);
    // The style shades the focus frame by where it lies in the viewport: moved, it would not match.
    if (hasFocus())
        viewport()->update(visualRect(currentIndex()));
}

void LogView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Any row's text may have changed, so no cached width or part position can be trusted.
    layouts_.clear();
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void LogView::doItemsLayout()
{
    layouts_.clear();
    QAbstractItemView::doItemsLayout();
}

void LogView::RowsRemoved()
{
    layouts_.clear();
    updateGeometries();
    viewport()->update();
}

void LogView::reset()
{
    // The widest row so far is forgotten, so the horizontal range shrinks back to the rows
    // measured from here on.
    widestRow_ = 0;
    layouts_.clear();
    QAbstractItemView::reset();
    updateGeometries();
    viewport()->update();
}

void LogView::updateGeometries()
{
    const int height = viewport()->height();
    // Worked in 64 bits and clamped to int. For example, 1,000 rows of 20 pixels in a viewport 400
    // high give a range of 0..19,600.
    const std::int64_t contentHeight = static_cast<std::int64_t>(Rows()) * rowHeight_;
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(rowHeight_);
    bar->setPageStep(height);
    bar->setRange(0, static_cast<int>(std::clamp<std::int64_t>(contentHeight - height, 0, INT_MAX)));
    UpdateHorizontalRange();
    QAbstractItemView::updateGeometries();
}

void LogView::scrollContentsBy(int dx, int dy)
{
    // Called by the scroll area whenever a bar's value changes.
    if (!followingInsert_)
        viewport()->scroll(dx, dy);
}

void LogView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The viewport is opaque, so the whole damaged area is filled, including any part below the
    // last row.
    painter.fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
    const int rows = Rows();
    const QRect area = event->rect();
    if (rows == 0 || RowAtY(area.top()) >= rows)
        return;
    const int first = ClampToRows(RowAtY(area.top()), rows);
    const int last = ClampToRows(RowAtY(area.bottom()), rows);
    const int firstInView = ClampToRows(RowAtY(0), rows);
    const int lastInView = ClampToRows(RowAtY(viewport()->height() - 1), rows);
    // Only the layouts of rows in view are kept. Rows in view have keys from rows-1-lastInView to
    // rows-1-firstInView.
    std::erase_if(layouts_, [&](const auto& layout) {
        return layout.first < rows - 1 - lastInView || layout.first > rows - 1 - firstInView;
    });

    // Measured before painting so that a row wider than any before is painted whole.
    const QFontMetricsF metrics(font());
    const int widest = widestRow_;
    std::vector<ShownPart> parts;
    parts.reserve(static_cast<std::size_t>(last - first + 1));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        // The row is measured only the first time it is in view after its layout was dropped.
        auto [layout, added] = layouts_.try_emplace(rows - 1 - row);
        if (added) {
            layout->second = Measure(index, metrics);
            widestRow_ = std::max(widestRow_, layout->second.width);
        }
        parts.push_back(Place(index, layout->second, metrics));
    }
    // The horizontal range grows before the rows are painted, so that this paint already sees the
    // new width.
    if (widestRow_ > widest)
        UpdateHorizontalRange();

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Selection and focus are set per row below, so the view-wide state starts without them.
    const QStyle::State state = option.state & ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QModelIndex current = currentIndex();
    // Centres the font's height in the row. For example, rowHeight 20, height 16 and ascent 12
    // give a baseline of 14.
    const qreal baseline = (rowHeight_ - metrics.height()) / 2 + metrics.ascent();
    painter.setFont(font());
    // The row is drawn left to right whatever the widget's direction.
    painter.setLayoutDirection(Qt::LeftToRight);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = RowsRect(row, row);
        option.state = state;
        if (!(model()->flags(index) & Qt::ItemIsEnabled))
            option.state &= ~QStyle::State_Enabled;
        const bool selected = selectionModel()->isSelected(index);
        if (selected)
            option.state |= QStyle::State_Selected;
        // As the style paints an item view's row: its panel, the text, and the focus frame on top.
        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, this);

        const ShownPart& part = parts[static_cast<std::size_t>(row - first)];
        painter.setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // part.x is in row coordinates, so the horizontal offset turns it into viewport
        // coordinates.
        DrawText(painter, QPointF(part.x - horizontalOffset(), option.rect.top() + baseline), part.text);

        if (index == current && hasFocus()) {
            QStyleOptionFocusRect focus;
            // Copies the base option's rect, state, palette and direction into the focus option.
            focus.QStyleOption::operator=(option);
            focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = option.palette.color(group == QPalette::Disabled ? QPalette::Disabled
                                                                                     : QPalette::Normal,
                                                         selected ? QPalette::Highlight : QPalette::Window);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

LogModel::TextPart LogView::Read(const QModelIndex& index, std::uint64_t from) const
{
    // A LogModel is read PartLength bytes at a time from byte `from`.
    if (const auto* log = qobject_cast<const LogModel*>(model()))
        return log->Part(index, from, PartLength);
    // Another model's row is one part that ends at its length. Any later read is empty, which ends
    // Measure's and Place's loops.
    if (from != 0)
        return {};
    const QString text = index.data().toString();
    return {text, static_cast<std::uint64_t>(text.size())};
}

// Reads the whole row once, recording the x where each part starts from the left margin. For
// example, with a margin of 3 and parts 100.4 and 50 wide, the parts start at 3 and 103.4, and the
// width is ceil(153.4) + 3 = 157.
LogView::RowLayout LogView::Measure(const QModelIndex& index, const QFontMetricsF& metrics)
{
    RowLayout layout;
    qreal x = TextMargin();
    for (std::uint64_t from = 0;;) {
        const LogModel::TextPart part = Read(index, from);
        if (part.text.isEmpty())
            break;
        layout.parts.emplace_back(from, x);
        x += Width(part.text, metrics);
        from = part.end;
    }
    // Capped at offScreen so that the row width and range arithmetic stay within int.
    layout.width = static_cast<int>(std::min<qreal>(std::ceil(x) + TextMargin(), offScreen));
    return layout;
}

// Gives the characters of a row from the first one reaching past the view's left edge to the first
// one reaching its right edge. shown.x is where that first character starts.
LogView::ShownPart LogView::Place(const QModelIndex& index, const RowLayout& layout, const QFontMetricsF& metrics)
{
    const qreal left = horizontalOffset();
    const qreal right = left + viewport()->width();
    // The first character in view lies in the last part that starts left of the view.
    auto start = std::upper_bound(layout.parts.begin(), layout.parts.end(), left,
                                  [](qreal x, const auto& part) { return x < part.second; });
    if (start != layout.parts.begin())
        --start;
    ShownPart shown;
    // An empty row has no parts and shows nothing.
    if (start == layout.parts.end())
        return shown;
    auto [from, x] = *start;
    bool reached = false;
    while (x < right) {
        const LogModel::TextPart part = Read(index, from);
        const QString& text = part.text;
        if (text.isEmpty())
            break;
        qsizetype at = 0;
        // Inside the first part read, characters wholly left of the view are skipped. Later parts
        // are taken from their start.
        if (!reached) {
            while (at < text.size()) {
                const qsizetype character = at;
                const qreal width = Advance(text, at, metrics);
                if (x + width > left) {
                    at = character;
                    reached = true;
                    break;
                }
                x += width;
            }
            shown.x = x;
        }
        const qsizetype first = at;
        while (at < text.size() && x < right)
            x += Advance(text, at, metrics);
        shown.text += QStringView(text).sliced(first, at - first);
        from = part.end;
    }
    return shown;
}

// Advances of printable ASCII come from the table. Any other character goes through Advance and
// its cache.
qreal LogView::Width(const QString& text, const QFontMetricsF& metrics)
{
    // Four sums, each adding every fourth advance, are quicker than one sum adding all one after the other.
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    const auto ascii = [&](qsizetype at) { return units[at].unicode() < AsciiCharacters; };
    qreal first = 0;
    qreal second = 0;
    qreal third = 0;
    qreal fourth = 0;
    for (qsizetype at = 0; at < size;) {
        if (at + 4 <= size && ascii(at) && ascii(at + 1) && ascii(at + 2) && ascii(at + 3)) {
            first += asciiAdvances_[units[at].unicode()];
            second += asciiAdvances_[units[at + 1].unicode()];
            third += asciiAdvances_[units[at + 2].unicode()];
            fourth += asciiAdvances_[units[at + 3].unicode()];
            at += 4;
        } else {
            // Passed a copy, the position stays in a register.
            qsizetype next = at;
            first += Advance(text, next, metrics);
            at = next;
        }
    }
    return first + second + third + fourth;
}

qreal LogView::Advance(const QString& text, qsizetype& at, const QFontMetricsF& metrics)
{
    // A character below AsciiCharacters takes a single table lookup.
    const char16_t unit = text[at].unicode();
    if (unit < AsciiCharacters) {
        ++at;
        return asciiAdvances_[unit];
    }
    // A valid surrogate pair counts as one character of two units. A lone surrogate counts as one
    // unit.
    const bool pair = QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    const qsizetype length = pair ? 2 : 1;
    const char32_t character = pair ? QChar::surrogateToUcs4(unit, text[at + 1].unicode()) : unit;
    at += length;
    auto found = otherAdvances_.constFind(character);
    if (found == otherAdvances_.cend()) {
        // A direction-setting character is measured as the mark that DrawText puts in its place.
        const QString drawn = SetsDirection(QChar(unit)) ? QString(DirectionMark) : text.mid(at - length, length);
        found = otherAdvances_.insert(character, metrics.horizontalAdvance(drawn));
    }
    return *found;
}

void LogView::DrawText(QPainter& painter, const QPointF& at, const QString& text)
{
    // The glyph buffers are kept between calls, so that each row reuses them.
    glyphs_.resize(text.size());
    glyphPositions_.resize(text.size());
    qreal x = 0;
    for (qsizetype character = 0; character < text.size(); ++character) {
        const char16_t unit = text[character].unicode();
        const quint32 glyph = unit < AsciiCharacters ? asciiGlyphs_[unit] : 0;
        // A unit with no cached glyph, such as a non-ASCII or control character, sends the whole
        // text through the slower shaped path.
        if (glyph == 0) {
            QString drawn = text;
            std::replace_if(drawn.begin(), drawn.end(), SetsDirection, DirectionMark);
            // Overridden left to right: the letters of a right-to-left script in a typed address stay
            // in their order too, and so do the bytes after them.
            painter.drawText(at, QChar(u'\u202D') + drawn + QChar(u'\u202C'));
            return;
        }
        glyphs_[character] = glyph;
        glyphPositions_[character] = QPointF(x, 0);
        // Positions use the same advances as Measure and Place, so the glyphs land where the
        // layout expects.
        x += asciiAdvances_[unit];
    }
    glyphRun_.setGlyphIndexes(glyphs_);
    glyphRun_.setPositions(glyphPositions_);
    painter.drawGlyphRun(at, glyphRun_);
}

int LogView::TextMargin() const
{
    // Used on both sides of a row, one pixel beyond the style's focus frame margin.
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

void LogView::changeEvent(QEvent* event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange)
        return;
    // The top row is taken before the height changes, and the view returns to it. For example, row
    // 50 with a new rowHeight of 24 gives 1,200.
    const std::int64_t topRow = RowAtY(0);
    MeasureFont();
    // Every width depends on the font, so all measurements are dropped.
    widestRow_ = 0;
    layouts_.clear();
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
    // For a LogModel this leaves out rows not yet announced.
    return model() == nullptr ? 0 : model()->rowCount(rootIndex());
}

std::int64_t LogView::RowAtY(int y) const
{
    const std::int64_t content = static_cast<std::int64_t>(y) + verticalOffset();
    // There is no upper bound. Callers clamp the result or compare it with Rows().
    return content < 0 ? -1 : content / rowHeight_;
}

QRect LogView::RowsRect(int first, int last) const
{
    const std::int64_t offset = verticalOffset();
    const int top = ClampToScreen(static_cast<std::int64_t>(first) * rowHeight_ - offset);
    const int bottom = ClampToScreen((static_cast<std::int64_t>(last) + 1) * rowHeight_ - offset);
    // Starts at the row's left edge in the viewport and spans RowWidth(), so a row is hit and
    // highlighted across the whole viewport even when its text is short.
    return {-horizontalOffset(), top, RowWidth(), bottom - top};
}

int LogView::RowWidth() const
{
    return std::max(widestRow_, viewport()->width());
}

int LogView::RowsPerPage() const
{
    // At least one, so a page move always moves.
    return std::max(1, viewport()->height() / rowHeight_);
}

void LogView::MeasureFont()
{
    // Room for the focus frame above and below the text.
    rowHeight_ = fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    // Never zero, since RowAtY and RowsPerPage divide by it.
    rowHeight_ = std::max(rowHeight_, 1);
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 4);
    const QFontMetricsF metrics(font());
    for (std::size_t character = 0; character < AsciiCharacters; ++character)
        asciiAdvances_[character] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(character)));
    otherAdvances_.clear();
    rawFont_ = QRawFont::fromFont(font());
    glyphRun_.setRawFont(rawFont_);
    asciiGlyphs_.fill(0);
    // Control units stay at glyph 0, as does the last unit below AsciiCharacters. A row holding
    // one of them is drawn as text.
    for (char16_t character = u' '; character < AsciiCharacters - 1; ++character) {
        const QList<quint32> glyph = rawFont_.glyphIndexesForString(QString(QChar(character)));
        // Only a character that maps to exactly one glyph can be placed by a single advance.
        if (glyph.size() == 1)
            asciiGlyphs_[character] = glyph.front();
    }
}

void LogView::UpdateHorizontalRange()
{
    const int width = viewport()->width();
    QScrollBar* bar = horizontalScrollBar();
    bar->setPageStep(width);
    // For example, a widest row of 1,500 in a viewport 600 wide gives a range of 0..900.
    bar->setRange(0, std::max(0, widestRow_ - width));
}

} // namespace platform
