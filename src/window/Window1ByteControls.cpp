/*
 * Open handlers for the two control arrays: each selector gets 256 rows and its default byte, and
 * each byte label gets its number.
 */
#include "window/Window1.h"

#include "platform/object/Require.h"
#include "platform/object/Text.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PopupMenu.h"

namespace {

constexpr const char* NoSender = "An Open event arrived without its control.";

// The default frame: FE 00, twelve 7D, twelve 00, 0B 0C FF.
std::int32_t DefaultRow(std::int32_t index)
{
    // Maps an element number to its default row, which equals the byte value; element 27 gives 12
    // and element 20 gives 0.
    if (index == 0)
        return 254;
    if (index >= 2 && index <= 13)
        return 125;
    switch (index) {
    case 26:
        return 11;
    case 27:
        return 12;
    case 28:
        return 255;
    default:
        return 0;
    }
}

} // namespace

void Window1::PopupMenu1_Open(const Ref<platform::PopupMenu>& sender)
{
    platform::PopupMenu& selector = *platform::Require(sender, NoSender);
    // Row n holds the text of n, so the selected row number is the byte value.
    for (std::int32_t row = 0; row <= 255; ++row)
        selector.AddRow(platform::Str(row));
    // Covers every element whose default is 0, so only nonzero defaults need setting again.
    selector.SetListIndex(0);
    const std::int32_t row = DefaultRow(selector.Index());
    if (row != 0)
        selector.SetListIndex(row);
}

void Window1::Label3_Open(const Ref<platform::Label>& sender)
{
    platform::Label& label = *platform::Require(sender, NoSender);
    // Element 7 reads "Byte 7".
    label.SetText("Byte " + platform::Str(label.Index()));
}
