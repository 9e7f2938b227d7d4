#pragma once

#include <QProxyStyle>

namespace platform {

// The application's style as it is, but with the icons of the tool bar and menu bar extension
// buttons read from their files only once they are first drawn or measured. Every menu bar makes
// such a button, which stays hidden until the bar runs out of room; reading its icon at once has
// Qt load every image format plug-in to find out which of them reads a PNG.
class DeferredIconStyle : public QProxyStyle {
public:
    explicit DeferredIconStyle(const QString& styleName);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace platform
