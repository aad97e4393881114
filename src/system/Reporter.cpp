#include "Reporter.h"

#include <iostream>
#include <utility>

namespace tb {

Reporter orStandardError(Reporter report) {
    if (report) {
        return report;
    }
    return [](const std::string& message) { std::cerr << "tunebank: " << message << '\n'; };
}

} // namespace tb
