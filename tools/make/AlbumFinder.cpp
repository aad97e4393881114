/*
 * Walks the source folders, reads the tags of their songs and gathers the folders into albums.
 * findAlbums runs the steps in order: Walker fills one flat list of folders, readFolders adds the
 * tracks to it from several threads, discFolders decides which folders are discs of the one above,
 * and albumOf puts an album together from its tracks. The steps share that list and refer to
 * folders by index, so it must not be reordered once the walk has begun. A folder stands in it
 * before those below it, and the order of the albums found follows from that.
 */
#include "AlbumFinder.h"

#include "InParallel.h"
#include "Progress.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <system_error>
#include <thread>

namespace tb::make {
namespace {

namespace fs = std::filesystem;

// A node of the folder tree, kept in a flat vector. The walk fills the audio, pictures and
// children; tracks stays empty until readFolders has run, so discFolders has nothing to go by
// before then.
struct Folder {
    fs::path path;
    std::string key;
    std::vector<fs::path> audio;
    std::vector<fs::path> pictures;
    std::vector<std::size_t> children; // indices of the folders below it
    std::vector<Track> tracks;
};

bool isHidden(const fs::path& p) {
    return p.filename().string().starts_with('.');
}

std::string lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold in an accented name.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Stem and extension must each match whole, whatever their case: "Folder.JPG" is a cover,
// "cover-old.jpg" is not.
bool isCoverPicture(const fs::path& p) {
    static const std::set<std::string> stems = {"cover", "folder", "front"};
    static const std::set<std::string> kinds = {".jpg", ".jpeg", ".png", ".bmp", ".gif"};
    return stems.contains(lower(p.stem().string())) &&
           kinds.contains(lower(p.extension().string()));
}

// The disc number a folder's name gives it ("CD1", "Disc 2", "disk_03 - Bonus"), else 0.
int discOfFolderName(const std::string& name) {
    // One or two digits must be followed by the end or by something other than a digit, so "CD12"
    // gives 12 but "CD100" does not match and gives 0. The name must begin with the word: "Bonus
    // CD1" gives 0 too.
    static const std::regex disc(R"(^\s*(?:cd|disc|disk)\s*[-_.]?\s*(\d{1,2})(?:\D.*)?$)",
                                 std::regex::icase);
    std::smatch m;
    return std::regex_match(name, m, disc) ? std::stoi(m[1].str()) : 0;
}

// Lists folders depth first. It holds references to the caller's two vectors, which must outlive
// it.
class Walker {
public:
    Walker(std::vector<Folder>& folders, std::vector<Unreadable>& unreadable)
        : folders_(folders), unreadable_(unreadable) {}

