/*
 * Carries out a whole run: it checks the inputs, finds and orders the albums, shares them out over
 * one or more discs, then plans, writes and checks each disc in turn. The steps are methods of one
 * object that keeps the canonical paths, the contents of the optional input files and a flag for
 * unreadable input. Everything that can be refused for bad usage is looked at before the output
 * folder is touched. Unreadable input found later does not stop the work, but it decides the exit
 * status at the end. A dry run takes the same path through planning and the writer, then prints
 * the steps in place of checking the disc.
 */
#include "MakeDisc.h"

#include "AlbumFinder.h"
#include "AlbumOrder.h"
#include "CaptionMeasure.h"
#include "CoverPicture.h"
#include "DiscNames.h"
#include "DiscPlan.h"
#include "DiscWriter.h"
#include "Manifest.h"
#include "Output.h"
#include "Progress.h"
#include "app/frmMP3.h"
#include "catalogue/AlbumSlot.h"
#include "check/CheckFolder.h"
#include "check/FindingReport.h"
#include "forms/Units.h"
#include "system/HeaderPictureLoader.h"
#include "system/NativeFileSystem.h"
#include "system/RecordingLauncher.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <ostream>
#include <tuple>

namespace tb::make {
namespace {

namespace fs = std::filesystem;

// Reads a whole file as bytes. On failure it returns nullopt and puts the reason in why; on
// success why is left as it was, so callers look at the result first.
std::optional<std::string> readFile(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // errno is read straight after the failed open, before another call can overwrite it.
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

// Whether inner is outer or lies below it; both canonical.
bool within(const fs::path& inner, const fs::path& outer) {
    // The paths are compared component by component, not as text, so /a/bc is not taken to be
    // below /a/b. When outer is used up without a difference, inner is the same folder or one
    // below it.
    const auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

std::string today() {
    // The local calendar day as YYYY-MM-DD, ten characters and a NUL, which fits the buffer.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

// A tile's cover in the window's design, in pixels. (The first tile's frame is drawn taller.)
QSize designCoverSize() {
    // The size is measured on a real window built only for this, so covers follow the form's
    // design without a second copy of its numbers. This is the part that needs a QApplication.
    NativeFileSystem fs;
    RecordingLauncher launcher;
    HeaderPictureLoader pictures(fs);
    const frmMP3 window(fs, launcher, pictures, [](const std::string&) {});
    // Index 1 is the second tile, because the first one's frame is not typical. Its size is in
    // twips and is divided down to whole pixels.
    const Image& cover = window.Image1[1];
    return {static_cast<int>(cover.width()) / TwipsPerPixel,
            static_cast<int>(cover.height()) / TwipsPerPixel};
}

// The state of one run. It keeps references to the options, the output and both streams, so these
// must outlive it. It is meant for a single call of run(), since checkInputs() appends to
// sources_.
class Run {
public:
    Run(const MakeOptions& options, Output& output, std::ostream& out, std::ostream& err,
        bool terminal)
        : o_(options), output_(output), out_(out), err_(err),
          progress_(err, terminal, options.quiet) {}

    int run() {
        if (!checkInputs()) {
            return BadUsageOrInput;
        }
        FoundAlbums found = findAlbums(sources_, progress_);
        // Only folders are named here, but an unreadable path of either kind sets the flag below
        // and so leads to status 2, even though the rest is made.
        for (const Unreadable& u : found.unreadable) {
            if (fs::is_directory(u.path)) {
                say("cannot look into " + u.path.string() + ": " + u.why);
            }
        }
        inputUnreadable_ = !found.unreadable.empty();
        std::vector<Album> albums = std::move(found.albums);
        if (albums.empty()) {
            say("no audio files found in the sources; nothing to make");
            return BadUsageOrInput;
        }
        // Ordering comes before the split or pick, because the order decides which albums share a
        // disc and which are left out.
        orderAlbums(albums, o_.order);
        progress_.end("read " + Progress::count(found.files, "song", "songs") + " of " +
                      Progress::count(albums.size(), "album", "albums"));

        std::vector<std::vector<Album>> discs;
        if (albums.size() > AlbumSlotCount) {
            // Division rounded up: with 24 slots, 49 albums give (49 + 23) / 24 = 3 discs. The
            // number is needed only for the message that refuses the run.
            const std::size_t count = (albums.size() + AlbumSlotCount - 1) / AlbumSlotCount;
            if (o_.overflow == Overflow::Refuse) {
                say("found " + std::to_string(albums.size()) + " albums, but a disc holds " +
                    std::to_string(AlbumSlotCount) + ": --split makes " + std::to_string(count) +
                    " discs (" + (o_.out / "1").string() + " to /" + std::to_string(count) +
                    ") of up to " + std::to_string(AlbumSlotCount) +
                    " albums each, --pick takes the first " + std::to_string(AlbumSlotCount) +
                    " in the chosen order; nothing was written");
                return BadUsageOrInput;
            }
            if (o_.overflow == Overflow::Pick) {
                // The albums left out are named before resize() destroys them.
                for (std::size_t i = AlbumSlotCount; i < albums.size(); ++i) {
                    say("left out (--pick): " + albums[i].artist + " - " + albums[i].title + " (" +
                        albums[i].key + ")");
                }
                albums.resize(AlbumSlotCount);
                discs.push_back(std::move(albums));
            } else {
                // Consecutive runs of slots, the last one shorter: 49 albums become 0 to 23, 24 to
                // 47 and 48 alone. std::min keeps the end inside the vector, and the albums are
                // moved, so the old vector is not used afterwards.
                for (std::size_t i = 0; i < albums.size(); i += AlbumSlotCount) {
                    const auto end = std::min(albums.size(), i + AlbumSlotCount);
                    discs.emplace_back(
                        std::make_move_iterator(albums.begin() + static_cast<long>(i)),
                        std::make_move_iterator(albums.begin() + static_cast<long>(end)));
                }
            }
        } else {
            discs.push_back(std::move(albums));
        }

        if (!prepareOut()) {
            return BadUsageOrInput;
        }
        bool problems = false;
        for (std::size_t d = 0; d < discs.size(); ++d) {
            // Numbered folders and titles appear only when there really are several discs. With
            // --split and few enough albums, the disc is made in the output folder itself.
            const bool split = discs.size() > 1;
            const fs::path top = split ? out_dir_ / std::to_string(d + 1) : out_dir_;
            std::string title = o_.title ? *o_.title : defaultTitle();
            if (split) {
                title += " (" + std::to_string(d + 1) + " of " + std::to_string(discs.size()) + ")";
            }
            // makeOne() stands on the left of the || so that it runs for each disc even after an
            // earlier one had problems.
            problems = !makeOne(discs[d], top, title, split ? std::to_string(d + 1) + "/" : "") ||
                       problems;
        }
        // Unreadable input outranks problems on the disc. It is tested after the loop because
        // lastManifest() and makeOne() can set the flag as well.
        if (inputUnreadable_) {
            return BadUsageOrInput;
        }
        return problems ? MadeWithProblems : MadeClean;
    }

private:
    void say(const std::string& message) { progress_.say(message); }

    std::string defaultTitle() const {
        // The name is empty only when the source is the root folder, as the stored paths are
        // canonical; a fixed title then stands in.
        std::string name = sources_.front().filename().string();
        return name.empty() ? std::string("Tunebank") : name;
    }

    // Turns the paths into canonical form and loads the optional files, reporting the first
    // problem and returning false. It has to succeed before any other method uses sources_ or
    // out_dir_.
    bool checkInputs() {
        for (const fs::path& source : o_.sources) {
            std::error_code error;
            // Canonical paths have links and dot parts resolved, so two spellings of one folder
            // are recognised as the same in the overlap test.
            const fs::path canonical = fs::canonical(source, error);
            if (error || !fs::is_directory(canonical)) {
                say("cannot read the source " + source.string() + ": " +
                    (error ? error.message() : "not a folder"));
                return false;
            }
            for (const fs::path& other : sources_) {
                // Both directions are tested, because either the new source or the earlier one may
                // be the outer folder. The same folder given twice is caught too.
                if (within(canonical, other) || within(other, canonical)) {
                    say("the sources " + other.string() + " and " + canonical.string() +
                        " overlap: their albums would be taken twice");
                    return false;
                }
            }
            sources_.push_back(canonical);
        }
        std::error_code error;
        // The output folder need not exist yet, which canonical() would refuse; the weak form
        // resolves the part that exists and keeps the rest.
        out_dir_ = fs::weakly_canonical(fs::absolute(o_.out), error);
        if (error) {
            say("cannot use " + o_.out.string() + " as the disc's folder: " + error.message());
            return false;
        }
        for (const fs::path& source : sources_) {
            // In place, the output must be exactly the source, and the two containment tests below
            // are skipped because they would refuse that very case.
            if (o_.inPlace) {
                if (out_dir_ != source) {
                    say("--in-place makes the disc in the SOURCE itself; --out must be left out "
                        "or name it");
                    return false;
                }
                continue;
            }
            if (within(out_dir_, source)) {
                say("--out " + o_.out.string() + " lies inside the source " + source.string() +
                    ": the next run would take the disc's songs for albums of their own");
                return false;
            }
            if (within(source, out_dir_)) {
                say("the source " + source.string() + " lies inside --out " + o_.out.string() +
                    ": the disc's own files would be taken for albums; use --in-place to make "
                    "the disc from the songs where they are");
                return false;
            }
        }
        std::string why;
        if (o_.helpPage) {
            // The optional files are read now, once, so that a wrong path ends the run before
            // anything is written, and all discs share the same contents.
            helpPage_ = readFile(*o_.helpPage, why);
            if (!helpPage_) {
                say("cannot read the help page " + o_.helpPage->string() + ": " + why);
                return false;
            }
        }
        if (o_.background) {
            const auto bytes = readFile(*o_.background, why);
            if (!bytes) {
                say("cannot read the background " + o_.background->string() + ": " + why);
                return false;
            }
            // A file that can be read but not decoded gives a null image, which is a usage error
            // here and not a disc without a background.
            background_ = coverPicture(*bytes);
            if (background_->isNull()) {
                say("the background " + o_.background->string() + " is not a picture");
                return false;
            }
        }
        if (o_.windowsProgram) {
            windowsProgram_ = readFile(*o_.windowsProgram, why);
            if (!windowsProgram_) {
                say("cannot read the Windows program " + o_.windowsProgram->string() + ": " + why);
                return false;
            }
        }
        return true;
    }

    // The disc's folder, made and found writable before any other work is written.
    bool prepareOut() {
        if (o_.dryRun) {
            return true;
        }
        if (const auto failure = output_.makeFolders(out_dir_)) {
            say("cannot make the disc's folder " + out_dir_.string() + ": " + failure->why);
            return false;
        }
        // An empty file is written and removed again to learn whether the folder accepts files,
        // since an existing folder may still refuse them.
        const fs::path probe = out_dir_ / ".tbmake-probe";
        if (const auto failure = output_.write(probe, "")) {
            say("cannot write into " + out_dir_.string() + ": " + failure->why);
            return false;
        }
        output_.remove(probe);
        return true;
    }

    // The last run's manifest: in the data folder, or where the other choice puts it.
    std::pair<std::optional<Manifest>, std::string> lastManifest(const fs::path& top) {
        // The layout chosen for this run is tried first, then the opposite one, so a disc is still
        // recognised after --data-at-top was added or dropped. In-place discs count as having
        // their data at the top.
        for (const bool atTop : {o_.dataAtTop || o_.inPlace, !(o_.dataAtTop || o_.inPlace)}) {
            const std::string path = dataPrefix(atTop) + Manifest::FileName;
            if (!fs::exists(top / path)) {
                continue;
            }
            std::string why;
            const auto text = readFile(top / path, why);
            auto manifest = text ? Manifest::parse(*text) : std::nullopt;
            if (!manifest) {
                say("cannot read the manifest " + (top / path).string() + ": " +
                    (text ? "it is damaged" : why) +
                    "; the files on the disc are all kept as they are");
                // An empty manifest is returned, not nullopt. With no records in it, the files on
                // the disc count as not written by this tool, and DiscWriter keeps such files.
                inputUnreadable_ = true;
                return {Manifest{}, path};
            }
            return {std::move(manifest), path};
        }
        return {std::nullopt, {}};
    }

    bool makeOne(const std::vector<Album>& albums, const fs::path& top, const std::string& title,
                 const std::string& prefix) {
        // The old manifest is used twice: its base names go into the naming of the albums, and its
        // file records tell the writer what the last run left.
        auto [old, oldPath] = lastManifest(top);
        const std::vector<std::string> bases =
            baseNames(albums, old ? old->baseNames : std::map<std::string, std::string>{});
        std::map<std::string, std::string> named;
        for (std::size_t i = 0; i < albums.size(); ++i) {
            // bases runs parallel to albums, one name for each at the same index. The map by album
            // key is what the writer is given for the new manifest.
            named[albums[i].key] = bases[i];
        }

        DiscSpec spec;
        spec.top = top;
        spec.dataAtTop = o_.dataAtTop;
        spec.inPlace = o_.inPlace;
        spec.title = title;
        spec.columns = o_.columns;
        spec.styles = o_.styles;
        // The width alone decides, since the option parser sets width and height together.
        spec.coverSize =
            o_.coverWidth > 0 ? QSize(o_.coverWidth, o_.coverHeight) : designCoverSize();
        spec.helpPage = helpPage_;
        if (background_) {
            spec.background = *background_;
        }
        spec.windowsProgram = windowsProgram_;
        spec.date = today();
        progress_.begin("covers, notes and captions for " + top.string(), albums.size());
        const DiscPlan plan =
            planDisc(albums, bases, spec, measure_, [this] { progress_.advance(); });
        progress_.end("planned " + Progress::count(albums.size(), "album", "albums") + " for " +
                      top.string());
        // A cover that cannot be read does not stop the disc; it is reported and turns the exit
        // status into 2.
        for (const Unreadable& u : plan.unreadable) {
            say("cannot read the cover " + u.path.string() + ": " + u.why);
            inputUnreadable_ = true;
        }
        for (const std::string& notice : plan.notices) {
            say(notice);
        }

        // The options are given by position as force, link, dryRun. All three are bool, so a
        // changed order would compile and silently swap their meaning.
        DiscWriter writer(top, plan.manifestPath, output_, progress_,
                          {o_.force, o_.link, o_.dryRun});
        const DiscWriter::Result written =
            writer.apply(plan.files, plan.cataloguePath, plan.catalogueLines, old, oldPath, named);
        // A dry run ends here and counts as free of problems, because there is no newly written
        // disc to check.
        if (o_.dryRun) {
            printPlan(top, albums, plan, written);
            return true;
        }
        for (const DiscWriter::Step& s : written.steps) {
            // Only files that were kept or merged are told, as there the result can differ from
            // the plan. Plain writes and replacements pass without a message.
            if (s.action == DiscWriter::Action::KeepChanged ||
                s.action == DiscWriter::Action::KeepForeign ||
                s.action == DiscWriter::Action::KeepStale ||
                s.action == DiscWriter::Action::Merge) {
                say(prefix + s.path + ": " + describe(s.action));
            }
        }
        if (!written.failures.empty()) {
            say(Progress::count(written.failures.size(), "file", "files") + " of " + top.string() +
                " could not be written; the disc is not complete");
        }

        // The check reads the folder from disk, so it must follow apply(). It runs even after
        // failed writes, to show what state the disc is in.
        progress_.begin("checking " + top.string(), 0);
        const check::FolderCheck checked = check::checkFolder(top.string());
        if (checked.outcome == check::DiscCheck::Outcome::CouldNotLook) {
            say("cannot check " + top.string() + ": " + checked.failure);
            return false;
        }
        std::vector<check::Finding> findings = checked.findings;
        for (check::Finding& f : findings) {
            // With several discs the findings get the disc's number in front, such as 2/, as
            // otherwise the same path on two discs could not be told apart.
            f.file = prefix + f.file;
        }
        check::printFindings(out_, findings, check::Format::Text);
        out_.flush();
        progress_.end("checked " + top.string() + ": " + check::countsOf(findings));
        // A disc is good only if every planned write worked and the findings pass; strict mode is
        // handed on to that judgement.
        return written.failures.empty() && !check::fails(findings, o_.strict);
    }

    void printPlan(const fs::path& top, const std::vector<Album>& albums, const DiscPlan& plan,
                   const DiscWriter::Result& written) {
        out_ << top.string() << ": " << Progress::count(albums.size(), "album", "albums")
             << ", catalogue " << plan.cataloguePath << '\n';
        for (std::size_t i = 0; i < albums.size(); ++i) {
            const Album& a = albums[i];
            // plan.albums is read by the same index as albums, so the plan must keep their order.
            out_ << "  " << plan.albums[i].slotLine << "\n      " << a.key << ": "
                 << Progress::count(a.tracks.size(), "song", "songs") << ", cover "
                 << plan.albums[i].cover << '\n';
        }
        std::size_t unchanged = 0;
        for (const DiscWriter::Step& s : written.steps) {
            if (s.action == DiscWriter::Action::Unchanged) {
                // Unchanged files are only counted, which keeps the listing to what a real run
                // would act on or deliberately leave.
                ++unchanged;
                continue;
            }
            out_ << "  " << describe(s.action) << ": " << s.path << '\n';
        }
        out_ << "  " << Progress::count(unchanged, "file", "files") << " unchanged\n";
    }

    const MakeOptions& o_;
    Output& output_;
    std::ostream& out_;
    std::ostream& err_;
    Progress progress_;
    CaptionMeasure measure_;
    // Canonical and free of overlaps, in the order given; the first one supplies the default
    // title.
    std::vector<fs::path> sources_;
    fs::path out_dir_;
    std::optional<std::string> helpPage_;
    std::optional<QImage> background_;
    std::optional<std::string> windowsProgram_;
    // Once set during the work it is not cleared again, so one unreadable input on an early disc
    // still shows in the exit status.
    bool inputUnreadable_ = false;
};

} // namespace

int makeDisc(const MakeOptions& options, Output& output, std::ostream& out, std::ostream& err,
             bool errIsTerminal) {
    return Run(options, output, out, err, errIsTerminal).run();
}

} // namespace tb::make
