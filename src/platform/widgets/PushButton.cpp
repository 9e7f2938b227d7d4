/*
 * Declares PushButton's properties and builds its QPushButton, whose clicks raise ActionEvent
 * through the control. MakeWidget also puts a key watcher on the button's top-level window. The
 * watcher reads Default and Cancel from the control at each key press, so Cancel needs no widget
 * update. UpdateWidget runs RectControl's geometry and state first, then pushes the caption, the
 * default look and the font into the button.
 */
#include "platform/widgets/PushButton.h"

#include "platform/object/FailureReport.h"
#include "platform/object/MainThread.h"
#include "platform/widgets/UIProperty.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

// Watches the button's window for the keys that reach it unhandled: a QLineEdit passes Return
// on, as does every widget of the window that has no use for it.
class WindowKeyWatcher : public QObject {
public:
    // Parented to the button, so the watcher goes when the button does.
    WindowKeyWatcher(const PushButton& control, QPushButton& button)
        : QObject(&button)
        , control_(control)
        , button_(button)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Keypad Enter always carries KeypadModifier, so it still counts as plain; Shift+Return or
        // Ctrl+Escape are passed on.
        const bool plain = keyEvent->modifiers() == Qt::NoModifier ||
                           (keyEvent->modifiers() == Qt::KeypadModifier && keyEvent->key() == Qt::Key_Enter);
        const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
        const bool answers =
            (enter && control_.Default()) || (keyEvent->key() == Qt::Key_Escape && control_.Cancel());
        // A disabled or hidden button, or a key it does not answer, lets the key go on to Qt's own
        // handling.
        if (!plain || !answers || !button_.isEnabled() || !button_.isVisible())
            return QObject::eventFilter(watched, event);
        button_.click();
        // Returning true consumes the key, so no other handler of the window sees it.
        return true;
    }

private:
    const PushButton& control_;
    QPushButton& button_;
};

} // namespace

const ClassRecord& PushButton::Record()
{
    using C = PushButton;
    // Default refreshes the widget for its look; Cancel and ButtonStyle are only stored, and the
    // six font properties follow the control's own.
    static const ClassRecord record(
        "PushButton", &RectControl::Record(),
        WithTextStyleProperties<C>(
            {AccessedProperty<C>("Caption", PropertyType::String, &C::Caption, &C::SetCaption),
             UIProperty("Default", PropertyType::Boolean, &C::default_, &C::UpdateWidget),
             UIProperty("Cancel", PropertyType::Boolean, &C::cancel_),
             UIProperty("ButtonStyle", PropertyType::ButtonFrameStyle, &C::buttonStyle_)},
            &C::textStyle_, &C::UpdateWidget),
        [] { return std::make_shared<PushButton>(); });
    return record;
}

const ClassRecord& PushButton::classRecord() const
{
    return Record();
}

void PushButton::SetCaption(const std::string& caption)
{
    CheckMainThread();
    caption_ = caption;
    // Inside a stored property list the refresh runs once after the list, not once per property.
    UpdateAfterPropertyChange(*this, &PushButton::UpdateWidget);
}

QWidget* PushButton::MakeWidget(QWidget& contentArea)
{
    auto* button = new QPushButton(&contentArea);
    // The button is the connection's context, so the handler stops once the button is deleted.
    QObject::connect(button, &QPushButton::clicked, button, [this] { DispatchEvent(*this, ActionEvent); });
    // Filters the top-level window, where keys arrive that the focus widget and its parents did
    // not take.
    contentArea.window()->installEventFilter(new WindowKeyWatcher(*this, *button));
    return button;
}

void PushButton::UpdateWidget()
{
    RectControl::UpdateWidget();
    auto* button = WidgetAs<QPushButton>();
    if (!button)
        return;
    button->setText(QString::fromStdString(caption_));
    // Draws it as the default button; the window's keys reach it through the watcher.
    button->setDefault(default_);
    textStyle_.ApplyTo(*button);
}

} // namespace platform
