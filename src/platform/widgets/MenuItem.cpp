#include "platform/widgets/MenuItem.h"

#include "platform/object/FailureReport.h"
#include "platform/object/MainThread.h"
#include "platform/object/Text.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace platform {

namespace {
// Never destroyed: menu items held in other statics may outlive any static of this file.
std::vector<MenuItem*>& StandardItems()
{
    static auto* items = new std::vector<MenuItem*>;
    return *items;
}
} // namespace

// Qt sends ShortcutOverride before it matches a key against the actions' shortcuts: the moment to
// bring the standard Edit items up to date with the focused control, since a disabled item's
// shortcut does nothing. Plain typing is left alone: it cannot be one of their shortcuts.
class StandardItemWatcher : public QObject {
public:
    using QObject::QObject;

    static void Watch(MenuItem* item)
    {
        if (StandardItems().empty())
            QCoreApplication::instance()->installEventFilter(new StandardItemWatcher(QCoreApplication::instance()));
        StandardItems().push_back(item);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && MayBeAShortcut(*static_cast<QKeyEvent*>(event))) {
            for (MenuItem* item : StandardItems())
                item->RefreshEnabled();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Qt also matches a key with Control, Alt or Meta by its letter on other keyboard layouts.
    static bool MayBeAShortcut(const QKeyEvent& key)
    {
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return true;
        const QKeySequence pressed(key.keyCombination());
        return std::ranges::any_of(StandardItems(),
                                   [&](const MenuItem* item) { return item->Action()->shortcut() == pressed; });
    }
};

MenuItem::MenuItem() = default;

// The QMenu goes before the actions it shows.
MenuItem::~MenuItem()
{
    std::erase(StandardItems(), this);
    menu_.reset();
}

const ClassRecord& MenuItem::Record()
{
    static const ClassRecord record("MenuItem", &Object::Record(), {}, [] { return std::make_shared<MenuItem>(); });
    return record;
}

const ClassRecord& MenuItem::classRecord() const
{
    return Record();
}

void MenuItem::Constructor()
{
    CheckMainThread();
    action_ = std::make_unique<QAction>();
    QObject::connect(action_.get(), &QAction::triggered, action_.get(), [this] { Triggered(); });
}

QAction& MenuItem::RequireAction() const
{
    CheckMainThread();
    if (!action_)
        throw NilObjectException("The menu item " + name_ + " was used before it was constructed.");
    return *action_;
}

void MenuItem::SetName(const std::string& name)
{
    RequireAction().setObjectName(QString::fromStdString(name));
    name_ = name;
    const bool watched = standardCommand_.has_value();
    standardCommand_ = StandardEditCommand(name);
    if (standardCommand_ && !watched && QCoreApplication::instance())
        StandardItemWatcher::Watch(this);
    RefreshEnabled();
}

void MenuItem::SetText(const std::string& text)
{
    QAction& action = RequireAction();
    const bool separator = text == "-";
    // Some styles draw a separator's text beside its line: a separator's action has none.
    action.setText(separator ? QString() : QString::fromStdString(text));
    action.setSeparator(separator);
    text_ = text;
}

void MenuItem::SetKeyboardShortcut(const std::string& shortcut)
{
    RequireAction().setShortcut(QKeySequence(QString::fromStdString(shortcut), QKeySequence::PortableText));
    keyboardShortcut_ = shortcut;
}

void MenuItem::SetAutoEnable(bool autoEnable)
{
    RequireAction();
    autoEnable_ = autoEnable;
    RefreshEnabled();
}

void MenuItem::SetVisible(bool visible)
{
    RequireAction().setVisible(visible);
    visible_ = visible;
}

void MenuItem::Append(const Ref<MenuItem>& child)
{
    CheckMainThread();
    if (!child)
        throw NilObjectException("A nil menu item was appended to " + name_ + ".");
    children_.push_back(child);
    // A bar has no action of its own: the windows that show it build their menu bars.
    if (action_ && child->action_) {
        if (!menu_) {
            menu_ = std::make_unique<QMenu>();
            action_->setMenu(menu_.get());
            QObject::connect(menu_.get(), &QMenu::aboutToShow, menu_.get(), [this] {
                for (const Ref<MenuItem>& item : children_)
                    item->RefreshEnabled();
            });
        }
        menu_->addAction(child->action_.get());
    }
}

std::size_t MenuItem::Count() const
{
    CheckMainThread();
    return children_.size();
}

Ref<MenuItem> MenuItem::Item(std::size_t index) const
{
    CheckMainThread();
    if (index >= children_.size())
        throw OutOfBoundsException("The menu " + name_ + " has no item " + Str(static_cast<std::int64_t>(index)) +
                                   ".");
    return children_[index];
}

Ref<MenuItem> MenuItem::Child(std::string_view name) const
{
    CheckMainThread();
    for (const Ref<MenuItem>& child : children_) {
        if (EqualsIgnoringCase(child->name_, name))
            return child;
    }
    return nullptr;
}

Ref<MenuItem> MenuItem::_Lookup(std::string_view name) const
{
    CheckMainThread();
    for (const Ref<MenuItem>& child : children_) {
        if (EqualsIgnoringCase(child->name_, name))
            return child;
        if (Ref<MenuItem> found = child->_Lookup(name))
            return found;
    }
    return nullptr;
}

void MenuItem::Triggered()
{
    if (standardCommand_ && !HasEventHandler(ActionEvent))
        ReportFailures([this] { Perform(*standardCommand_, QApplication::focusWidget()); });
    else
        DispatchEvent(*this, ActionEvent);
}

void MenuItem::RefreshEnabled()
{
    if (action_ && standardCommand_ && autoEnable_ && !HasEventHandler(ActionEvent))
        action_->setEnabled(CanPerform(*standardCommand_, QApplication::focusWidget()));
}

} // namespace platform