    // Adds the folder and those below it; returns its index.
    std::size_t walk(const fs::path& dir, const std::string& key) {
        // An index and not a reference to the new folder: the recursive calls below add to the
        // same vector, which may then move its elements.
        const std::size_t self = folders_.size();
        folders_.push_back({dir, key, {}, {}, {}, {}});
        std::error_code error;
        fs::directory_iterator it(dir, error);
        if (error) {
            // A folder that cannot be opened stays in the list without files, so the index
            // returned is valid and the walk goes on with its neighbours.
            unreadable_.push_back({dir, error.message()});
            return self;
        }
        std::vector<fs::path> subfolders;
        for (const fs::directory_iterator end; it != end; it.increment(error)) {
            if (error) {
                unreadable_.push_back({dir, error.message()});
                break;
            }
            const fs::path p = it->path();
            if (isHidden(p)) {
                continue;
            }
            std::error_code kind;
            // Not following links to folders keeps a link that points back up from sending the
            // walk round in circles. A link to a file still passes the next test, as
            // is_regular_file looks at the link's target.
            if (it->is_directory(kind) && !it->is_symlink(kind)) {
                subfolders.push_back(p);
            } else if (it->is_regular_file(kind)) {
                if (isAudioFileName(p)) {
                    folders_[self].audio.push_back(p);
                } else if (isCoverPicture(p)) {
                    folders_[self].pictures.push_back(p);
                }
            }
        }
        // A directory is listed in no particular order; sorting by name makes the songs and albums
        // come out alike from run to run.
        const auto byName = [](const fs::path& a, const fs::path& b) {
            return naturalLess(a.filename().string(), b.filename().string());
        };
        std::sort(folders_[self].audio.begin(), folders_[self].audio.end(), byName);
        std::sort(subfolders.begin(), subfolders.end(), byName);
        // The folders below are walked after this one has been listed to its end, so their indices
        // are higher than self and rise in the order of their names.
        for (const fs::path& sub : subfolders) {
            const std::size_t child = walk(sub, key + "/" + sub.filename().string());
            folders_[self].children.push_back(child);
        }
        return self;
    }

private:
    std::vector<Folder>& folders_;
    std::vector<Unreadable>& unreadable_;
};

// "03 - Intro" gives track 3 and the title "Intro".
void fromFileName(const fs::path& file, TrackTags& tags) {
    const std::string stem = file.stem().string();
    std::size_t at = 0;
    int number = 0;
    // At most three digits are taken as a track number. "1999 - Party" stops at "199" with a digit
    // still to come, fails the test below and keeps its whole name as the title.
    while (at < stem.size() && std::isdigit(static_cast<unsigned char>(stem[at])) && at < 3) {
        number = number * 10 + (stem[at] - '0');
        ++at;
    }
    if (at > 0 && at < stem.size() && !std::isdigit(static_cast<unsigned char>(stem[at]))) {
        std::size_t rest = at;
        while (rest < stem.size() &&
               (stem[rest] == ' ' || stem[rest] == '-' || stem[rest] == '.' || stem[rest] == '_')) {
            ++rest;
        }
        // Something must be left after the separators: "07 -" gives no track number, and the whole
        // name becomes the title. What the tags already hold is not replaced.
        if (rest < stem.size()) {
            if (tags.track == 0) {
                tags.track = number;
            }
            if (tags.title.empty()) {
                tags.title = stem.substr(rest);
            }
        }
    }
    if (tags.title.empty()) {
        tags.title = stem;
    }
}

// The value most tracks give, the first of equals; empty when none gives one.
std::string mostCommon(const std::vector<Track>& tracks, std::string TrackTags::*field) {
    std::map<std::string, int> counts;
    std::string best;
    int bestCount = 0;
    for (const Track& t : tracks) {
        const std::string& v = t.tags.*field;
        if (v.empty()) {
            continue;
        }
        // The test is strict, so a later value must beat the count and not just reach it: A, B, B,
        // A gives B, which came to 2 first.
        if (const int n = ++counts[v]; n > bestCount) {
            best = v;
            bestCount = n;
        }
    }
    return best;
}

// Works as mostCommon does, for years from 1 to 9999; others are not counted, and 0 means that no
// track gave a usable one. orderAlbums relies on the upper limit when it places albums without a
// year.
int mostCommonYear(const std::vector<Track>& tracks) {
    std::map<int, int> counts;
    int best = 0;
    int bestCount = 0;
    for (const Track& t : tracks) {
        if (t.tags.year <= 0 || t.tags.year > 9999) {
            continue;
        }
        if (const int n = ++counts[t.tags.year]; n > bestCount) {
            best = t.tags.year;
            bestCount = n;
        }
    }
    return best;
}

// The folders below that hold the album's discs, when the folder is such an album.
std::optional<std::vector<std::pair<std::size_t, int>>>
discFolders(const std::vector<Folder>& folders, const Folder& f) {
    std::vector<std::pair<std::size_t, int>> discs;
    for (const std::size_t c : f.children) {
        // Folders without readable songs of their own, such as one of scans, have no say in
        // whether this is an album of discs.
        if (!folders[c].tracks.empty()) {
            discs.emplace_back(c, 0);
        }
    }
    if (discs.empty()) {
        return std::nullopt;
    }
    // The names decide only when all of these folders have a disc name. Then even a lone "CD1"
    // counts as a disc; with "CD1" beside "Bonus" the tags must decide.
    const bool named = std::all_of(discs.begin(), discs.end(), [&](auto& d) {
        return discOfFolderName(folders[d.first].path.filename().string()) > 0;
    });
    if (named) {
        for (auto& d : discs) {
            d.second = discOfFolderName(folders[d.first].path.filename().string());
        }
        return discs;
    }
    // Folders of one album tag, each with one disc number of its own.
    if (discs.size() < 2) {
        return std::nullopt;
    }
    // The first folder's album tag is the one that all tracks of all the folders must carry.
    const std::string album = mostCommon(folders[discs[0].first].tracks, &TrackTags::album);
    std::set<int> seen;
    for (auto& d : discs) {
        const auto& tracks = folders[d.first].tracks;
        const int disc = tracks.front().tags.disc;
        const bool oneDisc = std::all_of(tracks.begin(), tracks.end(), [&](const Track& t) {
            return t.tags.disc == disc && t.tags.album == album;
        });
        // One doubt is enough to leave the folders as separate albums: no album tag, no disc
        // number, a folder of mixed discs or albums, or a number seen before. Folders tagged 1 and
        // 2 are joined; two both tagged 1 are not.
        if (album.empty() || disc == 0 || !oneDisc || !seen.insert(disc).second) {
            return std::nullopt;
        }
        d.second = disc;
    }
    return discs;
}

// isSource: the folder is a source itself; underSource: the folder above it is one.
Album albumOf(const Folder& f, std::vector<Track> tracks, const std::vector<fs::path>& pictures,
              bool isSource, bool underSource) {
    Album a;
    a.key = f.key;
    a.folder = f.path;
    std::stable_sort(tracks.begin(), tracks.end(), [](const Track& x, const Track& y) {
        if (x.disc != y.disc) {
            return x.disc < y.disc;
        }
        // A track without a number gets the highest one there is, so it comes after the numbered
        // tracks of its disc, where file names settle the order.
        const int xt = x.tags.track > 0 ? x.tags.track : INT32_MAX;
        const int yt = y.tags.track > 0 ? y.tags.track : INT32_MAX;
        if (xt != yt) {
            return xt < yt;
        }
        return naturalLess(x.file.filename().string(), y.file.filename().string());
    });
    a.tracks = std::move(tracks);
    a.title = mostCommon(a.tracks, &TrackTags::album);
    if (a.title.empty()) {
        a.title = f.path.filename().string();
    }
    a.artist = mostCommon(a.tracks, &TrackTags::albumArtist);
    if (a.artist.empty()) {
        a.artist = mostCommon(a.tracks, &TrackTags::artist);
        // Reached when no track names an album artist. Tracks by A, A and B make "Various
        // Artists"; a track without an artist does not count as a different one.
        const bool several = std::any_of(a.tracks.begin(), a.tracks.end(), [&](const Track& t) {
            return !t.tags.artist.empty() && t.tags.artist != a.artist;
        });
        if (several) {
            a.artist = "Various Artists";
        }
    }
    // Untagged, the folder above is the artist's, as in Music/Artist/Album.
    if (a.artist.empty() && !isSource && !underSource) {
        // For a source itself the folder above lies outside what was asked for, and for a folder
        // directly under a source it is the source, whose name is no artist's.
        a.artist = f.path.parent_path().filename().string();
    }
    a.genre = mostCommon(a.tracks, &TrackTags::genre);
    a.year = mostCommonYear(a.tracks);
    std::set<int> discs;
    for (const Track& t : a.tracks) {
        discs.insert(t.disc);
        if (a.embeddedCover.empty() && !t.tags.cover.empty()) {
            a.embeddedCover = t.tags.cover;
        }
    }
    // The album has its one cover by now; the tracks need not carry their picture bytes any
    // further.
    for (Track& t : a.tracks) {
        t.tags.cover.clear();
    }
    // Counts the different numbers, not the highest: tracks of discs 1 and 3 alone give 2.
    a.discs = static_cast<int>(discs.size());
    // The outer loop sets the preference: any "cover" picture wins over a "folder" one, and that
    // over "front", whatever order the pictures come in.
    for (const char* stem : {"cover", "folder", "front"}) {
        for (const fs::path& p : pictures) {
            if (!a.coverFile && lower(p.stem().string()) == stem) {
                a.coverFile = p;
            }
        }
    }
    return a;
}

// The tags of every folder's songs. Folders are read on a few threads at once, each folder's
// songs in their order by one thread; what is found unreadable is told in the folders' order.
void readFolders(std::vector<Folder>& folders, FoundAlbums& found, Progress& progress) {
    struct Read {
        std::vector<Unreadable> unreadable;
    };
    // One element for each folder, so that threads write to different places and need no lock;
    // folders[i] is divided among them in the same way.
    std::vector<Read> reads(folders.size());
    std::atomic<std::size_t> filesRead{0};
    // The bar moves now and then while the threads read, from a thread of its own.
    std::mutex mutex;
    // Ends the reporter's wait as soon as the reading is done, instead of after the rest of its 50
    // milliseconds.
    std::condition_variable wake;
    bool finished = false;
    std::thread reporter([&] {
        std::size_t told = 0;
        std::unique_lock lock(mutex);
        // False means that the time ran out with the work unfinished. The bar is then moved by the
        // difference: with 40 told and 47 read, by 7.
        while (!wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished; })) {
            const std::size_t now = filesRead;
            progress.advance(now - told);
            told = now;
        }
        progress.advance(filesRead - told);
    });
    // What follows takes all folders to be read when this call returns. Until the join below,
    // progress is used by the reporter alone.
    inParallel(folders.size(), [&](std::size_t i) {
        Folder& f = folders[i];
        // Only the album's first cover is used; the others are not even taken out.
        bool haveCover = false;
        for (const fs::path& file : f.audio) {
            TrackRead read = readTrack(file, !haveCover);
            // Counted before the result is looked at, so unreadable files move the bar too and it
            // reaches its total.
            ++filesRead;
            if (!read.tags) {
                reads[i].unreadable.push_back({file, read.why});
                continue;
            }
            // The disc is 1 for now; findAlbums sets it once it knows whether the folder is a disc
            // of another.
            Track t{file, std::move(*read.tags), 1};
            fromFileName(file, t.tags);
            haveCover = haveCover || !t.tags.cover.empty();
            f.tracks.push_back(std::move(t));
        }
    });
    {
        // finished is a plain bool that the reporter reads under this mutex, so it must be set
        // under it as well.
        const std::lock_guard lock(mutex);
        finished = true;
    }
    wake.notify_one();
    // The reporter uses local variables of this function and must have ended before they go and
    // before progress is used here.
    reporter.join();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        for (const Unreadable& u : reads[i].unreadable) {
            progress.say("cannot read " + u.path.string() + ": " + u.why + "; left out");
            found.unreadable.push_back(u);
        }
        found.files += folders[i].tracks.size();
    }
}

} // namespace

