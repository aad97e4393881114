/*
 * Turns album and song titles into names that a disc can hold. baseNames gives each album a short
 * capital name in two passes: names remembered from the last run claim their places first, then
 * candidateFor proposes one from the title and a number is added until it is free. songFileName
 * builds a longer, readable name from place, title and extension, and survivesFileSystems tests
 * names that already exist. withoutAccents lies under both the album names and sortKey, so they
 * treat accented letters alike.
 */
#include "DiscNames.h"

#include "AlbumFinder.h"
#include "Manifest.h"
#include "catalogue/DiscFiles.h"

#include <QString>
#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace tb::make {
namespace {

// Both the cut for proposed names and the limit for remembered ones.
constexpr std::size_t BaseNameLength = 8;
// Joliet's limit on a name, which FAT's long names also hold.
constexpr int LongestName = 64;

// One UTF-16 unit and its replacement, which may be longer than one letter, so the text can grow.
struct Letter {
    char16_t from;
    const char* to;
};

// Letters that are no accented form of another, with their usual Latin spelling.
constexpr std::array<Letter, 16> OwnLetters = {{{u'ß', "ss"},
                                                {u'Æ', "AE"},
                                                {u'æ', "ae"},
                                                {u'Ø', "O"},
                                                {u'ø', "o"},
                                                {u'Œ', "OE"},
                                                {u'œ', "oe"},
                                                {u'Đ', "D"},
                                                {u'đ', "d"},
                                                {u'Ł', "L"},
                                                {u'ł', "l"},
                                                {u'Þ', "TH"},
                                                {u'þ', "th"},
                                                {u'Ð', "D"},
                                                {u'ð', "d"},
                                                {u'ı', "i"}}};

// The stem of one of the disc's own files ("HELP" of HELP.RTF).
std::string stemOf(std::string_view file) {
    return std::string(file.substr(0, file.find('.')));
}

// Names an album must not take, in capitals because baseNames compares them exactly with capital
// candidates. A path counts by its first component only, cut at the backslash, and then by what
// comes before the dot.
std::set<std::string> reservedNames() {
    std::set<std::string> names = {"CON", "PRN", "AUX", "NUL", "AUTORUN"};
    for (int i = 1; i <= 9; ++i) {
        names.insert("COM" + std::to_string(i));
        names.insert("LPT" + std::to_string(i));
    }
    for (const std::string_view file :
         {std::string_view(CatalogueFileName), std::string_view(DataFolder),
          std::string_view(HelpFile), std::string_view(BackgroundFile),
          std::string_view(PlayerPath), std::string_view(Manifest::FileName)}) {
        std::string stem = stemOf(file.substr(0, file.find('\\')));
        std::transform(stem.begin(), stem.end(), stem.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        names.insert(stem);
    }
    return names;
}

// Takes the first eight ASCII letters and digits of the title, so "Für Elise" gives FURELISE. A
// title that leaves fewer than two, such as one in Cyrillic, is tried again with the artist in
// front, and ALBUM is the last resort. The result may be reserved or taken; baseNames settles
// that.
std::string candidateFor(const Album& album) {
    std::string name;
    for (const std::string& source : {album.title, album.artist + album.title}) {
        name.clear();
        for (const char c : withoutAccents(source)) {
            const auto u = static_cast<unsigned char>(c);
            // The bound keeps out the bytes of multi-byte UTF-8 characters, which some locales
            // count as letters.
            if (std::isalnum(u) && u < 0x80) {
                name += static_cast<char>(std::toupper(u));
            }
            if (name.size() == BaseNameLength) {
                break;
            }
        }
        if (name.size() >= 2) {
            return name;
        }
    }
    return "ALBUM";
}

// Checks a remembered name, which comes from outside this run, against the same alphabet and
// length as the new ones, with the underscore allowed besides.
bool isBaseName(const std::string& name) {
    return !name.empty() && name.size() <= BaseNameLength &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

} // namespace

std::string withoutAccents(const std::string& utf8) {
    // Decomposition splits ü into u and a combining mark, which the loop drops. The compatibility
    // form also resolves ligatures, so ﬁ becomes f and i.
    const QString decomposed =
        QString::fromStdString(utf8).normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) {
            continue;
        }
        const auto own = std::find_if(OwnLetters.begin(), OwnLetters.end(),
                                      [c](const Letter& l) { return l.from == c.unicode(); });
        if (own != OwnLetters.end()) {
            out += QLatin1String(own->to);
        } else {
            out += c;
        }
    }
    return out.toStdString();
}

