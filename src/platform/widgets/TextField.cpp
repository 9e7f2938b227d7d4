#include "platform/widgets/TextField.h"

#include "platform/object/MainThread.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/UIProperty.h"

#include <QLineEdit>

namespace platform {

namespace {
// What QLineEdit allows when nothing limits it.
constexpr int UnlimitedLength = 32767;
} // namespace

const ClassRecord& TextField::Record()
{
    using C = TextField;
    static const ClassRecord record(
        "TextField", &TextEdit::Record(),
        WithTextStyleProperties<C>({AccessedProperty<C>("Text", PropertyType::String, &C::Text, &C::SetText),
                                    UIProperty("Border", PropertyType::Boolean, &C::border_, &C::UpdateWidget),
                                    UIProperty("Password", PropertyType::Boolean, &C::password_, &C::UpdateWidget),
                                    UIProperty("UseFocusRing", PropertyType::Boolean, &C::useFocusRing_),
                                    UIProperty("BackColor", PropertyType::Color, &C::backColor_, &C::UpdateWidget),
                                    UIProperty("TextColor", PropertyType::Color, &C::textColor_, &C::UpdateWidget),
                                    UIProperty("Format", PropertyType::String, &C::format_),
                                    UIProperty("CueText", PropertyType::String, &C::cueText_, &C::UpdateWidget),
                                    UIProperty("Mask", PropertyType::String, &C::mask_),
                                    UIProperty("ReadOnly", PropertyType::Boolean, &C::readOnly_, &C::UpdateWidget),
                                    UIProperty("LimitText", PropertyType::Integer, &C::limitText_, &C::UpdateWidget),
                                    UIProperty("AcceptTabs", PropertyType::Boolean, &C::acceptTabs_),
                                    UIProperty("Alignment", PropertyType::Integer, &C::alignment_, &C::UpdateWidget),
                                    UIProperty("DataSource", PropertyType::String, &C::dataSource_),
                                    UIProperty("DataField", PropertyType::String, &C::dataField_)},
                                   &C::textStyle_, &C::UpdateWidget),
        [] { return std::make_shared<TextField>(); });
    return record;
}

const ClassRecord& TextField::classRecord() const
{
    return Record();
}

std::string TextField::Text() const
{
    CheckMainThread();
    if (const auto* lineEdit = WidgetAs<QLineEdit>())
        return lineEdit->text().toStdString();
    return pendingText_;
}

void TextField::SetText(const std::string& text)
{
    CheckMainThread();
    if (auto* lineEdit = WidgetAs<QLineEdit>())
        lineEdit->setText(QString::fromStdString(text));
    else
        pendingText_ = text;
}

QWidget* TextField::MakeWidget(QWidget& contentArea)
{
    auto* lineEdit = new QLineEdit(QString::fromStdString(pendingText_), &contentArea);
    pendingText_.clear();
    return lineEdit;
}

void TextField::UpdateWidget()
{
    TextEdit::UpdateWidget();
    auto* lineEdit = WidgetAs<QLineEdit>();
    if (!lineEdit)
        return;
    lineEdit->setFrame(border_);
    lineEdit->setEchoMode(password_ ? QLineEdit::Password : QLineEdit::Normal);
    QPalette palette;
    palette.setColor(QPalette::Base, ToQColor(backColor_));
    palette.setColor(QPalette::Text, ToQColor(textColor_));
    lineEdit->setPalette(palette);
    lineEdit->setPlaceholderText(QString::fromStdString(cueText_));
    lineEdit->setReadOnly(readOnly_);
    lineEdit->setMaxLength(limitText_ > 0 ? limitText_ : UnlimitedLength);
    lineEdit->setAlignment(HorizontalAlignment(alignment_) | Qt::AlignVCenter);
    textStyle_.ApplyTo(*lineEdit);
}

} // namespace platform
