#pragma once

#include "platform/widgets/EditCommands.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <ostream>
#include <string>

// Every way the operator can paste into a field; a middle click pastes the selection, which only
// X has.
enum class PasteRoute { EditMenu, CtrlV, ShiftInsert, ContextMenu, MiddleClick };

inline std::string PasteRouteName(PasteRoute route)
{
    static constexpr const char* names[] = {"EditMenu", "CtrlV", "ShiftInsert", "ContextMenu", "MiddleClick"};
    return names[static_cast<int>(route)];
}

inline void PrintTo(PasteRoute route, std::ostream* out)
{
    *out << PasteRouteName(route);
}

// The context menu the field shows at the operator's right click, once it shows.
inline QMenu* OpenContextMenu(QLineEdit& field)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&field, &click);
    auto* menu = field.findChild<QMenu*>();
    return menu && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
}

inline QAction* ContextMenuItem(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Pastes as the operator would; false where the context menu offered no Paste to choose.
[[nodiscard]] inline bool PasteBy(PasteRoute route, QLineEdit& field)
{
    switch (route) {
    case PasteRoute::EditMenu:
        platform::Perform(platform::EditCommand::Paste, &field);
        break;
    case PasteRoute::CtrlV:
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteRoute::ShiftInsert:
        QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteRoute::ContextMenu: {
        QMenu* menu = OpenContextMenu(field);
        QAction* paste = menu ? ContextMenuItem(*menu, QStringLiteral("&Paste")) : nullptr;
        if (!paste || !paste->isEnabled())
            return false;
        paste->trigger();
        menu->close();
        break;
    }
    case PasteRoute::MiddleClick:
        QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(5, field.height() / 2));
        break;
    }
    return true;
}
