// Runs tunebank-check on small discs made here, each broken in one way.
#include "support/BmpFile.h"
#include "support/JpegFile.h"
#include "support/ManPage.h"
#include "support/RowName.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using tb::testing::bmpFile;
using tb::testing::PrintTo;
using tb::testing::TempDir;

namespace fs = std::filesystem;

// Returns the bytes Qt writes for a picture of one colour. The format is named explicitly, not
// taken from a file extension, so the result can be stored under another name, as the rows that
// put PNG or JPEG data into ALBUM.BMP do.
std::string encoded(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so they are set before saving.
    image.fill(QColor(200, 40, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

std::string png(int width, int height) {
    return encoded(width, height, "PNG");
}

// A GIF that states width x height and holds no pixels; decoded, it still takes them all.
std::string emptyGif(int width, int height) {
    // GIF stores a size as two bytes, the low one first: 16384 is written as 0x00 0x40 and 2048 as
    // 0x00 0x08. Neither value may exceed 65535.
    std::string out = "GIF89a";
    for (const int v : {width, height}) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    // The length is passed because the text starts with a zero byte; without it the string would
    // come out empty.
    out += std::string("\0\0\0,\0\0\0\0", 8);
    // The size is stated a second time, for the image inside the canvas.
    for (const int v : {width, height}) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    return out + std::string("\0\x02\x02\x44\x01\0;", 7);
}

// One album with everything it needs.
void makeClean(const TempDir& disc) {
    disc.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;My Album\r\n");
    // Playlists use backslashes while the file below is created with a slash; the checker has to
    // map one to the other for this disc to give no findings.
    disc.write("ALBUM.M3U", "ALBUM\\one.wav\r\n");
    disc.write("ALBUM/one.wav", "RIFF");
    // 64 x 64 lies well inside the 104 x 98 pixels a cover may have, so the size gives no warning.
    disc.write("ALBUM.BMP", bmpFile(64, 64));
    disc.write("ALBUM.RTF", "{\\rtf1 notes}");
    disc.write("HELP.RTF", "{\\rtf1 help}");
}

struct CheckRun {
    // Stays -1 when the program could not be started or did not exit normally; no test expects
    // that value, so such a run cannot pass.
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the checker through a shell and collects its standard output. The arguments go into the
// command as they are, so callers put quotes around paths. Standard error is dropped, which means
// that lines holds findings or help text but no complaints printed there.
CheckRun runCheck(const std::string& arguments) {
    const std::string command =
        std::string("'") + TUNEBANK_CHECK + "' " + arguments + " 2>/dev/null";
    CheckRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) {
        return run;
    }
    std::string text;
    std::array<char, 4096> buf{};
    // The output is read to its end before pclose, which closes the pipe and would cut off a
    // program still writing.
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), out)) {
        text.append(buf.data(), n);
    }
    const int status = ::pclose(out);
    // pclose returns a wait status, not the exit code; the code has to be taken out of it before
    // it can be compared with 0, 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    // A newline at the end of the output adds no empty line, so the number of lines equals the
    // number of findings.
    for (std::string line; std::getline(lines, line);) {
        run.lines.push_back(line);
    }
    return run;
}

CheckRun runCheck(const TempDir& disc) {
    return runCheck("'" + disc.path().string() + "'");
}

// Builds the text for failure messages, one indented line per finding.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) {
        all += "\n  " + l;
    }
    return all;
}

// An error makes the exit status 1, a warning does so only under --strict, and a note does not in
// either mode.
enum class Level { Error, Warning, Note };

struct Expected {
    std::string where; // "FILE:LINE:" or "FILE:"
    Level level;
    // A part of the message, found anywhere in the line, so the wording around it may change
    // without breaking the row.
    std::string says;
};

std::string levelWord(Level level) {
    return level == Level::Error ? "error" : level == Level::Warning ? "warning" : "note";
}

struct Case {
    const char* name;
    // Receives the disc as makeClean left it and may change, add or remove files.
    std::function<void(const TempDir&)> breakIt;
    // The number of entries counts as well: one finding more or fewer than listed fails the row.
    std::vector<Expected> findings; // in the order reported; none means a clean disc
};

class BrokenDisc : public testing::TestWithParam<Case> {};

