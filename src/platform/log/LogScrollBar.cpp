#include "platform/log/LogScrollBar.h"

#include <QStyle>

namespace platform {

void LogScrollBar::sliderChange(SliderChange change)
{
    // A hidden bar paints nothing, so what it would show need not be worked out; shown, it paints whole.
    if (holding_ || (isVisible() && change != SliderOrientationChange && painted_ == CurrentLook()))
        return;
    QScrollBar::sliderChange(change);
}

void LogScrollBar::paintEvent(QPaintEvent* event)
{
    painted_ = CurrentLook();
    QScrollBar::paintEvent(event);
}

LogScrollBar::Look LogScrollBar::CurrentLook() const
{
    initStyleOption(&option_);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option_, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

} // namespace platform
