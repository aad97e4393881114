// Writing a disc again: what the author changed stays, what the tool never wrote is never
// touched, and a failed write leaves no half-written file.
#include "make/DiscWriter.h"

#include "make/Manifest.h"
#include "make/Progress.h"
#include "support/TempDir.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace tb::make {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below a folder with its bytes, inode and time of change.
std::map<std::string, std::tuple<std::string, ino_t, std::int64_t>> snapshot(const fs::path& dir) {
    std::map<std::string, std::tuple<std::string, ino_t, std::int64_t>> files;
    // The iterator visits entries in no fixed order; the map sorts them by relative path, so two
    // snapshots can be compared with ==. The top folder itself is not among the entries.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // Folders get empty bytes but keep their inode and time, so even a temporary file created
        // and removed inside a folder shows as a change of the folder's time. Nanoseconds tell
        // apart two writes within one second.
        files[fs::relative(e.path(), dir).string()] = {
            e.is_regular_file() ? read(e.path()) : "", st.st_ino,
            st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
    }
    return files;
}

// Runs out of space once so many bytes are written.
class FillingDisk : public Output {
public:
    explicit FillingDisk(std::size_t room) : room_(room) {}

protected:
    Error writeAll(int fd, std::string_view bytes) override {
        // A write that does not fit is refused whole and takes nothing from the room, so a smaller
        // one may still succeed later. With room for 100, a 13-byte file passes and leaves 87, and
        // a 5000-byte write then fails.
        if (bytes.size() > room_) {
            return Failure{std::strerror(ENOSPC), true};
        }
        room_ -= bytes.size();
        return Output::writeAll(fd, bytes);
    }
    // The size argument is not used. Copies go straight to readAndWrite because the full-disk test
    // needs a copied song to run out of room just as written bytes do.
    Error copyAll(int in, int out, std::uint64_t, const Copied& copied) override {
        return readAndWrite(in, out, copied);
    }

private:
    std::size_t room_;
};

class DiscWriterTest : public ::testing::Test {
protected:
    // One call stands for one run of the tool: the writer is new each time, and what it knows of
    // earlier runs comes only from the disc folder. Tests can therefore edit the disc between
    // calls.
    DiscWriter::Result write(Output& output, const std::vector<PlannedFile>& planned,
                             const std::vector<std::string>& lines, bool force = false) {
        std::ostringstream messages;
        Progress progress(messages, false, true);
        DiscWriter writer(disc.path(), "DATA/TBMAKE.SUM", output, progress, {force, false, false});
        // Before the first run there is no TBMAKE.SUM, and the writer is given nullopt, meaning no
        // record of files it wrote.
        const auto text = fs::exists(disc.path() / "DATA/TBMAKE.SUM")
                              ? Manifest::parse(read(disc.path() / "DATA/TBMAKE.SUM"))
                              : std::nullopt;
        return writer.apply(planned, "DATA/Tunebank.ini", lines, text, "DATA/TBMAKE.SUM",
                            {{"Music/Rock", "ROCK"}});
    }
    // Uses a plain Output, so these runs have no limit on room.
    DiscWriter::Result write(const std::vector<PlannedFile>& planned,
                             const std::vector<std::string>& lines, bool force = false) {
        Output output;
        return write(output, planned, lines, force);
    }
    DiscWriter::Action actionOf(const DiscWriter::Result& r, const std::string& path) {
        for (const auto& s : r.steps) {
            if (s.path == path) {
                return s.action;
            }
        }
        // Marks the test as failed but lets it go on. The Unchanged returned next is only a
        // filler, and a test that expects Unchanged still fails when the step is missing.
        ADD_FAILURE() << "no step for " << path;
        return DiscWriter::Action::Unchanged;
    }

    // GoogleTest builds a new fixture for each test, so folders and edits to the catalogue do not
    // carry over to the next one.
    testing::TempDir source;
    testing::TempDir disc;
    std::vector<std::string> catalogue = {"Disc", "", "; Made by tunebank-make on 2025-01-01.",
                                          "ROCK;Rock"};
    std::vector<PlannedFile> files() const {
        // Tests rely on this order: changed[0] has to be ROCK.RTF. The first and last files carry
        // their bytes, the song names a source file to copy, and the final true marks autorun.sh
        // as executable, checked below as mode 0755.
        return {{"DATA/ROCK.RTF", "{\\rtf1 notes}", {}, false},
                {"DATA/ROCK/01 One.mp3", "", source.path() / "one.mp3", false},
                {"autorun.sh", "#!/bin/sh\n", {}, true}};
    }
};

