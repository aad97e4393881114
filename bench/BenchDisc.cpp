/*
 * Builds the files a Tunebank window starts from as byte strings in memory, then writes them out
 * one at a time. Both constructors settle the folder first and then run write, which loops over
 * the albums, asks the static generators for playlist, cover and notes, and gathers one catalogue
 * line per album for the ini file written after the loop. The generators use no object state and
 * seed themselves from their arguments, so equal arguments give equal bytes within one build.
 * Randomness from the system goes into the temporary folder's name alone, and owned_ tells the
 * destructor whether that folder is its to remove.
 */
#include "BenchDisc.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

namespace tb::bench {
namespace {

// Cover and background in the sizes the window draws them at 15 twips to the pixel: a cover
// is 975 twips across, a 24-album window's client area 12120 x 8070.
constexpr int CoverPixels = 65;
constexpr int BackgroundWidth = 808;
constexpr int BackgroundHeight = 538;

constexpr const char* Words[] = {"river", "night", "golden", "song",  "blue",  "harbour",
                                 "light", "echo",  "winter", "dance", "slow",  "fire",
                                 "paper", "moon",  "sister", "road",  "glass", "morning"};

void putFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Low byte first whatever the host's byte order, as BMP fields need: 808 in 4 bytes becomes 28 03
// 00 00.
void putLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// padded(7, 2) gives "07". A number already wider than width is kept whole; the max with 0 stops a
// negative count from turning into a huge unsigned length.
std::string padded(long long n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))),
                       '0') +
           s;
}

std::filesystem::path freshTempDir() {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("tunebank-bench-" + std::to_string(rng()));
        // False means the name is already taken, so another number is tried; other failures throw
        // from here.
        if (std::filesystem::create_directory(dir)) {
            return dir;
        }
    }
    throw std::runtime_error("no temporary folder for the benchmark disc");
}

} // namespace

BenchDisc::BenchDisc(const Options& options) : dir_(freshTempDir()), owned_(true) {
    write(options);
}

// owned_ keeps its default of false, so the destructor leaves this folder alone. An existing
// folder is accepted, and files of the same names in it are overwritten.
BenchDisc::BenchDisc(const std::filesystem::path& dir, const Options& options) : dir_(dir) {
    std::filesystem::create_directories(dir_);
    write(options);
}

BenchDisc::~BenchDisc() {
    if (owned_) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string BenchDisc::baseName(int album) {
    return "ALBUM" + padded(album, 2);
}

std::string BenchDisc::playlist(int album, long long lines) {
    // A negative count is treated as 0 and gives an empty playlist.
    std::vector<long long> order(static_cast<std::size_t>(std::max(0LL, lines)));
    std::iota(order.begin(), order.end(), 1);
    std::mt19937 rng(static_cast<std::uint32_t>(album));
    std::shuffle(order.begin(), order.end(), rng);
    std::string out;
    // 48 bytes cover the longest usual line: 8 for the folder, 6 digits, two spaces, two words of
    // up to 7 letters and 13 for the " (Live)" ending make 43.
    out.reserve(order.size() * 48);
    const std::string folder = baseName(album) + "\\";
    for (long long n : order) {
        // The words follow from the song number, not from its place in the shuffle. Song 9 of
        // album 1 takes words 9 and 9 / 7 = 1 and is a multiple of 3: "ALBUM01\000009 dance night
        // (Live).mp3".
        const auto w = static_cast<std::size_t>(n);
        out += folder;
        out += padded(n, 6);
        out += ' ';
        out += Words[w % std::size(Words)];
        out += ' ';
        out += Words[(w / 7) % std::size(Words)];
        out += (n % 3 == 0) ? " (Live).mp3\r\n" : ".mp3\r\n";
    }
    return out;
}

std::string BenchDisc::notes(int album, std::size_t size) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                      "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                      "{\\f1\\fswiss\\fcharset0 Arial;}}"
                      "{\\colortbl;\\red0\\green0\\blue0;\\red160\\green0\\blue0;"
                      "\\red0\\green64\\blue128;}\n"
                      "\\pard\\qc\\f1\\fs32\\b " +
                      baseName(album) + "\\b0\\par\n";
    std::mt19937 rng(static_cast<std::uint32_t>(album) * 7919u);
    long long paragraph = 0;
    // The size is checked between paragraphs, so the page can run past it by part of a paragraph,
    // and a size below the header's own gives just the title. Adding 16 on the left avoids an
    // unsigned wrap for small sizes.
    while (out.size() + 16 < size) {
        out += "\\pard\\ql\\f0\\fs22 ";
        const int sentences = 3 + static_cast<int>(rng() % 5);
        for (int s = 0; s < sentences; ++s) {
            const int words = 6 + static_cast<int>(rng() % 10);
            for (int w = 0; w < words; ++w) {
                const char* word = Words[rng() % std::size(Words)];
                switch (rng() % 16) {
                case 0:
                    out.append("{\\b ").append(word).append("}");
                    break;
                case 1:
                    out.append("{\\i ").append(word).append("}");
                    break;
                case 2:
                    out.append("{\\cf2 ").append(word).append("}");
                    break;
                case 3:
                    // Takes the place of the drawn word, so that the reader also meets a hex
                    // escape: E9 is e acute in code page 1252.
                    out += "caf\\'e9";
                    break;
                default:
                    out += word;
                }
                out += w + 1 < words ? " " : ". ";
            }
        }
        out += ++paragraph % 8 == 0 ? "\\par\\par\n" : "\\par\n";
    }
    out += "}";
    return out;
}

