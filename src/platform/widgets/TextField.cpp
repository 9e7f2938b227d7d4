#include "platform/widgets/TextField.h"

#include "platform/object/MainThread.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/UIProperty.h"

#include <QLineEdit>
#include <QValidator>

namespace platform {

namespace {

// What QLineEdit allows when nothing limits it.
constexpr int UnlimitedLength = 32767;

// A QLineEdit keeps a pasted line break but shows it as a space, as it shows every other control
// character but the tab: the field holds what it shows, so its text is always one line.
void KeepOneLine(QString& text)
{
    for (QChar& character : text) {
        if ((character.unicode() < 0x20 && character != u'\t') || character == QChar::LineSeparator ||
            character == QChar::ParagraphSeparator || character == QChar::ObjectReplacementCharacter)
            character = u' ';
    }
}

// QLineEdit runs its text through the validator on every change: typing, pasting, dropping, setText.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*position*/) const override
    {
        KeepOneLine(input);
        return Acceptable;
    }
};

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
    QString oneLine = QString::fromStdString(text);
    KeepOneLine(oneLine);
    if (auto* lineEdit = WidgetAs<QLineEdit>())
        lineEdit->setText(oneLine);
    else
        pendingText_ = oneLine.toStdString();
}

QWidget* TextField::MakeWidget(QWidget& contentArea)
{
    auto* lineEdit = new QLineEdit(&contentArea);
    lineEdit->setValidator(new OneLineValidator(lineEdit));
    lineEdit->setText(QString::fromStdString(pendingText_));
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
