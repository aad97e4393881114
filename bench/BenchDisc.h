#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tb::bench {

// A generated disc for the benchmarks: catalogue, covers, background, playlists, notes and
// help page, all made from code so that every run measures the same bytes.
class BenchDisc {
public:
    struct Options {
        int albums = 24;
        int songsPerAlbum = 12;
        long long firstPlaylistLines = -1; // album 1's playlist length; songsPerAlbum when < 0
        std::size_t firstNotesBytes = 0;   // album 1's RTF notes; the usual short page when 0
    };

    // Writes into a fresh folder under the system's temporary directory, removed again with
    // the object.
    explicit BenchDisc(const Options& options);
    // Writes into dir, which is kept.
    BenchDisc(const std::filesystem::path& dir, const Options& options);
    ~BenchDisc();
    BenchDisc(const BenchDisc&) = delete;
    BenchDisc& operator=(const BenchDisc&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // The name of album i (from 1) as the catalogue writes its base name.
    static std::string baseName(int album);

    // Playlist lines in shuffled order, CR LF ended, so that a sort has work to do.
    static std::string playlist(int album, long long lines);
    // An RTF page of about size bytes: font and colour tables, styled paragraphs of prose.
    static std::string notes(int album, std::size_t size);
    // A 24-bit uncompressed BMP with a pattern that differs by seed.
    static std::string bitmap(int width, int height, int seed);

private:
    void write(const Options& options) const;

    std::filesystem::path dir_;
    bool owned_ = false;
};

} // namespace tb::bench
