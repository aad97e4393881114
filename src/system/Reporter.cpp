#include "Reporter.h"

#include <iostream>
#include <utility>

namespace tb {

std::string shortenedReport(const std::string& message) {
    if (message.size() <= MaxReportBytes) {
        return message;
    }
    std::size_t end = MaxReportBytes;
    // Back to the first byte of a UTF-8 sequence, so no character is cut in two.
    while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) {
        --end;
    }
    return message.substr(0, end) + "\u2026";
}

Reporter orStandardError(Reporter report) {
    if (report) {
        return report;
    }
    return [](const std::string& message) {
        std::cerr << "tunebank: " << shortenedReport(message) << '\n';
    };
}

} // namespace tb
