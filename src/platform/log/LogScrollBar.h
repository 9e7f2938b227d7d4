#pragma once

#include <QScrollBar>
#include <QStyleOptionSlider>

#include <optional>

namespace platform {

// A scroll bar that repaints only when what it shows changes. A log's range, and its position when
// scrolled away from the top, change with every frame of rows while the thumb, at its smallest, stays
// put; repainting the bar, and the widgets under it, for each frame cost more than painting the rows.
class LogScrollBar : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

    // Runs change, which may set the range and the value, and repaints once if the bar then shows
    // something else: a range that grows with the value kept in step leaves the thumb where it was,
    // though it moves in between.
    template <typename Change>
    void ChangeAtOnce(Change change)
    {
        holding_ = true;
        change();
        holding_ = false;
        sliderChange(SliderValueChange);
    }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    [[nodiscard]] Look CurrentLook() const;

    // Kept between looks: making an option costs more than filling one in, and the look is worked
    // out for every frame of rows.
    mutable QStyleOptionSlider option_;
    std::optional<Look> painted_;
    bool holding_ = false;
};

} // namespace platform
