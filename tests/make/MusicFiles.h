#pragma once

// Audio files a test makes for itself: a tone written as WAV, encoded to FLAC, MP3 or Ogg
// Vorbis by Debian's encoders, tagged with TagLib.

#include "make/TrackReader.h"

#include <QColor>
#include <filesystem>
#include <string>
#include <vector>

namespace tb::testing {

// The tags to write: TrackTags as the tool reads them, the cover any picture's bytes.
using SongTags = make::TrackTags;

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
