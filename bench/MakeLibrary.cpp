// tunebank-bench-make: the music library the tunebank-make benchmark runs on, and the floor it
// is measured against.
//   tunebank-bench-make library DIR [ALBUMS TRACKS [SECONDS]]  writes ALBUMS folders of TRACKS
//                          tagged MP3 files (200 x 12 of 0.1 s), a cover in each first one
//   tunebank-bench-make tags DIR                     reads every audio file's tags and duration
//                                                   below DIR with TagLib, as the tool does
#include <QBuffer>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <taglib/attachedpictureframe.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

namespace {

namespace fs = std::filesystem;

// Low byte first, the order WAV fields and samples are stored in.
void put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// A tone, encoded once by lame at 320 kbit/s: every song of the library is a copy.
std::string toneMp3(const fs::path& dir, double seconds) {
    constexpr std::uint32_t Rate = 44100;
    std::string data;
    // 0.1 s gives 4410 samples, 8820 bytes of data. A step of 0.2 radians per sample is a tone of
    // about 1400 Hz, and the peak of 6000 stays well inside 16 bits.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(Rate * seconds); ++i) {
        const auto sample = static_cast<std::int16_t>(6000 * std::sin(i * 0.2));
        put(data, static_cast<std::uint16_t>(sample), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk
    // header and then the samples, so 8856 for 8820 bytes of data.
    put(wav, 36 + static_cast<std::uint32_t>(data.size()), 4);
    wav += "WAVEfmt ";
    // The format chunk as value and width: its length of 16, PCM, one channel, the sample rate,
    // bytes per second, bytes per sample frame, bits per sample.
    for (const auto& [v, n] :
         {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {Rate, 4}, {Rate * 2, 4}, {2u, 2}, {16u, 2}}) {
        put(wav, v, n);
    }
    wav += "data";
    put(wav, static_cast<std::uint32_t>(data.size()), 4);
    wav += data;
    const fs::path in = dir / "tone.wav";
    const fs::path out = dir / "tone.mp3";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // lame opens it.
    std::ofstream(in, std::ios::binary) << wav;
    const std::string command = "lame --quiet -b 320 '" + in.string() + "' '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("lame failed (Debian: apt-get install lame)");
    }
    std::ifstream mp3(out, std::ios::binary);
    std::ostringstream bytes;
    bytes << mp3.rdbuf();
    // Both files sit in the library's own root; a tone.mp3 left there would add its length to the
    // total that the tags mode prints.
    fs::remove(in);
    fs::remove(out);
    return bytes.str();
}

std::string jpeg(int album) {
    QImage image(300, 300, QImage::Format_RGB32);
    // Neighbouring albums get clearly different hues: album 9 has 333 and album 10 wraps from 370
    // to 10. As 37 and 360 share no factor, hues repeat only after 360 albums.
    image.fill(QColor::fromHsv(album * 37 % 360, 160, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes.toStdString();
}

int library(const fs::path& dir, int albums, int tracks, double seconds) {
    fs::create_directories(dir);
    // Encoded once, before the loops; the songs are written from these bytes and differ only in
    // the tags added afterwards.
    const std::string mp3 = toneMp3(dir, seconds);
    for (int a = 1; a <= albums; ++a) {
        char artist[32];
        char album[32];
        // There are at most 40 artist folders: album 40 goes to "Artist 00" and album 41 back to
        // "Artist 01", so 200 albums come to five for each artist.
        std::snprintf(artist, sizeof artist, "Artist %02d", a % 40);
        std::snprintf(album, sizeof album, "Album %03d", a);
        const fs::path folder = dir / artist / album;
        fs::create_directories(folder);
        for (int t = 1; t <= tracks; ++t) {
            char name[32];
            std::snprintf(name, sizeof name, "%02d.mp3", t);
            const fs::path song = folder / name;
            // Closed again at once, so that TagLib finds the whole song on disk when it opens it
            // on the next line.
            std::ofstream(song, std::ios::binary) << mp3;
            TagLib::MPEG::File file(song.c_str());
            // True creates the tag when the file has none. The tag belongs to file and must not be
            // deleted here.
            TagLib::Tag* tag = file.ID3v2Tag(true);
            tag->setArtist(artist);
            tag->setAlbum(album);
            tag->setTitle("Song number " + TagLib::String::number(t));
            tag->setTrack(static_cast<unsigned>(t));
            tag->setYear(static_cast<unsigned>(1960 + a % 60));
            if (t == 1) {
                const std::string cover = jpeg(a);
                auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
                frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
                frame->setMimeType("image/jpeg");
                frame->setPicture(
                    TagLib::ByteVector(cover.data(), static_cast<unsigned>(cover.size())));
                // The tag takes ownership of the frame, which is why it is made with new and never
                // deleted here.
                file.ID3v2Tag()->addFrame(frame);
            }
            file.save();
        }
    }
    return 0;
}

// What tunebank-make reads of each song, and nothing else.
int tags(const fs::path& dir) {
    // The clock covers the walk over the folders as well as the reading.
    const auto start = std::chrono::steady_clock::now();
    long files = 0;
    long long milliseconds = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".mp3") {
            continue;
        }
        // True asks for the audio properties too; without it the duration below would not be
        // there. Files TagLib cannot read are passed over.
        const TagLib::FileRef ref(entry.path().c_str(), true, TagLib::AudioProperties::Average);
        if (ref.isNull() || ref.audioProperties() == nullptr) {
            continue;
        }
        const TagLib::Tag* tag = ref.tag();
        milliseconds += ref.audioProperties()->lengthInMilliseconds();
        // Counts the songs that have an album tag, while the milliseconds include those without
        // one.
        files += tag->album().isEmpty() ? 0 : 1;
        (void)ref.file()->properties();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << files << " files, " << milliseconds << " ms of sound, read in " << took.count()
              << " s\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[1] : "";
    // With argc 3 the defaults apply, 5 adds ALBUMS and TRACKS, 6 adds SECONDS. 4 would be ALBUMS
    // without TRACKS and goes to the usage text.
    if (what == "library" && argc >= 3 && argc <= 6 && argc != 4) {
        // Covers are drawn and saved as JPEG by Qt, which needs no screen for that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt reads the platform name while this object is built, so the variable has to be set
        // before it.
        QGuiApplication app(argc, argv);
        return library(argv[2], argc >= 5 ? std::atoi(argv[3]) : 200,
                       argc >= 5 ? std::atoi(argv[4]) : 12, argc == 6 ? std::atof(argv[5]) : 0.1);
    }
    if (what == "tags" && argc == 3) {
        return tags(argv[2]);
    }
    std::cerr << "usage: tunebank-bench-make library DIR [ALBUMS TRACKS [SECONDS]] | tags DIR\n";
    return 2;
}
