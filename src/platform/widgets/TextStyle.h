#pragma once

#include "platform/object/ClassRecord.h"
#include "platform/object/MainThread.h"
#include "platform/widgets/UIProperty.h"

#include <Qt>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class QWidget;

namespace platform {

// How a control draws its text: the font properties that every text-showing control declares.
// "System" at size 0 is the platform's default font for the widget.
struct TextStyle {
    std::string textFont = "System";
    float textSize = 0;
    std::int32_t textUnit = 0; // FontUnits: default, pixel, point, inch, millimetre
    bool bold = false;
    bool italic = false;
    bool underline = false;

    void ApplyTo(QWidget& widget) const;
};

// The framework's text alignments: 0 default (left), 1 left, 2 centre, 3 right.
[[nodiscard]] Qt::Alignment HorizontalAlignment(std::int32_t alignment);

// A class's own properties followed by the six font properties it declares on its TextStyle
// field; `update` refreshes the widget.
template <class C>
[[nodiscard]] std::vector<PropertyDecl> WithTextStyleProperties(std::vector<PropertyDecl> properties,
                                                                TextStyle C::*style,
                                                                std::type_identity_t<void (C::*)()> update)
{
    const auto declare = [style, update]<class T>(std::string name, PropertyType type, T TextStyle::*field) {
        return PropertyDecl{std::move(name), type,
                            [style, update, field](Object& object, const PropertyValue& value) {
                                CheckMainThread();
                                auto& target = dynamic_cast<C&>(object);
                                (target.*style).*field = std::get<T>(value);
                                UpdateAfterPropertyChange(target, update);
                            },
                            [style, field](const Object& object) {
                                return PropertyValue((dynamic_cast<const C&>(object).*style).*field);
                            }};
    };
    properties.push_back(declare("TextFont", PropertyType::String, &TextStyle::textFont));
    properties.push_back(declare("TextSize", PropertyType::Single, &TextStyle::textSize));
    properties.push_back(declare("TextUnit", PropertyType::FontUnits, &TextStyle::textUnit));
    properties.push_back(declare("Bold", PropertyType::Boolean, &TextStyle::bold));
    properties.push_back(declare("Italic", PropertyType::Boolean, &TextStyle::italic));
    properties.push_back(declare("Underline", PropertyType::Boolean, &TextStyle::underline));
    return properties;
}

} // namespace platform
