/*
 * Makes real audio files and pictures for the tests and runs outside programs. A song starts as a
 * generated WAV, which writeSong passes to a command-line encoder; tagSong then opens the finished
 * file with TagLib to add text tags and, in a second step, a cover. Everything started here goes
 * through runProgram, which waits for the program and returns its status and output. Failures in
 * encoding or tagging throw, so a test cannot go on with a missing song.
 */
#include "MusicFiles.h"

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// Lowest byte first, as WAV headers need it: 8000 is 0x1F40 and gives 40 1F. With 4 bytes the
// whole value is written.
void put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

std::string wav(double seconds) {
    constexpr int Rate = 8000;
    const auto frames = static_cast<std::uint32_t>(seconds * Rate);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The peak of 6000 fits easily in 16 bits. Going through int16_t and then uint16_t keeps
        // the two's complement bits of negative samples.
        put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(6000 * std::sin(i * 0.2))),
            2);
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header, hence 36. One second
    // has 8000 frames, so 16000 bytes of data and a size of 16036.
    put(out, 36 + static_cast<std::uint32_t>(data.size()), 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2); // PCM
    put(out, 1, 2); // mono
    put(out, Rate, 4);
    put(out, Rate * 2, 4); // bytes a second
    // Bytes per frame, then bits per sample: one channel of 16 bits takes 2 bytes.
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

bool onPath(const std::string& program) {
    // "command" is built into the shell, so it needs sh. The name goes into the line unquoted and
    // has to be a plain word.
    return runProgram({"sh", "-c", "command -v " + program + " >/dev/null"}).status == 0;
}

std::string mimeOf(const std::string& bytes) {
    // Tells PNG by its signature and takes everything else for JPEG, the other format the tests
    // use.
    return bytes.starts_with("\x89PNG") ? "image/png" : "image/jpeg";
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

bool haveEncoders() {
    // Looked up once per process, as each check starts a shell.
    static const bool have = onPath("flac") && onPath("lame") && onPath("oggenc");
    return have;
}

void writeSong(const fs::path& file, double seconds) {
    fs::create_directories(file.parent_path());
    const std::string ext = file.extension().string();
    // A WAV is written in place; other songs get a temporary beside them, such as
    // "track1.flac.tmp.wav". Extensions are matched in lower case only.
    const fs::path source = ext == ".wav" ? file : fs::path(file.string() + ".tmp.wav");
    std::ofstream(source, std::ios::binary) << wav(seconds);
    if (ext == ".wav") {
        return;
    }
    std::vector<std::string> argv;
    if (ext == ".flac") {
        argv = {"flac", "--silent", "--force", "-o", file.string(), source.string()};
    } else if (ext == ".mp3") {
        argv = {"lame", "--quiet", source.string(), file.string()};
    } else if (ext == ".ogg") {
        argv = {"oggenc", "--quiet", "-o", file.string(), source.string()};
    } else {
        throw std::runtime_error("no encoder for " + ext);
    }
    const ProgramRun run = runProgram(argv);
    // Removed before the status is looked at, so a failed encoding does not leave the temporary in
    // the library.
    fs::remove(source);
    if (run.status != 0) {
        throw std::runtime_error("cannot encode " + file.string() + ": " + run.err);
    }
}

void tagSong(const fs::path& file, const SongTags& tags) {
    {
        // The inner block closes this handle, with the text tags saved, before the file is opened
        // again for the cover.
        TagLib::FileRef ref(file.c_str());
        if (ref.isNull()) {
            throw std::runtime_error("TagLib cannot open " + file.string());
        }
        TagLib::PropertyMap map;
        const auto set = [&](const char* key, const std::string& value) {
            // Empty values are left out, so the file lacks the tag instead of holding an empty
            // one. Numbers of 0 or less become empty below for the same reason.
            if (!value.empty()) {
                map.replace(key, TagLib::String(value, TagLib::String::UTF8));
            }
        };
        set("ALBUM", tags.album);
        set("ALBUMARTIST", tags.albumArtist);
        set("ARTIST", tags.artist);
        set("TITLE", tags.title);
        set("GENRE", tags.genre);
        set("DATE", tags.year > 0 ? std::to_string(tags.year) : "");
        set("TRACKNUMBER", tags.track > 0 ? std::to_string(tags.track) : "");
        set("DISCNUMBER", tags.disc > 0 ? std::to_string(tags.disc) : "");
        ref.file()->setProperties(map);
        ref.save();
    }
    if (tags.cover.empty()) {
        return;
    }
    const TagLib::ByteVector picture(tags.cover.data(), static_cast<unsigned>(tags.cover.size()));
    const std::string ext = file.extension().string();
    if (ext == ".mp3") {
        TagLib::MPEG::File mp3(file.c_str());
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setMimeType(mimeOf(tags.cover));
        frame->setPicture(picture);
        // true creates the ID3v2 tag if the file has none. The tag takes ownership of the frame,
        // as the FLAC and Ogg files do of their picture, so nothing is deleted here.
        mp3.ID3v2Tag(true)->addFrame(frame);
        mp3.save();
    } else if (ext == ".flac" || ext == ".ogg") {
        auto* p = new TagLib::FLAC::Picture;
        p->setType(TagLib::FLAC::Picture::FrontCover);
        p->setMimeType(mimeOf(tags.cover));
        p->setData(picture);
        if (ext == ".flac") {
            TagLib::FLAC::File flac(file.c_str());
            flac.addPicture(p);
            flac.save();
        } else {
            TagLib::Ogg::Vorbis::File ogg(file.c_str());
            ogg.tag()->addPicture(p);
            ogg.save();
        }
    } else {
        throw std::runtime_error("no cover for " + ext + " files in the tests");
    }
}

std::string pictureBytes(QColor colour, int size, const char* format) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes into bytes, and save needs it open first.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& input) {
    // Arrays, not string literals, because mkstemp writes the real name over the X's. Using files
    // instead of pipes means a program with much output cannot block while the parent waits.
    char outName[] = "/tmp/tunebank-run-out-XXXXXX";
    char errName[] = "/tmp/tunebank-run-err-XXXXXX";
    char inName[] = "/tmp/tunebank-run-in-XXXXXX";
    const int out = ::mkstemp(outName);
    const int err = ::mkstemp(errName);
    const int in = ::mkstemp(inName);
    // Afterwards the file is rewound: the child shares this descriptor's offset and would
    // otherwise find itself at the end of its input.
    if (::write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("cannot write a program's input");
    }
    ::lseek(in, 0, SEEK_SET);
    ProgramRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        // execvp needs the null at the end and returns only on failure. The child then leaves with
        // 127, the shell's status for a command not found, through _exit, so it does not run the
        // parent's exit handlers.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal has no exit status and is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const int fd : {out, err, in}) {
        ::close(fd);
    }
    // Read by name after the program has ended, so the output is complete and reading starts at
    // the beginning.
    run.out = slurp(outName);
    run.err = slurp(errName);
    for (const char* name : {outName, errName, inName}) {
        ::unlink(name);
    }
    return run;
}

} // namespace tb::testing
