// The texts a made disc holds: catalogue lines, playlists and notes, read back as the menu
// reads them.
#include "MusicFiles.h"
#include "catalogue/CatalogueReader.h"
#include "make/CaptionMeasure.h"
#include "make/RtfText.h"
#include "make/SlotLine.h"
#include "make/TextFileBytes.h"
#include "richtext/RtfReader.h"
#include "support/RowName.h"
#include "support/TempDir.h"
#include "text/TextDecoder.h"
#include "views/qt/CaptionText.h"

#include <gtest/gtest.h>

namespace tb::make {
namespace {

using testing::PrintTo;

// western tells which of the two encodings the file must be in; plain ASCII has the same bytes in
// both and counts as western.
struct TextCase {
    const char* name;
    std::vector<std::string> lines;
    bool western; // written in Windows-1252
};

class TextFiles : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFiles, ReadBackAsWrittenInTheirCodePage) {
    const auto& c = GetParam();
    const std::string bytes = textFileBytes(c.lines);
    EXPECT_EQ(splitLines(decodeText(bytes)), c.lines);
    // The decoded text is written again in Windows-1252: the same bytes come out only if the file
    // was in that code page. A UTF-8 "é" is C3 A9 and would come back as the single byte E9.
    EXPECT_EQ(toWindows1252(decodeText(bytes)) == bytes, c.western) << bytes;
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
}

// One file has one encoding: the "é" of the third row would fit Windows-1252, but the Japanese
// title beside it puts the whole file in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextFiles,
    ::testing::Values(
        TextCase{"PlainAscii", {"ROCK\\01 Intro.mp3", "ROCK\\02 Coda.mp3"}, true},
        TextCase{"WesternAccents", {"ROCK\\01 Première.mp3", "ROCK\\02 Über €.mp3"}, true},
        TextCase{"OtherScriptsInUtf8", {"ROCK\\01 日本語.mp3", "ROCK\\02 é.mp3"}, false},
        // In Windows-1252 these would be the bytes C3 A9, which the menu reads as UTF-8 "é".
        TextCase{"WesternTextThatLooksLikeUtf8StaysUtf8", {"Ã©tude"}, false}));

// The document's paragraphs as text, one a line.
std::string textOf(const rtf::StyledDocument& doc) {
    std::string out;
    for (const rtf::Block& b : doc.blocks) {
        // Blocks of other kinds give a null pointer and are passed over. An empty paragraph still
        // adds its line end, which the blank lines expected below rely on.
        if (const rtf::Paragraph* p = b.paragraph()) {
            out += p->text() + "\n";
        }
    }
    return out;
}

TEST(Notes, ReadBackWithEveryCharacterTitlesInOrderAndTheTotal) {
    Album a;
    a.title = "Première {Live} \\ Über";
    a.artist = "Ærø & 日本語";
    a.year = 1994;
    a.genre = "Jazz";
    a.discs = 2;
    // The lengths add up to 3,662,400 ms, or 1:01:02 with the rest of a second dropped. The middle
    // song, 3599.4 seconds, stays at 59:59 and just under the hour.
    for (const auto& [disc, title, ms] : std::vector<std::tuple<int, std::string, int>>{
             {1, "Intro", 61'000}, {1, "Rain \U0001F327", 3'599'400}, {2, "Coda", 2'000}}) {
        // No place is set on the track: the numbers in the notes come from the order of the tracks
        // and start again at 1 on each disc.
        Track t;
        t.disc = disc;
        t.tags.title = title;
        t.tags.durationMs = ms;
        a.tracks.push_back(t);
    }
    const std::string rtf = notesRtf(a);
    // Code page 1252 and escapes only: any reader takes the bytes the same way.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return (c & 0x80) == 0; }));
    const rtf::StyledDocument doc = rtf::RtfReader::read(rtf);
    EXPECT_EQ(textOf(doc), "Première {Live} \\ Über\n"
                           "Ærø & 日本語\n"
                           "1994, Jazz\n"
                           "\n"
                           "Disc 1\n"
                           "1. Intro (1:01)\n"
                           "2. Rain \U0001F327 (59:59)\n"
                           "\n"
                           "Disc 2\n"
                           "1. Coda (0:02)\n"
                           "\n"
                           "3 songs, total time 1:01:02\n");
    ASSERT_FALSE(doc.blocks.empty());
    const rtf::Paragraph* title = doc.blocks[0].paragraph();
    // Stops the test before a null pointer is used, should the first block not be a paragraph.
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->runs.at(0).format.bold);
}

