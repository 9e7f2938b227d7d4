/*
 * Declares TextEdit on top of RectControl with one stored flag, AutomaticallyCheckSpelling, which
 * no widget update follows.
 */
#include "platform/widgets/TextEdit.h"

#include "platform/widgets/UIProperty.h"

namespace platform {

const ClassRecord& TextEdit::Record()
{
    static const ClassRecord record(
        "TextEdit", &RectControl::Record(),
        {UIProperty("AutomaticallyCheckSpelling", PropertyType::Boolean, &TextEdit::automaticallyCheckSpelling_)});
    return record;
}

const ClassRecord& TextEdit::classRecord() const
{
    return Record();
}

} // namespace platform
