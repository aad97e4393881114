/*
 * Turns one audio file into either its tags or the reason there are none. readTrack first tries a
 * plain open to get the system's own error message, then lets TagLib parse the file, and gives up
 * when the result is not valid or has no sample rate. The common tag fields are taken first; the
 * property map then supplies the album artist and disc, and fills in a track or year that is still
 * 0. Texts from both sources go through the same cleaning.
 */
#include "TrackReader.h"

#include "EmbeddedCover.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>
#include <unistd.h>

namespace tb::make {
namespace {

// The reader's own complaints about odd files would interleave with ours; ours name the file.
class QuietListener : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

// The listener is static because TagLib keeps the pointer it is given; a local one would be gone
// by the next complaint. The second static makes the call happen once, however many files are
// read, and its comma expression gives the void call a value to initialize it with.
void silenceTagLib() {
    static QuietListener quiet;
    static const bool once = (TagLib::setDebugListener(&quiet), true);
    (void)once;
}

std::string text(const TagLib::String& s) {
    std::string out = s.to8Bit(true);
    // Control characters (a tag may hold line ends or NULs) become blanks, then blanks at the
    // ends go.
    for (char& c : out) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
        // blanked as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    // A non-blank exists here, so the search from the end cannot fail: "  ab " has first 2 and
    // last 3, which gives 2 characters.
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// "3", "3/12" or " 03 of 12": the number it starts with, 0 for none.
int leadingNumber(const std::string& s) {
    std::size_t at = 0;
    while (at < s.size() && s[at] == ' ') {
        ++at;
    }
    int n = 0;
    const auto [end, error] = std::from_chars(s.data() + at, s.data() + s.size(), n);
    (void)end;
    // No digits, a negative number or one too large for int all give 0, the same as a missing
    // field.
    return error == std::errc() && n > 0 ? n : 0;
}

std::string property(const TagLib::PropertyMap& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.isEmpty()) {
        return {};
    }
    return text(found->second.front());
}

// Why a file cannot be opened at all, as the system says it.
std::optional<std::string> cannotOpen(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace

bool isAudioFileName(const std::filesystem::path& file) {
    static constexpr std::array<std::string_view, 18> extensions = {
        ".mp3", ".mp2", ".flac", ".ogg", ".oga", ".opus", ".spx", ".m4a", ".m4b",
        ".mp4", ".wav", ".wma",  ".asf", ".aif", ".aiff", ".ape", ".wv",  ".mpc"};
    std::string ext = file.extension().string();
    // The list is in lower case, so ".MP3" is lowered before the search. tolower is undefined for
    // negative values, hence the unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

TrackRead readTrack(const std::filesystem::path& file, bool withCover) {
    silenceTagLib();
    if (auto why = cannotOpen(file)) {
        return {std::nullopt, *why};
    }
    const TagLib::FileRef ref(file.c_str(), true, TagLib::AudioProperties::Average);
    if (ref.isNull() || !ref.file()->isValid()) {
        return {std::nullopt, "not an audio file that can be read (damaged, cut short, or of "
                              "another kind than its name says)"};
    }
    const TagLib::AudioProperties* audio = ref.audioProperties();
    // A file with no sound in it that the reader finds still gets properties, all zero.
    if (audio == nullptr || audio->sampleRate() <= 0) {
        return {std::nullopt, "its sound cannot be read (damaged or cut short)"};
    }
    TrackTags tags;
    tags.durationMs = std::max(0, audio->lengthInMilliseconds());
    if (const TagLib::Tag* tag = ref.tag()) {
        tags.album = text(tag->album());
        tags.artist = text(tag->artist());
        tags.title = text(tag->title());
        tags.genre = text(tag->genre());
        // A number above 9999 counts as not given, which lets the property map below have its
        // turn.
        tags.year = tag->year() <= 9999 ? static_cast<int>(tag->year()) : 0;
        tags.track = tag->track() <= 9999 ? static_cast<int>(tag->track()) : 0;
    }
    const TagLib::PropertyMap map = ref.file()->properties();
    tags.albumArtist = property(map, "ALBUMARTIST");
    tags.disc = leadingNumber(property(map, "DISCNUMBER"));
    if (tags.track == 0) {
        tags.track = leadingNumber(property(map, "TRACKNUMBER"));
    }
    if (tags.year == 0) {
        // A date written year first gives its year, since reading stops at the first character
        // that is not a digit.
        tags.year = leadingNumber(property(map, "DATE"));
    }
    if (withCover) {
        tags.cover = embeddedCover(*ref.file());
    }
    return {std::move(tags), {}};
}

} // namespace tb::make
