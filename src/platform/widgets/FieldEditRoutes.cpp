/*
 * Sends a QLineEdit's own paste routes through the Edit commands: an event filter, made a child of
 * the field so it is deleted with it, intercepts paste keys, middle-button release and context
 * menu requests before the field sees them. Paste keys run Perform, middle click runs PasteInto
 * with the selection clipboard, and the context menu is built here from the Edit commands.
 */
#include "platform/widgets/FieldEditRoutes.h"

#include "platform/object/FailureReport.h"
#include "platform/widgets/EditCommands.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <optional>
#include <utility>

namespace platform {

namespace {

class EditRoutes : public QObject {
public:
    explicit EditRoutes(QLineEdit& field)
        : QObject(&field)
        , field_(field)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // QKeySequence::Paste covers each platform's paste keys; returning true keeps the
            // field from pasting on its own, and Perform does nothing where CanPerform refuses, as
            // in a read-only field.
            if (static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                ReportFailures([this] { Perform(EditCommand::Paste, &field_); });
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Without selection support the release falls through to the field's default handling.
            if (static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                QGuiApplication::clipboard()->supportsSelection()) {
                if (!field_.isReadOnly()) {
                    // With no selection left, the pasted text goes in at the cursor instead of
                    // replacing what was selected.
                    field_.deselect();
                    ReportFailures([this] { PasteInto(field_, QClipboard::Selection); });
                }
                // A read-only field still swallows the click, so nothing is pasted.
                return true;
            }
            break;
        case QEvent::ContextMenu:
            ShowContextMenu(static_cast<const QContextMenuEvent*>(event)->globalPos());
            // Always consumed, so the field never builds its own menu.
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The Edit menu's commands, enabled by its rules: Paste is offered without asking the
    // clipboard's owner, and asks only when chosen.
    void ShowContextMenu(QPoint position)
    {
        // A null caption with no command becomes a separator.
        static constexpr std::pair<const char*, std::optional<EditCommand>> items[] = {
            {"&Undo", EditCommand::Undo},   {nullptr, std::nullopt},           {"Cu&t", EditCommand::Cut},
            {"&Copy", EditCommand::Copy},   {"&Paste", EditCommand::Paste},    {"&Delete", EditCommand::Clear},
            {nullptr, std::nullopt},        {"Select &All", EditCommand::SelectAll},
        };
        auto* menu = new QMenu(&field_);
        menu->setObjectName("FieldContextMenu");
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const auto& [caption, command] : items) {
            if (!command) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(caption));
            // Each item's state is decided once, when the menu opens.
            action->setEnabled(CanPerform(*command, &field_));
            // The field is the connection's context, so the slot is dropped if the field goes
            // first.
            QObject::connect(action, &QAction::triggered, &field_,
                             [field = &field_, command = *command] { ReportFailures([&] { Perform(command, field); }); });
        }
        menu->popup(position);
    }

    QLineEdit& field_;
};

} // namespace

void RouteEditingThroughEditCommands(QLineEdit& field)
{
    field.installEventFilter(new EditRoutes(field));
}

} // namespace platform
