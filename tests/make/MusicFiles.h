#pragma once

// Audio files a test makes for itself: a tone written as WAV, encoded to FLAC, MP3 or Ogg
// Vorbis by Debian's encoders, tagged with TagLib.

#include <QColor>
#include <filesystem>
#include <string>
#include <vector>

namespace tb::testing {

struct SongTags {
    std::string album;
    std::string albumArtist;
    std::string artist;
    std::string title;
    std::string genre;
    int year = 0;
    int track = 0;
    int disc = 0;
    std::string cover; // picture bytes to embed, any format
};

// Whether flac, lame and oggenc are there to encode with.
bool haveEncoders();

// A file of about seconds of a tone, of the kind its extension names (.wav, .flac, .mp3, .ogg).
void writeSong(const std::filesystem::path& file, double seconds = 0.2);

void tagSong(const std::filesystem::path& file, const SongTags& tags);

// A picture of one colour in a format Qt writes ("PNG", "JPEG", "BMP").
std::string pictureBytes(QColor colour, int size, const char* format);

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program with these arguments, no shell between, and waits for it.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& input = {});

} // namespace tb::testing
