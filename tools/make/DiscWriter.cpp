/*
 * Brings a disc folder in line with a plan while leaving alone what others wrote or changed. apply
 * first decides an action for every file by comparing the disc, the plan and the manifest of the
 * last run, and a dry run ends there. Then it writes the planned files, the catalogue, removes
 * stale files and finally writes the new manifest, which records what is really on the disc.
 * Errors pass through failed, which collects them and sets stopped_ when writing on is pointless.
 */
#include "DiscWriter.h"

#include "CatalogueMerge.h"
#include "Progress.h"
#include "TextFileBytes.h"
#include "text/TextDecoder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace tb::make {
namespace {

namespace fs = std::filesystem;

// No value means that the file could not be opened, which callers must tell from an empty file.
// For an empty one the stream insertion fails, but the string is still the correct empty one.
std::optional<std::string> readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The defaults describe a path where nothing was found. The time is in nanoseconds since the
// epoch, and device with inode identify the file itself.
struct FileState {
    bool exists = false;
    bool isFile = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

FileState stateOf(const fs::path& file) {
    struct stat st {};
    // lstat does not follow symbolic links, so a link on the disc exists but is no regular file,
    // and is never taken for one of the tool's own.
    if (::lstat(file.c_str(), &st) != 0) {
        return {};
    }
    // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005.
    return {true,
            S_ISREG(st.st_mode),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            st.st_dev,
            st.st_ino};
}

// A copy keeps its source's size and time of change; a link is the source itself.
bool sameSong(const FileState& disc, const FileState& source) {
    // Songs are compared without reading them, which would take long on a full disc. The caller
    // has made sure that the disc's file exists and is a regular one.
    return (disc.device == source.device && disc.inode == source.inode) ||
           (disc.size == source.size && disc.modified == source.modified);
}

// Two catalogues that differ in nothing but the comment saying when they were made.
bool sameButTheDate(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Lines are compared by position, and a difference passes only where both lines are such
    // comments.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(isMadeComment(a[i]) && isMadeComment(b[i]))) {
            return false;
        }
    }
    return true;
}

// The pointer leads into the list given to apply, which has to outlive the decisions. It is null
// for the catalogue, which is no planned file.
struct Decision {
    const PlannedFile* file = nullptr;
    DiscWriter::Action action = DiscWriter::Action::Write;
    std::string bytes;  // for the catalogue: what to write
    FileState source{}; // for a song: its source, which a copy or a link takes after
};

} // namespace

// The texts are for the user. The return after the switch serves a value that is none of the
// enumerators.
const char* describe(DiscWriter::Action action) {
    switch (action) {
    case DiscWriter::Action::Write:
        return "write";
    case DiscWriter::Action::Replace:
        return "replace";
    case DiscWriter::Action::Merge:
        return "replace, keeping the lines changed since tunebank-make wrote it";
    case DiscWriter::Action::Unchanged:
        return "unchanged";
    case DiscWriter::Action::KeepChanged:
        return "keep (changed since tunebank-make wrote it; --force replaces it)";
    case DiscWriter::Action::KeepForeign:
        return "keep (not written by tunebank-make, so it is never replaced)";
    case DiscWriter::Action::Remove:
        return "remove (written by the last run, no longer part of the disc)";
    case DiscWriter::Action::KeepStale:
        return "keep (no longer part of the disc, but changed since tunebank-make wrote it)";
    }
    return "";
}

DiscWriter::DiscWriter(fs::path top, std::string manifestPath, Output& output, Progress& progress,
                       Options options)
    : top_(std::move(top)), manifestPath_(std::move(manifestPath)), output_(output),
      progress_(progress), options_(options) {
}

// Whether the file is still as the last run left it, and so may be replaced or removed. Size is
// checked first because it costs no reading. A record without a hash is a song's and goes by its
// time of change; the others are read and hashed.
bool DiscWriter::asRecorded(const std::string& path, const Manifest::File& record) const {
    const FileState state = stateOf(native(path));
    if (!state.isFile || state.size != record.size) {
        return false;
    }
    if (record.sha256.empty()) {
        return state.modified == record.modified;
    }
    const auto bytes = readAll(native(path));
    return bytes && sha256(*bytes) == record.sha256;
}

