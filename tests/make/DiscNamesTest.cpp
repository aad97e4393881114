// Names on a made disc: the albums' base names and the songs' file names.
#include "make/DiscNames.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb::make {
namespace {

using testing::PrintTo;

// The key stands for the album from one run to the next. Rows with remembered names give it
// outright; the others get one from artist and title, so albums alike in both share a key.
Album album(const std::string& title, const std::string& artist = "", const std::string& key = "") {
    Album a;
    a.title = title;
    a.artist = artist;
    a.key = key.empty() ? "Music/" + artist + "/" + title : key;
    return a;
}

// remembered maps an album's key to its base name in the last run. The expected names stand in the
// order of the albums.
struct BaseNameCase {
    const char* name;
    std::vector<Album> albums;
    std::map<std::string, std::string> remembered;
    std::vector<std::string> expected;
};

class BaseNames : public ::testing::TestWithParam<BaseNameCase> {};

TEST_P(BaseNames, AreShortPlainUniqueAndStable) {
    const auto& c = GetParam();
    EXPECT_EQ(baseNames(c.albums, c.remembered), c.expected);
}

// A name is cut to eight characters, and a number takes the place of its last ones only where room
// is short: GREATEST becomes GREATES2, but HELP becomes HELP2. Remembered names are set aside
// before new ones are made, so New Album gets NEWALBU2 although it comes first in the list. A
// remembered name with a blank in it is dropped and made again from the title.
INSTANTIATE_TEST_SUITE_P(
    Albums, BaseNames,
    ::testing::Values(
        BaseNameCase{"LettersAndDigitsOfTheTitleUpToEight",
                     {album("Aurora Fields"), album("1999 (Live)")},
                     {},
                     {"AURORAFI", "1999LIVE"}},
        BaseNameCase{"AccentsGoLettersOfTheirOwnAreSpelt",
                     {album("Première Über"), album("Straße"), album("Ærø")},
                     {},
                     {"PREMIERE", "STRASSE", "AERO"}},
        BaseNameCase{"TitlesWithoutLatinLettersTakeTheArtistsThenAlbum",
                     {album("日本語", "Yoko"), album("日本語"), album("日本語")},
                     {},
                     {"YOKO", "ALBUM", "ALBUM2"}},
        BaseNameCase{
            "ClashesGetANumberWithinEightCharacters",
            {album("Greatest Hits", "A"), album("Greatest Hits", "B"), album("Greatest Hits", "C")},
            {},
            {"GREATEST", "GREATES2", "GREATES3"}},
        // HELP would name the help page's file, CON a device; the others are the disc's own.
        BaseNameCase{"NamesOfTheDiscsOwnFilesAndOfDevicesAreTakenAlready",
                     {album("Help"), album("Con"), album("Data"), album("Tunebank"),
                      album("Winamp"), album("LPT1")},
                     {},
                     {"HELP2", "CON2", "DATA2", "TUNEBAN2", "WINAMP2", "LPT12"}},
        BaseNameCase{"AnAlbumKeepsItsNameFromTheLastRun",
                     {album("New Album", "", "k/new"), album("Old Album", "", "k/old")},
                     {{"k/old", "NEWALBUM"}},
                     {"NEWALBU2", "NEWALBUM"}},
        BaseNameCase{"ARememberedNameNoLongerAllowedIsMadeAnew",
                     {album("Old", "", "k/old")},
                     {{"k/old", "BAD NAME"}},
                     {"OLD"}}));

// place is the number written in the name. discs is the album's count and decides whether the disc
// number is written before it, so disc 1 of 1 leaves no trace.
struct SongNameCase {
    const char* name;
    std::string title;
    int place;
    int disc;
    int discs;
    std::string extension;
    std::string expected;
};

class SongNames : public ::testing::TestWithParam<SongNameCase> {};

TEST_P(SongNames, SurviveFatAndJoliet) {
    const auto& c = GetParam();
    Track t;
    // The track carries only its title and disc; its place and the extension are handed over
    // separately.
    t.tags.title = c.title;
    t.disc = c.disc;
    const std::string name = songFileName(t, c.place, c.discs, c.extension);
    EXPECT_EQ(name, c.expected);
    // Ties the two functions together: a name that is made must also pass the test for names,
    // whose own limits are checked further down.
    EXPECT_TRUE(survivesFileSystems(name)) << name;
}

// In the AC/DC row the slash, colon, bar and backslash turn into dashes and the double quotes into
// single ones, while the question mark, angle brackets and star vanish. Where a character goes
// from between two blanks, one blank is left. The longest name is 3 + 57 + 4 = 64 characters: the
// title is cut, never the number or the extension.
INSTANTIATE_TEST_SUITE_P(
    Songs, SongNames,
    ::testing::Values(
        SongNameCase{"PlaceTitleExtension", "Intro", 1, 1, 1, ".mp3", "01 Intro.mp3"},
        SongNameCase{"DiscBeforePlaceWhenSeveral", "Coda", 12, 2, 2, ".flac", "2-12 Coda.flac"},
        SongNameCase{"AccentsAndOtherScriptsStay", "Über 日本語", 3, 1, 1, ".ogg",
                     "03 Über 日本語.ogg"},
        SongNameCase{"CharactersFatRefusesGo", "AC/DC: \"Why?\" <live> *a|b\\c", 4, 1, 1, ".mp3",
                     "04 AC-DC- 'Why' live a-b-c.mp3"},
        SongNameCase{"LineEndsAndTabsAreBlanks", "One\r\nTwo\tThree", 5, 1, 1, ".mp3",
                     "05 One Two Three.mp3"},
        SongNameCase{"NoFinalDotsOrBlanks", "Wait... ", 6, 1, 1, ".mp3", "06 Wait.mp3"},
        // Joliet keeps 16-bit characters only.
        SongNameCase{"CharactersBeyondSixteenBitsGo", "Rain \U0001F327 Song", 7, 1, 1, ".mp3",
                     "07 Rain Song.mp3"},
        SongNameCase{"NothingLeftIsATrack", "???", 8, 1, 1, ".mp3", "08 Track.mp3"},
        SongNameCase{"AtMostSixtyFourCharacters", std::string(100, 'x'), 9, 1, 1, ".mp3",
                     "09 " + std::string(57, 'x') + ".mp3"}));

TEST(SurvivesFileSystems, RefusesWhatFatOrJolietChange) {
    EXPECT_TRUE(survivesFileSystems("01 Première.mp3"));
    // The 65 characters are just one over the limit. The dot and the blank are refused for
    // standing at the end.
    for (const std::string& bad : std::vector<std::string>{
             "", "a:b", "a?", "end.", "end ", std::string(65, 'x'), std::string("tab\there")}) {
        EXPECT_FALSE(survivesFileSystems(bad)) << bad;
    }
}

TEST(SortKey, IgnoresCaseAndAccents) {
    EXPECT_EQ(sortKey("Élodie"), sortKey("elodie"));
    // Guards against a key that ignores so much that different names become equal.
    EXPECT_NE(sortKey("Elodie"), sortKey("Emil"));
}

} // namespace
} // namespace tb::make
