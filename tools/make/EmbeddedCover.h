#pragma once

#include <string>

namespace TagLib {
class File;
}

namespace tb::make {

// The bytes of the front cover stored in an audio file: an ID3v2 picture (MP3, WAV, AIFF), a
// FLAC or Vorbis comment picture (FLAC, Ogg Vorbis, Opus, Speex), an MP4 "covr" item, an ASF
// picture or an APE cover item. The front cover when one is marked so, else the first
// picture; empty when there is none.
std::string embeddedCover(TagLib::File& file);

} // namespace tb::make
