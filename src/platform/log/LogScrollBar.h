#pragma once

#include <QScrollBar>

#include <optional>

namespace platform {

// A scroll bar that repaints only when what it shows changes. A log's range, and its position when
// scrolled away from the top, change with every frame of rows while the thumb, at its smallest, stays
// put; repainting the bar, and the widgets under it, for each frame cost more than painting the rows.
class LogScrollBar : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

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

    std::optional<Look> painted_;
};

} // namespace platform
