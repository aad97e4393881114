/*
 * Builds the sample music library on disk and runs the maker and the checker on it as separate
 * programs. Songs are first encoded by writeSong and then tagged by tagSong, which needs the file
 * to exist. The remaining helpers read a finished disc back: treeOf turns a folder into a map that
 * can be compared between runs, and baseNamesOf recovers from the catalogue the names the tool
 * chose, so tests need not predict them.
 */
#include "Library.h"

#include "catalogue/CatalogueReader.h"
#include "text/TextDecoder.h"

#include <QColor>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tb::testing {

namespace fs = std::filesystem;

const char* const JapaneseFolder = "日本語 <é>:ü?";

void writeLibrary(const TempDir& dir) {
    const fs::path music = dir.path() / "Music";
    // Not in alphabetical order, so a song list sorted by title instead of track would be noticed.
    const std::vector<std::string> aurora = {"Première", "Über", "Coda"};
    for (std::size_t i = 0; i < aurora.size(); ++i) {
        const fs::path song = music / "Aurora" / ("track" + std::to_string(i + 1) + ".flac");
        writeSong(song);
        tagSong(song, {.album = "Aurora Fields",
                       .albumArtist = "Élodie",
                       .artist = "Élodie",
                       .title = aurora[i],
                       .genre = "Ambient",
                       .year = 2001,
                       .track = static_cast<int>(i + 1),
                       .cover = i == 0 ? pictureBytes(QColor(220, 20, 20), 200, "PNG") : ""});
    }
    int n = 0;
    for (const std::string title : {"Dark", "Light"}) {
        ++n;
        // Both songs are 01.ogg with track 1 and no disc number in their tags; only the folders
        // CD1 and CD2 tell the discs apart.
        const fs::path song = music / "Night" / ("CD" + std::to_string(n)) / "01.ogg";
        writeSong(song);
        tagSong(song, {.album = "Night Music",
                       .albumArtist = "Moon",
                       .artist = "Moon",
                       .title = title,
                       .track = 1,
                       .cover = n == 1 ? pictureBytes(QColor(20, 200, 20), 90, "JPEG") : ""});
    }
    n = 0;
    for (const std::string title : {"Blue", "Green"}) {
        ++n;
        const fs::path song = music / "Harbour" / (title + ".mp3");
        writeSong(song);
        tagSong(
            song,
            {.album = "Harbour Lights", .artist = "Zed", .title = title, .year = 1999, .track = n});
    }
    dir.write("Music/Harbour/cover.jpg", pictureBytes(QColor(20, 20, 220), 120, "JPEG"));
    // No tags here, so titles and track numbers can come only from the file names. The second name
    // holds a "*", which FAT does not allow.
    writeSong(music / JapaneseFolder / "01 - 日本語の歌.wav");
    writeSong(music / JapaneseFolder / "02 - a*b.wav");
}

ProgramRun make(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {TUNEBANK_MAKE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv);
}

ProgramRun check(const fs::path& disc) {
    return runProgram({TUNEBANK_CHECK, disc.string()});
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Tree treeOf(const fs::path& dir) {
    Tree tree;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // Inode and time come before the bytes, so a file rewritten with equal content still
        // compares as different.
        tree[fs::relative(e.path(), dir).string()] =
            std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec) + " " +
            (e.is_regular_file() ? fileText(e.path()) : std::string("folder"));
    }
    return tree;
}

std::vector<std::string> baseNamesOf(const fs::path& catalogue) {
    std::vector<std::string> names;
    const auto lines = splitLines(decodeText(fileText(catalogue)));
    // The first two lines are the title and the number of columns; slots start at index 2.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const SlotLine line = parseSlotLine(lines[i]);
        if (line.kind == SlotLineKind::Entry) {
            const std::string& picture = line.slot.PictureFile;
            // Drops a four-character ending such as ".BMP": "ROCK.BMP" has 8 characters, and the
            // first 4 give "ROCK".
            names.push_back(picture.substr(0, picture.size() - 4));
        }
    }
    return names;
}

} // namespace tb::testing
