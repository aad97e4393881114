/*
 * Merges three versions of a catalogue, using the last run's lines to tell the author's changes
 * from the tool's own. Slot lines are matched by base name, so an album is recognised even when
 * the rest of its line differs. mergedCatalogue settles the heading first, then goes through the
 * disc's lines in their order, and last adds what is new.
 */
#include "CatalogueMerge.h"

#include "catalogue/CatalogueReader.h"
#include "catalogue/DiscFiles.h"

#include <map>
#include <optional>
#include <set>

namespace tb::make {
namespace {

constexpr std::size_t TitleLine = 0;
constexpr std::size_t ColumnLine = 1;
constexpr std::size_t CommentLine = 2;
constexpr std::size_t FirstSlotLine = 3;

// The base name an album line starts with; none for a comment or an empty place.
std::optional<std::string> baseOf(const std::string& line) {
    const SlotLine parsed = parseSlotLine(line);
    if (parsed.kind != SlotLineKind::Entry) {
        return std::nullopt;
    }
    const std::string& playlist = parsed.slot.PlaylistFile;
    return notesBase(playlist);
}

std::map<std::string, std::string> byBase(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> out;
    for (std::size_t i = FirstSlotLine; i < lines.size(); ++i) {
        if (const auto base = baseOf(lines[i])) {
            // emplace keeps the first line when two share a base name.
            out.emplace(*base, lines[i]);
        }
    }
    return out;
}

std::string lineOr(const std::vector<std::string>& lines, std::size_t i) {
    return i < lines.size() ? lines[i] : std::string();
}

// Holds no date, so a comment from any run is recognised. With other words here, comments already
// on discs would be kept as the author's.
constexpr const char* CommentStart = "; Made by tunebank-make";

} // namespace

std::string madeComment(const std::string& date) {
    return std::string(CommentStart) + " on " + date +
           ". Lines you change here are kept when it runs again.";
}

bool isMadeComment(const std::string& line) {
    return line.starts_with(CommentStart);
}

std::vector<std::string> mergedCatalogue(const std::vector<std::string>& made,
                                         const std::vector<std::string>& onDisc,
                                         const std::vector<std::string>& fresh) {
    std::vector<std::string> out;
    for (const std::size_t i : {TitleLine, ColumnLine}) {
        // With "Rock" made, "My Rock" on the disc and "Rock 2" fresh, "My Rock" stays; had the
        // disc still said "Rock", "Rock 2" would replace it.
        const bool changed = i >= onDisc.size() || lineOr(onDisc, i) != lineOr(made, i);
        out.push_back(changed && i < onDisc.size() ? onDisc[i] : lineOr(fresh, i));
    }
    out.push_back(lineOr(fresh, CommentLine));
    const auto madeLines = byBase(made);
    const auto freshLines = byBase(fresh);
    std::set<std::string> placed;
    // Starts at the comment's place, because a slot line may stand there if the author deleted the
    // comment.
    for (std::size_t i = FirstSlotLine - 1; i < onDisc.size(); ++i) {
        const std::string& line = onDisc[i];
        if (i == CommentLine && isMadeComment(line)) {
            continue; // the comment of the last run, replaced by this run's
        }
        const auto base = baseOf(line);
        const auto wasMade = base ? madeLines.find(*base) : madeLines.end();
        if (wasMade == madeLines.end() || wasMade->second != line) {
            out.push_back(line); // the author's own line, or one they changed
            if (base) {
                placed.insert(*base);
            }
            continue;
        }
        // An unchanged line whose album is not in fresh is dropped here, as nothing is added for
        // it.
        if (const auto now = freshLines.find(*base); now != freshLines.end()) {
            out.push_back(now->second);
            placed.insert(*base);
        }
    }
    for (std::size_t i = FirstSlotLine; i < fresh.size(); ++i) {
        const auto base = baseOf(fresh[i]);
        // A line the author took out stays out; an album new since the last run comes in.
        if (!base || (!placed.contains(*base) && !madeLines.contains(*base))) {
            out.push_back(fresh[i]);
        }
    }
    return out;
}

} // namespace tb::make
