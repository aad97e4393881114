/*
 * Flattens HTML into a list of characters, each with the style in effect where it stands, so that
 * tests can compare what a page shows without comparing its markup. htmlText makes one pass with a
 * stack of open elements; an element starts from a copy of the style around it, then its tag and
 * its style attribute change that copy. Closing an element pops it, which brings the outer style
 * back. Block tags and br become '\n' and table cells '\t', so structure shows up in the same list
 * as the text.
 */
#include "HtmlText.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tb::rtf::test {
namespace {

// Changes bytes one for one, so the length stays the same; attribute() relies on that to use
// positions from the lowered copy in the original. The unsigned char matters because std::tolower
// is undefined for negative values.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The result is a view into the argument's storage and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// These tags break the line both where they open and where they close, so <p>a</p> gives '\n', a,
// '\n'.
bool isBlock(const std::string& tag) {
    static const char* const blocks[] = {"p",  "div",    "li",     "tr",    "table", "ul",
                                         "ol", "h1",     "h2",     "h3",    "h4",    "h5",
                                         "h6", "header", "footer", "thead", "tbody"};
    return std::any_of(std::begin(blocks), std::end(blocks),
                       [&](const char* b) { return tag == b; });
}

// No closing tag follows these, so on the stack they would stay open.
bool isVoid(const std::string& tag) {
    return tag == "br" || tag == "img" || tag == "col" || tag == "hr" || tag == "meta" ||
           tag == "input";
}

// Finds a quoted value; name must be lower case. A match counts only at the start of a word and
// before '=', so looking for href passes over data-href. The value is cut from the original tag,
// keeping its case, with its entities undecoded. Empty means absent, unquoted or an empty value
// alike.
std::string attribute(std::string_view tag, std::string_view name) {
    const std::string text = lower(tag);
    std::size_t at = 0;
    while ((at = text.find(name, at)) != std::string::npos) {
        const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
        std::size_t p = at + name.size();
        while (p < text.size() && text[p] == ' ') {
            ++p;
        }
        if (startsWord && p < text.size() && text[p] == '=') {
            ++p;
            while (p < text.size() && text[p] == ' ') {
                ++p;
            }
            if (p < text.size() && (text[p] == '"' || text[p] == '\'')) {
                const char quote = text[p];
                const std::size_t end = text.find(quote, p + 1);
                // In a href="x" the quotes are at 7 and 9, so the length is 9 - 7 - 1 = 1. Without
                // a closing quote the rest of the tag is taken.
                return std::string(tag.substr(p + 1, end == std::string::npos ? end : end - p - 1));
            }
        }
        at += name.size();
    }
    return {};
}

// Declared ahead because applyStyle needs it before its definition.
std::string decodeEntities(std::string_view s);

// Changes only the properties the CSS names; the others keep what was inherited. Of repeated
// properties the last one wins. Values are compared and stored in lower case, font names included.
void applyStyle(HtmlStyle& style, std::string_view css) {
    // Decoding comes first because an entity such as &quot; has a semicolon of its own, which
    // would split the declaration. The string has to live as long as the views into it.
    const std::string decoded = decodeEntities(css);
    std::string_view rest = decoded;
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        std::string_view item = rest.substr(0, semi);
        // Without the npos case, semi + 1 would wrap to 0 and the loop would take the same text
        // for ever.
        rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string name = lower(trim(item.substr(0, colon)));
        const std::string value = lower(trim(item.substr(colon + 1)));
        if (name == "font-size" && value.size() > 2 && value.ends_with("pt")) {
            // strtod stops at the unit, so "10.5pt" gives 10.5. Sizes in other units leave the
            // inherited one.
            style.points = std::strtod(value.c_str(), nullptr);
        } else if (name == "color" && value.size() == 7 && value[0] == '#') {
            // Back to upper case after the lowering above, so #ff0010 is stored as "#FF0010". Only
            // the form with six digits gets here.
            std::string colour = value;
            std::transform(colour.begin(), colour.end(), colour.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            style.colour = colour;
        } else if (name == "font-weight") {
            style.bold = value == "bold" || value == "bolder" || value == "700" || value == "800" ||
                         value == "900";
        } else if (name == "font-style") {
            style.italic = value == "italic" || value == "oblique";
        } else if (name == "text-decoration" || name == "text-decoration-line") {
            // "none" is handled first, so a value that also names a line still sets it. A value
            // naming one line leaves the other as inherited.
            if (value.find("none") != std::string::npos) {
                style.underline = false;
                style.strike = false;
            }
            if (value.find("underline") != std::string::npos) {
                style.underline = true;
            }
            if (value.find("line-through") != std::string::npos) {
                style.strike = true;
            }
        } else if (name == "font-family") {
            style.font = value;
        } else if (name == "text-align") {
            style.align = value == "start" ? "left" : value == "end" ? "right" : value;
        }
    }
}

// The entity at s (just past '&'), its character and length up to and with ';'.
std::optional<std::pair<char32_t, std::size_t>> entity(std::string_view s) {
    // The limit keeps a bare '&' from being paired with a semicolon far along in the text.
    const std::size_t semi = s.find(';');
    if (semi == std::string_view::npos || semi > 10) {
        return std::nullopt;
    }
    const std::string name(s.substr(0, semi));
    char32_t c = 0;
    if (name == "amp") {
        c = '&';
    } else if (name == "lt") {
        c = '<';
    } else if (name == "gt") {
        c = '>';
    } else if (name == "quot") {
        c = '"';
    } else if (name == "apos") {
        c = '\'';
    } else if (name == "nbsp") {
        c = 0xA0;
    } else if (name == "uml") {
        c = 0xA8;
    } else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        // Skips "#x" or "#", so #xA0 and #160 both give 0xA0.
        c = static_cast<char32_t>(
            std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
    } else {
        return std::nullopt;
    }
    // The length counts the semicolon but not the '&': "amp;" gives 4.
    return std::make_pair(c, semi + 1);
}

// Decodes once only, so &amp;lt; becomes &lt; and not '<'. An '&' that starts no known entity is
// copied as it is.
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (const auto e = entity(s.substr(i + 1))) {
                appendUtf8(out, e->first);
                // The loop's own ++i accounts for the '&': for &lt;b, i goes from 0 to 3 and then
                // to 4, the b.
                i += e->second;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The code point of the UTF-8 sequence at s[i], advancing i past it.
char32_t nextUtf8(std::string_view s, std::size_t& i) {
    // The caller must ensure i < s.size(). At least one byte is consumed, so a loop over the text
    // moves on.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) {
        return b0;
    }
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
    // The mask keeps the lead byte's payload: E2 82 AC has extra = 2 and mask 0x0F, giving 2, then
    // 0x82, then 0x20AC.
    char32_t c = b0 & (0x3F >> extra);
    while (extra-- > 0 && i < s.size()) {
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

// The style is the complete one inside the element, not just its own changes, so the top of the
// stack alone answers for the current text.
struct Element {
    std::string tag;
    HtmlStyle style;
};

} // namespace

std::vector<HtmlChar> htmlText(std::string_view html) {
    std::vector<HtmlChar> out;
    std::vector<Element> stack;
    HtmlStyle root;
    const auto current = [&]() -> const HtmlStyle& {
        return stack.empty() ? root : stack.back().style;
    };
    const auto separate = [&] { out.push_back(HtmlChar{'\n', current()}); };
    const auto cell = [&] { out.push_back(HtmlChar{'\t', current()}); };
    bool inHead = false;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) {
                // A tag that isn't finished ends the reading; what was collected so far is
                // returned.
                break;
            }
            std::string_view tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            if (tag.starts_with("!") || tag.starts_with("?")) {
                continue;
            }
            const bool closing = tag.starts_with("/");
            if (closing) {
                tag.remove_prefix(1);
            }
            std::size_t nameEnd = 0;
            while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) {
                ++nameEnd;
            }
            const std::string name = lower(tag.substr(0, nameEnd));
            if (name == "head" || name == "style" || name == "title" || name == "script") {
                // These elements don't go on the stack; they only switch the flag that holds back
                // characters.
                inHead = !closing;
                continue;
            }
            if (closing) {
                const auto open = std::find_if(stack.rbegin(), stack.rend(),
                                               [&](const Element& e) { return e.tag == name; });
                if (open != stack.rend()) {
                    // Erases the innermost match and everything opened inside it: with p, b, i
                    // open, </b> leaves p. next(open).base() is the forward iterator to the
                    // matched element itself.
                    stack.erase(std::next(open).base(), stack.end());
                }
                // Runs even when no open element matched, and after the pop, so the separator has
                // the outer style.
                if (isBlock(name)) {
                    separate();
                } else if (name == "td" || name == "th") {
                    cell();
                }
                continue;
            }
            if (name == "br") {
                separate();
                continue;
            }
            // Comes before the push, so this separator too has the style around the element.
            if (isBlock(name)) {
                separate();
            } else if (name == "td" || name == "th") {
                cell();
            }
            if (isVoid(name) || tag.ends_with("/")) {
                continue;
            }
            // That suite draws a tab as an empty box of the tab's width.
            if (name == "span" &&
                lower(attribute(tag, "style")).find("inline-block") != std::string::npos) {
                out.push_back(HtmlChar{'\t', current()});
            }
            Element element{name, current()};
            HtmlStyle& s = element.style;
            if (name == "strong" || name == "b" || name == "th" ||
                (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')) {
                s.bold = true;
            } else if (name == "em" || name == "i") {
                s.italic = true;
            } else if (name == "u") {
                s.underline = true;
            } else if (name == "s" || name == "strike" || name == "del") {
                s.strike = true;
            } else if (name == "a") {
                s.inLink = !attribute(tag, "href").empty();
            }
            // Applied after the tag's own effect so that the attribute wins: <b
            // style="font-weight:normal"> is not bold.
            applyStyle(s, attribute(tag, "style"));
            stack.push_back(std::move(element));
            continue;
        }
        if (c == '&') {
            if (const auto e = entity(html.substr(i + 1))) {
                if (!inHead) {
                    out.push_back(HtmlChar{e->first, current()});
                }
                // The extra 1 is for the '&', since this loop has no increment of its own.
                i += 1 + e->second;
                continue;
            }
        }
        const char32_t code = nextUtf8(html, i);
        if (!inHead) {
            // Line breaks and tabs typed in the source become spaces, so they can't be taken for
            // the separators that tags produce. Runs of blanks are not collapsed, and a no-break
            // space stays U+00A0.
            const bool blank = code == '\n' || code == '\r' || code == '\t';
            out.push_back(HtmlChar{blank ? U' ' : code, current()});
        }
    }
    return out;
}

} // namespace tb::rtf::test
