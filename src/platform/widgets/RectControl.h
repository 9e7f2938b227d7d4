#pragma once

#include "platform/widgets/Control.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

namespace platform {

// A control with a rectangle in its window's content area, shown by one Qt widget. Its
// properties may be set before its constructor runs; the constructor makes the widget and shows
// what was set. Locks tie the control's edges to the content area's when the window is resized.
class RectControl : public Control {
public:
    ~RectControl() override;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Makes the widget inside the window's content area.
    virtual void Constructor();

    // Nil before the constructor ran and after the window's widgets are gone.
    [[nodiscard]] QWidget* Widget() const noexcept { return widget_.data(); }
    [[nodiscard]] std::int32_t TabIndex() const noexcept { return tabIndex_; }
    // Whether Tab reaches the control; TabStop False leaves it to the mouse.
    [[nodiscard]] bool TabStop() const noexcept { return tabStop_; }

    // The window's content area grew by (dx, dy) after it opened: the locks decide what follows.
    // Locked left and right, the control widens; locked right only, it moves. The same vertically.
    void FollowContentArea(int dx, int dy);

protected:
    // Makes the control's widget, as a child of the content area, showing the subclass's state
    // that UpdateWidget does not carry (rows, typed text), and connects its signals.
    [[nodiscard]] virtual QWidget* MakeWidget(QWidget& contentArea) = 0;
    // Brings the widget in line with the control's properties; nothing before the widget exists.
    virtual void UpdateWidget();
    void IdentityChanged() override;

    template <class W>
    [[nodiscard]] W* WidgetAs() const noexcept
    {
        return static_cast<W*>(widget_.data());
    }

private:
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t width_ = 80;
    std::int32_t height_ = 20;
    bool lockLeft_ = true;
    bool lockTop_ = true;
    bool lockRight_ = false;
    bool lockBottom_ = false;
    std::int32_t tabIndex_ = 0;
    bool tabStop_ = true;
    bool enabled_ = true;
    bool visible_ = true;
    std::string helpTag_;
    bool autoDeactivate_ = true;
    std::string initialParent_;

    QPointer<QWidget> widget_;
    Qt::FocusPolicy widgetFocusPolicy_ = Qt::NoFocus;
};

} // namespace platform
