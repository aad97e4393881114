#pragma once

#include "Property.h"

#include <array>
#include <cstdint>

namespace tb {

// Every property, in the order a view applies them.
inline constexpr std::array<Property, 16> AllProperties = {
    Property::Geometry,  Property::Visible,   Property::Caption,   Property::ToolTip,
    Property::ForeColor, Property::BackColor, Property::BackStyle, Property::BorderStyle,
    Property::Font,      Property::Picture,   Property::Items,     Property::ListIndex,
    Property::Text,      Property::Content,   Property::WrapWidth, Property::Focus,
};

// A set of properties: what changed on one object while an event ran.
class PropertySet {
public:
    constexpr void add(Property p) { bits_ |= bit(p); }
    constexpr bool contains(Property p) const { return (bits_ & bit(p)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    // The set as it stands, leaving this one empty.
    constexpr PropertySet take() {
        const PropertySet s = *this;
        bits_ = 0;
        return s;
    }

private:
    static constexpr std::uint32_t bit(Property p) { return 1u << static_cast<unsigned>(p); }
    std::uint32_t bits_ = 0;
};

} // namespace tb
