/*
 * Turns a list of findings into what a tool tells its user: the findings as text or JSON, a count
 * by level, and whether they amount to a failure. The functions share no state and take the list
 * as it comes, so findings are printed in the order the check made them.
 */
#include "FindingReport.h"

#include "script/JsonWriter.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace tb::check {

std::string_view levelName(Level level) {
    switch (level) {
    case Level::Error:
        return "error";
    case Level::Warning:
        return "warning";
    case Level::Note:
        return "note";
    }
    // Reached only by a value outside the enumeration. Without a default case, a compiler can warn
    // when a new level is left out above.
    return "error";
}

void printFindings(std::ostream& out, const std::vector<Finding>& findings, Format format) {
    if (format == Format::Text) {
        for (const Finding& f : findings) {
            out << f.file << ':';
            if (f.line > 0) {
                out << f.line << ':';
            }
            out << ' ' << levelName(f.level) << ": " << f.message << '\n';
        }
        return;
    }
    out << '[';
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        script::JsonWriter json;
        json.beginObject().key("file").string(f.file).key("line");
        if (f.line > 0) {
            json.number(f.line);
        } else {
            json.null();
        }
        json.key("level").string(levelName(f.level)).key("message").string(f.message).endObject();
        // The separator goes before each object, so no comma follows the last one. An empty list
        // never gets here and prints as "[]".
        out << (i == 0 ? "\n" : ",\n") << json.text();
    }
    out << (findings.empty() ? "]\n" : "\n]\n");
}

std::string countsOf(const std::vector<Finding>& findings) {
    struct Count {
        Level level;
        const char* one;
        const char* many;
    };
    // The order here is the order in the sentence: two errors and a note give "2 errors, 1 note".
    // A level missing from this table would not be counted.
    constexpr std::array<Count, 3> counts = {{{Level::Error, "error", "errors"},
                                              {Level::Warning, "warning", "warnings"},
                                              {Level::Note, "note", "notes"}}};
    std::string said;
    for (const Count& c : counts) {
        const auto n = std::count_if(findings.begin(), findings.end(),
                                     [&](const Finding& f) { return f.level == c.level; });
        if (n > 0) {
            said +=
                (said.empty() ? "" : ", ") + std::to_string(n) + ' ' + (n == 1 ? c.one : c.many);
        }
    }
    return said.empty() ? "no problems found" : said;
}

bool fails(const std::vector<Finding>& findings, bool strict) {
    return std::any_of(findings.begin(), findings.end(), [strict](const Finding& f) {
        return f.level == Level::Error || (strict && f.level == Level::Warning);
    });
}

} // namespace tb::check
