#pragma once

#include "platform/widgets/RectControl.h"
#include "platform/widgets/TextStyle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A pop-up list of text rows with at most one selected, shown by a QComboBox. Rows added before
// the constructor are kept until the widget exists; rows added after it reach the widget together,
// when the selection is next used or the event loop next turns.
class PopupMenu : public RectControl {
public:
    // Raised whenever the selection changes, by the operator or by the program.
    static constexpr int ChangeEvent = 16;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Appends a row; the first row of an empty menu becomes selected.
    void AddRow(const std::string& text);
    void DeleteAllRows();
    [[nodiscard]] std::int32_t RowCount() const;
    // The text of a row; OutOfBoundsException for a row that does not exist.
    [[nodiscard]] std::string List(std::int32_t row) const;
    // The selected row, -1 for none.
    [[nodiscard]] std::int32_t ListIndex() const;
    // -1 selects nothing. A row that does not exist raises OutOfBoundsException, except 0 in a menu
    // without rows, which selects its first row once there is one.
    void SetListIndex(std::int32_t row);
    // The rows, one a line; setting it replaces the rows.
    [[nodiscard]] const std::string& InitialValue() const noexcept { return initialValue_; }
    void SetInitialValue(const std::string& rows);

protected:
    [[nodiscard]] QWidget* MakeWidget(QWidget& contentArea) override;
    void UpdateWidget() override;

private:
    void CheckRow(std::int32_t row) const;
    void ShowPendingRows() const;

    std::string initialValue_;
    TextStyle textStyle_;
    std::string dataSource_;
    std::string dataField_;
    // Rows not yet in the widget: all of them until it exists.
    mutable std::vector<std::string> pendingRows_;
    // The selection until the widget exists.
    std::int32_t pendingListIndex_ = -1;
};

} // namespace platform
