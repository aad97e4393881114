// The whole window on a disc cut from the input, driven by user events as the view sends them.
//
// Input: sections, each a line "#>name" and the bytes up to the next "\n#>" or the end.
//   ini, data-ini         the catalogue in the start folder or in DATA\
//   m3u N, rtf N, txt N, bmp N
//                         the playlist, notes or cover of the N-th entry of the catalogue
//   nonfile N [EXT], unreadable N [EXT], nonfile NAME, unreadable NAME
//                         the N-th entry's playlist (or its file with extension EXT), or the
//                         file NAME, is a folder, or a file that cannot be read
//   help, bg              HELP.RTF and BG_TBNK.BMP
//   events                three bytes per event: what, and two arguments
// After start-up and after every event the window's invariants are checked.
#include "FuzzCheck.h"
#include "app/frmMP3.h"
#include "catalogue/CatalogueReader.h"
#include "support/MemoryFileSystem.h"
#include "system/HeaderPictureLoader.h"
#include "system/RecordingLauncher.h"
#include "text/TextDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* StartDir = "C:\\DISC";
constexpr std::size_t MaxEvents = 64;

struct Section {
    std::string name;
    std::string_view bytes;
};

std::vector<Section> sectionsOf(std::string_view input) {
    std::vector<Section> out;
    std::size_t pos = input.starts_with("#>") ? 0 : input.find("\n#>");
    while (pos != std::string_view::npos) {
        const std::size_t nameStart = pos + (input[pos] == '\n' ? 3 : 2);
        const std::size_t nameEnd = std::min(input.find('\n', nameStart), input.size());
        const std::size_t next = input.find("\n#>", nameEnd);
        const std::size_t bodyStart = std::min(nameEnd + 1, input.size());
        const std::size_t bodyEnd = next == std::string_view::npos ? input.size() : next;
        out.push_back({std::string(input.substr(nameStart, nameEnd - nameStart)),
                       input.substr(bodyStart, std::max(bodyStart, bodyEnd) - bodyStart)});
        pos = next;
    }
    return out;
}

// Base names of the catalogue's entries, as the window will read them.
std::vector<std::string> entryNames(std::string_view catalogue) {
    std::vector<std::string> names;
    const auto lines = tb::splitLines(tb::decodeText(catalogue));
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const tb::SlotLine parsed = tb::parseSlotLine(lines[i]);
        if (parsed.kind == tb::SlotLineKind::Entry) {
            const std::string& playlist = parsed.slot.PlaylistFile;
            names.push_back(playlist.substr(0, playlist.size() - 4));
        }
    }
    return names;
}

class Run {
public:
    Run()
        : pictures_(fs_, [](const std::string&) {}),
          window_(fs_, launcher_, pictures_, [](const std::string&) {}) {}

    void build(const std::vector<Section>& sections) {
        std::string_view catalogue;
        bool haveCatalogue = false;
        bool inData = false;
        for (const Section& s : sections) {
            if (s.name == "ini" || s.name == "data-ini") {
                catalogue = s.bytes;
                haveCatalogue = true;
                inData = s.name == "data-ini";
            }
        }
        const std::string base = std::string(StartDir) + (inData ? "\\DATA\\" : "\\");
        if (haveCatalogue) {
            fs_.addFile(base + "Tunebank.ini", std::string(catalogue));
        }
        const std::vector<std::string> names = entryNames(catalogue);
        for (const Section& s : sections) {
            const std::size_t blank = s.name.find(' ');
            const std::string kind = s.name.substr(0, blank);
            const std::string argument = blank == std::string::npos ? "" : s.name.substr(blank + 1);
            std::string stem = "NONE";
            if (!names.empty()) {
                stem = names[std::strtoul(argument.c_str(), nullptr, 10) % names.size()];
            }
            // What a nonfile or unreadable section names: an entry's file, or a file by name.
            std::string target = base + stem + ".M3U";
            if (!argument.empty() && (argument[0] < '0' || argument[0] > '9')) {
                target = base + argument;
            } else if (const std::size_t ext = argument.find(' '); ext != std::string::npos) {
                target = base + stem + "." + argument.substr(ext + 1);
            }
            const std::string bytes(s.bytes);
            if (kind == "m3u" || kind == "rtf" || kind == "txt" || kind == "bmp") {
                std::string ext = kind;
                std::transform(ext.begin(), ext.end(), ext.begin(), ::toupper);
                fs_.addFile(base + stem + "." + ext, bytes);
            } else if (kind == "nonfile") {
                fs_.addNonFile(target);
            } else if (kind == "unreadable") {
                fs_.addUnreadable(target);
            } else if (kind == "help") {
                fs_.addFile(base + "HELP.RTF", bytes);
            } else if (kind == "bg") {
                fs_.addFile(base + "BG_TBNK.BMP", bytes);
            } else if (kind == "events") {
                events_ = s.bytes;
            }
        }
    }

    void go() {
        window_.load();
        check();
        for (std::size_t e = 0; e + 2 < events_.size() && e / 3 < MaxEvents; e += 3) {
            send(static_cast<std::uint8_t>(events_[e]), static_cast<std::uint8_t>(events_[e + 1]),
                 static_cast<std::uint8_t>(events_[e + 2]));
            check();
        }
    }

private:
    static int button(std::uint8_t b) {
        static constexpr int Buttons[] = {tb::buttons::Left, tb::buttons::Right,
                                          tb::buttons::Middle};
        return Buttons[b % 3];
    }

