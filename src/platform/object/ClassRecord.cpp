/*
 * Keeps a process-wide registry of class records by name, filled as each record is constructed. It
 * answers questions about a class by walking its chain of bases, from the class itself up to the
 * root.
 */
#include "platform/object/ClassRecord.h"

#include "platform/object/Text.h"

#include <map>

namespace platform {

namespace {
std::map<std::string, const ClassRecord*, std::less<>>& ClassesByName()
{
    static std::map<std::string, const ClassRecord*, std::less<>> classes;
    return classes;
}
} // namespace

ClassRecord::ClassRecord(std::string name, const ClassRecord* base, std::vector<PropertyDecl> properties,
                         Factory factory)
    : name_(std::move(name))
    , base_(base)
    , properties_(std::move(properties))
    , factory_(std::move(factory))
{
    // emplace keeps an existing entry: if two records share a name, FindClass returns the first
    // one built.
    ClassesByName().emplace(name_, this);
}

bool ClassRecord::IsA(const ClassRecord& other) const noexcept
{
    for (const ClassRecord* record = this; record; record = record->base_) {
        if (record == &other)
            return true;
    }
    return false;
}

const PropertyDecl* ClassRecord::FindProperty(std::string_view name) const
{
    for (const ClassRecord* record = this; record; record = record->base_) {
        // The class's own list is searched before its base's, so a property redeclared in a
        // subclass hides the base's property of the same name.
        for (const PropertyDecl& property : record->properties_) {
            if (EqualsIgnoringCase(property.name, name))
                return &property;
        }
    }
    return nullptr;
}

Ref<Object> ClassRecord::NewObject() const
{
    if (!factory_)
        throw RuntimeException("The class " + name_ + " cannot be instantiated.");
    return factory_();
}

Ref<Object> RuntimeNewObject(const ClassRecord& record)
{
    return record.NewObject();
}

const ClassRecord* FindClass(std::string_view name)
{
    const auto found = ClassesByName().find(name);
    return found == ClassesByName().end() ? nullptr : found->second;
}

} // namespace platform