// Titles that differ only in accents or case get equal keys: "Élan" and "elan" both give "elan".
std::string sortKey(const std::string& utf8) {
    return QString::fromStdString(withoutAccents(utf8)).toCaseFolded().toStdString();
}

std::vector<std::string> baseNames(const std::vector<Album>& albums,
                                   const std::map<std::string, std::string>& remembered) {
    static const std::set<std::string> reserved = reservedNames();
    std::set<std::string> taken;
    std::vector<std::string> names(albums.size());
    // Remembered names first, so that a new album never takes an old one's.
    for (std::size_t i = 0; i < albums.size(); ++i) {
        const auto found = remembered.find(albums[i].key);
        // A remembered name is used only if it is well formed, not reserved and not claimed by an
        // earlier album; insert tests and claims it in one step. An album that fails here gets a
        // new name in the second pass.
        if (found != remembered.end() && isBaseName(found->second) &&
            !reserved.contains(found->second) && taken.insert(found->second).second) {
            names[i] = found->second;
        }
    }
    for (std::size_t i = 0; i < albums.size(); ++i) {
        if (!names[i].empty()) {
            continue;
        }
        const std::string wanted = candidateFor(albums[i]);
        std::string name = wanted;
        // The number replaces the end of the wanted name where there is no room: FURELISE becomes
        // FURELIS2, and from ten on FURELI10, while BLUE becomes BLUE2. Each try starts from the
        // wanted name, so numbers do not pile up.
        for (int n = 2; reserved.contains(name) || taken.contains(name); ++n) {
            const std::string number = std::to_string(n);
            name = wanted.substr(0, BaseNameLength - number.size()) + number;
        }
        taken.insert(name);
        names[i] = name;
    }
    return names;
}

// Place 3 on disc 2 of a two-disc album, titled "AC/DC: Live?", with ".mp3" gives "2-03 AC-DC-
// Live.mp3". Separators turn into hyphens, a double quote into a single one, and wildcards and
// angle brackets vanish.
std::string songFileName(const Track& track, int place, int discs, const std::string& extension) {
    std::string number = (place < 10 ? "0" : "") + std::to_string(place);
    if (discs > 1) {
        number = std::to_string(track.disc) + "-" + number;
    }
    QString title;
    const QString given = QString::fromStdString(track.tags.title);
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QChar c = given[i];
        if (c.isSurrogate()) {
            // Joliet keeps 16-bit characters only.
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            title += ' ';
        } else if (QStringLiteral("\\/:|").contains(c)) {
            title += '-';
        } else if (c == '"') {
            title += '\'';
        } else if (!QStringLiteral("*?<>").contains(c)) {
            title += c;
        }
    }
    // Collapses the blanks that control characters left and trims the ends. Final dots go next,
    // since with an empty extension the title ends the whole name.
    title = title.simplified();
    while (title.endsWith('.') || title.endsWith(' ')) {
        title.chop(1);
    }
    if (title.isEmpty()) {
        title = QStringLiteral("Track");
    }
    const QString head = QString::fromStdString(number) + ' ';
    const QString tail = QString::fromStdString(extension);
    // Only the title is shortened, so that number and extension stay whole: "2-03 " and ".mp3"
    // leave 55 of 64 characters. The cut can expose a new blank or dot at the end, hence the
    // second trimming.
    const qsizetype room = LongestName - head.size() - tail.size();
    if (title.size() > room) {
        title = title.left(room).trimmed();
        while (title.endsWith('.')) {
            title.chop(1);
        }
    }
    return (head + title + tail).toStdString();
}

bool survivesFileSystems(const std::string& name) {
    const QString n = QString::fromStdString(name);
    // The length counts UTF-16 units, as Joliet does, not UTF-8 bytes.
    if (n.isEmpty() || n.size() > LongestName || n.endsWith('.') || n.endsWith(' ')) {
        return false;
    }
    return std::none_of(n.begin(), n.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.isSurrogate() || QStringLiteral("\\/:*?\"<>|").contains(c);
    });
}

} // namespace tb::make