    // As the view delivers them: only to a shown control, keys to the focused one.
    void send(std::uint8_t what, std::uint8_t a, std::uint8_t b) {
        tb::frmMP3& w = window_;
        const int tile = a % 24;
        switch (what % 11) {
        case 0:
            if (w.Label1[tile].visible()) {
                w.Label1[tile].mouseDown(button(b));
                w.Label1[tile].click();
            }
            break;
        case 1:
            if (w.Image1[tile].visible()) {
                w.Image1[tile].mouseDown(button(b));
                w.Image1[tile].click();
            }
            break;
        case 2:
            if (w.lstList.visible()) {
                w.lstList.mouseDown(tb::buttons::Left);
                w.lstList.setListIndex(static_cast<int>(a) - 1);
                w.lstList.click();
                w.lstList.mouseDown(tb::buttons::Left);
                w.lstList.dblClick();
            }
            break;
        case 3:
            if (tb::Control* focused = w.focusedControl()) {
                focused->keyPress(a % 2 == 0 ? tb::KeyEscape : a);
            }
            break;
        case 4:
            if (w.RTFBox1.visible()) {
                w.RTFBox1.mouseDown(button(b));
                w.RTFBox1.click();
            }
            break;
        case 5:
            w.Help.mouseDown(tb::buttons::Left);
            w.Help.click();
            break;
        case 6:
            w.mouseDown(button(b));
            break;
        case 7:
            w.Label3.mouseDown(tb::buttons::Left);
            w.Label3.click();
            w.Label3.mouseDown(tb::buttons::Left);
            w.Label3.dblClick();
            break;
        case 8:
            // The user resizes the window, also far past what the layout made.
            w.setSize(a * 400.0, b * 400.0);
            break;
        case 9:
            if (w.txtText1.visible()) {
                w.txtText1.setText(
                    tb::decodeText(std::string{static_cast<char>(a), static_cast<char>(b)}));
            }
            break;
        case 10:
            // The player stops or starts being startable, or the desktop answers later; then
            // answers what waits.
            launcher_.setResult(a % 3 == 0   ? tb::LaunchResult::Started
                                : a % 3 == 1 ? tb::LaunchResult::Failed
                                             : tb::LaunchResult::Pending);
            if (b % 2 == 0) {
                launcher_.answerPending(b % 4 == 0);
                window_.postedEvents()->runWaiting();
            }
            break;
        }
    }

    void check() {
        const tb::frmMP3& w = window_;
        FUZZ_CHECK(w.OpenTile >= -1 && w.OpenTile < tb::AlbumSlotCount);
        FUZZ_CHECK(w.SongListSorted == 0 || w.SongListSorted == -1);
        FUZZ_CHECK(w.SkipClick == 0 || w.SkipClick == -1);
        FUZZ_CHECK(w.OpenTile >= 0 || w.SongListSorted == 0);
        for (int i = 0; i < tb::AlbumSlotCount; ++i) {
            FUZZ_CHECK((w.Label1[i].foreColor() == tb::colours::Red) == (i == w.OpenTile));
        }
        // One popup layer: the song list or the box; the credit comes and goes as a pair.
        FUZZ_CHECK(!(w.lstList.visible() && w.RTFBox1.visible()));
        FUZZ_CHECK(w.Label4.visible() == w.txtText1.visible());
        if (const tb::Control* focused = w.focusedControl()) {
            FUZZ_CHECK(focused->visible() && focused->windowed());
        }
        // The closing click empties the list before hiding it; a shown list holds the songs.
        if (w.lstList.visible() && w.ListShows == tb::frmMP3::ListContent::Songs) {
            const auto shown = static_cast<std::size_t>(w.lstList.listCount());
            FUZZ_CHECK(shown == w.Songs.size() || shown == w.Songs.size() + 1);
        }

        std::string program = w.PlayerCmd;
        if (!program.empty() && program.back() == ' ') {
            program.pop_back();
        }
        const auto& launches = launcher_.launches();
        for (; seenLaunches_ < launches.size(); ++seenLaunches_) {
            const auto& launch = launches[seenLaunches_];
            FUZZ_CHECK(launch.program == program);
            FUZZ_CHECK(launch.argument.starts_with(w.BaseDir));
            const std::string rest = launch.argument.substr(w.BaseDir.size());
            const bool isPlaylist =
                std::any_of(w.AlbumSlots.begin(), w.AlbumSlots.end(),
                            [&](const tb::AlbumSlot& s) { return s.PlaylistFile == rest; });
            const bool isSong = std::find(w.Songs.begin(), w.Songs.end(), rest) != w.Songs.end();
            FUZZ_CHECK(isPlaylist || isSong);
        }
    }

    tb::MemoryFileSystem fs_{StartDir};
    tb::RecordingLauncher launcher_;
    tb::HeaderPictureLoader pictures_;
    tb::frmMP3 window_;
    std::string_view events_;
    std::size_t seenLaunches_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Run run;
    run.build(sectionsOf(input));
    run.go();
    return 0;
}
