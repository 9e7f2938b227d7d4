#pragma once

#include "platform/widgets/TextEdit.h"
#include "platform/widgets/TextStyle.h"

#include <cstdint>
#include <string>

namespace platform {

// A one-line text entry shown by a QLineEdit.
class TextField : public TextEdit {
public:
    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // The text as the operator typed it, always one line: a line break becomes a space, and an
    // invisible format character (a bidi control, a zero-width character ...) is left out.
    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);

protected:
    [[nodiscard]] QWidget* MakeWidget(QWidget& contentArea) override;
    void UpdateWidget() override;

private:
    // Until the widget exists; then the widget holds the text.
    std::string pendingText_;
    bool border_ = true;
    bool password_ = false;
    bool useFocusRing_ = true;
    std::uint32_t backColor_ = 0x00FFFFFF;
    std::uint32_t textColor_ = 0;
    std::string format_;
    std::string cueText_;
    std::string mask_;
    bool readOnly_ = false;
    std::int32_t limitText_ = 0;
    bool acceptTabs_ = false;
    std::int32_t alignment_ = 0;
    TextStyle textStyle_;
    std::string dataSource_;
    std::string dataField_;
};

} // namespace platform
