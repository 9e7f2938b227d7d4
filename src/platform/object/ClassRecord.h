#pragma once

#include "platform/object/Object.h"
#include "platform/object/RuntimeException.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// Declared types of properties, as stored lists encode them.
enum class PropertyType { Boolean, Integer, Color, Single, String, FontUnits, ButtonFrameStyle };

// Boolean: bool; Integer, FontUnits, ButtonFrameStyle: int32_t; Color: uint32_t; Single: float;
// String: UTF-8 text.
using PropertyValue = std::variant<bool, std::int32_t, std::uint32_t, float, std::string>;

struct PropertyDecl {
    std::string name;
    PropertyType type;
    std::function<void(Object&, const PropertyValue&)> set;
    std::function<PropertyValue(const Object&)> get;
};

// What the framework knows of a class: its name, its base, its declared properties and how to
// make an instance. Each class builds its record once, on first request, after its base's.
class ClassRecord {
public:
    using Factory = std::function<Ref<Object>()>;

    ClassRecord(std::string name, const ClassRecord* base, std::vector<PropertyDecl> properties,
                Factory factory = {});
    ClassRecord(const ClassRecord&) = delete;
    ClassRecord& operator=(const ClassRecord&) = delete;

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] const ClassRecord* Base() const noexcept { return base_; }
    [[nodiscard]] const std::vector<PropertyDecl>& Properties() const noexcept { return properties_; }
    [[nodiscard]] bool IsA(const ClassRecord& other) const noexcept;
    // Looks in this class, then in each base in turn; names match without regard to case.
    [[nodiscard]] const PropertyDecl* FindProperty(std::string_view name) const;
    // Allocates an object of this class; running its Constructor() is the caller's business.
    [[nodiscard]] Ref<Object> NewObject() const;

private:
    std::string name_;
    const ClassRecord* base_;
    std::vector<PropertyDecl> properties_;
    Factory factory_;
};

// The record of the class of that name, once built; nil for a class whose record was never built.
[[nodiscard]] const ClassRecord* FindClass(std::string_view name);

// Allocates an object of the record's class, as NewObject does.
[[nodiscard]] Ref<Object> RuntimeNewObject(const ClassRecord& record);

// The same object typed as T; nil for nil; IllegalCastException for an object of another class.
template <class T>
[[nodiscard]] Ref<T> RuntimeCheckCast(const Ref<Object>& object)
{
    if (!object)
        return nullptr;
    if (!object->classRecord().IsA(T::Record()))
        throw IllegalCastException("An object of class " + object->classRecord().Name() +
                                   " is not a " + T::Record().Name() + ".");
    return std::dynamic_pointer_cast<T>(object);
}

// A property kept in a field of the object, with no effect beyond storing it.
template <class C, class T>
[[nodiscard]] PropertyDecl StoredProperty(std::string name, PropertyType type, T C::*field)
{
    return {std::move(name), type,
            [field](Object& object, const PropertyValue& value) {
                dynamic_cast<C&>(object).*field = std::get<T>(value);
            },
            [field](const Object& object) { return PropertyValue(dynamic_cast<const C&>(object).*field); }};
}

// A property read and written through the class's own getter and setter.
template <class C, class Getter, class Setter>
[[nodiscard]] PropertyDecl AccessedProperty(std::string name, PropertyType type, Getter getter, Setter setter)
{
    using T = std::decay_t<std::invoke_result_t<Getter, const C&>>;
    return {std::move(name), type,
            [setter](Object& object, const PropertyValue& value) {
                std::invoke(setter, dynamic_cast<C&>(object), std::get<T>(value));
            },
            [getter](const Object& object) {
                return PropertyValue(std::invoke(getter, dynamic_cast<const C&>(object)));
            }};
}

} // namespace platform
