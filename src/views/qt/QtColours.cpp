#include "QtColours.h"

#include <QStyle>
#include <QStyleFactory>
#include <array>
#include <memory>

namespace tb {
namespace {

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The classic system colour numbers, each to the palette entry that plays its part.
constexpr std::array<SystemColour, 25> SystemColours = {{
    {QPalette::Active, QPalette::Button},          // 0x00 scroll bar
    {QPalette::Active, QPalette::Dark},            // 0x01 desktop
    {QPalette::Active, QPalette::Highlight},       // 0x02 active title bar
    {QPalette::Inactive, QPalette::Highlight},     // 0x03 inactive title bar
    {QPalette::Active, QPalette::Window},          // 0x04 menu
    {QPalette::Active, QPalette::Base},            // 0x05 window background
    {QPalette::Active, QPalette::Shadow},          // 0x06 window frame
    {QPalette::Active, QPalette::WindowText},      // 0x07 menu text
    {QPalette::Active, QPalette::Text},            // 0x08 window text
    {QPalette::Active, QPalette::HighlightedText}, // 0x09 title bar text
    {QPalette::Active, QPalette::Button},          // 0x0A active border
    {QPalette::Inactive, QPalette::Button},        // 0x0B inactive border
    {QPalette::Active, QPalette::Mid},             // 0x0C application workspace
    {QPalette::Active, QPalette::Highlight},       // 0x0D highlight
    {QPalette::Active, QPalette::HighlightedText}, // 0x0E highlighted text
    {QPalette::Active, QPalette::Button},          // 0x0F button face
    {QPalette::Active, QPalette::Dark},            // 0x10 button shadow
    {QPalette::Disabled, QPalette::Text},          // 0x11 grey text
    {QPalette::Active, QPalette::ButtonText},      // 0x12 button text
    {QPalette::Inactive, QPalette::WindowText},    // 0x13 inactive title bar text
    {QPalette::Active, QPalette::Light},           // 0x14 button highlight
    {QPalette::Active, QPalette::Shadow},          // 0x15 dark 3-D shadow
    {QPalette::Active, QPalette::Midlight},        // 0x16 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 0x17 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // 0x18 tooltip background
}};

} // namespace

QColor toQColor(Colour colour, const QPalette& palette) {
    if (!colour.isSystem()) {
        return QColor(colour.red(), colour.green(), colour.blue());
    }
    const auto index = static_cast<std::size_t>(colour.systemIndex());
    if (index >= SystemColours.size()) {
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
    const SystemColour& s = SystemColours[index];
    return palette.color(s.group, s.role);
}

QPalette windowPalette() {
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette p = fusion ? fusion->standardPalette() : QPalette(QColor(0xEF, 0xEF, 0xEF));
        p.setResolveMask(~QPalette::ResolveMask{0});
        return p;
    }();
    return palette;
}

void setBoxColours(QWidget& box, Colour back, Colour fore) {
    QPalette pal = box.palette();
    pal.setColor(QPalette::Base, toQColor(back, pal));
    pal.setColor(QPalette::Text, toQColor(fore, pal));
    box.setPalette(pal);
}

} // namespace tb
