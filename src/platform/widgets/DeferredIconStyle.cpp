#include "platform/widgets/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <memory>
#include <optional>

namespace platform {

namespace {

// Holds the base style's icon in waiting; the first question about the icon builds it.
class DeferredIconEngine : public QIconEngine {
public:
    // Extension icons are asked for with no option or a plain one: what every option holds is kept.
    DeferredIconEngine(const QProxyStyle& style, QStyle::StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget)
        : style_(&style)
        , pixmap_(pixmap)
        , option_(option ? std::make_shared<const QStyleOption>(*option) : nullptr)
        , widget_(widget)
    {
    }

    // As a pixmap icon paints: the rectangle is already the icon's own.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    // An engine answers in device pixels; the icon itself would scale once more for the screen, so
    // it is asked at a device pixel ratio of its own.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 1.0)
            return pixmap(size, mode, state);
        return Icon().pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }

    QString iconName() override { return Icon().name(); }

    bool isNull() override { return Icon().isNull(); }

    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon()
    {
        // A style replaced in the meantime leaves the icon to the application's style of the day.
        if (!icon_) {
            const QStyle* style = style_ ? style_->baseStyle() : QApplication::style();
            icon_ = style->standardIcon(pixmap_, option_.get(), widget_);
        }
        return *icon_;
    }

    QPointer<const QProxyStyle> style_;
    QStyle::StandardPixmap pixmap_;
    std::shared_ptr<const QStyleOption> option_;
    QPointer<const QWidget> widget_;
    std::optional<QIcon> icon_;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(const QString& styleName)
    : QProxyStyle(styleName)
{
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    return QIcon(new DeferredIconEngine(*this, icon, option, widget));
}

} // namespace platform
