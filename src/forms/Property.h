#pragma once

namespace tb {

// What changed on a control, so that a view repaints only that.
enum class Property {
    Geometry,
    Visible,
    Caption,
    ToolTip,
    ForeColor,
    BackColor,
    BackStyle,
    BorderStyle,
    Font,
    Picture,
    Items,
    ListIndex,
    Text,
    Content,
    WrapWidth,
    Focus,
};

} // namespace tb
