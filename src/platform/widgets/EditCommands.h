#pragma once

#include <optional>
#include <string_view>

class QWidget;

namespace platform {

// The Edit menu's actions on the focused control: a text field, or a list view (Copy, Select All).
enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Whether the command would act on this focus widget now; false for a nil focus. Never waits on
// another program: while one holds the clipboard, Paste counts as possible.
[[nodiscard]] bool CanPerform(EditCommand command, QWidget* focus);
// Does nothing where CanPerform is false, nor Paste where the clipboard holds no text.
void Perform(EditCommand command, QWidget* focus);

// The command behind a standard Edit menu item name (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll); none for any other name.
[[nodiscard]] std::optional<EditCommand> StandardEditCommand(std::string_view itemName);

} // namespace platform
