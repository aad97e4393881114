#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::rtf::test {

// What an HTML fragment with inline styles says about one character of its text.
struct HtmlStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool inLink = false;
    double points = 12;
    std::optional<std::string> colour; // "#RRGGBB" in capitals, when stated
    std::string align = "left";
    std::string font; // font-family as stated, "" when not
};

struct HtmlChar {
    char32_t c;
    HtmlStyle style;
};

// The text of the fragment as a browser shows it, with the style each character has through
// its elements: strong/b/h1-h6/th and font-weight for bold, em/i, u, s/strike/del and
// text-decoration, font-size in pt, color, font-family, and text-align of the enclosing block.
// Block boundaries and <br> come out as line feeds, the boundaries of table cells as tabs, and
// blanks and line ends of the source text as spaces.
std::vector<HtmlChar> htmlText(std::string_view html);

} // namespace tb::rtf::test
