#pragma once

#include "platform/widgets/RectControl.h"
#include "platform/widgets/TextStyle.h"

#include <cstdint>
#include <string>

namespace platform {

// A push button shown by a QPushButton. The Default button answers Return and Enter anywhere in
// its window that nothing else takes them; the Cancel button answers Escape the same way.
class PushButton : public RectControl {
public:
    static constexpr int ActionEvent = 15;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    [[nodiscard]] const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(const std::string& caption);
    [[nodiscard]] bool Default() const noexcept { return default_; }
    [[nodiscard]] bool Cancel() const noexcept { return cancel_; }

protected:
    [[nodiscard]] QWidget* MakeWidget(QWidget& contentArea) override;
    void UpdateWidget() override;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
    std::int32_t buttonStyle_ = 0;
    TextStyle textStyle_;
};

} // namespace platform
