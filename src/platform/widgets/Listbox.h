#pragma once

#include "platform/log/LogModel.h"
#include "platform/widgets/RectControl.h"
#include "platform/widgets/TextStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A list of text rows shown by a view made for very long logs: rows of one height, constant cost
// per insertion at the top; at its memory limit the bottom rows give way to new ones (LogModel).
class Listbox : public RectControl {
public:
    Listbox();
    ~Listbox() override;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Row 0 is the top; the rows below move down by one.
    void InsertRow(std::size_t row, std::string_view text);
    // A row that reads as the head followed by each byte in decimal after one space; only the bytes
    // themselves are kept.
    void InsertByteRow(std::size_t row, std::string_view head, std::string_view bytes);
    [[nodiscard]] std::size_t ListCount() const;
    [[nodiscard]] std::string List(std::size_t row) const;

protected:
    [[nodiscard]] QWidget* MakeWidget(QWidget& contentArea) override;
    void UpdateWidget() override;

private:
    void SetInitialValue(const std::string& rows);
    [[nodiscard]] const std::string& InitialValue() const noexcept { return initialValue_; }

    std::unique_ptr<LogModel> model_;
    std::string initialValue_;
    bool border_ = true;
    bool useFocusRing_ = true;
    std::int32_t columnCount_ = 1;
    std::string columnWidths_;
    bool hasHeading_ = false;
    std::int32_t headingIndex_ = -1;
    bool scrollBarHorizontal_ = false;
    bool scrollBarVertical_ = true;
    std::int32_t gridLinesHorizontal_ = 0;
    std::int32_t gridLinesVertical_ = 0;
    std::int32_t defaultRowHeight_ = -1;
    std::int32_t scrollWidth_ = -1;
    std::int32_t scrollOffset_ = 0;
    bool hierarchical_ = false;
    bool enableDrag_ = false;
    bool enableDragReorder_ = false;
    bool requiresSelection_ = false;
    std::int32_t selectionType_ = 0;
    bool columnsResizable_ = false;
    bool autoHideScrollbars_ = true;
    TextStyle textStyle_;
    std::string dataSource_;
    std::string dataField_;
};

} // namespace platform
