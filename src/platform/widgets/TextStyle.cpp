/*
 * Turns a TextStyle into a QFont for a widget, starting from the application's font for that
 * widget. It also maps the framework's alignment numbers to Qt's horizontal alignments.
 */
#include "platform/widgets/TextStyle.h"

#include "platform/object/Text.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace platform {

namespace {
constexpr double PointsPerInch = 72.0;
constexpr double MillimetresPerInch = 25.4;
} // namespace

void TextStyle::ApplyTo(QWidget& widget) const
{
    QFont font = QApplication::font(&widget);
    // "System", in any case, or an empty name keeps the base font's family.
    if (!EqualsIgnoringCase(textFont, "System") && !textFont.empty())
        font.setFamily(QString::fromStdString(textFont));
    // A size of 0 or less keeps the base size; TextUnit 0, 2 or any unknown value takes the size
    // as points.
    if (textSize > 0) {
        switch (textUnit) {
        case 1:
            // Pixels are whole: 12.6 rounds to 13.
            font.setPixelSize(qRound(textSize));
            break;
        case 3:
            // Inches: 0.5 gives 36 points.
            font.setPointSizeF(textSize * PointsPerInch);
            break;
        case 4:
            // Millimetres: 10 gives about 28.35 points.
            font.setPointSizeF(textSize * PointsPerInch / MillimetresPerInch);
            break;
        default:
            font.setPointSizeF(textSize);
            break;
        }
    }
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Setting a font, even an equal one, makes Qt resolve it again for the widget and its children.
    if (font != widget.font())
        widget.setFont(font);
}

Qt::Alignment HorizontalAlignment(std::int32_t alignment)
{
    switch (alignment) {
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace platform
