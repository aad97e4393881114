/*
 * Keeps files as entries in a map from path to kind and bytes, filled by the add methods. Every
 * lookup goes through find, so isFile, read and nativePath agree on which entry a path means.
 */
#include "MemoryFileSystem.h"

#include "text/Text.h"

namespace tb {

MemoryFileSystem::MemoryFileSystem(std::string currentDirectory)
    : currentDirectory_(std::move(currentDirectory)) {
}

void MemoryFileSystem::addFile(const std::string& path, std::string bytes) {
    // Adding the same spelling again replaces the entry, while a spelling that differs in case
    // makes a second one.
    entries_[path] = Entry{Kind::File, std::move(bytes)};
}

void MemoryFileSystem::addNonFile(const std::string& path) {
    entries_[path] = Entry{Kind::NonFile, {}};
}

void MemoryFileSystem::addUnreadable(const std::string& path) {
    entries_[path] = Entry{Kind::Unreadable, {}};
}

const std::pair<const std::string, MemoryFileSystem::Entry>*
MemoryFileSystem::find(const std::string& path) const {
    // The exact spelling goes first, or "pop.m3u" would find a stored "POP.M3U" that sorts before
    // it.
    if (auto it = entries_.find(path); it != entries_.end()) {
        return &*it;
    }
    // The first match in byte order, as the native lookup chooses among names differing in case.
    const std::string wanted = text::upper(path);
    for (const auto& entry : entries_) {
        if (text::upper(entry.first) == wanted) {
            return &entry;
        }
    }
    return nullptr;
}

bool MemoryFileSystem::isFile(const std::string& path) const {
    const auto* entry = find(path);
    // An unreadable entry counts as a file here, though read gives nothing for it.
    return entry != nullptr && entry->second.kind != Kind::NonFile;
}

std::optional<FileBytes> MemoryFileSystem::read(const std::string& path, std::size_t limit) const {
    const auto* entry = find(path);
    if (entry == nullptr || entry->second.kind != Kind::File) {
        return std::nullopt;
    }
    const std::string& bytes = entry->second.bytes;
    FileBytes result;
    // Ten bytes at limit 10 are whole; at limit 9 they are truncated.
    result.truncated = bytes.size() > limit;
    result.bytes = bytes.substr(0, limit);
    // Counts the bytes after the cut, not the size of the stored file.
    bytesRead_ += result.bytes.size();
    return result;
}

std::string MemoryFileSystem::nativePath(const std::string& path) const {
    const auto* entry = find(path);
    return entry != nullptr ? entry->first : path;
}

} // namespace tb