// Goes through both names in step, a run of digits at a time where both have one, else a character
// at a time. Digit runs are compared as text and not converted, so no number is too long.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i;
            std::size_t je = j;
            while (ie < a.size() && digit(a[ie])) {
                ++ie;
            }
            while (je < b.size() && digit(b[je])) {
                ++je;
            }
            std::string_view x(a.data() + i, ie - i);
            std::string_view y(b.data() + j, je - j);
            // Leading zeros do not count, but one digit is left, so "000" becomes "0".
            while (x.size() > 1 && x.front() == '0') {
                x.remove_prefix(1);
            }
            while (y.size() > 1 && y.front() == '0') {
                y.remove_prefix(1);
            }
            // Without leading zeros the longer run is the larger number: "2" comes before "10".
            // Runs of one length compare digit by digit.
            if (x.size() != y.size()) {
                return x.size() < y.size();
            }
            if (x != y) {
                return x < y;
            }
            i = ie;
            j = je;
            continue;
        }
        const auto ca = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(a[i])));
        const auto cb = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(b[j])));
        if (ca != cb) {
            return ca < cb;
        }
        ++i;
        ++j;
    }
    // One name has run out; the one with nothing left comes first, as "Live" before "Live 2".
    if (a.size() - i != b.size() - j) {
        return a.size() - i < b.size() - j;
    }
    // Names that differ just in case or leading zeros, such as "Track 01" and "track 1", still get
    // a fixed order.
    return a < b;
}

FoundAlbums findAlbums(const std::vector<fs::path>& sources, Progress& progress) {
    FoundAlbums found;
    std::vector<Folder> folders;
    std::vector<std::size_t> roots;
    Walker walker(folders, found.unreadable);
    progress.begin("looking for albums", 0);
    for (const fs::path& source : sources) {
        std::string name = source.filename().string();
        // A path that ends in a slash has an empty file name; the whole path then starts the keys.
        roots.push_back(walker.walk(source, name.empty() ? source.string() : name));
    }
    std::size_t total = 0;
    for (const Folder& f : folders) {
        total += f.audio.size();
    }
    progress.end("found " + Progress::count(total, "audio file", "audio files") + " in " +
                 Progress::count(sources.size(), "source", "sources"));

    progress.begin("reading tags", total);
    readFolders(folders, found, progress);

    // A folder taken in as a disc of the one above it is no album of its own.
    std::vector<bool> taken(folders.size(), false);
    std::vector<std::optional<Album>> byFolder(folders.size());
    // Goes backwards, so a folder is looked at after those below it.
    for (std::size_t i = folders.size(); i-- > 0;) {
        Folder& f = folders[i];
        const auto isRoot = [&](const fs::path& p) {
            return std::any_of(roots.begin(), roots.end(),
                               [&](std::size_t r) { return folders[r].path == p; });
        };
        const bool isSource = isRoot(f.path);
        const bool underSource = isRoot(f.path.parent_path());
        if (const auto discs = discFolders(folders, f)) {
            std::vector<Track> tracks = f.tracks;
            std::vector<fs::path> pictures = f.pictures;
            for (const auto& [child, disc] : *discs) {
                taken[child] = true;
                for (Track t : folders[child].tracks) {
                    // The track's own tag comes before the folder's number: in "CD2" an untagged
                    // track gets disc 2, one tagged 3 gets 3.
                    t.disc = t.tags.disc > 0 ? t.tags.disc : disc;
                    tracks.push_back(std::move(t));
                }
                pictures.insert(pictures.end(), folders[child].pictures.begin(),
                                folders[child].pictures.end());
            }
            // Songs lying beside the disc folders still have the starting value 1 and take their
            // tag's number here.
            for (Track& t : tracks) {
                if (t.disc == 1 && t.tags.disc > 0) {
                    t.disc = t.tags.disc;
                }
            }
            byFolder[i] = albumOf(f, std::move(tracks), pictures, isSource, underSource);
        } else if (!f.tracks.empty()) {
            // A copy, because the folder above comes later in this loop and discFolders must still
            // find the tracks here.
            std::vector<Track> tracks = f.tracks;
            for (Track& t : tracks) {
                t.disc = t.tags.disc > 0 ? t.tags.disc : 1;
            }
            byFolder[i] = albumOf(f, std::move(tracks), f.pictures, isSource, underSource);
        }
    }
    // Two sources of one name give their albums the same keys; the later ones get a number.
    std::set<std::string> keys;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (byFolder[i] && !taken[i]) {
            Album& a = *byFolder[i];
            const std::string key = a.key;
            // Each try starts from the plain key, so a third "Music/Live" becomes "Music/Live (3)"
            // and not "Music/Live (2) (3)". The numbers follow the order of the sources, so
            // changing that order changes which album a key stands for.
            for (int n = 2; !keys.insert(a.key).second; ++n) {
                a.key = key + " (" + std::to_string(n) + ")";
            }
            found.albums.push_back(std::move(a));
        }
    }
    return found;
}

} // namespace tb::make
