#pragma once

#include "platform/widgets/RectControl.h"

namespace platform {

// What every text-editing control shares.
class TextEdit : public RectControl {
public:
    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

private:
    bool automaticallyCheckSpelling_ = false;
};

} // namespace platform
