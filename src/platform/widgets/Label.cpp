/*
 * Describes Label to the object system and drives its QLabel. The class record lists the
 * properties and a factory; most properties write a field directly and re-run UpdateWidget, which
 * copies text, alignment, wrapping, selectability, background, colour and text style into the
 * label once it exists.
 */
#include "platform/widgets/Label.h"

#include "platform/object/MainThread.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/UIProperty.h"

#include <QLabel>

namespace platform {

const ClassRecord& Label::Record()
{
    using C = Label;
    // Built once, on first call. DataSource and DataField have no update callback, so setting them
    // only stores them.
    static const ClassRecord record(
        "Label", &RectControl::Record(),
        WithTextStyleProperties<C>({AccessedProperty<C>("Text", PropertyType::String, &C::Text, &C::SetText),
                                    UIProperty("TextAlign", PropertyType::Integer, &C::textAlign_, &C::UpdateWidget),
                                    UIProperty("TextColor", PropertyType::Color, &C::textColor_, &C::UpdateWidget),
                                    UIProperty("MultiLine", PropertyType::Boolean, &C::multiLine_, &C::UpdateWidget),
                                    UIProperty("Selectable", PropertyType::Boolean, &C::selectable_, &C::UpdateWidget),
                                    UIProperty("Transparent", PropertyType::Boolean, &C::transparent_,
                                               &C::UpdateWidget),
                                    UIProperty("DataSource", PropertyType::String, &C::dataSource_),
                                    UIProperty("DataField", PropertyType::String, &C::dataField_)},
                                   &C::textStyle_, &C::UpdateWidget),
        [] { return std::make_shared<Label>(); });
    return record;
}

const ClassRecord& Label::classRecord() const
{
    return Record();
}

void Label::SetText(const std::string& text)
{
    CheckMainThread();
    text_ = text;
    // UpdateWidget is handed over as the refresh to run.
    UpdateAfterPropertyChange(*this, &Label::UpdateWidget);
}

QWidget* Label::MakeWidget(QWidget& contentArea)
{
    auto* label = new QLabel(&contentArea);
    // Plain text, so markup in the text is shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Label::UpdateWidget()
{
    RectControl::UpdateWidget();
    auto* label = WidgetAs<QLabel>();
    // Before the widget exists only the base update runs.
    if (!label)
        return;
    label->setText(QString::fromStdString(text_));
    // Vertical alignment is always centred; only the horizontal part comes from TextAlign.
    label->setAlignment(HorizontalAlignment(textAlign_) | Qt::AlignVCenter);
    label->setWordWrap(multiLine_);
    label->setTextInteractionFlags(selectable_ ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // Transparent, the default, leaves the background unpainted.
    label->setAutoFillBackground(!transparent_);
    // A palette set again, even an equal one, is resolved again for the label and its children.
    const QColor textColor = ToQColor(textColor_);
    // WA_SetPalette tells whether the label already has a palette of its own; only the WindowText
    // colour is compared.
    if (!label->testAttribute(Qt::WA_SetPalette) || label->palette().color(QPalette::WindowText) != textColor) {
        // A fresh palette resolves only WindowText, so the other roles keep coming from the
        // parent.
        QPalette palette;
        palette.setColor(QPalette::WindowText, textColor);
        label->setPalette(palette);
    }
    textStyle_.ApplyTo(*label);
}

} // namespace platform
