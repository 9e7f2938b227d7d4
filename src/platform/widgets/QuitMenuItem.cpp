/*
 * Declares QuitMenuItem with no properties beyond MenuItem's, and makes choosing it end the
 * application's event loop.
 */
#include "platform/widgets/QuitMenuItem.h"

#include <QCoreApplication>

namespace platform {

const ClassRecord& QuitMenuItem::Record()
{
    static const ClassRecord record("QuitMenuItem", &MenuItem::Record(), {},
                                    [] { return std::make_shared<QuitMenuItem>(); });
    return record;
}

const ClassRecord& QuitMenuItem::classRecord() const
{
    return Record();
}

void QuitMenuItem::Triggered()
{
    QCoreApplication::quit();
}

} // namespace platform