// Makes a clean disc, applies the row's change and compares the output line by line. A change must
// therefore cause the listed findings and no side effects, which is why some rows also supply
// notes or a help page.
TEST_P(BrokenDisc, ReportsEachProblemOnceWithItsPlace) {
    const Case& c = GetParam();
    TempDir disc;
    makeClean(disc);
    c.breakIt(disc);
    const CheckRun run = runCheck(disc);
    // Must stop the test on a mismatch, since the loop below indexes run.lines by the number of
    // expected findings.
    ASSERT_EQ(run.lines.size(), c.findings.size()) << joined(run.lines);
    // Only errors stop a build.
    const bool errors = std::any_of(c.findings.begin(), c.findings.end(),
                                    [](const Expected& e) { return e.level == Level::Error; });
    EXPECT_EQ(run.status, errors ? 1 : 0);
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        const Expected& e = c.findings[i];
        // The blank and level after the place keep "ALBUM.M3U:" from matching "ALBUM.M3U:2:", so a
        // finding for a whole file cannot pass for one with a line.
        EXPECT_TRUE(run.lines[i].starts_with(e.where + " " + levelWord(e.level) + ": "))
            << run.lines[i];
        EXPECT_NE(run.lines[i].find(e.says), std::string::npos) << run.lines[i];
    }
}

std::string emptyLines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "\r\n";
    }
    return s;
}

