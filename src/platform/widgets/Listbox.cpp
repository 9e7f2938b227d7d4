/*
 * Keeps a Listbox's rows in a LogModel it owns from construction, so rows can be inserted, counted
 * and read before any view exists. MakeWidget attaches a LogView to that model, and UpdateWidget
 * applies the border, scroll bar and selection properties. Many registered properties are stored
 * only, without a callback.
 */
#include "platform/widgets/Listbox.h"

#include "platform/log/LogView.h"
#include "platform/object/MainThread.h"
#include "platform/widgets/UIProperty.h"

#include <QFrame>

#include <string_view>

namespace platform {

// Made at once, so InsertRow, ListCount and List work before the widget is created.
Listbox::Listbox()
    : model_(std::make_unique<LogModel>())
{
}

// The view goes before the model it shows.
Listbox::~Listbox()
{
    // Members are destroyed before the RectControl base, so the view is deleted here while model_
    // still lives.
    delete Widget();
}

const ClassRecord& Listbox::Record()
{
    using C = Listbox;
    // Only Border, the two scroll bars, SelectionType, AutoHideScrollbars and the text style
    // re-run UpdateWidget; the rest only store their value.
    static const ClassRecord record(
        "Listbox", &RectControl::Record(),
        WithTextStyleProperties<C>(
            {AccessedProperty<C>("InitialValue", PropertyType::String, &C::InitialValue, &C::SetInitialValue),
             UIProperty("Border", PropertyType::Boolean, &C::border_, &C::UpdateWidget),
             UIProperty("UseFocusRing", PropertyType::Boolean, &C::useFocusRing_),
             UIProperty("ColumnCount", PropertyType::Integer, &C::columnCount_),
             UIProperty("ColumnWidths", PropertyType::String, &C::columnWidths_),
             UIProperty("HasHeading", PropertyType::Boolean, &C::hasHeading_),
             UIProperty("HeadingIndex", PropertyType::Integer, &C::headingIndex_),
             UIProperty("ScrollBarHorizontal", PropertyType::Boolean, &C::scrollBarHorizontal_, &C::UpdateWidget),
             UIProperty("ScrollBarVertical", PropertyType::Boolean, &C::scrollBarVertical_, &C::UpdateWidget),
             UIProperty("GridLinesHorizontal", PropertyType::Integer, &C::gridLinesHorizontal_),
             UIProperty("GridLinesVertical", PropertyType::Integer, &C::gridLinesVertical_),
             UIProperty("DefaultRowHeight", PropertyType::Integer, &C::defaultRowHeight_),
             UIProperty("_ScrollWidth", PropertyType::Integer, &C::scrollWidth_),
             UIProperty("_ScrollOffset", PropertyType::Integer, &C::scrollOffset_),
             UIProperty("Hierarchical", PropertyType::Boolean, &C::hierarchical_),
             UIProperty("EnableDrag", PropertyType::Boolean, &C::enableDrag_),
             UIProperty("EnableDragReorder", PropertyType::Boolean, &C::enableDragReorder_),
             UIProperty("RequiresSelection", PropertyType::Boolean, &C::requiresSelection_),
             UIProperty("SelectionType", PropertyType::Integer, &C::selectionType_, &C::UpdateWidget),
             UIProperty("ColumnsResizable", PropertyType::Boolean, &C::columnsResizable_),
             UIProperty("AutoHideScrollbars", PropertyType::Boolean, &C::autoHideScrollbars_, &C::UpdateWidget),
             UIProperty("DataSource", PropertyType::String, &C::dataSource_),
             UIProperty("DataField", PropertyType::String, &C::dataField_)},
            &C::textStyle_, &C::UpdateWidget),
        [] { return std::make_shared<Listbox>(); });
    return record;
}

const ClassRecord& Listbox::classRecord() const
{
    return Record();
}

void Listbox::InsertRow(std::size_t row, std::string_view text)
{
    model_->InsertRow(row, text);
}

void Listbox::InsertByteRow(std::size_t row, std::string_view head, std::string_view bytes)
{
    model_->InsertByteRow(row, head, bytes);
}

std::size_t Listbox::ListCount() const
{
    CheckMainThread();
    // Answered by the model, with or without a view.
    return model_->RowCount();
}

std::string Listbox::List(std::size_t row) const
{
    CheckMainThread();
    return model_->Row(row);
}

// The design's rows, one a line, appended below those already there.
void Listbox::SetInitialValue(const std::string& rows)
{
    CheckMainThread();
    // Kept as given, so InitialValue returns exactly what was set.
    initialValue_ = rows;
    std::string_view rest = rows;
    while (!rest.empty()) {
        // With no newline left, npos makes the substring the whole rest.
        const std::size_t end = rest.find('\n');
        model_->InsertRow(model_->RowCount(), rest.substr(0, end));
        // Example: "a\n\nb" gives rows "a", "", "b"; "a\n" gives only "a", because the loop ends
        // on the empty rest.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

QWidget* Listbox::MakeWidget(QWidget& contentArea)
{
    auto* view = new LogView(&contentArea);
    // The view gets a raw pointer; model_ keeps ownership.
    view->setModel(model_.get());
    return view;
}

void Listbox::UpdateWidget()
{
    RectControl::UpdateWidget();
    auto* view = WidgetAs<LogView>();
    if (!view)
        return;
    view->setFrameShape(border_ ? QFrame::StyledPanel : QFrame::NoFrame);
    // Hidden means always off; shown means as needed with AutoHideScrollbars, otherwise always on.
    const auto policy = [this](bool shown) {
        if (!shown)
            return Qt::ScrollBarAlwaysOff;
        return autoHideScrollbars_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    };
    view->setHorizontalScrollBarPolicy(policy(scrollBarHorizontal_));
    view->setVerticalScrollBarPolicy(policy(scrollBarVertical_));
    // Rows are copied out as a block, so a plain click picks one row and Shift or Ctrl extend it.
    view->setSelectionMode(selectionType_ == 0 ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::MultiSelection);
    textStyle_.ApplyTo(*view);
}

} // namespace platform