std::string BenchDisc::bitmap(int width, int height, int seed) {
    // BMP rows are padded to a multiple of 4 bytes: 65 pixels need 195 bytes and take 196, while
    // 808 pixels need 2424 and take no padding.
    const int rowBytes = (width * 3 + 3) & ~3;
    const auto dataSize = static_cast<std::uint32_t>(rowBytes * height);
    std::string out = "BM";
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. A cover
    // holds 196 * 65 = 12740 bytes of pixels, 12794 in all.
    putLe(out, 54 + dataSize, 4);
    putLe(out, 0, 4);
    putLe(out, 54, 4);
    putLe(out, 40, 4);
    putLe(out, static_cast<std::uint32_t>(width), 4);
    putLe(out, static_cast<std::uint32_t>(height), 4);
    putLe(out, 1, 2);
    putLe(out, 24, 2);
    putLe(out, 0, 4);
    putLe(out, dataSize, 4);
    putLe(out, 2835, 4);
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Bytes go out as blue, green, red. The ramp reaches 255 at the far edge and the seed
            // shifts it with wrap-around: x = 64 of 65 with seed 1 gives 255 + 37 = 292, stored as
            // 36. The max with 1 keeps a one-pixel side from dividing by zero.
            row += static_cast<char>((x * 255 / std::max(1, width - 1) + seed * 37) & 0xFF);
            row += static_cast<char>((y * 255 / std::max(1, height - 1) + seed * 91) & 0xFF);
            row += static_cast<char>(((x ^ y) * 4 + seed * 53) & 0xFF);
        }
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        out += row;
    }
    return out;
}

void BenchDisc::write(const Options& options) const {
    std::string catalogue = "Tunebank Benchmark Disc\r\n\r\n";
    for (int a = 1; a <= options.albums; ++a) {
        const std::string base = baseName(a);
        static constexpr const char* Styles[] = {"B", "", "3", "I", "3B", ""};
        // Album 4 becomes "ALBUM04;Album 4 blue|(2 CD);3B".
        catalogue.append(base).append(";Album ").append(std::to_string(a)).append(" ");
        catalogue.append(Words[a % std::size(Words)]);
        if (a % 4 == 0) {
            catalogue.append("|(2 CD)");
        }
        catalogue.append(";").append(Styles[a % std::size(Styles)]).append("\r\n");

        // 0 is a real length here and gives album 1 an empty playlist; only a negative value falls
        // back to songsPerAlbum.
        const long long lines = (a == 1 && options.firstPlaylistLines >= 0)
                                    ? options.firstPlaylistLines
                                    : options.songsPerAlbum;
        putFile(dir_ / (base + ".M3U"), playlist(a, lines));
        putFile(dir_ / (base + ".BMP"), bitmap(CoverPixels, CoverPixels, a));
        const std::size_t notesSize =
            (a == 1 && options.firstNotesBytes > 0) ? options.firstNotesBytes : 2000;
        putFile(dir_ / (base + ".RTF"), notes(a, notesSize));
    }
    putFile(dir_ / "Tunebank.ini", catalogue);
    putFile(dir_ / "BG_TBNK.BMP", bitmap(BackgroundWidth, BackgroundHeight, 0));
    putFile(dir_ / "HELP.RTF", notes(0, 3000));
}

} // namespace tb::bench
