#pragma once

#include "platform/object/ClassRecord.h"

#include <cstdint>
#include <string>

namespace platform {

class Window;

// Anything a window registers as one of its controls: a name, an index within a control array
// (IndexNone outside any array) and the window it belongs to.
class Control : public Object {
public:
    static constexpr int OpenEvent = 2;
    static constexpr std::int32_t IndexNone = INT32_MIN;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(const std::string& name);
    [[nodiscard]] std::int32_t Index() const noexcept { return index_; }
    void SetIndex(std::int32_t index);

    // The window this control belongs to, known from its allocation on; nil when there is none.
    [[nodiscard]] Ref<platform::Window> Window() const;
    void SetWindow(const Ref<platform::Window>& window);

protected:
    // Name or Index has changed.
    virtual void IdentityChanged() {}

private:
    std::string name_;
    std::int32_t index_ = IndexNone;
    std::int32_t tabPanelIndex_ = 0;
    std::weak_ptr<platform::Window> window_;
};

} // namespace platform
