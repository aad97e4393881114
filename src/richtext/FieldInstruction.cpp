/*
 * Splits a field instruction into words and reads two kinds of field from them. hyperlinkTarget
 * and symbolField both compare the first word without regard to case and then walk the rest. There
 * a backslash and one more character form a switch, and some switches take the next word as their
 * argument. An instruction of another kind gives an empty string or nullopt.
 */
#include "FieldInstruction.h"

#include "Ascii.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tb::rtf {
namespace {

// A field instruction's words; a quoted argument is one word without its quotes.
std::vector<std::string> instructionWords(std::string_view instruction) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < instruction.size()) {
        const char c = instruction[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '"') {
            const std::size_t end = instruction.find('"', i + 1);
            // Without a closing quote the word runs to the end, and stop + 1 then lies past it,
            // which ends the loop. Two quotes in a row give an empty word, which still counts as
            // an argument.
            const std::size_t stop = end == std::string_view::npos ? instruction.size() : end;
            args.emplace_back(instruction.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else {
            std::size_t end = i;
            while (end < instruction.size() && instruction[end] != ' ' &&
                   instruction[end] != '\t') {
                ++end;
            }
            args.emplace_back(instruction.substr(i, end - i));
            i = end;
        }
    }
    return args;
}

} // namespace

std::string hyperlinkTarget(std::string_view instruction) {
    const std::vector<std::string> args = instructionWords(instruction);
    if (args.empty() || !equalsIgnoringCase(args[0], "HYPERLINK")) {
        return {};
    }
    std::string address;
    std::string anchor;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (arg.size() == 2 && arg[0] == '\\') {
            const char sw = static_cast<char>(arg[1] | 0x20);
            // These switches own the next word, which is passed over so that it is not taken for
            // the address. HYPERLINK "a.htm" \o "tip" \l "top" gives a.htm#top.
            if (k + 1 < args.size() && (sw == 'l' || sw == 'o' || sw == 't')) {
                if (sw == 'l') {
                    anchor = args[k + 1];
                }
                ++k;
            }
        } else if (address.empty()) {
            address = arg;
        }
    }
    if (!anchor.empty()) {
        return address + "#" + anchor;
    }
    return address;
}

std::optional<SymbolField> symbolField(std::string_view instruction) {
    const std::vector<std::string> args = instructionWords(instruction);
    if (args.size() < 2 || !equalsIgnoringCase(args[0], "SYMBOL")) {
        return std::nullopt;
    }
    SymbolField symbol;
    const std::string& number = args[1];
    // A bare 0x is too short to count as hex and is turned down below because of its x.
    const bool hex = number.size() > 2 && number[0] == '0' && (number[1] | 0x20) == 'x';
    const std::string digits = hex ? number.substr(2) : number;
    // Eight digits fit 32 bits even in hex, so the sum below cannot overflow. 0xB7 gives 11 * 16 +
    // 7 = 183.
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    for (const char c : digits) {
        const auto u = static_cast<unsigned char>(c);
        if (!(hex ? isHex(u) : isDigit(u))) {
            return std::nullopt;
        }
        symbol.code = symbol.code * (hex ? 16 : 10) + static_cast<std::uint32_t>(hexValue(u));
    }
    for (std::size_t k = 2; k < args.size(); ++k) {
        if (args[k].size() != 2 || args[k][0] != '\\') {
            continue;
        }
        const char sw = static_cast<char>(args[k][1] | 0x20);
        if (sw == 'u') {
            symbol.unicode = true;
        } else if ((sw == 'f' || sw == 's') && k + 1 < args.size()) {
            if (sw == 'f') {
                symbol.font = args[k + 1];
            } else {
                // A word that is no number gives 0, which Fields::symbol takes as no size named.
                // The upper bound gives 3276 half points, which fits the 16 bits it ends up in.
                symbol.halfPoints = std::clamp(std::atoi(args[k + 1].c_str()), 0, 1638) * 2;
            }
            ++k;
        }
    }
    return symbol;
}

} // namespace tb::rtf
