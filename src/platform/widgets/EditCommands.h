#pragma once

#include <QClipboard>

#include <optional>
#include <string_view>

class QLineEdit;
class QWidget;

namespace platform {

// The Edit menu's actions on the focused control: a text field, or a list view (Copy, Select All).
enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Whether the command would act on this focus widget now; false for a nil focus. Never waits on
// another program: while one holds the clipboard, Paste counts as possible.
[[nodiscard]] bool CanPerform(EditCommand command, QWidget* focus);
// Does nothing where CanPerform is false, nor Paste where the clipboard holds no text.
void Perform(EditCommand command, QWidget* focus);

// Every way of pasting into a field: the clipboard's text (or the selection's, for a middle click)
// replaces the field's selection. Asks whether there is text before reading it, so that an owner
// that never answers is asked once; removes nothing unless text arrived to replace it.
void PasteInto(QLineEdit& field, QClipboard::Mode mode);

// The command behind a standard Edit menu item name (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll); none for any other name.
[[nodiscard]] std::optional<EditCommand> StandardEditCommand(std::string_view itemName);

} // namespace platform
