#pragma once

#include "platform/object/ClassRecord.h"
#include "platform/widgets/EditCommands.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace platform {

// A menu or a menu entry. On Qt each item is a QAction; an item with children also carries the
// QMenu that shows them. A caption of "-" makes the item a separator.
class MenuItem : public Object {
public:
    static constexpr int ActionEvent = 0;

    MenuItem();
    ~MenuItem() override;

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Makes the empty item; properties follow.
    virtual void Constructor();

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(const std::string& name);
    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    void SetText(const std::string& text);
    // Empty both when never assigned and when assigned the empty text; HasKeyboardShortcut tells.
    [[nodiscard]] std::string KeyboardShortcut() const { return keyboardShortcut_.value_or(""); }
    [[nodiscard]] bool HasKeyboardShortcut() const noexcept { return keyboardShortcut_.has_value(); }
    void SetKeyboardShortcut(const std::string& shortcut);
    [[nodiscard]] bool AutoEnable() const noexcept { return autoEnable_; }
    void SetAutoEnable(bool autoEnable);
    [[nodiscard]] bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible);

    // The child comes after the children already there; this item holds it.
    void Append(const Ref<MenuItem>& child);
    [[nodiscard]] std::size_t Count() const;
    [[nodiscard]] Ref<MenuItem> Item(std::size_t index) const;
    // The direct child of that name, or nil.
    [[nodiscard]] Ref<MenuItem> Child(std::string_view name) const;
    // The item of that name anywhere below this one, or nil.
    [[nodiscard]] Ref<MenuItem> _Lookup(std::string_view name) const;

    // The Qt action that shows this item; nil before the constructor ran.
    [[nodiscard]] QAction* Action() const noexcept { return action_.get(); }

protected:
    // What choosing the item does: raise its Action event for the handler hooked to it; without
    // one, a standard Edit item acts on the focused control.
    virtual void Triggered();

private:
    // A standard Edit item with AutoEnable is enabled only while it can act on the focused control.
    void RefreshEnabled();
    friend class StandardItemWatcher;

    QAction& RequireAction() const;

    std::string name_;
    std::string text_;
    std::optional<std::string> keyboardShortcut_;
    bool autoEnable_ = false;
    bool visible_ = true;
    std::optional<EditCommand> standardCommand_;
    std::vector<Ref<MenuItem>> children_;
    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace platform