TEST(Notes, AnotherReaderReadsThemAlike) {
    // "command" is built into the shell and no program of its own, so a shell has to run it.
    if (testing::runProgram({"sh", "-c", "command -v unrtf >/dev/null"}).status != 0) {
        GTEST_SKIP() << "unrtf is not installed";
    }
    Album a;
    a.title = "Première Über";
    Track t;
    t.tags.title = "日本語";
    a.tracks.push_back(t);
    testing::TempDir dir;
    const auto file = dir.write("NOTES.RTF", notesRtf(a));
    const auto html = testing::runProgram({"unrtf", "--html", file.string()});
    ASSERT_EQ(html.status, 0) << html.err;
    // unrtf writes accented letters as named HTML entities and the Japanese ones by their decimal
    // code points, so the search is for those and not for the letters.
    EXPECT_NE(html.out.find("Premi&egrave;re &Uuml;ber"), std::string::npos) << html.out;
    EXPECT_NE(html.out.find("1. &#26085;&#26412;&#35486; (0:00)"), std::string::npos) << html.out;
}

TEST(HelpPage, IsRtfWithTheDiscsTitle) {
    // The "ü" and the "&" show that the disc's title is escaped for RTF and comes back unchanged.
    const rtf::StyledDocument doc = rtf::RtfReader::read(helpPageRtf("Müsic & Co"));
    const std::string text = textOf(doc);
    EXPECT_TRUE(text.starts_with("Müsic & Co\n")) << text;
    EXPECT_NE(text.find("click its cover"), std::string::npos) << text;
}

TEST(TitleField, ShowsWhatTheTitleSays) {
    // A semicolon or bar would end the title's field in the catalogue line, so they become a comma
    // and a slash. "&NL" is the menu's line break: the blank put into "R& NLB" keeps the title's
    // own letters from being read as one.
    for (const auto& [title, shown] : std::vector<std::pair<std::string, std::string>>{
             {"Rock & Roll", "Rock & Roll"},
             {"A;B|C", "A,B/C"},
             {"  Two\r\nLines\tand\nmore", "Two Lines and more"},
             {"R&NLB", "R& NLB"}}) {
        const SlotLine read = parseSlotLine("BASE;" + titleField(title));
        // What the label shows, its access-key markers taken as the label takes them.
        EXPECT_EQ(captionAsPlainText(read.slot.Title + read.slot.CaptionSuffix).toStdString(),
                  shown)
            << title;
        // The playlist's name follows from the base name, so this shows that no part of the title
        // has slipped into another field.
        EXPECT_EQ(read.slot.PlaylistFile, "BASE.M3U") << title;
    }
}

// In the finished line the suffix follows a bar and the styles a second semicolon; when empty,
// they leave out their separator as well.
struct BreakCase {
    const char* name;
    std::string title;
    std::string suffix;
    std::string styles;
    std::string expected;
};

class CaptionBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(CaptionBreaks, ComeWhereTheMenuBreaksAndBothLinesFit) {
    const auto& c = GetParam();
    const CaptionMeasure measure;
    const std::string line = slotLine("BASE", c.title, c.suffix, c.styles, measure);
    EXPECT_EQ(line, c.expected);
    // Whatever was chosen, the caption shows whole in the window.
    EXPECT_TRUE(measure.measure({line}).at(0).fits) << line;
}

// The break takes the place of a blank, so neither line begins or ends with one. The suffix stays
// in its own field and is shown on the second line, after the last words of the title.
INSTANTIATE_TEST_SUITE_P(
    Titles, CaptionBreaks,
    ::testing::Values(
        BreakCase{"ShortStaysOnOneLine", "Rock", "", "", "BASE;Rock"},
        BreakCase{"SuffixAndStylesInTheirFields", "Rock", "(2 CD)", "B", "BASE;Rock|(2 CD);B"},
        // Word wrap alone would leave "Long Dusk" for the second line; the break evens them.
        BreakCase{"LongBreaksAtItsMostEvenBlank", "Songs for the Long Dusk Tonight", "", "",
                  "BASE;Songs for the&NLLong Dusk Tonight"},
        BreakCase{"ABreakBeforeTheSuffixCounts", "Harbour Lights at Night", "(2 CD)", "",
                  "BASE;Harbour Lights&NLat Night|(2 CD)"}));

TEST(CaptionBreaks, NoneWhereTheMenuWouldShowABlank) {
    const CaptionMeasure measure;
    // Every blank of this title stands after the place where a break still works.
    const std::string title = "Supercalifragilistic expialidocious";
    // The only blank comes after 20 letters, so the title is passed on unbroken rather than with a
    // break that would not work.
    EXPECT_EQ(slotLine("BASE", title, "", "", measure), "BASE;" + title);
}

} // namespace
} // namespace tb::make
