#pragma once

#include "Manifest.h"
#include "Output.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tb::make {

class Progress;

// One file of the disc as this run makes it.
struct PlannedFile {
    std::string path;                          // from the disc's top folder, with "/"
    std::string bytes;                         // made here, or
    std::optional<std::filesystem::path> song; // copied (or linked) from the source
    bool executable = false;
};

// Brings a disc folder to the planned files without losing an author's work: a file is
// replaced only while it is as the last run left it (the manifest says so), a file the
// author changed is kept unless forced, a file tunebank-make did not write is never
// replaced or removed, and files the last run wrote that are no longer planned are removed
// while unchanged. The catalogue is merged line by line (CatalogueMerge.h) and written after
// everything it names; the manifest comes last.
class DiscWriter {
public:
    struct Options {
        bool force = false;
        bool link = false;
        bool dryRun = false;
    };

    enum class Action {
        Write,
        Replace,
        Merge,
        Unchanged,
        KeepChanged,
        KeepForeign,
        Remove,
        KeepStale
    };
    struct Step {
        std::string path;
        Action action;
    };

    struct Result {
        std::vector<Step> steps;
        std::vector<std::string> failures; // "PATH: reason"
        std::uint64_t bytesWritten = 0;
    };

    DiscWriter(std::filesystem::path top, std::string manifestPath, Output& output,
               Progress& progress, Options options);

    // catalogue: the path and fresh lines of the catalogue; oldManifest the last run's, if any
    // (at oldManifestPath, which may differ when the data folder moved).
    Result apply(const std::vector<PlannedFile>& files, const std::string& cataloguePath,
                 const std::vector<std::string>& catalogueLines,
                 const std::optional<Manifest>& oldManifest, const std::string& oldManifestPath,
                 const std::map<std::string, std::string>& baseNames);

private:
    std::filesystem::path native(const std::string& path) const { return top_ / path; }
    // Whether the file on disc is as the record says this tool left it.
    bool asRecorded(const std::string& path, const Manifest::File& record) const;
    bool failed(Result& result, const std::string& path, const Output::Error& error);

    std::filesystem::path top_;
    std::string manifestPath_;
    Output& output_;
    Progress& progress_;
    Options options_;
    bool stopped_ = false;
};

// What a step does, for the plan that --dry-run prints and for messages.
const char* describe(DiscWriter::Action action);

} // namespace tb::make
