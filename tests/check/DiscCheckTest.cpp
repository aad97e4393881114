// Runs tunebank-check on small discs made here, each broken in one way.
#include "support/RowName.h"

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
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using tb::testing::PrintTo;

namespace fs = std::filesystem;

// A 24-bit BMP of one colour.
std::string bmp(int width, int height, std::uint8_t r = 200, std::uint8_t g = 40,
                std::uint8_t b = 30) {
    const int stride = (width * 3 + 3) / 4 * 4;
    const auto size = static_cast<std::uint32_t>(54 + stride * height);
    std::string out(size, '\0');
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>(54 + y * stride + x * 3);
            out[at] = static_cast<char>(b);
            out[at + 1] = static_cast<char>(g);
            out[at + 2] = static_cast<char>(r);
        }
    }
    return out;
}

std::string encoded(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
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

class Disc {
public:
    Disc() {
        std::string pattern = (fs::temp_directory_path() / "tunebank-check-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root = pattern;
    }
    ~Disc() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    Disc(const Disc&) = delete;
    Disc& operator=(const Disc&) = delete;

    void write(const std::string& rel, const std::string& bytes) const {
        const fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void remove(const std::string& rel) const { fs::remove(root / rel); }

    // One album with everything it needs.
    void makeClean() const {
        write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;My Album\r\n");
        write("ALBUM.M3U", "ALBUM\\one.wav\r\n");
        write("ALBUM/one.wav", "RIFF");
        write("ALBUM.BMP", bmp(64, 64));
        write("ALBUM.RTF", "{\\rtf1 notes}");
        write("HELP.RTF", "{\\rtf1 help}");
    }

    fs::path root;
};

struct CheckRun {
    int status = -1;
    std::vector<std::string> lines;
};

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
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), out)) {
        text.append(buf.data(), n);
    }
    const int status = ::pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        run.lines.push_back(line);
    }
    return run;
}

CheckRun runCheck(const Disc& disc) {
    return runCheck("'" + disc.root.string() + "'");
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) {
        all += "\n  " + l;
    }
    return all;
}

enum class Level { Error, Warning, Note };

struct Expected {
    std::string where; // "FILE:LINE:" or "FILE:"
    Level level;
    std::string says;
};

std::string levelWord(Level level) {
    return level == Level::Error ? "error" : level == Level::Warning ? "warning" : "note";
}

struct Case {
    const char* name;
    std::function<void(const Disc&)> breakIt;
    std::vector<Expected> findings; // in the order reported; none means a clean disc
};

class BrokenDisc : public testing::TestWithParam<Case> {};

TEST_P(BrokenDisc, ReportsEachProblemOnceWithItsPlace) {
    const Case& c = GetParam();
    Disc disc;
    disc.makeClean();
    c.breakIt(disc);
    const CheckRun run = runCheck(disc);
    ASSERT_EQ(run.lines.size(), c.findings.size()) << joined(run.lines);
    // Only errors stop a build.
    const bool errors = std::any_of(c.findings.begin(), c.findings.end(),
                                    [](const Expected& e) { return e.level == Level::Error; });
    EXPECT_EQ(run.status, errors ? 1 : 0);
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        const Expected& e = c.findings[i];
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

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDisc,
    testing::Values(
        Case{"clean", [](const Disc&) {}, {}},
        Case{"catalogue_in_data_folder",
             [](const Disc& d) {
                 for (const char* f :
                      {"Tunebank.ini", "ALBUM.M3U", "ALBUM.BMP", "ALBUM.RTF", "HELP.RTF"}) {
                     d.remove(f);
                 }
                 fs::remove_all(d.root / "ALBUM");
                 d.write("DATA/Tunebank.ini", "Test Disc\r\n\r\nALBUM\r\n");
                 d.write("DATA/ALBUM.M3U", "ALBUM\\one.wav\r\n");
                 d.write("DATA/ALBUM/one.wav", "RIFF");
                 d.write("DATA/ALBUM.BMP", bmp(64, 64));
                 d.write("DATA/ALBUM.TXT", "notes");
                 d.write("DATA/HELP.RTF", "{\\rtf1 help}");
             },
             {}},
        Case{"no_catalogue_anywhere",
             [](const Disc& d) { d.remove("Tunebank.ini"); },
             {{"Tunebank.ini:", Level::Error, "no catalogue"}}},
        Case{"only_one_line",
             [](const Disc& d) { d.write("Tunebank.ini", "Test Disc\r\n"); },
             {{"Tunebank.ini:1:", Level::Error, "at least two lines"}}},
        Case{"twenty_fifth_slot_line",
             [](const Disc& d) {
                 d.write("Tunebank.ini",
                         "Test Disc\r\n\r\n; albums\r\nALBUM\r\n" + emptyLines(23) + "ALBUM\r\n");
             },
             {{"Tunebank.ini:28:", Level::Error, "more than 24 album lines"}}},
        Case{"column_request_one",
             [](const Disc& d) { d.write("Tunebank.ini", "Test Disc\r\n1\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "not supported"}}},
        Case{"column_request_seventeen",
             [](const Disc& d) { d.write("Tunebank.ini", "Test Disc\r\n17\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "not supported"}}},
        Case{"column_request_not_a_number",
             [](const Disc& d) { d.write("Tunebank.ini", "Test Disc\r\nfour\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "not a number"}}},
        Case{"no_albums",
             [](const Disc& d) { d.write("Tunebank.ini", "Test Disc\r\n\r\n; nothing yet\r\n"); },
             {{"Tunebank.ini:", Level::Error, "names no albums"}}},
        Case{"playlist_missing",
             [](const Disc& d) { d.remove("ALBUM.M3U"); },
             {{"Tunebank.ini:3:", Level::Error, "playlist ALBUM.M3U not found"}}},
        Case{"cover_missing",
             [](const Disc& d) { d.remove("ALBUM.BMP"); },
             {{"Tunebank.ini:3:", Level::Error, "cover ALBUM.BMP not found"}}},
        Case{"cover_not_a_picture",
             [](const Disc& d) { d.write("ALBUM.BMP", "not a picture"); },
             {{"Tunebank.ini:3:", Level::Error, "not a picture the menu can read"}}},
        Case{"cover_too_wide",
             [](const Disc& d) { d.write("ALBUM.BMP", bmp(105, 64)); },
             {{"Tunebank.ini:3:", Level::Warning, "is 105 x 64 pixels"}}},
        Case{"cover_too_tall",
             [](const Disc& d) { d.write("ALBUM.BMP", bmp(64, 99)); },
             {{"Tunebank.ini:3:", Level::Warning, "is 64 x 99 pixels"}}},
        Case{"cover_just_fits", [](const Disc& d) { d.write("ALBUM.BMP", bmp(104, 98)); }, {}},
        Case{"notes_missing",
             [](const Disc& d) { d.remove("ALBUM.RTF"); },
             {{"Tunebank.ini:3:", Level::Note, "no album notes"}}},
        Case{"plain_text_notes_are_fine",
             [](const Disc& d) {
                 d.remove("ALBUM.RTF");
                 d.write("ALBUM.TXT", "notes");
             },
             {}},
        Case{"song_missing",
             [](const Disc& d) { d.write("ALBUM.M3U", "ALBUM\\one.wav\r\nALBUM\\gone.wav\r\n"); },
             {{"ALBUM.M3U:2:", Level::Error, "song ALBUM\\gone.wav not found"}}},
        Case{"empty_playlist_line",
             [](const Disc& d) { d.write("ALBUM.M3U", "ALBUM\\one.wav\r\n\r\nALBUM\\one.wav"); },
             {{"ALBUM.M3U:2:", Level::Warning, "empty line"}}},
        Case{"playlist_comment_line",
             [](const Disc& d) { d.write("ALBUM.M3U", "#EXTM3U\r\nALBUM\\one.wav\r\n"); },
             {{"ALBUM.M3U:1:", Level::Warning, "comment"}}},
        Case{"empty_playlist",
             [](const Disc& d) { d.write("ALBUM.M3U", ""); },
             {{"ALBUM.M3U:", Level::Warning, "is empty"}}},
        // "ALBUM;" is 6 characters, so the code starts at 6 + the length of the text before it.
        Case{"line_break_at_22_breaks",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\n   ALBUM;Fifteen letters&NLRest\r\n");
             },
             {}},
        Case{"line_break_at_23_is_a_blank",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\n   ALBUM;Sixteen letters.&nlRest\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "position 23"}}},
        Case{"second_line_break",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;One&NLTwo&NLThree\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "position 16"}}},
        Case{"caption_too_long_for_its_label",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;The Complete Early Recordings of "
                                         "the Old Town Brass Band\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "does not fit its label"}}},
        Case{"caption_word_wider_than_its_label",
             [](const Disc& d) {
                 d.write("Tunebank.ini",
                         "Test Disc\r\n\r\nALBUM;Supercalifragilisticexpialidocious\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "does not fit its label"}}},
        Case{"lone_ampersand",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;Rock & Roll\r\n");
             },
             {{"Tunebank.ini:3:", Level::Warning, "write && for an &"}}},
        Case{"double_ampersand_is_fine",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM;Rock && Roll\r\n");
             },
             {}},
        Case{"cover_matches_only_ignoring_case",
             [](const Disc& d) {
                 d.remove("ALBUM.BMP");
                 d.write("album.bmp", bmp(64, 64));
             },
             {{"Tunebank.ini:3:", Level::Warning, "ALBUM.BMP is named album.bmp"}}},
        Case{"song_folder_matches_only_ignoring_case",
             [](const Disc& d) { fs::rename(d.root / "ALBUM", d.root / "Album"); },
             {{"ALBUM.M3U:1:", Level::Warning, "ALBUM\\one.wav is named Album/one.wav"}}},
        Case{"data_folder_matches_only_ignoring_case",
             [](const Disc& d) {
                 d.remove("Tunebank.ini");
                 d.write("data/Tunebank.ini", "Test Disc\r\n\r\n; none\r\n\r\n");
                 d.write("data/HELP.RTF", "{\\rtf1 help}");
             },
             {{"data/Tunebank.ini:", Level::Warning,
               "DATA\\Tunebank.ini is named data/Tunebank.ini"}}},
        Case{"help_missing",
             [](const Disc& d) { d.remove("HELP.RTF"); },
             {{"HELP.RTF:", Level::Warning, "no help page"}}},
        Case{"background_not_a_picture",
             [](const Disc& d) { d.write("BG_TBNK.BMP", "not a picture"); },
             {{"BG_TBNK.BMP:", Level::Error, "not a picture"}}},
        Case{"cover_holds_png_data",
             [](const Disc& d) { d.write("ALBUM.BMP", png(64, 64)); },
             {{"Tunebank.ini:3:", Level::Warning, "cover ALBUM.BMP holds PNG data"}}},
        Case{"cover_holds_jpeg_data",
             [](const Disc& d) { d.write("ALBUM.BMP", encoded(64, 64, "JPEG")); },
             {{"Tunebank.ini:3:", Level::Warning, "cover ALBUM.BMP holds JPEG data"}}},
        Case{"background_holds_png_data",
             [](const Disc& d) { d.write("BG_TBNK.BMP", png(400, 150)); },
             {{"BG_TBNK.BMP:", Level::Warning, "holds PNG data"}}},
        Case{"playlist_line_with_forward_slashes",
             [](const Disc& d) { d.write("ALBUM.M3U", "ALBUM/one.wav\r\n"); },
             {{"ALBUM.M3U:1:", Level::Warning, "shows the folder too"}}},
        // 16 columns are supported, but 16 x 2040 twips are 2176 pixels across.
        Case{"column_request_sixteen_is_supported_but_wide",
             [](const Disc& d) { d.write("Tunebank.ini", "Test Disc\r\n16\r\nALBUM\r\n"); },
             {{"Tunebank.ini:2:", Level::Warning, "the window is 2176 x 181 pixels"}}},
        // Two columns of 24 places: 12 rows, 23835 twips down.
        Case{"window_taller_than_a_small_screen",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n2\r\nALBUM\r\n" + emptyLines(23));
             },
             {{"Tunebank.ini:2:", Level::Warning, "the window is 272 x 1589 pixels"}}},
        Case{"window_of_the_column_rule_fits",
             [](const Disc& d) {
                 d.write("Tunebank.ini", "Test Disc\r\n\r\nALBUM\r\n" + emptyLines(23));
             },
             {}},
        Case{"background_is_fine",
             [](const Disc& d) { d.write("BG_TBNK.BMP", bmp(400, 150)); },
             {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CheckCannotLook, ExitsWithTwoAndListsNothing) {
    Disc disc;
    disc.write("afile", "x");
    for (const std::string& args :
         {"'" + (disc.root / "missing").string() + "'", "'" + (disc.root / "afile").string() + "'",
          std::string(), std::string("--bogus '") + disc.root.string() + "'",
          std::string("--format xml '") + disc.root.string() + "'"}) {
        const CheckRun run = runCheck(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.lines.empty()) << args << joined(run.lines);
    }
}

TEST(CheckLevels, StrictCountsWarningsButNeverNotes) {
    Disc disc;
    disc.makeClean();
    disc.remove("ALBUM.RTF");
    EXPECT_EQ(runCheck("--strict '" + disc.root.string() + "'").status, 0);
    disc.write("ALBUM.M3U", "ALBUM/one.wav\r\n");
    EXPECT_EQ(runCheck(disc).status, 0);
    EXPECT_EQ(runCheck("--strict '" + disc.root.string() + "'").status, 1);
}

TEST(CheckJson, GivesFileLineLevelAndMessageOfEachFinding) {
    Disc disc;
    disc.makeClean();
    disc.remove("ALBUM.RTF");
    disc.write("ALBUM.M3U", "ALBUM\\one.wav\r\nALBUM\\gone.wav\r\n");
    disc.remove("HELP.RTF");
    const CheckRun run = runCheck("--format json '" + disc.root.string() + "'");
    EXPECT_EQ(run.status, 1);
    std::string text;
    for (const auto& l : run.lines) {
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
    EXPECT_EQ(at(0, "line").toInt(), 2);
    EXPECT_EQ(at(0, "level").toString(), "error");
    // The backslash in the message comes through JSON's escapes.
    EXPECT_TRUE(at(0, "message").toString().contains("song ALBUM\\gone.wav not found"));
    EXPECT_EQ(at(1, "file").toString(), "Tunebank.ini");
    EXPECT_EQ(at(1, "line").toInt(), 3);
    EXPECT_EQ(at(1, "level").toString(), "note");
    // The help page is a whole file: it has no line.
    EXPECT_EQ(at(2, "file").toString(), "HELP.RTF");
    EXPECT_TRUE(at(2, "line").isNull());
    EXPECT_EQ(at(2, "level").toString(), "warning");
}

TEST(CheckJson, CleanDiscIsAnEmptyArray) {
    Disc disc;
    disc.makeClean();
    const CheckRun run = runCheck("--format json '" + disc.root.string() + "'");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], "[]");
}

TEST(CheckPreview, DrawsTheWindowAsItOpens) {
    Disc disc;
    disc.makeClean();
    disc.write("ALBUM.BMP", bmp(64, 64, 10, 200, 90));
    const fs::path png = disc.root / "preview.png";
    ASSERT_EQ(runCheck("--preview '" + png.string() + "' '" + disc.root.string() + "'").status, 0);
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    // Three columns and one row: the client area of 6120 x 2715 twips less the frame.
    EXPECT_EQ(image.size(), QSize(400, 154));
    // The first cover sits 240 twips across and 360 down: pixel 16, 24 at its top left.
    EXPECT_EQ(image.pixelColor(16 + 32, 24 + 32), QColor(10, 200, 90));
    EXPECT_NE(image.pixelColor(16 + 32 + 2040 / 15, 24 + 32), QColor(10, 200, 90));
}

TEST(CheckPreview, ExitsWithTwoWhenThePictureCannotBeWritten) {
    Disc disc;
    disc.makeClean();
    const fs::path png = disc.root / "no such folder" / "preview.png";
    EXPECT_EQ(runCheck("--preview '" + png.string() + "' '" + disc.root.string() + "'").status, 2);
}

TEST(CheckWritesNothing, LeavesTheDiscAsItWas) {
    Disc disc;
    disc.makeClean();
    disc.remove("ALBUM.M3U");
    std::vector<fs::path> before;
    for (const auto& e : fs::recursive_directory_iterator(disc.root)) {
        before.push_back(e.path());
    }
    ASSERT_EQ(runCheck(disc).status, 1);
    std::vector<fs::path> after;
    for (const auto& e : fs::recursive_directory_iterator(disc.root)) {
        after.push_back(e.path());
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

} // namespace