// The row names become test names, so they must be unique and use only letters, digits and
// underscores. Limits are tested from both sides: a cover of 104 x 98 pixels gives nothing, while
// 105 across or 99 down gives a warning. Column requests of 1 and 17 lie just outside the
// supported range, and 16, the largest inside it, is warned about only for the width of the
// window. A missing playlist, cover or song is an error, but missing notes are a note and a
// missing help page is a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDisc,
    testing::Values(
        Case{"clean", [](const TempDir&) {}, {}},
        Case{"catalogue_in_data_folder",
             [](const TempDir& d) {
                 // Empties the top folder and builds the same disc below DATA. No findings are
                 // expected, so playlist, song, cover, notes and help page are all looked for
                 // beside the catalogue that was found.
                 for (const char* f :
                      {"Tunebank.ini", "ALBUM.M3U", "ALBUM.BMP", "ALBUM.RTF", "HELP.RTF"}) {
                     d.remove(f);
                 }
                 fs::remove_all(d.path() / "ALBUM");
                 d.write("DATA/Tunebank.ini", "Test Disc\r\n\r\nALBUM\r\n");
                 d.write("DATA/ALBUM.M3U", "ALBUM\\one.wav\r\n");
                 d.write("DATA/ALBUM/one.wav", "RIFF");
                 d.write("DATA/ALBUM.BMP", bmpFile(64, 64));
                 d.write("DATA/ALBUM.TXT", "notes");
                 d.write("DATA/HELP.RTF", "{\\rtf1 help}");
             },
             {}},
        Case{"no_catalogue_anywhere",
             [](const TempDir& d) { d.remove("Tunebank.ini"); },
             {{"Tunebank.ini:", Level::Error, "no catalogue"}}},
        Case{"only_one_line",
             [](const TempDir& d) { d.write("Tunebank.ini", "Test Disc\r\n"); },
             {{"Tunebank.ini:1:", Level::Error, "at least two lines"}}},
        Case{"twenty_fifth_slot_line",
             [](const TempDir& d) {
                 d.write("Tunebank.ini",
                         "Test Disc\r\n\r\n; albums\r\nALBUM\r\n" + emptyLines(23) + "ALBUM\r\n");
             },
             {{"Tunebank.ini:28:", Level::Error, "more than 24 album lines"}}},
        Case{"column_request_one",
             [](const TempDir& d) { d.write("Tunebank.ini", "Test Disc\r\n1\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "not supported"}}},
        Case{"column_request_seventeen",
             [](const TempDir& d) { d.write("Tunebank.ini", "Test Disc\r\n17\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "not supported"}}},
        Case{"column_request_not_a_number",
             [](const TempDir& d) { d.write("Tunebank.ini", "Test Disc\r\nfour\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "not a number"}}},
        Case{
            "no_albums",
            [](const TempDir& d) { d.write("Tunebank.ini", "Test Disc\r\n\r\n; nothing yet\r\n"); },
            {{"Tunebank.ini:", Level::Error, "names no albums"}}},
        Case{"playlist_missing",
             [](const TempDir& d) { d.remove("ALBUM.M3U"); },
             {{"Tunebank.ini:3:", Level::Error, "playlist ALBUM.M3U not found"}}},
        Case{"cover_missing",
             [](const TempDir& d) { d.remove("ALBUM.BMP"); },
             {{"Tunebank.ini:3:", Level::Error, "cover ALBUM.BMP not found"}}},
        Case{"cover_not_a_picture",
             [](const TempDir& d) { d.write("ALBUM.BMP", "not a picture"); },
             {{"Tunebank.ini:3:", Level::Error, "not a picture the menu can read"}}},
        Case{"cover_jpeg_of_too_many_scans",
             [](const TempDir& d) {
                 // The picture is only 64 x 64, so the error comes from the 300 scans and not from
                 // its size. The warning about the format is still given, and comes first.
                 d.write("ALBUM.BMP", tb::testing::progressiveJpeg(64, 64, 300));
             },
             {{"Tunebank.ini:3:", Level::Warning, "holds JPEG data"},
              {"Tunebank.ini:3:", Level::Error, "a JPEG of 300 scans"}}},
        // The background and the first album's cover take the window's budget for pictures.
        Case{"cover_past_the_windows_picture_budget",
             [](const TempDir& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nBIG;Big\r\nALBUM;My Album\r\n");
                 // Each of the two pictures states 16384 x 2048 = 33554432 pixels. Together they
                 // leave 0 MB, so even a cover of 64 x 64 is refused. The background counts
                 // against the budget before the covers, though its own finding is listed last.
                 d.write("BG_TBNK.BMP", emptyGif(16384, 2048));
                 d.write("BIG.BMP", emptyGif(16384, 2048));
                 // Playlist and notes for BIG keep two further findings out of this row; the song
                 // is the one makeClean wrote.
                 d.write("BIG.M3U", "ALBUM\\one.wav\r\n");
                 d.write("BIG.TXT", "notes");
             },
             {{"Tunebank.ini:3:", Level::Warning, "holds GIF data"},
              {"Tunebank.ini:3:", Level::Warning, "is 16384 x 2048 pixels, more than the 104 x 98"},
              {"Tunebank.ini:4:", Level::Error, "is 64 x 64 pixels, more than the 0 MB left"},
              {"BG_TBNK.BMP:", Level::Warning, "holds GIF data"}}},
        Case{"cover_too_wide",
             [](const TempDir& d) { d.write("ALBUM.BMP", bmpFile(105, 64)); },
             {{"Tunebank.ini:3:", Level::Warning, "is 105 x 64 pixels"}}},
        Case{"cover_too_tall",
             [](const TempDir& d) { d.write("ALBUM.BMP", bmpFile(64, 99)); },
             {{"Tunebank.ini:3:", Level::Warning, "is 64 x 99 pixels"}}},
        Case{"cover_just_fits",
             [](const TempDir& d) { d.write("ALBUM.BMP", bmpFile(104, 98)); },
             {}},
        Case{"notes_missing",
             [](const TempDir& d) { d.remove("ALBUM.RTF"); },
             {{"Tunebank.ini:3:", Level::Note, "no album notes"}}},
        Case{"plain_text_notes_are_fine",
             [](const TempDir& d) {
                 // The text file has to do alone here; with the RTF still in place the row would
                 // prove nothing.
                 d.remove("ALBUM.RTF");
                 d.write("ALBUM.TXT", "notes");
             },
             {}},
        Case{
            "song_missing",
            [](const TempDir& d) { d.write("ALBUM.M3U", "ALBUM\\one.wav\r\nALBUM\\gone.wav\r\n"); },
            {{"ALBUM.M3U:2:", Level::Error, "song ALBUM\\gone.wav not found"}}},
        Case{"empty_playlist_line",
             [](const TempDir& d) { d.write("ALBUM.M3U", "ALBUM\\one.wav\r\n\r\nALBUM\\one.wav"); },
             {{"ALBUM.M3U:2:", Level::Warning, "empty line"}}},
        Case{"playlist_comment_line",
             [](const TempDir& d) { d.write("ALBUM.M3U", "#EXTM3U\r\nALBUM\\one.wav\r\n"); },
             {{"ALBUM.M3U:1:", Level::Warning, "comment"}}},
        Case{"empty_playlist",
             [](const TempDir& d) { d.write("ALBUM.M3U", ""); },
             {{"ALBUM.M3U:", Level::Warning, "is empty"}}},
        // "ALBUM;" is 6 characters, so the code starts at 6 + the length of the text before it.
        Case{"line_break_at_22_breaks",
             [](const TempDir& d) {
                 // The three leading blanks do not count. "ALBUM;" and "Fifteen letters" are 6 +
                 // 15 = 21 characters, so the code starts at 22, the last position that gives a
                 // line break.
                 d.write("Tunebank.ini", "Test Disc\r\n\r\n   ALBUM;Fifteen letters&NLRest\r\n");
             },
             {}},
        Case{"line_break_at_23_is_a_blank",
             [](const TempDir& d) {
                 // One character more than in the row before: 6 + 16 = 22 stand in front, the code
                 // starts at 23 and a warning is due.
                 d.write("Tunebank.ini", "Test Disc\r\n\r\n   ALBUM;Sixteen letters.&nlRest\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "position 23"}}},
        Case{"second_line_break",
             [](const TempDir& d) {
                 // "ALBUM;One" fills positions 1 to 9, the first code 10 to 12 and "Two" 13 to 15,
                 // so the second code starts at 16. It lies before 23, so the warning is for being
                 // the second.
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;One&NLTwo&NLThree\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "position 16"}}},
        Case{"caption_too_long_for_its_label",
             [](const TempDir& d) {
                 // This caption has blanks to wrap at and is still too long for the label.
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;The Complete Early Recordings of "
                                         "the Old Town Brass Band\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "does not fit its label"}}},
        Case{"caption_word_wider_than_its_label",
             [](const TempDir& d) {
                 // A single word has no blank to wrap at, so here its width alone is too much.
                 d.write("Tunebank.ini",
                         "Test Disc\r\n\r\nALBUM;Supercalifragilisticexpialidocious\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "does not fit its label"}}},
        Case{"lone_ampersand",
             [](const TempDir& d) {
                 // The & is followed by a blank and not by NL, so it is not read as a line break
                 // code.
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;Rock & Roll\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "write && for an &"}}},
        Case{"double_ampersand_is_fine",
             [](const TempDir& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;Rock && Roll\r\n");
             },
             {}},
        Case{"cover_matches_only_ignoring_case",
             [](const TempDir& d) {
                 // A name that differs only in case is still found, so this is a warning and not
                 // the error of the row cover_missing. The file is read as usual, hence a real
                 // picture.
                 d.remove("ALBUM.BMP");
                 d.write("album.bmp", bmpFile(64, 64));
             },
             {{"Tunebank.ini:3:", Level::Warning, "ALBUM.BMP is named album.bmp"}}},
        Case{"song_folder_matches_only_ignoring_case",
             [](const TempDir& d) { fs::rename(d.path() / "ALBUM", d.path() / "Album"); },
             {{"ALBUM.M3U:1:", Level::Warning, "ALBUM\\one.wav is named Album/one.wav"}}},
        Case{"data_folder_matches_only_ignoring_case",
             [](const TempDir& d) {
                 d.remove("Tunebank.ini");
                 // The empty fourth line counts as an album place. With the comment alone the
                 // catalogue would also get the error "names no albums", as in the row no_albums.
                 d.write("data/Tunebank.ini", "Test Disc\r\n\r\n; none\r\n\r\n");
                 // The help page goes beside the catalogue, so that a missing one adds no second
                 // finding.
                 d.write("data/HELP.RTF", "{\\rtf1 help}");
             },
             {{"data/Tunebank.ini:", Level::Warning,
               "DATA\\Tunebank.ini is named data/Tunebank.ini"}}},
        Case{"help_missing",
             [](const TempDir& d) { d.remove("HELP.RTF"); },
             {{"HELP.RTF:", Level::Warning, "no help page"}}},
        Case{"background_not_a_picture",
             [](const TempDir& d) { d.write("BG_TBNK.BMP", "not a picture"); },
             {{"BG_TBNK.BMP:", Level::Error, "not a picture"}}},
        Case{"cover_holds_png_data",
             [](const TempDir& d) { d.write("ALBUM.BMP", png(64, 64)); },
             {{"Tunebank.ini:3:", Level::Warning, "cover ALBUM.BMP holds PNG data"}}},
        Case{"cover_holds_jpeg_data",
             [](const TempDir& d) { d.write("ALBUM.BMP", encoded(64, 64, "JPEG")); },
             {{"Tunebank.ini:3:", Level::Warning, "cover ALBUM.BMP holds JPEG data"}}},
        Case{"background_holds_png_data",
             [](const TempDir& d) { d.write("BG_TBNK.BMP", png(400, 150)); },
             {{"BG_TBNK.BMP:", Level::Warning, "holds PNG data"}}},
        Case{"playlist_line_with_forward_slashes",
             [](const TempDir& d) { d.write("ALBUM.M3U", "ALBUM/one.wav\r\n"); },
             {{"ALBUM.M3U:1:", Level::Warning, "shows the folder too"}}},
        // 16 columns are supported, but 16 x 2040 twips are 2176 pixels across.
        Case{"column_request_sixteen_is_supported_but_wide",
             [](const TempDir& d) { d.write("Tunebank.ini", "Test Disc\r\n16\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "the window is 2176 x 181 pixels"}}},
        // Two columns of 24 places: 12 rows, 23835 twips down.
        Case{"window_taller_than_a_small_screen",
             [](const TempDir& d) {
                 // ALBUM and 23 empty lines fill 24 places, since empty lines take up room in the
                 // window too. At 15 twips to a pixel, 2 x 2040 = 4080 twips are 272 pixels across
                 // and 23835 are 1589 down.
                 d.write("Tunebank.ini", "Test Disc\r\n2\r\nALBUM\r\n" + emptyLines(23));
             },
             {{"Tunebank.ini:2:", Level::Warning, "the window is 272 x 1589 pixels"}}},
        Case{"window_of_the_column_rule_fits",
             [](const TempDir&
                    d) { d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM\r\n" + emptyLines(23)); },
             {}},
        Case{"background_is_fine",
             [](const TempDir& d) { d.write("BG_TBNK.BMP", bmpFile(400, 150)); },
             {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Compares three lists: the options in the --help text, those in the man page and the set written
// here. A new option has to be added to all three, or the test fails.
TEST(CheckHelp, ListsEveryOptionOfTheManPage) {
    const CheckRun run = runCheck("--help");
    EXPECT_EQ(run.status, 0);
    std::string usage;
    for (const auto& l : run.lines) {
        usage += l + "\n";
    }
    // TUNEBANK_MAN_DIR must be a string literal, because it is joined to the file name by the
    // compiler.
    const auto documented = tb::testing::manPageOptions(TUNEBANK_MAN_DIR "/tunebank-check.1");
    EXPECT_EQ(documented,
              (std::set<std::string>{"--strict", "--format", "--preview", "-h", "--help"}));
    EXPECT_EQ(tb::testing::optionsIn(usage), documented);
}

// Status 2 means that no check took place, unlike 1, which reports errors found on the disc. The
// calls cover a folder that does not exist, a file in place of a folder, no argument, an unknown
// option and an unknown format.
TEST(CheckCannotLook, ExitsWithTwoAndListsNothing) {
    TempDir disc;
    disc.write("afile", "x");
    for (const std::string& args : {"'" + (disc.path() / "missing").string() + "'",
                                    "'" + (disc.path() / "afile").string() + "'", std::string(),
                                    std::string("--bogus '") + disc.path().string() + "'",
                                    std::string("--format xml '") + disc.path().string() + "'"}) {
        const CheckRun run = runCheck(args);
        EXPECT_EQ(run.status, 2) << args;
        // Standard output has to stay empty, so a program reading it finds no line it could
        // mistake for a finding.
        EXPECT_TRUE(run.lines.empty()) << args << joined(run.lines);
    }
}

TEST(CheckLevels, StrictCountsWarningsButNeverNotes) {
    TempDir disc;
    makeClean(disc);
    // Missing notes give just a note, so even --strict returns 0. This is checked before the next
    // change adds a warning.
    disc.remove("ALBUM.RTF");
    EXPECT_EQ(runCheck("--strict '" + disc.path().string() + "'").status, 0);
    // The forward slash gives a warning, and the same disc now returns 0 without --strict and 1
    // with it.
    disc.write("ALBUM.M3U", "ALBUM/one.wav\r\n");
    EXPECT_EQ(runCheck(disc).status, 0);
    EXPECT_EQ(runCheck("--strict '" + disc.path().string() + "'").status, 1);
}

// Breaks the disc in three ways to get one finding of each level. They are expected in the order
// playlist, catalogue, help page, and the one error among them sets the status to 1.
TEST(CheckJson, GivesFileLineLevelAndMessageOfEachFinding) {
    TempDir disc;
    makeClean(disc);
    disc.remove("ALBUM.RTF");
    disc.write("ALBUM.M3U", "ALBUM\\one.wav\r\nALBUM\\gone.wav\r\n");
    disc.remove("HELP.RTF");
    const CheckRun run = runCheck("--format json '" + disc.path().string() + "'");
    EXPECT_EQ(run.status, 1);
    std::string text;
    for (const auto& l : run.lines) {
        // The lines are put back together before parsing, so the JSON may be spread over several
        // lines.
        text += l + "\n";
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text;
    ASSERT_TRUE(doc.isArray()) << text;
    const QJsonArray findings = doc.array();
    ASSERT_EQ(findings.size(), 3) << text;
    const auto at = [&](qsizetype i, const char* key) { return findings[i].toObject()[key]; };
    EXPECT_EQ(at(0, "file").toString(), "ALBUM.M3U");
    // gone.wav is the second song, and lines count from 1.
    EXPECT_EQ(at(0, "line").toInt(), 2);
    EXPECT_EQ(at(0, "level").toString(), "error");
    // The backslash in the message comes through JSON's escapes.
    EXPECT_TRUE(at(0, "message").toString().contains("song ALBUM\\gone.wav not found"));
    EXPECT_EQ(at(1, "file").toString(), "Tunebank.ini");
    // The note about the album notes points at the catalogue line naming the album, since the
    // notes file itself does not exist.
    EXPECT_EQ(at(1, "line").toInt(), 3);
    EXPECT_EQ(at(1, "level").toString(), "note");
    // The help page is a whole file: it has no line.
    EXPECT_EQ(at(2, "file").toString(), "HELP.RTF");
    EXPECT_TRUE(at(2, "line").isNull());
    EXPECT_EQ(at(2, "level").toString(), "warning");
}

// With nothing to report the output is still valid JSON, so a reader can parse it without treating
// a clean disc as a special case.
TEST(CheckJson, CleanDiscIsAnEmptyArray) {
    TempDir disc;
    makeClean(disc);
    const CheckRun run = runCheck("--format json '" + disc.path().string() + "'");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], "[]");
}

// Sizes follow from 15 twips to a pixel: 6120 x 2715 twips are 408 x 181 pixels, and the frame
// takes 8 across and 27 down, leaving 400 x 154. The cover starts at 240 / 15 = 16 and 360 / 15 =
// 24, so adding 32 to each reaches the middle of its 64 x 64 pixels.
TEST(CheckPreview, DrawsTheWindowAsItOpens) {
    TempDir disc;
    makeClean(disc);
    // The cover gets a colour of its own, which the pixel tests below look for.
    disc.write("ALBUM.BMP", bmpFile(64, 64, 10, 200, 90));
    const fs::path png = disc.path() / "preview.png";
    // Without a written picture the steps below have nothing to look at, so the test stops here.
    ASSERT_EQ(runCheck("--preview '" + png.string() + "' '" + disc.path().string() + "'").status,
              0);
    const QImage image(QString::fromStdString(png.string()));
    // QImage reports a file it cannot load by being null.
    ASSERT_FALSE(image.isNull());
    // Three columns and one row: the client area of 6120 x 2715 twips less the frame.
    EXPECT_EQ(image.size(), QSize(400, 154));
    // The first cover sits 240 twips across and 360 down: pixel 16, 24 at its top left.
    EXPECT_EQ(image.pixelColor(16 + 32, 24 + 32), QColor(10, 200, 90));
    // 2040 / 15 = 136 pixels further right, at x = 184, lies the second place. The catalogue names
    // one album, so its cover must not be repeated there.
    EXPECT_NE(image.pixelColor(16 + 32 + 2040 / 15, 24 + 32), QColor(10, 200, 90));
}

// The disc itself is clean, so the status can only come from the picture. The folder in its path
// does not exist and the checker is not expected to create it.
TEST(CheckPreview, ExitsWithTwoWhenThePictureCannotBeWritten) {
    TempDir disc;
    makeClean(disc);
    const fs::path png = disc.path() / "no such folder" / "preview.png";
    EXPECT_EQ(runCheck("--preview '" + png.string() + "' '" + disc.path().string() + "'").status,
              2);
}

// Lists all paths on the disc before and after a run and expects the same ones. Names are
// compared, not contents, so this shows that no file or folder was added, removed or renamed.
TEST(CheckWritesNothing, LeavesTheDiscAsItWas) {
    TempDir disc;
    makeClean(disc);
    // A missing playlist makes the run report an error, and the disc must stay the same even then.
    disc.remove("ALBUM.M3U");
    std::vector<fs::path> before;
    for (const auto& e : fs::recursive_directory_iterator(disc.path())) {
        before.push_back(e.path());
    }
    ASSERT_EQ(runCheck(disc).status, 1);
    std::vector<fs::path> after;
    for (const auto& e : fs::recursive_directory_iterator(disc.path())) {
        after.push_back(e.path());
    }
    // The directory iterator promises no order, so both lists are sorted before they are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

} // namespace
