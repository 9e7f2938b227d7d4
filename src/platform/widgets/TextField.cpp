#include "platform/widgets/TextField.h"

#include "platform/object/MainThread.h"
#include "platform/object/Text.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/FieldEditRoutes.h"
#include "platform/widgets/UIProperty.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

// What QLineEdit allows when nothing limits it.
constexpr int UnlimitedLength = 32767;

// A QLineEdit keeps a pasted line break but shows it as a space, as it shows every other control
// character but the tab; it shows a format character (a bidi control, a zero-width joiner ...) as
// nothing, yet lets it reorder or join the text around it. The field holds what it shows: its text
// is always one line, read in the order it stands, with nothing hidden in it. Returns where the
// given position in the text lands once format characters are gone.
qsizetype KeepOneLine(QString& text, qsizetype position = 0)
{
    QString kept;
    kept.reserve(text.size());
    qsizetype keptPosition = position;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        const bool pair = character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(character, text[i + 1]) : character.unicode();
        const qsizetype length = pair ? 2 : 1;
        if (IsFormatCharacter(codePoint)) {
            if (i < position)
                keptPosition -= std::min(length, position - i);
        } else if ((codePoint < 0x20 && codePoint != u'\t') || codePoint == QChar::LineSeparator ||
                   codePoint == QChar::ParagraphSeparator || codePoint == QChar::ObjectReplacementCharacter) {
            kept += u' ';
        } else {
            kept += QStringView(text).mid(i, length);
        }
        i += length - 1;
    }
    text = std::move(kept);
    return keptPosition;
}

// QLineEdit runs its text through the validator on every change: typing, pasting, dropping, setText.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        position = static_cast<int>(KeepOneLine(input, position));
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
    RouteEditingThroughEditCommands(*lineEdit);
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
