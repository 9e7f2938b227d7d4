#pragma once

class QLineEdit;

namespace platform {

// A QLineEdit pastes on its own keys (Ctrl+V, Shift+Insert) and middle click, and fills its own
// context menu, each asking the clipboard's owner, which may be another program that never
// answers, and its paste deletes the selection even when no text arrives. In this field they all
// go through the Edit commands instead: one way of pasting, and a context menu that offers the
// Edit commands without asking the clipboard.
void RouteEditingThroughEditCommands(QLineEdit& field);

} // namespace platform
