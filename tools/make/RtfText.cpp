/*
 * Builds small RTF documents as strings. notesRtf() and helpPageRtf() both start from Head, append
 * paragraphs and add the closing brace that Head leaves open. paragraph() and bold() take finished
 * RTF and escape nothing, so text from outside has to pass through rtfText() first.
 */
#include "RtfText.h"

#include "text/Text.h"
#include "text/TextDecoder.h"
#include "text/Utf8.h"

#include <cstdio>
#include <vector>

namespace tb::make {
namespace {

const char* const Head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
                         "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                         "\\pard\\plain\\f0\\fs20\r\n";

std::string paragraph(const std::string& rtf) {
    return rtf + "\\par\r\n";
}

std::string bold(const std::string& rtf) {
    return "{\\b " + rtf + "}";
}

std::string unicodeEscape(char32_t c) {
    // \u takes a signed 16-bit number; past the first 65536 characters, two of them.
    const auto one = [](unsigned unit) {
        return "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(unit))) + "?";
    };
    if (c < 0x10000) {
        return one(static_cast<unsigned>(c));
    }
    const char32_t v = c - 0x10000;
    return one(0xD800 + static_cast<unsigned>(v >> 10)) +
           one(0xDC00 + static_cast<unsigned>(v & 0x3FF));
}

} // namespace

std::string rtfText(const std::string& utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        // nextCode moves at past the character it returns; the loop has no step of its own.
        const char32_t c = text::nextCode(utf8, at);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            // The space ends the control word and is not shown; without it a following letter
            // would be read as part of the word.
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7F) {
            // Line ends are included, so a title with a line break stays in one paragraph.
            out += ' ';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            std::string one;
            appendUtf8(one, c);
            if (const auto byte = toWindows1252(one); byte && byte->size() == 1) {
                char hex[8];
                // The cast to unsigned char keeps a byte above 0x7F from being widened as a
                // negative number: U+00E9 gives \'e9.
                std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>((*byte)[0]));
                out += hex;
            } else {
                out += unicodeEscape(c);
            }
        }
    }
    return out;
}

std::string duration(long long milliseconds) {
    // Rounded to the nearest second before the form is chosen: 186600 ms gives 187 seconds and
    // "3:07", and 3599500 ms already gives "1:00:00".
    const long long seconds = (milliseconds + 500) / 1000;
    char buf[32];
    if (seconds >= 3600) {
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%lld:%02lld", seconds / 60, seconds % 60);
    }
    return buf;
}

std::string notesRtf(const Album& album) {
    std::string rtf = Head;
    rtf += paragraph("{\\b\\fs28 " + rtfText(album.title) + "}");
    if (!album.artist.empty()) {
        rtf += paragraph(rtfText(album.artist));
    }
    std::vector<std::string> facts;
    if (album.year > 0) {
        facts.push_back(std::to_string(album.year));
    }
    if (!album.genre.empty()) {
        facts.push_back(album.genre);
    }
    if (!facts.empty()) {
        // At most two facts exist here, year and genre; with just one there is no comma.
        rtf += paragraph(rtfText(facts.size() == 2 ? facts[0] + ", " + facts[1] : facts[0]));
    }
    long long total = 0;
    int place = 0;
    int disc = 0;
    for (const Track& t : album.tracks) {
        // A new group starts when the disc number changes, so the tracks must already be in disc
        // order. Testing place as well opens the first group even if its disc number is 0, the
        // starting value of disc.
        if (t.disc != disc || place == 0) {
            rtf += paragraph("");
            if (album.discs > 1) {
                rtf += paragraph(bold("Disc " + std::to_string(t.disc)));
            }
            disc = t.disc;
            place = 0;
        }
        ++place;
        // Adds the exact milliseconds, so the total can differ from the sum of the durations
        // shown: two songs of 1400 ms each show 0:01, but together 0:03.
        total += t.tags.durationMs;
        // The number is the position within the disc group, counted here and not taken from the
        // tags.
        rtf += paragraph(std::to_string(place) + ". " + rtfText(t.tags.title) + " (" +
                         duration(t.tags.durationMs) + ")");
    }
    rtf += paragraph("");
    rtf += paragraph(std::string(album.tracks.size() == 1
                                     ? "1 song"
                                     : std::to_string(album.tracks.size()) + " songs") +
                     ", total time " + duration(total));
    return rtf + "}\r\n";
}

std::string helpPageRtf(const std::string& discTitle) {
    std::string rtf = Head;
    rtf += paragraph("{\\b\\fs28 " + rtfText(discTitle) + "}");
    rtf += paragraph("");
    // These lines are RTF already and bypass rtfText(), so a backslash or brace in a new one must
    // be written as RTF. The empty strings make blank paragraphs.
    for (const char* line :
         {"Every album on this disc has a tile: its cover with its name below it.", "",
          "{\\b To play an album}, click its cover.",
          "{\\b To see its songs}, click the name below the cover. Click the name again to sort "
          "the songs, and once more to close the list. Double-click a song to play it.",
          "{\\b To read about an album}, press the right mouse button on its cover.", "",
          "A click on a page like this one closes it; Esc closes the song list.",
          "The music plays in the player that comes with the disc, or else in this computer's "
          "own music player."}) {
        rtf += paragraph(line);
    }
    return rtf + "}\r\n";
}

} // namespace tb::make
