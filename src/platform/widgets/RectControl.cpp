/*
 * Gives every rectangle control its geometry, lock, focus and visibility properties and manages
 * its one widget. Constructor makes the widget through the subclass's MakeWidget in the window's
 * content area, then names it and applies the stored properties. Later property changes reach it
 * through UpdateWidget. FollowContentArea moves or stretches the rectangle when the content area
 * changes size.
 */
#include "platform/widgets/RectControl.h"

#include "platform/object/MainThread.h"
#include "platform/object/Text.h"
#include "platform/widgets/UIProperty.h"
#include "platform/widgets/WidgetGeometry.h"
#include "platform/widgets/Window.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// An edge moved with the content area stops at the ends of an Integer instead of wrapping.
std::int32_t Moved(std::int32_t edge, int delta)
{
    constexpr auto least = std::numeric_limits<std::int32_t>::min();
    constexpr auto most = std::numeric_limits<std::int32_t>::max();
    // Summing in 64 bits cannot overflow; edge 2147483600 with delta 100 stops at 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{edge} + delta, least, most));
}

} // namespace

RectControl::~RectControl()
{
    // The widget is a child of the content area and would stay there after the control; the
    // QPointer reads null once Qt deleted it with the window.
    if (widget_) {
        // Its signals reach this object, which is already half gone.
        widget_->blockSignals(true);
        delete widget_.data();
    }
}

const ClassRecord& RectControl::Record()
{
    using C = RectControl;
    static const ClassRecord record(
        "RectControl", &Control::Record(),
        {UIProperty("Left", PropertyType::Integer, &C::left_, &C::UpdateWidget),
         UIProperty("Top", PropertyType::Integer, &C::top_, &C::UpdateWidget),
         UIProperty("Width", PropertyType::Integer, &C::width_, &C::UpdateWidget),
         UIProperty("Height", PropertyType::Integer, &C::height_, &C::UpdateWidget),
         UIProperty("LockLeft", PropertyType::Boolean, &C::lockLeft_),
         UIProperty("LockTop", PropertyType::Boolean, &C::lockTop_),
         UIProperty("LockRight", PropertyType::Boolean, &C::lockRight_),
         UIProperty("LockBottom", PropertyType::Boolean, &C::lockBottom_),
         UIProperty("TabIndex", PropertyType::Integer, &C::tabIndex_),
         UIProperty("TabStop", PropertyType::Boolean, &C::tabStop_, &C::UpdateWidget),
         UIProperty("Enabled", PropertyType::Boolean, &C::enabled_, &C::UpdateWidget),
         UIProperty("Visible", PropertyType::Boolean, &C::visible_, &C::UpdateWidget),
         UIProperty("HelpTag", PropertyType::String, &C::helpTag_, &C::UpdateWidget),
         UIProperty("AutoDeactivate", PropertyType::Boolean, &C::autoDeactivate_),
         UIProperty("InitialParent", PropertyType::String, &C::initialParent_)});
    return record;
}

const ClassRecord& RectControl::classRecord() const
{
    return Record();
}

void RectControl::Constructor()
{
    CheckMainThread();
    const Ref<platform::Window> window = Window();
    // Refused: a control without a window or content area, and a control already constructed.
    if (!window || !window->ContentArea())
        throw NilObjectException("The control " + Name() + " has no window to be shown in.");
    if (widget_)
        throw RuntimeException("The control " + Name() + " was constructed twice.");
    widget_ = MakeWidget(*window->ContentArea());
    // The widget's own policy is kept once, so TabStop False can drop the tab part and TabStop
    // True can bring it back.
    widgetFocusPolicy_ = widget_->focusPolicy();
    IdentityChanged();
    UpdateWidget();
}

void RectControl::UpdateWidget()
{
    if (!widget_)
        return;
    // Stored values are clamped to what QWidget takes, so a huge Width cannot overflow Qt's right
    // edge.
    widget_->setGeometry(WidgetCoordinate(left_), WidgetCoordinate(top_), WidgetExtent(width_), WidgetExtent(height_));
    widget_->setEnabled(enabled_);
    widget_->setToolTip(QString::fromStdString(helpTag_));
    // With TabStop False, StrongFocus becomes ClickFocus and a TabFocus-only widget gets NoFocus.
    const Qt::FocusPolicy clickOnly = (widgetFocusPolicy_ & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus;
    widget_->setFocusPolicy(tabStop_ ? widgetFocusPolicy_ : clickOnly);
    widget_->setVisible(visible_);
}

void RectControl::IdentityChanged()
{
    if (!widget_)
        return;
    // Array elements share a name; the index tells their widgets apart.
    const std::string objectName = Index() == IndexNone ? Name() : Name() + "_" + Str(Index());
    widget_->setObjectName(QString::fromStdString(objectName));
}

void RectControl::FollowContentArea(int dx, int dy)
{
    CheckMainThread();
    // The area grows by dx = 30: locked left and right, Width 80 becomes 110; locked right only,
    // Left 10 becomes 40; locked left only, nothing changes.
    if (lockRight_) {
        if (lockLeft_)
            width_ = Moved(width_, dx);
        else
            left_ = Moved(left_, dx);
    }
    if (lockBottom_) {
        if (lockTop_)
            height_ = Moved(height_, dy);
        else
            top_ = Moved(top_, dy);
    }
    // Applies the moved rectangle at once, clamped like any other geometry.
    UpdateWidget();
}

} // namespace platform
