/*
 * Registers MenuBar as a MenuItem kind with no properties of its own, and a factory that makes
 * one.
 */
#include "platform/widgets/MenuBar.h"

namespace platform {

const ClassRecord& MenuBar::Record()
{
    static const ClassRecord record("MenuBar", &MenuItem::Record(), {}, [] { return std::make_shared<MenuBar>(); });
    return record;
}

const ClassRecord& MenuBar::classRecord() const
{
    return Record();
}

} // namespace platform
