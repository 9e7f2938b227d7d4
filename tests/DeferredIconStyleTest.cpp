/*
 * Checks that icons returned by DeferredIconStyle match the icons its base style makes for the
 * same standard pixmap and layout direction. The comparison covers available sizes, actual size,
 * pixmaps and painted output. A parameterized suite runs it over both toolbar extension buttons at
 * several sizes, densities and directions, plus one arrow icon. A separate test destroys the style
 * before using an icon it returned.
 */
#include "platform/widgets/DeferredIconStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

using platform::DeferredIconStyle;

namespace {

// One comparison row; name becomes the generated test name, so it must stay alphanumeric.
struct IconCase {
    const char* name;
    QStyle::StandardPixmap icon;
    QSize size;
    qreal devicePixelRatio;
    Qt::LayoutDirection direction;
};

class DeferredIconStyleTest : public testing::TestWithParam<IconCase> {};

// Renders through QIcon::paint rather than pixmap(), so the icon's painting path is compared too.
// The image is sized in device pixels (10x12 at 1.5 gives 15x18) and tagged with the ratio so the
// painter works in logical coordinates. It is filled first because a new QImage holds
// uninitialized bytes.
QImage Painted(const QIcon& icon, QSize size, qreal devicePixelRatio)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size));
    return image;
}

// An icon the style defers looks and measures exactly as the one the style beneath it makes.
TEST_P(DeferredIconStyleTest, IconMatchesTheBaseStyle)
{
    const IconCase& row = GetParam();
    const DeferredIconStyle style(QApplication::style()->name());
    QStyleOption option;
    // Passing the direction through the option lets the right-to-left row check that the mirrored
    // variant matches as well.
    option.direction = row.direction;
    const QIcon deferred = style.standardIcon(row.icon, &option);
    const QIcon expected = style.baseStyle()->standardIcon(row.icon, &option);

    // An assertion rather than an expectation: without a base icon every later comparison would be
    // meaningless.
    ASSERT_FALSE(expected.isNull());
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.availableSizes(), expected.availableSizes());
    EXPECT_EQ(deferred.actualSize(row.size), expected.actualSize(row.size));
    const QPixmap pixmap = deferred.pixmap(row.size, row.devicePixelRatio);
    const QPixmap expectedPixmap = expected.pixmap(row.size, row.devicePixelRatio);
    EXPECT_EQ(pixmap.devicePixelRatio(), expectedPixmap.devicePixelRatio());
    EXPECT_EQ(pixmap.toImage(), expectedPixmap.toImage());
    EXPECT_EQ(Painted(deferred, row.size, row.devicePixelRatio), Painted(expected, row.size, row.devicePixelRatio));
}

TEST(DeferredIconStyle, IconOutlivingItsStyleComesFromTheApplicationsStyle)
{
    auto style = std::make_unique<DeferredIconStyle>(QApplication::style()->name());
    const QIcon deferred = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // Destroying the style before the icon is used checks that the icon does not need the style
    // object to stay alive.
    style.reset();

    const QIcon expected = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.pixmap(QSize(16, 16), 1.0).toImage(), expected.pixmap(QSize(16, 16), 1.0).toImage());
}

constexpr auto Horizontal = QStyle::SP_ToolBarHorizontalExtensionButton;
constexpr auto Vertical = QStyle::SP_ToolBarVerticalExtensionButton;

INSTANTIATE_TEST_SUITE_P(
    Icons, DeferredIconStyleTest,
    testing::Values(IconCase{"Horizontal16", Horizontal, QSize(16, 16), 1.0, Qt::LeftToRight},
                    IconCase{"HorizontalSmaller", Horizontal, QSize(10, 12), 1.0, Qt::LeftToRight},
                    IconCase{"HorizontalRightToLeft", Horizontal, QSize(16, 16), 1.0, Qt::RightToLeft},
                    IconCase{"HorizontalDoubleDensity", Horizontal, QSize(16, 16), 2.0, Qt::LeftToRight},
                    IconCase{"HorizontalFractionalDensity", Horizontal, QSize(10, 12), 1.5, Qt::LeftToRight},
                    IconCase{"Vertical32", Vertical, QSize(32, 32), 1.0, Qt::LeftToRight},
                    IconCase{"VerticalDoubleDensity", Vertical, QSize(12, 12), 2.0, Qt::LeftToRight},
                    IconCase{"OtherIconPassesThrough", QStyle::SP_ArrowUp, QSize(16, 16), 1.0, Qt::LeftToRight}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
