#pragma once

#include "platform/widgets/MenuItem.h"

namespace platform {

// The framework's quit item: choosing it ends the event loop.
class QuitMenuItem : public MenuItem {
public:
    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

protected:
    void Triggered() override;
};

} // namespace platform