TEST_F(DiscWriterTest, WritesEverythingThenChangesNothingTheSecondTime) {
    source.write("one.mp3", "ID3 song bytes");
    const auto first = write(files(), catalogue);
    EXPECT_TRUE(first.failures.empty());
    EXPECT_EQ(read(disc.path() / "DATA/ROCK.RTF"), "{\\rtf1 notes}");
    EXPECT_EQ(read(disc.path() / "DATA/ROCK/01 One.mp3"), "ID3 song bytes");
    // Each line ends in CR LF, the empty one and the last one included.
    EXPECT_EQ(read(disc.path() / "DATA/Tunebank.ini"),
              "Disc\r\n\r\n; Made by tunebank-make on 2025-01-01.\r\nROCK;Rock\r\n");
    struct stat st {};
    ASSERT_EQ(::stat((disc.path() / "autorun.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    const auto before = snapshot(disc.path());
    // The same run on another day: only the catalogue's date would differ.
    catalogue[2] = "; Made by tunebank-make on 2025-02-02.";
    // The date line now differs from the one on the disc, yet the catalogue also has to come out
    // as Unchanged. A date alone is no reason to write.
    const auto second = write(files(), catalogue);
    EXPECT_TRUE(second.failures.empty());
    for (const auto& s : second.steps) {
        EXPECT_EQ(s.action, DiscWriter::Action::Unchanged) << s.path;
    }
    // Stricter than the steps: the snapshot takes in TBMAKE.SUM and the folders as well, so
    // rewriting a file with the same bytes would fail here through its time or inode.
    EXPECT_EQ(snapshot(disc.path()), before);
}

TEST_F(DiscWriterTest, KeepsWhatTheAuthorChangedUnlessForced) {
    source.write("one.mp3", "song");
    write(files(), catalogue);
    disc.write("DATA/ROCK.RTF", "my own notes");
    auto changed = files();
    // Now three texts differ: the one written by the first run, the author's on the disc and the
    // newly planned one. The author's has to win until force is given.
    changed[0].bytes = "{\\rtf1 new notes}";
    const auto kept = write(changed, catalogue);
    EXPECT_EQ(actionOf(kept, "DATA/ROCK.RTF"), DiscWriter::Action::KeepChanged);
    EXPECT_EQ(read(disc.path() / "DATA/ROCK.RTF"), "my own notes");
    // Still the author's on the next run too.
    EXPECT_EQ(actionOf(write(changed, catalogue), "DATA/ROCK.RTF"),
              DiscWriter::Action::KeepChanged);
    const auto forced = write(changed, catalogue, true);
    EXPECT_EQ(actionOf(forced, "DATA/ROCK.RTF"), DiscWriter::Action::Replace);
    EXPECT_EQ(read(disc.path() / "DATA/ROCK.RTF"), "{\\rtf1 new notes}");
}

TEST_F(DiscWriterTest, NeverReplacesAFileItDidNotWriteNotEvenForced) {
    source.write("one.mp3", "song");
    // These files exist before any run, so no manifest lists them. That is what separates
    // KeepForeign from the KeepChanged case, where the tool wrote the file first and force may
    // replace it.
    disc.write("DATA/ROCK.RTF", "the author's notes, there before");
    disc.write("DATA/Tunebank.ini", "The author's catalogue\r\n");
    const auto r = write(files(), catalogue, true);
    EXPECT_EQ(actionOf(r, "DATA/ROCK.RTF"), DiscWriter::Action::KeepForeign);
    EXPECT_EQ(actionOf(r, "DATA/Tunebank.ini"), DiscWriter::Action::KeepForeign);
    EXPECT_EQ(read(disc.path() / "DATA/ROCK.RTF"), "the author's notes, there before");
    EXPECT_EQ(read(disc.path() / "DATA/Tunebank.ini"), "The author's catalogue\r\n");
    // A file already as it would be written is taken for its own.
    disc.write("DATA/ROCK.RTF", "{\\rtf1 notes}");
    EXPECT_EQ(actionOf(write(files(), catalogue), "DATA/ROCK.RTF"), DiscWriter::Action::Unchanged);
}

TEST_F(DiscWriterTest, RemovesWhatItWroteThatIsNoLongerWantedUnlessChanged) {
    source.write("one.mp3", "song");
    auto more = files();
    more.push_back({"DATA/JAZZ.RTF", "{\\rtf1 jazz}", {}, false});
    more.push_back({"DATA/FOLK.RTF", "{\\rtf1 folk}", {}, false});
    more.push_back({"DATA/JAZZ/01 Blue.mp3", "", source.path() / "one.mp3", false});
    // This run records all the files as written by the tool. The edits come after it, so FOLK.RTF
    // no longer matches its record while JAZZ.RTF still does.
    write(more, catalogue);
    disc.write("DATA/FOLK.RTF", "changed by the author");
    // Never planned and never recorded, so no run may remove it.
    disc.write("DATA/JAZZ/mine.txt", "the author's own");
    const auto r = write(files(), catalogue);
    EXPECT_EQ(actionOf(r, "DATA/JAZZ.RTF"), DiscWriter::Action::Remove);
    EXPECT_EQ(actionOf(r, "DATA/JAZZ/01 Blue.mp3"), DiscWriter::Action::Remove);
    EXPECT_EQ(actionOf(r, "DATA/FOLK.RTF"), DiscWriter::Action::KeepStale);
    EXPECT_FALSE(fs::exists(disc.path() / "DATA/JAZZ.RTF"));
    EXPECT_FALSE(fs::exists(disc.path() / "DATA/JAZZ/01 Blue.mp3"));
    // The folder stays: it holds a file the tool did not write.
    EXPECT_TRUE(fs::exists(disc.path() / "DATA/JAZZ/mine.txt"));
    EXPECT_EQ(read(disc.path() / "DATA/FOLK.RTF"), "changed by the author");
}

TEST_F(DiscWriterTest, ASongChangedInTheSourceIsCopiedAgain) {
    source.write("one.mp3", "first take");
    write(files(), catalogue);
    // The new take is 19 bytes against 10, so the two differ in size even if both were written
    // within one tick of the clock.
    source.write("one.mp3", "second take, longer");
    const auto r = write(files(), catalogue);
    EXPECT_EQ(actionOf(r, "DATA/ROCK/01 One.mp3"), DiscWriter::Action::Replace);
    EXPECT_EQ(read(disc.path() / "DATA/ROCK/01 One.mp3"), "second take, longer");
}

TEST_F(DiscWriterTest, AFullDiskLeavesWholeFilesOnlyAndTheNextRunFinishes) {
    source.write("one.mp3", std::string(5000, 's'));
    // Enough for the 13 bytes of ROCK.RTF but not for the 5000-byte song, so the run fails partway
    // with some files already finished.
    FillingDisk full(100);
    const auto r = write(full, files(), catalogue);
    ASSERT_FALSE(r.failures.empty());
    // Nothing half-written, and no temporary file left behind.
    for (const auto& e : fs::recursive_directory_iterator(disc.path())) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".tbmake-")) << e.path();
    }
    EXPECT_FALSE(fs::exists(disc.path() / "DATA/ROCK/01 One.mp3"));
    // The catalogue comes to only 59 bytes, but it has to be missing too: it names ROCK, whose
    // song is not there.
    EXPECT_FALSE(fs::exists(disc.path() / "DATA/Tunebank.ini"));
    // With room again, the disc is finished and the files already there are its own.
    const auto again = write(files(), catalogue);
    EXPECT_TRUE(again.failures.empty());
    EXPECT_EQ(actionOf(again, "DATA/ROCK.RTF"), DiscWriter::Action::Unchanged);
    EXPECT_EQ(read(disc.path() / "DATA/ROCK/01 One.mp3"), std::string(5000, 's'));
    EXPECT_TRUE(fs::exists(disc.path() / "DATA/Tunebank.ini"));
}