// Returns true when there was an error, after reporting it, so callers can chain steps with &&.
// Once stopped_ is set, nothing in this class's code here clears it, and the remaining files are
// listed as not written.
bool DiscWriter::failed(Result& result, const std::string& path, const Output::Error& error) {
    if (!error) {
        return false;
    }
    result.failures.push_back(path + ": " + error->why);
    progress_.say(error->inSource ? "cannot read the song copied to " + native(path).string() +
                                        ": " + error->why
                                  : "cannot write " + native(path).string() + ": " + error->why);
    if (error->stopsAll) {
        stopped_ = true;
    }
    return true;
}

// The old manifest may be absent, as on a first run; then whatever already lies on the disc with
// other content counts as foreign and is kept. Failures do not throw but gather in the result.
DiscWriter::Result DiscWriter::apply(const std::vector<PlannedFile>& files,
                                     const std::string& cataloguePath,
                                     const std::vector<std::string>& catalogueLines,
                                     const std::optional<Manifest>& oldManifest,
                                     const std::string& oldManifestPath,
                                     const std::map<std::string, std::string>& baseNames) {
    Result result;
    Manifest next;
    next.baseNames = baseNames;
    // The lines as generated, not as merged: the next run compares them with the disc to see what
    // the author changed.
    next.catalogueLines = catalogueLines;
    // Null both without an old manifest and for a path it does not list; either way the file is
    // not known to be the tool's.
    const auto recordOf = [&](const std::string& path) -> const Manifest::File* {
        if (!oldManifest) {
            return nullptr;
        }
        const auto found = oldManifest->files.find(path);
        return found == oldManifest->files.end() ? nullptr : &found->second;
    };

    // What to do with each file, decided before anything is written.
    std::vector<Decision> decisions;
    std::uint64_t total = 0;
    for (const PlannedFile& f : files) {
        Decision d{&f, Action::Write, {}, f.song ? stateOf(*f.song) : FileState{}};
        const FileState disc = stateOf(native(f.path));
        if (disc.exists) {
            bool same = false;
            if (f.song) {
                same = disc.isFile && sameSong(disc, d.source);
            } else if (disc.isFile && disc.size == f.bytes.size()) {
                // A file that cannot be read gives no value, which never equals the bytes. The
                // size check before it spares reading files that must differ.
                same = readAll(native(f.path)) == f.bytes;
            }
            const Manifest::File* record = recordOf(f.path);
            // Equality is tested first, so a file with the right content counts as unchanged and
            // is recorded even if the tool did not write it. Otherwise only a recorded file may be
            // replaced, if it is as recorded or force is set; force does not reach files without a
            // record.
            if (same) {
                d.action = Action::Unchanged;
            } else if (record != nullptr && (options_.force || asRecorded(f.path, *record))) {
                d.action = Action::Replace;
            } else {
                d.action = record != nullptr ? Action::KeepChanged : Action::KeepForeign;
            }
        }
        // Only what will be written counts towards the progress total.
        if (d.action == Action::Write || d.action == Action::Replace) {
            total += f.song ? d.source.size : f.bytes.size();
        }
        decisions.push_back(std::move(d));
    }

    // The catalogue: merged with what the author changed in the last run's lines.
    const std::string freshBytes = textFileBytes(catalogueLines);
    Decision catalogue{nullptr, Action::Write, freshBytes};
    if (const FileState disc = stateOf(native(cataloguePath)); disc.exists) {
        const auto bytes = readAll(native(cataloguePath));
        const std::vector<std::string> onDisc =
            bytes ? splitLines(decodeText(*bytes)) : std::vector<std::string>{};
        const Manifest::File* record = recordOf(cataloguePath);
        // Something that is no regular file or cannot be read is left alone, record or not.
        if (!disc.isFile || !bytes) {
            catalogue.action = Action::KeepForeign;
        } else if (sameButTheDate(onDisc, catalogueLines)) {
            catalogue.action = Action::Unchanged;
            // The bytes on the disc, not the fresh ones, so that the hash recorded later fits the
            // file that stays.
            catalogue.bytes = *bytes;
            // The date the catalogue says it was made stays what it was.
            next.catalogueLines = onDisc;
        } else if (record == nullptr) {
            catalogue.action = Action::KeepForeign;
        } else {
            // A three-way merge: the last run's lines against those on the disc show the author's
            // changes, which are carried into the new lines. Force takes the new lines as they
            // are. The old manifest is certain to exist here, since a record was found in it.
            const auto merged = options_.force ? catalogueLines
                                               : mergedCatalogue(oldManifest->catalogueLines,
                                                                 onDisc, catalogueLines);
            // The author's version may already hold all that the merge yields, and then nothing is
            // written.
            if (sameButTheDate(onDisc, merged)) {
                catalogue.action = Action::Unchanged;
                catalogue.bytes = *bytes;
            } else {
                // When the merge equals the fresh lines no change of the author's survived in it,
                // so it is reported as a plain replacement.
                catalogue.action = merged == catalogueLines ? Action::Replace : Action::Merge;
                catalogue.bytes = textFileBytes(merged);
            }
        }
    }

    // Files of the last run that this one no longer makes.
    std::set<std::string> planned = {cataloguePath, manifestPath_, oldManifestPath};
    for (const PlannedFile& f : files) {
        planned.insert(f.path);
    }
    std::vector<Step> stale;
    if (oldManifest) {
        for (const auto& [path, record] : oldManifest->files) {
            // Files still planned and both manifest paths are not stale. One that is already gone
            // is skipped and so drops out of the new manifest.
            if (planned.contains(path) || !stateOf(native(path)).exists) {
                continue;
            }
            // A changed file stays, but its record is not carried over, so later runs treat it as
            // foreign.
            stale.push_back({path, asRecorded(path, record) ? Action::Remove : Action::KeepStale});
        }
    }

    for (const Decision& d : decisions) {
        result.steps.push_back({d.file->path, d.action});
    }
    result.steps.push_back({cataloguePath, catalogue.action});
    result.steps.insert(result.steps.end(), stale.begin(), stale.end());
    // Up to here the disc has only been read; everything after this changes it.
    if (options_.dryRun) {
        return result;
    }

    // Temporary files that an earlier run left when it was killed are this tool's own.
    std::set<fs::path> folders;
    for (const PlannedFile& f : files) {
        folders.insert(native(f.path).parent_path());
    }
    folders.insert(native(cataloguePath).parent_path());
    for (const fs::path& folder : folders) {
        std::error_code error;
        // With the error code, a folder that does not exist yet gives an empty range instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (isTemporaryName(entry.path().filename().string())) {
                output_.remove(entry.path());
            }
        }
    }

    progress_.begin("writing", total, Progress::Unit::Bytes);
    std::set<fs::path> made;
    std::uint64_t done = 0;
    bool linkFellBack = false;
    // A copy keeps its source's size and time of change, and a link is its source.
    const auto record = [&](const Decision& d) {
        const PlannedFile& f = *d.file;
        // A song is recorded by size and time with an empty hash, any other file by its hash with
        // time 0. asRecorded tells the two kinds apart by that empty hash.
        next.files[f.path] = f.song ? Manifest::File{"", d.source.size, d.source.modified}
                                    : Manifest::File{sha256(f.bytes), f.bytes.size(), 0};
    };
    const auto folderFor = [&](const fs::path& file) -> Output::Error {
        // insert succeeds only for a folder not met before, so each is created at most once per
        // run.
        if (made.insert(file.parent_path()).second) {
            return output_.makeFolders(file.parent_path());
        }
        return std::nullopt;
    };
    for (const Decision& d : decisions) {
        const PlannedFile& f = *d.file;
        if (d.action == Action::Unchanged) {
            record(d);
            continue;
        }
        if (d.action != Action::Write && d.action != Action::Replace) {
            // A kept file holds on to its old record, so the next run still sees that it was
            // changed rather than calling it foreign.
            if (const Manifest::File* old = recordOf(f.path); old != nullptr) {
                next.files[f.path] = *old;
            }
            continue;
        }
        if (const Manifest::File* old = recordOf(f.path); old != nullptr) {
            next.files[f.path] = *old; // until the new one is written
        }
        if (stopped_) {
            // After a stop the loop runs on, so that every remaining file is reported and keeps
            // its old record.
            result.failures.push_back(f.path + ": not written");
            continue;
        }
        const fs::path target = native(f.path);
        if (failed(result, f.path, folderFor(target))) {
            continue;
        }
        Output::Error error;
        if (f.song) {
            const std::uint64_t before = done;
            if (options_.link) {
                error = output_.link(*f.song, target);
                // The case is recognised by its message, so link has to pass on the system's text
                // unaltered for the fallback to copying to work.
                if (error && error->why == std::strerror(EXDEV)) {
                    if (!linkFellBack) {
                        progress_.say("songs on another file system than the disc are copied, "
                                      "since a hard link cannot cross file systems");
                        linkFellBack = true;
                    }
                    error.reset();
                    error = output_.copy(*f.song, target, [&](std::uint64_t n) {
                        // n is the count for this file so far, while advance wants the increase.
                        // With 1000 bytes done before, n = 300 advances by 300, and n = 700 then
                        // by 1000 + 700 - 1300 = 400.
                        progress_.advance(before + n - done);
                        done = before + n;
                    });
                }
            } else {
                error = output_.copy(*f.song, target, [&](std::uint64_t n) {
                    progress_.advance(before + n - done);
                    done = before + n;
                });
            }
            // A link reports no bytes on the way, so its whole size is added here to match the
            // total. After a fallback copy only what the copy did not report is left, which is 0
            // if it reported all.
            if (!error && options_.link) {
                progress_.advance(before + d.source.size - done);
                done = before + d.source.size;
            }
        } else {
            error = output_.write(target, f.bytes, f.executable);
            progress_.advance(f.bytes.size());
            done += f.bytes.size();
        }
        // The new record replaces the old one only after success; otherwise the manifest goes on
        // describing the earlier file.
        if (!failed(result, f.path, error)) {
            record(d);
        }
    }
    // Covers the planned files; the catalogue and the manifest are not counted.
    result.bytesWritten = done;

    // The catalogue once all it names is there.
    if (catalogue.action == Action::Write || catalogue.action == Action::Replace ||
        catalogue.action == Action::Merge) {
        // As with the planned files, the old record stands until the write succeeds.
        if (const Manifest::File* old = recordOf(cataloguePath); old != nullptr) {
            next.files[cataloguePath] = *old;
        }
        const fs::path target = native(cataloguePath);
        if (stopped_) {
            result.failures.push_back(cataloguePath + ": not written");
        } else if (!failed(result, cataloguePath, folderFor(target)) &&
                   !failed(result, cataloguePath, output_.write(target, catalogue.bytes))) {
            next.files[cataloguePath] = {sha256(catalogue.bytes), catalogue.bytes.size(), 0};
        }
    } else if (catalogue.action == Action::Unchanged) {
        // Recorded again with the bytes on the disc, which may include the author's changes; the
        // next run then finds the file as recorded.
        next.files[cataloguePath] = {sha256(catalogue.bytes), catalogue.bytes.size(), 0};
    }

    for (const Step& s : stale) {
        if (s.action != Action::Remove) {
            continue;
        }
        if (failed(result, s.path, output_.remove(native(s.path)))) {
            // A file that could not be removed stays on record, so the next run tries again.
            next.files[s.path] = oldManifest->files.at(s.path);
            continue;
        }
        // Goes up from the file's folder and ends before the top itself: for "BLUE/01 Song.mp3"
        // only BLUE is tried.
        for (fs::path folder = native(s.path).parent_path();
             folder != top_ && folder.has_parent_path(); folder = folder.parent_path()) {
            output_.removeEmptyFolder(folder);
        }
    }
    progress_.end("wrote " + Progress::bytes(done) + " into " + top_.string());

    // Comes last because it records the outcome of all the steps before, failed ones included.
    const std::string manifest = next.text();
    const fs::path manifestFile = native(manifestPath_);
    // An identical manifest is not rewritten; one that is missing gives no value, differs and is
    // written.
    if (readAll(manifestFile) != manifest &&
        !failed(result, manifestPath_, folderFor(manifestFile))) {
        failed(result, manifestPath_, output_.write(manifestFile, manifest));
    }
    // After a change of data folder the old manifest goes only if nothing failed, the writing of
    // the new one included. Otherwise it stays as a record of the earlier run.
    if (oldManifestPath != manifestPath_ && !oldManifestPath.empty() && result.failures.empty()) {
        output_.remove(native(oldManifestPath));
    }
    return result;
}

} // namespace tb::make
