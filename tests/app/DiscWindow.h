#pragma once

// The menu window on the headless engine, started in a disc folder that the test writes.

#include "app/frmMP3.h"
#include "support/BmpFile.h"
#include "support/DiscFileSystem.h"
#include "support/TempDir.h"
#include "system/HeaderPictureLoader.h"
#include "system/RecordingLauncher.h"

#include <string>
#include <vector>

namespace tb::testing {

struct DiscWindow {
    explicit DiscWindow(std::string start) : fs(std::move(start)) {}
    explicit DiscWindow(const TempDir& disc) : fs(disc.discPath()) {}

    // Form_Load, as the forms engine raises it.
    frmMP3& load() {
        w.load();
        return w;
    }

    DiscFileSystem fs;
    RecordingLauncher launcher;
    HeaderPictureLoader pictures{fs};
    std::vector<std::string> reports;
    frmMP3 w{fs, launcher, pictures, [this](const std::string& m) { reports.push_back(m); }};
};

// The example disc: its catalogue, its playlists but MISSING.M3U, and every cover.
inline void writeExampleDisc(const TempDir& disc, const std::string& folder = "") {
    disc.write(folder + "Tunebank.ini", "Music of the Year\n"
                                        "\n"
                                        "; one comment line\n"
                                        "ROCK;Rock Classics;B\n"
                                        "JAZZ;Jazz at Night|(2 CD);3i\n"
                                        "   CLASSIC\n"
                                        "\n"
                                        "POP;Pop Hits of the&NLNineties\n"
                                        "SOUNDTRACKS;Great Film Music&nlVolume 1\n"
                                        "MISSING;Lost Album\n");
    for (const char* name : {"ROCK", "JAZZ", "CLASSIC", "POP", "SOUNDTRACKS"}) {
        disc.write(folder + name + ".M3U",
                   std::string(name) + "\\01 Intro.mp3\r\n" + name + "\\02 Second.mp3\r\n");
    }
    for (const char* name : {"ROCK", "JAZZ", "CLASSIC", "POP", "SOUNDTRACKS", "MISSING"}) {
        disc.write(folder + name + ".BMP", bmpFile(65, 65));
    }
}

// A catalogue of the given slot lines after a caption and an empty column request.
inline std::string catalogueOf(const std::vector<std::string>& slotLines,
                               const std::string& request = "") {
    std::string text = "Test Disc\r\n" + request + "\r\n";
    for (const std::string& line : slotLines) {
        text += line + "\r\n";
    }
    return text;
}

} // namespace tb::testing