TEST(Manifest, ReadsBackWhatItWrote) {
    Manifest m;
    m.files["DATA/A.RTF"] = {std::string(64, 'a'), 12, 0};
    // A tab in the path, which is also the separator between the fields of a line, so the text has
    // to escape it. The hash is empty here, and that must survive as well.
    m.files["DATA/A/01 Tab\there.mp3"] = {"", 5000, 1'700'000'000'123'456'789};
    // Backslash and line feed need the same care: one could be taken for an escape, the other for
    // the end of the line.
    m.baseNames["Music/Back\\slash/New\nLine"] = "A";
    m.catalogueLines = {"Disc", "", "A;Alpha\tBeta"};
    const auto back = Manifest::parse(m.text());
    // An assertion that stops the test, since back is dereferenced from here on.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->files.size(), 2u);
    // Nineteen digits fit in 64 bits but not exactly in a double, so a detour through floating
    // point would show here.
    EXPECT_EQ(back->files.at("DATA/A/01 Tab\there.mp3").modified, 1'700'000'000'123'456'789);
    EXPECT_EQ(back->files.at("DATA/A.RTF").sha256, std::string(64, 'a'));
    EXPECT_EQ(back->baseNames, m.baseNames);
    EXPECT_EQ(back->catalogueLines, m.catalogueLines);
    // The last case is good text with one malformed line added. The whole parse has to fail,
    // rather than return a manifest that silently lacks an entry.
    for (const std::string& bad :
         std::vector<std::string>{"", "not a manifest\n", m.text() + "file\tshort\t1\tX\n"}) {
        EXPECT_FALSE(Manifest::parse(bad)) << bad;
    }
}

} // namespace
} // namespace tb::make
