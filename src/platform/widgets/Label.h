/*
 * Declares Label, a RectControl whose private fields hold the values its class record exposes;
 * only the text has public accessors.
 */
#pragma once

#include "platform/widgets/RectControl.h"
#include "platform/widgets/TextStyle.h"

#include <cstdint>
#include <string>

namespace platform {

// A caption shown as plain text by a QLabel.
class Label : public RectControl {
public:
    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    void SetText(const std::string& text);

protected:
    [[nodiscard]] QWidget* MakeWidget(QWidget& contentArea) override;
    void UpdateWidget() override;

private:
    std::string text_;
    // Mapped through HorizontalAlignment.
    std::int32_t textAlign_ = 0;
    // Converted by ToQColor.
    std::uint32_t textColor_ = 0;
    bool multiLine_ = false;
    bool selectable_ = false;
    // True by default, so a new label paints no background.
    bool transparent_ = true;
    TextStyle textStyle_;
    // Stored only; no widget update reads these.
    std::string dataSource_;
    std::string dataField_;
};

} // namespace platform
