#pragma once

#include <string>

namespace tb::make {

class CaptionMeasure;

// A title as a slot line's field: blanks for line ends and other control characters, and the
// characters that would mean something else in the line (";" "|" "&") written so that the
// caption shows what they mean.
std::string titleField(const std::string& title);

// An album's slot line, NAME;Title|Suffix;Styles without the parts it does not need, with a
// line break code where a caption too long for one line reads best broken: the break that
// the menu honours and after which both lines fit, the most even of them.
std::string slotLine(const std::string& base, const std::string& title, const std::string& suffix,
                     const std::string& styles, const CaptionMeasure& measure);

} // namespace tb::make
