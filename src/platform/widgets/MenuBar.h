#pragma once

#include "platform/widgets/MenuItem.h"

namespace platform {

// The top of a menu tree; each window that shows it builds its own Qt menu bar from its menus.
class MenuBar : public MenuItem {
public:
    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;
};

} // namespace platform
