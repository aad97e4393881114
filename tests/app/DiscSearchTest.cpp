/*
 * Tests how disc folders are found: by looking for a catalogue in a folder, by listing the folders
 * under media roots, and by reading mount lines from a text listing. The fixture builds a small
 * tree of mounts in a temporary folder and searches it through the native file system. The root
 * names and the listing parser are tested on strings alone, without touching any folder.
 */
#include "app/DiscSearch.h"

#include "support/RowName.h"
#include "support/TempDir.h"
#include "system/NativeFileSystem.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using testing::TempDir;

// Media folders of a user as the desktop mounts them, under a test's own root.
class DiscSearchTest : public ::testing::Test {
protected:
    DiscSearchTest() {
        // ZETA holds its catalogue at the top and ALPHA holds it in DATA, in capitals. ZETA is
        // written first, so the sorted order expected below does not simply repeat the order of
        // creation.
        disc.write("media/anna/ZETA/Tunebank.ini", "Zeta\r\n");
        disc.write("media/anna/ALPHA/DATA/TUNEBANK.INI", "Alpha\r\n");
        disc.folder("media/anna/PHOTOS");
        disc.write("media/anna/notes.txt", "a file, not a mount");
        disc.folder("media/anna/FOLDER/Tunebank.ini"); // a folder by that name is no catalogue
        disc.write("run/media/anna/BETA/tunebank.ini", "Beta\r\n");
    }
    // Turns a path relative to the temporary root into the full path string that the searched
    // functions take and return.
    std::string at(const std::string& rel) const { return (disc.path() / rel).string(); }

    TempDir disc;
    NativeFileSystem fs;
};

TEST_F(DiscSearchTest, CatalogueInTheFolderOrItsDataFolderInAnyCase) {
    EXPECT_TRUE(holdsCatalogue(fs, at("media/anna/ZETA")));
    // A slash at the end must not change the answer.
    EXPECT_TRUE(holdsCatalogue(fs, at("media/anna/ALPHA") + "/"));
    EXPECT_TRUE(holdsCatalogue(fs, at("run/media/anna/BETA")));
    EXPECT_FALSE(holdsCatalogue(fs, at("media/anna/PHOTOS")));
    EXPECT_FALSE(holdsCatalogue(fs, at("media/anna/FOLDER")));
    EXPECT_FALSE(holdsCatalogue(fs, at("media/anna/GONE")));
}

TEST_F(DiscSearchTest, FoldersOfEachRootInOrderAndTheDiscsAmongThem) {
    // The last root does not exist; it adds no folders and does not stop the search.
    const std::vector<std::string> roots = {at("media/anna"), at("run/media/anna"),
                                            at("media/nobody")};
    const std::vector<std::string> folders = foldersIn(roots);
    // Sorted within a root, with the roots in the order given. The file notes.txt is left out
    // because it is no folder.
    EXPECT_EQ(folders, (std::vector<std::string>{at("media/anna/ALPHA"), at("media/anna/FOLDER"),
                                                 at("media/anna/PHOTOS"), at("media/anna/ZETA"),
                                                 at("run/media/anna/BETA")}));

    // The volume monitor lists some again, one by another name.
    std::vector<std::string> candidates = folders;
    candidates.push_back(at("media/anna/ZETA/"));
    candidates.push_back(at("media/anna/../anna/ALPHA"));
    // Seven candidates leave three discs. The two added names lead to folders already in the list,
    // so ZETA and ALPHA appear once, under the name that came first; PHOTOS and FOLDER drop out
    // for want of a catalogue file.
    EXPECT_EQ(discsAmong(fs, candidates),
              (std::vector<std::string>{at("media/anna/ALPHA"), at("media/anna/ZETA"),
                                        at("run/media/anna/BETA")}));
    EXPECT_TRUE(discsAmong(fs, {at("media/anna/PHOTOS")}).empty());
}

TEST(RemovableMediaRoots, AreTheUsersOwnFolders) {
    EXPECT_EQ(removableMediaRoots("anna"),
              (std::vector<std::string>{"/media/anna", "/run/media/anna"}));
    // The user name becomes one path component. Joined to /media, names such as ".." or "a/b"
    // would lead to a folder that is not the user's own, so they give no roots at all.
    for (const char* odd : {"", ".", "..", "../etc", "a/b"}) {
        EXPECT_TRUE(removableMediaRoots(odd).empty()) << odd;
    }
}

struct Listing {
    const char* name;
    const char* text;
    std::vector<std::string> folders;
};
using testing::PrintTo;

class GioMountFoldersTest : public ::testing::TestWithParam<Listing> {};

TEST_P(GioMountFoldersTest, TakesTheLocalMounts) {
    EXPECT_EQ(gioMountFolders(GetParam().text), GetParam().folders);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, GioMountFoldersTest,
    ::testing::Values(
        Listing{"Nothing", "", {}},
        Listing{"DriveVolumeAndMount",
                "Drive(0): DVD Drive\n"
                "  Type: GProxyDrive (GProxyVolumeMonitorUDisks2)\n"
                "  Volume(0): MUSIC_2000\n"
                "    Type: GProxyVolume (GProxyVolumeMonitorUDisks2)\n"
                "    Mount(0): MUSIC_2000 -> file:///media/anna/MUSIC_2000\n"
                "      Type: GProxyMount (GProxyVolumeMonitorUDisks2)\n",
                {"/media/anna/MUSIC_2000"}},
        Listing{"EscapedBlanksAndLetters",
                "Mount(0): My Disc -> file:///mnt/My%20Disc%C3%A9\r\n",
                {"/mnt/My Disc\xC3\xA9"}},
        Listing{"ArrowInTheName", "Mount(1): a -> b -> file:///mnt/ab\n", {"/mnt/ab"}},
        Listing{"NetworkMountsAreNotLocal",
                "Mount(0): anna on server -> sftp://server/\n"
                "Mount(1): share -> smb://host/share/\n"
                "Mount(2): host -> file://host/share\n",
                {}},
        Listing{"BadEscapesAreSkipped",
                "Mount(0): x -> file:///mnt/%zz\nMount(1): y -> file:///mnt/%00\n"
                "Mount(2): z -> file:///mnt/%4\n",
                {}},
        Listing{"OtherLinesAreNotMounts",
                "Volume(0): SPARE -> file:///media/anna/SPARE\nMount(0) without an arrow\n",
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb
