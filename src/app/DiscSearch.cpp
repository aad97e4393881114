/*
 * Gathers folders that may be a mounted disc and keeps those with a catalogue. Candidates come
 * from the folders inside the user's media roots and from a mount listing, whose file URIs are
 * decoded to plain paths; discsAmong then drops repeats and tests the rest through FileSystem.
 * Folders that cannot be listed and lines that cannot be parsed are passed over without an error.
 */
#include "DiscSearch.h"

#include "catalogue/DiscFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tb {
namespace {

namespace fsys = std::filesystem;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The path of a file:/// URI, its %XX escapes decoded; empty for any other URI or a bad escape.
std::string localPath(std::string_view uri) {
    constexpr std::string_view Scheme = "file://";
    if (!uri.starts_with(Scheme) || uri.size() <= Scheme.size() || uri[Scheme.size()] != '/') {
        return {};
    }
    std::string path;
    for (std::size_t i = Scheme.size(); i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // Both digits must lie inside the string, so an escape cut off at the end counts as bad.
        // "%20" gives 2 * 16 + 0 = 32, a blank.
        const int high = i + 2 < uri.size() ? hexDigit(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? hexDigit(uri[i + 2]) : -1;
        // %00 is refused too, since a zero byte would end the path early in system calls.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return {};
        }
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

} // namespace

bool holdsCatalogue(const FileSystem& fs, const std::string& folder) {
    std::string dir = folder;
    // The lookup uses backslash paths while folders arrive with the system's slashes. DataFolder
    // is joined straight to the file name, so it must end in its own separator.
    std::replace(dir.begin(), dir.end(), '/', '\\');
    dir = withTrailingBackslash(dir);
    return fs.isFile(dir + CatalogueFileName) || fs.isFile(dir + DataFolder + CatalogueFileName);
}

std::vector<std::string> removableMediaRoots(const std::string& user) {
    // A name that would climb out of the folder names no user's media.
    if (user.empty() || user == "." || user == ".." || user.find('/') != std::string::npos) {
        return {};
    }
    return {"/media/" + user, "/run/media/" + user};
}

std::vector<std::string> foldersIn(const std::vector<std::string>& roots) {
    std::vector<std::string> folders;
    for (const std::string& root : roots) {
        std::vector<std::string> inRoot;
        std::error_code ec;
        // A root that does not exist sets ec and adds nothing; an error midway keeps the folders
        // found so far.
        for (fsys::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code lets one entry of unknown type be skipped without ending the
            // loop over its root.
            std::error_code typeError;
            if (it->is_directory(typeError)) {
                inRoot.push_back(it->path().string());
            }
        }
        // Directory order is unspecified, so sorting keeps the result stable; roots stay in the
        // order given.
        std::sort(inRoot.begin(), inRoot.end());
        folders.insert(folders.end(), inRoot.begin(), inRoot.end());
    }
    return folders;
}

std::vector<std::string> gioMountFolders(std::string_view listing) {
    // Lines such as "  Mount(0): MYDISC -> file:///media/anna/MYDISC"; a URI holds no blank.
    constexpr std::string_view Arrow = " -> ";
    std::vector<std::string> folders;
    while (!listing.empty()) {
        const std::size_t end = std::min(listing.find('\n'), listing.size());
        std::string_view line = listing.substr(0, end);
        listing.remove_prefix(std::min(end + 1, listing.size()));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t start = line.find_first_not_of(' ');
        // The last arrow is the one before the URI, even when the disc's own name contains " -> ".
        const std::size_t arrow = line.rfind(Arrow);
        if (start == std::string_view::npos || !line.substr(start).starts_with("Mount(") ||
            arrow == std::string_view::npos) {
            continue;
        }
        if (std::string path = localPath(line.substr(arrow + Arrow.size())); !path.empty()) {
            folders.push_back(std::move(path));
        }
    }
    return folders;
}

std::vector<std::string> discsAmong(const FileSystem& fs,
                                    const std::vector<std::string>& candidates) {
    std::vector<std::string> discs;
    std::vector<fsys::path> seen;
    for (const std::string& folder : candidates) {
        std::error_code ec;
        // Resolving links and dots lets two spellings of one folder compare equal; the first
        // spelling is the one returned.
        fsys::path same = fsys::weakly_canonical(folder, ec);
        if (ec) {
            same = folder;
        }
        if (std::find(seen.begin(), seen.end(), same) != seen.end()) {
            continue;
        }
        // Recorded before the catalogue test, so a folder without one is not tested again either.
        seen.push_back(same);
        if (holdsCatalogue(fs, folder)) {
            discs.push_back(folder);
        }
    }
    return discs;
}

} // namespace tb
