#include "platform/widgets/EditCommands.h"

#include "platform/object/MainThread.h"
#include "platform/object/Text.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// Asks the clipboard's owner, which may be another program, and waits for its answer: once, for
// the list of its formats, where QMimeData::hasText would ask twice. A list of files or links
// reads as text too.
bool ClipboardHasText(QClipboard::Mode mode = QClipboard::Clipboard)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (data == nullptr)
        return false;
    const QStringList formats = data->formats();
    return std::ranges::any_of(formats, [](const QString& format) {
        return format.startsWith(u"text/plain") || format == u"text/uri-list";
    });
}

// Never waits on another program, which may take seconds to answer or never answer at all: what
// another program holds may be text, and Paste finds out when chosen.
bool ClipboardMayHaveText()
{
    const QClipboard& clipboard = *QGuiApplication::clipboard();
    if (clipboard.ownsClipboard())
        return ClipboardHasText();
    return clipboard.mimeData() != nullptr;
}

// Undo takes back a run of typing at once, and an inserted text joins the run before it; pasted
// text is a step of its own, which only moving the cursor starts from outside the field.
void StartUndoStep(QLineEdit& field)
{
    const int start = field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
    const int length = field.selectionLength();
    field.setCursorPosition(start == 0 ? static_cast<int>(field.text().size()) : 0);
    field.setSelection(start, length);
}

// A password field shows no text, so none of it may leave through the clipboard.
bool CanCopyFrom(const QLineEdit& field)
{
    return field.hasSelectedText() && field.echoMode() == QLineEdit::Normal;
}

bool CanPerformOn(EditCommand command, const QLineEdit& field)
{
    switch (command) {
    case EditCommand::Undo:
        return field.isUndoAvailable() && !field.isReadOnly();
    case EditCommand::Cut:
        return CanCopyFrom(field) && !field.isReadOnly();
    case EditCommand::Copy:
        return CanCopyFrom(field);
    case EditCommand::Paste:
        return ClipboardMayHaveText() && !field.isReadOnly();
    case EditCommand::Clear:
        return field.hasSelectedText() && !field.isReadOnly();
    case EditCommand::SelectAll:
        return field.selectionLength() < field.text().size();
    }
    return false;
}

void PerformOn(EditCommand command, QLineEdit& field)
{
    switch (command) {
    case EditCommand::Undo:
        field.undo();
        break;
    case EditCommand::Cut:
        field.cut();
        break;
    case EditCommand::Copy:
        field.copy();
        break;
    case EditCommand::Paste:
        PasteInto(field, QClipboard::Clipboard);
        break;
    case EditCommand::Clear:
        field.del();
        break;
    case EditCommand::SelectAll:
        field.selectAll();
        break;
    }
}

bool HasRows(const QAbstractItemView& view)
{
    return view.model() != nullptr && view.model()->rowCount(view.rootIndex()) > 0;
}

bool CanPerformOn(EditCommand command, const QAbstractItemView& view)
{
    switch (command) {
    case EditCommand::Copy:
        return view.selectionModel() != nullptr && view.selectionModel()->hasSelection();
    case EditCommand::SelectAll:
        return HasRows(view) && view.selectionMode() != QAbstractItemView::NoSelection &&
               view.selectionMode() != QAbstractItemView::SingleSelection;
    case EditCommand::Undo:
    case EditCommand::Cut:
    case EditCommand::Paste:
    case EditCommand::Clear:
        break;
    }
    return false;
}

// The selected rows' texts as lines, top to bottom, whatever order they were selected in.
QString SelectedLines(const QAbstractItemView& view)
{
    QModelIndexList selected = view.selectionModel()->selectedIndexes();
    std::ranges::sort(selected, [](const QModelIndex& a, const QModelIndex& b) {
        return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
    });
    QStringList lines;
    lines.reserve(selected.size());
    for (const QModelIndex& index : selected)
        lines.append(index.data(Qt::DisplayRole).toString());
    return lines.join(QLatin1Char('\n'));
}

void PerformOn(EditCommand command, QAbstractItemView& view)
{
    if (command == EditCommand::Copy)
        QGuiApplication::clipboard()->setText(SelectedLines(view));
    else if (command == EditCommand::SelectAll)
        view.selectAll();
}

} // namespace

void PasteInto(QLineEdit& field, QClipboard::Mode mode)
{
    CheckMainThread();
    // One question to an owner that may never answer: with no text, nothing more is asked.
    if (!ClipboardHasText(mode))
        return;
    // QLineEdit's own paste would delete the selection even when no text arrived.
    if (const QString text = QGuiApplication::clipboard()->text(mode); !text.isEmpty()) {
        StartUndoStep(field);
        field.insert(text);
    }
}

bool CanPerform(EditCommand command, QWidget* focus)
{
    CheckMainThread();
    if (const auto* field = qobject_cast<const QLineEdit*>(focus))
        return CanPerformOn(command, *field);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(focus))
        return CanPerformOn(command, *view);
    return false;
}

void Perform(EditCommand command, QWidget* focus)
{
    if (!CanPerform(command, focus))
        return;
    if (auto* field = qobject_cast<QLineEdit*>(focus))
        PerformOn(command, *field);
    else if (auto* view = qobject_cast<QAbstractItemView*>(focus))
        PerformOn(command, *view);
}

std::optional<EditCommand> StandardEditCommand(std::string_view itemName)
{
    static constexpr std::pair<std::string_view, EditCommand> standard[] = {
        {"EditUndo", EditCommand::Undo},
        {"EditCut", EditCommand::Cut},
        {"EditCopy", EditCommand::Copy},
        {"EditPaste", EditCommand::Paste},
        {"EditClear", EditCommand::Clear},
        {"EditSelectAll", EditCommand::SelectAll},
    };
    for (const auto& [name, command] : standard) {
        if (EqualsIgnoringCase(name, itemName))
            return command;
    }
    return std::nullopt;
}

} // namespace platform
