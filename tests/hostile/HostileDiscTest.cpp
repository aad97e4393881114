// Discs made carelessly, damaged or made to harm: each row gives the window a defined result.
#include "Menu.h"
#include "support/RowName.h"
#include "text/TextDecoder.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tb::hostile {
namespace {

using testing::PrintTo;

using namespace std::string_literals;

// The title a slot gets when its playlist cannot be used. Rows compare with it both ways, to show
// that a playlist was or was not found.
constexpr const char* NotFound = "Playlist not Found!";

std::string catalogue(const std::string& slotLines, const std::string& columns = "0") {
    return "Hostile Disc\r\n" + columns + "\r\n" + slotLines;
}

std::string repeated(const std::string& s, std::size_t times) {
    std::string out;
    // Some rows repeat a string a million times; reserving first avoids growing the result again
    // and again.
    out.reserve(s.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += s;
    }
    return out;
}

// Deterministic bytes of every value, NUL and 0xFF included.
std::string noise(std::size_t n) {
    std::string out(n, '\0');
    // The start value is fixed and unsigned arithmetic wraps, so the same n gives the same bytes.
    // The binary catalogue row relies on this when it makes them a second time to work out the
    // expected caption.
    unsigned v = 12345;
    for (char& c : out) {
        v = v * 1103515245u + 12345u;
        c = static_cast<char>(v >> 16);
    }
    return out;
}

// Only the two headers of a BMP, 14 and 40 bytes, with no pixels behind them. The size is whatever
// the caller claims, which is what the cover rows need.
std::string bmpHeader(int width, int height) {
    std::string b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // Stores a value in four bytes with the lowest first, as BMP asks: a width of 64 becomes 40 00
    // 00 00 in hexadecimal at offset 18.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            b[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
        }
    };
    put(14, 40);
    put(18, static_cast<std::uint32_t>(width));
    put(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    return b;
}

// The PNG signature, the length 13 and type of the IHDR chunk, then width and height with the
// highest byte first, unlike BMP. The s suffix is needed because the literals hold NULs, at which
// a plain C string would end.
std::string pngHeader(int width, int height) {
    std::string b = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;
    for (int v : {width, height}) {
        for (int k = 3; k >= 0; --k) {
            b += static_cast<char>(v >> (8 * k));
        }
    }
    return b + "\x08\x02\0\0\0"s;
}

// On Linux ru_maxrss is the peak in kilobytes. It never falls, so the difference of two readings
// tells how far the peak rose between them.
long maxResidentKb() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

bool startsWith(const std::string& s, const std::string& head) {
    // Searching backwards from position 0 can only match at the very start, so a long string is
    // not scanned.
    return s.rfind(head, 0) == 0;
}

bool anyReportHas(const Menu& m, const std::string& what) {
    for (const std::string& r : m.reports) {
        if (r.find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A playlist that cannot be read: marked at start-up, a notice on both clicks, nothing started.
void expectMissingPlaylist(Menu& m) {
    // Fits discs whose first slot line names ROCK, since the notice quotes the file name.
    frmMP3& w = m.window;
    EXPECT_EQ(w.AlbumSlots[0].Title, NotFound);
    EXPECT_EQ(m.shownTiles(), std::vector<int>{0});
    w.Label1[0].click();
    EXPECT_TRUE(w.lstList.visible());
    EXPECT_EQ(w.lstList.items(), (std::vector<std::string>{"File", "ROCK.M3U", "does not exist!"}));
    // The notice fills the list box but does not count as an open tile, so a further click must
    // not sort or close it.
    EXPECT_EQ(w.OpenTile, -1);
    w.Image1[0].click();
    EXPECT_EQ(w.lstList.items(), (std::vector<std::string>{"File", "ROCK.M3U", "does not exist!"}));
    EXPECT_TRUE(m.launcher.launches().empty());
}

void expectNoCatalogue(Menu& m) {
    EXPECT_TRUE(startsWith(m.window.caption(), "Tunebank.ini not found in")) << m.window.caption();
    EXPECT_TRUE(m.shownTiles().empty());
    EXPECT_TRUE(m.window.visible());
}

// Notes that cannot be shown: the box stays shut and the click after the press is swallowed.
void expectNoNotes(Menu& m) {
    frmMP3& w = m.window;
    w.Image1[0].mouseDown(buttons::Right);
    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_EQ(w.SkipClick, -1);
    w.Image1[0].click();
    EXPECT_TRUE(m.launcher.launches().empty());
}

// A loaded picture would resize the image, so the unchanged width shows that none was applied. The
// report has to name the cover file.
void expectNoPicture(Menu& m) {
    EXPECT_EQ(m.window.Image1[0].picture(), nullptr);
    EXPECT_EQ(m.window.Image1[0].width(), 975); // its design size
    EXPECT_TRUE(anyReportHas(m, "ROCK.BMP"));
}

// One album: ROCK is the base name of its playlist, cover and notes, and Rock after the semicolon
// is its title.
const std::string rock = catalogue("ROCK;Rock\r\n");

// make fills the empty disc and check looks at the window after it has started.
struct DiscCase {
    const char* name;
    std::function<void(TempDir&)> make;
    std::function<void(Menu&)> check;
};

class HostileDisc : public ::testing::TestWithParam<DiscCase> {};

TEST_P(HostileDisc, GivesADefinedResult) {
    TempDir disc;
    // The disc must be filled before Menu is built, because start-up reads the catalogue. The disc
    // is declared first and so outlives the menu, whose clicks in check still read files from it.
    GetParam().make(disc);
    Menu menu(disc);
    GetParam().check(menu);
}

const DiscCase discCases[] = {
    // The catalogue.
    {"binary_catalogue", [](TempDir& d) { d.write("Tunebank.ini", noise(1 << 16)); },
     [](Menu& m) {
         // The text depends on the noise, so the caption is worked out with the program's own
         // decoder. For the rest only the limits are known: at most 24 slots, at least 3 columns,
         // and 2040 units of width for each column.
         const auto lines = splitLines(decodeText(noise(1 << 16)));
         EXPECT_EQ(m.window.caption(), lines.at(0));
         EXPECT_LE(m.window.SlotLines, 24);
         EXPECT_GE(m.window.Cols, 3);
         EXPECT_EQ(m.window.width(), m.window.Cols * 2040);
     }},
    {"ten_megabyte_single_line_catalogue",
     [](TempDir& d) { d.write("Tunebank.ini", std::string(10 << 20, 'A')); },
     [](Menu& m) {
         // Without a line end the whole file is the caption, and nothing is left for columns or
         // slots.
         EXPECT_EQ(m.window.caption().size(), std::size_t{10} << 20);
         EXPECT_EQ(m.window.SlotLines, 0);
         EXPECT_TRUE(m.shownTiles().empty());
     }},
    {"ten_megabyte_slot_line",
     [](TempDir& d) { d.write("Tunebank.ini", catalogue(std::string(10 << 20, 'B'))); },
     [](Menu& m) {
         EXPECT_EQ(m.window.AlbumSlots[0].Title, NotFound);
         // The four bytes more are the extension added to the name in the slot line.
         EXPECT_EQ(m.window.AlbumSlots[0].PlaylistFile.size(), (std::size_t{10} << 20) + 4);
         EXPECT_EQ(m.shownTiles(), std::vector<int>{0});
     }},
    // Longer than any path a system can name, so looked up as a whole, not folder by folder;
    // A, a link to the disc itself, would match each a ignoring case.
    {"million_folders_deep_slot_line",
     [](TempDir& d) {
         d.write("Tunebank.ini", catalogue(repeated("a\\", 1'000'000) + "ROCK\r\n"));
         d.link("A", ".");
     },
     [](Menu& m) {
         EXPECT_EQ(m.window.AlbumSlots[0].Title, NotFound);
         EXPECT_EQ(m.shownTiles(), std::vector<int>{0});
         m.window.Image1[0].click();
         EXPECT_TRUE(m.launcher.launches().empty());
     }},
    {"million_line_catalogue",
     [](TempDir& d) { d.write("Tunebank.ini", catalogue(repeated("X\n", 1'000'000))); },
     [](Menu& m) {
         // Reading stops counting at 24 albums, and 24 albums get 6 columns.
         EXPECT_EQ(m.window.SlotLines, 24);
         EXPECT_EQ(m.window.Cols, 6);
         EXPECT_TRUE(anyReportHas(m, "more than 24 albums"));
     }},
    {"million_comment_lines_before_the_album",
     [](TempDir& d) {
         d.write("Tunebank.ini", catalogue(repeated(";\n", 1'000'000) + "ROCK\n"));
         d.write("ROCK.M3U", "");
     },
     [](Menu& m) {
         // Lines that start with a semicolon take up no slot, so a million of them do not use up
         // the 24.
         EXPECT_EQ(m.window.SlotLines, 1);
         // With no title in the slot line the label shows the name itself, with a blank after it.
         EXPECT_EQ(m.window.Label1[0].caption(), "ROCK ");
     }},
    {"sparse_catalogue_past_the_read_limit",
     [](TempDir& d) {
         d.sparse("Tunebank.ini", catalogue("ROCK\r\nJAZZ\r\n"), 1LL << 30);
         d.write("ROCK.M3U", "");
     },
     [](Menu& m) {
         // Two slot lines; the gigabyte of NULs after them is one unfinished line, cut away.
         EXPECT_EQ(m.window.SlotLines, 2);
         EXPECT_EQ(m.window.Label1[0].caption(), "ROCK ");
         EXPECT_TRUE(anyReportHas(m, "only its start was read"));
     }},
    {"twenty_five_slot_lines",
     [](TempDir& d) { d.write("Tunebank.ini", catalogue(repeated("A\r\n", 25))); },
     [](Menu& m) {
         EXPECT_EQ(m.window.SlotLines, 24);
         EXPECT_EQ(m.shownTiles().size(), 24u);
         EXPECT_TRUE(anyReportHas(m, "line 27: more than 24 albums"));
     }},
    {"nul_bytes_name_no_file",
     [](TempDir& d) {
         d.write("Tunebank.ini", "Cap\0tion\r\n0\r\nRO\0CK\r\n"s);
         // What the name reads as up to its NUL must not stand in for it.
         d.write("RO", "SHORT.mp3\r\n");
     },
     [](Menu& m) {
         EXPECT_EQ(m.window.caption(), "Cap\0tion"s);
         EXPECT_EQ(m.window.AlbumSlots[0].Title, NotFound);
         m.window.Image1[0].click();
         EXPECT_TRUE(m.launcher.launches().empty());
         m.window.Label1[0].click();
         // File is the first line of the notice for a missing playlist, so the click found none.
         EXPECT_EQ(m.window.lstList.items().at(0), "File");
     }},
    {"utf16_catalogue",
     [](TempDir& d) {
         d.write("Tunebank.ini", "\xFF\xFE\xC4\0 \0T\0\r\0\n\0\x30\0\r\0\n\0R\0O\0C\0K\0"s);
         d.write("ROCK.M3U", "");
     },
     [](Menu& m) {
         EXPECT_EQ(m.window.caption(), "\u00C4 T");
         EXPECT_EQ(m.window.Label1[0].caption(), "ROCK ");
     }},
    {"windows1252_catalogue_finds_utf8_names",
     [](TempDir& d) {
         // E9 and C9 on their own are not valid UTF-8, so the text is read as Windows-1252. The
         // file name on the disc is UTF-8 and in lower case, so finding it takes both the
         // conversion and a comparison that ignores case beyond ASCII.
         d.write("Tunebank.ini", "Caf\xE9\r\n0\r\nCAF\xC9\r\n");
         d.write("caf\u00E9.m3u", "");
     },
     [](Menu& m) {
         EXPECT_EQ(m.window.caption(), "Caf\u00E9");
         EXPECT_EQ(m.window.AlbumSlots[0].Title, "CAF\u00C9");
     }},
    {"mixed_encodings_read_as_windows1252",
     [](TempDir& d) { d.write("Tunebank.ini", "Caf\xC3\xA9 \xE9\r\n0\r\n"); },
     [](Menu& m) { EXPECT_EQ(m.window.caption(), "Caf\u00C3\u00A9 \u00E9"); }},

    // Covers and the background.
    {"cover_missing", [](TempDir& d) { d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""); },
     expectNoPicture},
    {"cover_empty",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""), d.write("ROCK.BMP", "");
     },
     expectNoPicture},
    {"cover_truncated",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", "");
         // The width field starts at offset 18, so 20 bytes end in the middle of it.
         d.write("ROCK.BMP", bmpHeader(64, 64).substr(0, 20));
     },
     expectNoPicture},
    {"cover_is_a_folder",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""), d.folder("ROCK.BMP");
     },
     expectNoPicture},
    {"cover_is_a_fifo",
     [](TempDir& d) { d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""), d.fifo("ROCK.BMP"); },
     expectNoPicture},
    {"cover_links_to_dev_zero",
     [](TempDir& d) {
         // /dev/zero has no end, so reading it until the end would never return.
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""), d.link("ROCK.BMP", "/dev/zero");
     },
     expectNoPicture},
    {"png_named_bmp",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""),
             d.write("ROCK.BMP", pngHeader(10, 20));
     },
     [](Menu& m) {
         // The content decides, not the extension. At 15 units for a pixel, 10 by 20 pixels give
         // 150 by 300.
         EXPECT_EQ(m.window.Image1[0].width(), 150);
         EXPECT_EQ(m.window.Image1[0].height(), 300);
     }},
    {"cover_claims_three_million_pixels_wide",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", "");
         d.write("ROCK.BMP", bmpHeader(3'000'000, 2'000'000));
     },
     expectNoPicture},
    // The Qt view decodes no picture this large, so the headless engine sizes none either.
    {"cover_claims_30000_squared",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", "");
         d.write("ROCK.BMP", bmpHeader(30000, 30000));
     },
     expectNoPicture},
    {"background_is_a_fifo",
     [](TempDir& d) { d.write("Tunebank.ini", rock), d.fifo("BG_TBNK.BMP"); },
     [](Menu& m) { EXPECT_EQ(m.window.picture(), nullptr); }},

    // Playlists.
    {"sparse_gigabyte_playlist",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock);
         d.sparse("ROCK.M3U", repeated("CD\\song.mp3\r\n", 1000), 1LL << 30);
     },
     [](Menu& m) {
         // Measured after start-up, so that only the click's reading counts. The limit below is
         // 256 << 10 kilobytes, or 256 MiB, a quarter of the file's nominal size.
         const long before = maxResidentKb();
         m.window.Label1[0].click();
         EXPECT_EQ(m.window.Songs.size(), 1000u);
         // The 1000 songs and one more item, the last, which says that reading stopped. That item
         // is not in Songs.
         ASSERT_EQ(m.window.lstList.listCount(), 1001);
         EXPECT_NE(m.window.lstList.items().back().find("stopped"), std::string::npos);
         // The read stops at its limit instead of taking the whole gigabyte.
         EXPECT_LT(maxResidentKb() - before, 256L << 10);
     }},
    {"million_line_playlist",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock);
         d.write("ROCK.M3U", repeated("CD\\b.mp3\nCD\\a.mp3\n", 500'000));
     },
     [](Menu& m) {
         frmMP3& w = m.window;
         // Three clicks on the caption go through its cycle: the first lists the songs in file
         // order, so b leads; the second sorts them, so the a entries come first; the third closes
         // the list. The list holds 2 * 500,000 entries, equal names included.
         w.Label1[0].click();
         EXPECT_EQ(w.lstList.listCount(), 1'000'000);
         EXPECT_EQ(w.lstList.items().front(), "b");
         w.Label1[0].click();
         EXPECT_EQ(w.lstList.items().front(), "a");
         EXPECT_EQ(w.lstList.items().back(), "b");
         w.Label1[0].click();
         EXPECT_FALSE(w.lstList.visible());
         EXPECT_EQ(w.OpenTile, -1);
     }},
    {"ten_megabyte_playlist_line",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", std::string(10 << 20, 's'));
     },
     [](Menu& m) {
         m.window.Label1[0].click();
         ASSERT_EQ(m.window.lstList.listCount(), 1);
         // The last four characters are cut off as if they were an extension, though this line has
         // none: 10,485,760 - 4 = 10,485,756.
         EXPECT_EQ(m.window.lstList.items()[0].size(), (std::size_t{10} << 20) - 4);
     }},
    {"million_folders_deep_playlist_line",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock);
         d.write("ROCK.M3U", repeated("a\\", 1'000'000) + "song.mp3\r\n");
         d.link("A", ".");
     },
     [](Menu& m) {
         frmMP3& w = m.window;
         w.Label1[0].click();
         w.lstList.setListIndex(0);
         w.lstList.dblClick();
         ASSERT_EQ(m.launcher.launches().size(), 1u);
         // What the native launcher would ask for: no such file.
         EXPECT_FALSE(m.fs.isFile(m.launcher.launches()[0].argument));
     }},
    {"playlist_lines_with_nul_and_invalid_utf8",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", "A\\one\0two.mp3\r\nA\\caf\xE9.mp3"s);
     },
     [](Menu& m) {
         m.window.Label1[0].click();
         // The folder and the extension are dropped, the NUL stays inside the name, and the lone
         // byte E9 is read as Windows-1252.
         EXPECT_EQ(m.window.lstList.items(), (std::vector<std::string>{"one\0two"s, "caf\u00E9"}));
     }},

    // Things named like the catalogue, a playlist or notes that are not ordinary files.
    {"catalogue_is_a_folder", [](TempDir& d) { d.folder("Tunebank.ini"); }, expectNoCatalogue},
    {"catalogue_is_a_dangling_link", [](TempDir& d) { d.link("Tunebank.ini", "gone.ini"); },
     expectNoCatalogue},
    {"catalogue_is_a_link_loop", [](TempDir& d) { d.link("Tunebank.ini", "Tunebank.ini"); },
     expectNoCatalogue},
    {"catalogue_is_a_fifo", [](TempDir& d) { d.fifo("Tunebank.ini"); }, expectNoCatalogue},
    {"catalogue_links_to_dev_zero", [](TempDir& d) { d.link("Tunebank.ini", "/dev/zero"); },
     expectNoCatalogue},
    {"data_folder_is_a_link_loop", [](TempDir& d) { d.link("DATA", "DATA"); }, expectNoCatalogue},
    {"playlist_is_a_folder",
     [](TempDir& d) { d.write("Tunebank.ini", rock), d.folder("ROCK.M3U"); },
     expectMissingPlaylist},
    {"playlist_is_a_dangling_link",
     [](TempDir& d) { d.write("Tunebank.ini", rock), d.link("ROCK.M3U", "nowhere"); },
     expectMissingPlaylist},
    {"playlist_is_a_link_loop",
     [](TempDir& d) {
         // Each link points to the other, so following them never reaches a file.
         d.write("Tunebank.ini", rock), d.link("ROCK.M3U", "LOOP"), d.link("LOOP", "ROCK.M3U");
     },
     expectMissingPlaylist},
    {"playlist_is_a_fifo", [](TempDir& d) { d.write("Tunebank.ini", rock), d.fifo("ROCK.M3U"); },
     expectMissingPlaylist},
    {"playlist_links_to_dev_zero",
     [](TempDir& d) { d.write("Tunebank.ini", rock), d.link("ROCK.M3U", "/dev/zero"); },
     expectMissingPlaylist},
    {"notes_are_folders",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""), d.folder("ROCK.RTF");
         d.folder("ROCK.TXT");
     },
     expectNoNotes},
    {"notes_are_a_fifo_and_a_dangling_link",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""), d.fifo("ROCK.RTF");
         d.link("ROCK.TXT", "gone.txt");
     },
     expectNoNotes},
    {"rich_notes_a_fifo_beside_plain_notes",
     [](TempDir& d) {
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", ""), d.fifo("ROCK.RTF");
         d.write("ROCK.TXT", "plain");
     },
     [](Menu& m) {
         // The rich notes come first, but a fifo is no usable file, so the window goes on to the
         // plain ones.
         m.window.Image1[0].mouseDown(buttons::Right);
         EXPECT_TRUE(m.window.RTFBox1.visible());
         EXPECT_EQ(m.window.RTFBox1.contentKind(), ContentKind::PlainText);
         EXPECT_EQ(m.window.RTFBox1.content(), "plain");
     }},
    {"help_is_a_folder", [](TempDir& d) { d.write("Tunebank.ini", rock), d.folder("HELP.RTF"); },
     [](Menu& m) {
         m.window.Help.click();
         EXPECT_FALSE(m.window.RTFBox1.visible());
     }},

    // Names.
    {"start_folder_with_shell_characters",
     [](TempDir& d) {
         // startIn comes before the writes, since the files belong in the folder the window starts
         // in.
         d.startIn("a b \"c\" 'd' $HOME ; `id` $(id) \n \u00FC \u0416 *?");
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U", "");
     },
     [](Menu& m) {
         ASSERT_EQ(m.window.AlbumSlots[0].Title, "Rock");
         m.window.Image1[0].click();
         ASSERT_EQ(m.launcher.launches().size(), 1u);
         // Both sides are compared as native paths, so every character of the folder name has to
         // come through unchanged.
         EXPECT_EQ(m.fs.nativePath(m.launcher.launches()[0].argument),
                   m.fs.nativePath(m.window.BaseDir) + "ROCK.M3U");
     }},
    {"start_folder_with_a_backslash",
     [](TempDir& d) { d.startIn("back\\slash"), d.write("Tunebank.ini", rock); },
     expectNoCatalogue},
    {"album_names_with_shell_characters",
     [](TempDir& d) {
         d.write("Tunebank.ini", catalogue("Bob's \"Best\" $(id) `id` *;Best\r\n"));
         d.write("Bob's \"Best\" $(id) `id` *.M3U", "A\\x; rm -rf ~ | y.mp3\r\n");
     },
     [](Menu& m) {
         frmMP3& w = m.window;
         ASSERT_EQ(w.AlbumSlots[0].Title, "Best");
         w.Label1[0].click();
         w.lstList.setListIndex(0);
         w.lstList.dblClick();
         ASSERT_EQ(m.launcher.launches().size(), 1u);
         // The argument is the base folder followed by the playlist line just as it stands, with
         // nothing quoted, escaped or split at the semicolon or the bar.
         EXPECT_EQ(m.launcher.launches()[0].argument, w.BaseDir + "A\\x; rm -rf ~ | y.mp3");
     }},
    {"non_latin_names_in_another_case",
     [](TempDir& d) {
         // Cyrillic, Latin, Greek and Chinese names, each stored in another case than the
         // catalogue uses. The Chinese name has no case, so there only the extension differs.
         d.write("Tunebank.ini", catalogue("\u0401\u041B\u041A\u0410\r\n\u00C4RGER\r\n"
                                           "\u0391\u039B\u03A6\u0391\r\n\u97F3\u697D\r\n"));
         for (const char* name : {"\u0451\u043B\u043A\u0430.m3u", "\u00E4rger.M3U",
                                  "\u03B1\u03BB\u03C6\u03B1.m3u", "\u97F3\u697D.m3u"}) {
             d.write(name, "");
         }
     },
     [](Menu& m) {
         for (int i = 0; i < 4; ++i) {
             EXPECT_NE(m.window.AlbumSlots[static_cast<std::size_t>(i)].Title, NotFound) << i;
         }
     }},
    {"newline_names_beside_the_real_ones",
     [](TempDir& d) {
         // A line end before or after the name makes it another name. Only rock.m3u matches
         // ROCK.M3U when case is ignored, and each file lists a different song, so the list tells
         // which one was opened.
         d.write("Tunebank.ini", rock), d.write("ROCK.M3U\n", "A\\wrong.mp3");
         d.write("rock.m3u", "A\\right.mp3"), d.write("\nROCK.M3U", "A\\wrong.mp3");
     },
     [](Menu& m) {
         m.window.Label1[0].click();
         EXPECT_EQ(m.window.lstList.items(), std::vector<std::string>{"right"});
     }},
};

// The row's name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Discs, HostileDisc, ::testing::ValuesIn(discCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Line 2 asks for columns; three albums would get 3 by the rule.
struct ColumnCase {
    // The request is kept as raw text, since the way it is read is what the rows try out.
    const char* name;
    const char* line;
    int columns;
};

class ColumnRequestLine : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnRequestLine, FallsBackToTheRuleUnlessUsable) {
    TempDir disc;
    disc.write("Tunebank.ini", catalogue("A\r\nB\r\nC\r\n", GetParam().line));
    Menu menu(disc);
    // A result of 3 means that the request was set aside. The width follows the columns, so 4
    // columns give 4 * 2040 = 8160.
    EXPECT_EQ(menu.window.Cols, GetParam().columns);
    EXPECT_EQ(menu.window.width(), GetParam().columns * 2040);
}

// Usable requests are rounded, with halves going to the even number: 3.5 gives 4 and 2.5 gives 2.
// The other rows fall back to 3, among them 1e400, which is beyond the range of a double.
const ColumnCase columnCases[] = {
    {"exponent_overflow", "1e400", 3},
    {"negative", "-5", 3},
    {"past_sixteen_bits", "99999", 3},
    {"blanks_and_fraction", "  3.5", 4},
    {"hexadecimal", "0x10", 3},
    {"half_to_even", "2.5", 2},
    {"huge_digit_run", "99999999999999999999999999999999999999999", 3},
};

INSTANTIATE_TEST_SUITE_P(Requests, ColumnRequestLine, ::testing::ValuesIn(columnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The disc folder removed under the program: nothing is looked for elsewhere.
TEST(HostileStart, RemovedStartFolderIsNotTakenForTheRoot) {
    // A descriptor still leads back to the old directory after the process has moved into the disc
    // folder.
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(back, 0);
    std::string dir;
    {
        // The disc goes away at the end of this block while the process still stands in it.
        TempDir disc;
        dir = disc.path().string();
        ASSERT_EQ(::chdir(dir.c_str()), 0);
    }
    NativeFileSystem fs;
    // Asked while the current directory no longer exists. The process then goes back before the
    // checks, so that a failed one does not leave later tests in a removed folder.
    const std::string start = fs.currentDirectory();
    ASSERT_EQ(::fchdir(back), 0);
    ::close(back);
    // If the lost folder were mapped to the root, the window would look for its catalogue there.
    EXPECT_NE(NativeFileSystem::mappedPath(start), "/");
    EXPECT_NE(fs.nativePath(start + "\\"), "/");
}

// The broken and unusual BMPs of the shared corpus as covers: a sane size or none, no crash.
TEST(HostileCovers, SharedBmpCorpusGivesASaneSizeOrNone) {
    const std::filesystem::path corpus = TUNEBANK_CORPUS_DIR "/bmp";
    // The corpus is optional, so a machine without it skips the test instead of failing.
    if (!std::filesystem::is_directory(corpus)) {
        GTEST_SKIP() << "no shared corpus at " << corpus;
    }
    int tried = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".bmp") {
            continue;
        }
        TempDir disc;
        disc.write("Tunebank.ini", rock);
        // The cover is linked, not copied. There is no playlist on this disc, and the cover has to
        // load without one.
        disc.link("ROCK.BMP", entry.path());
        Menu menu(disc);
        const PicturePtr& picture = menu.window.Image1[0].picture();
        // Files in the folder g must give a picture; those elsewhere may give none, but a picture
        // that does come must pass the size checks.
        const bool valid = entry.path().parent_path().filename() == "g";
        SCOPED_TRACE(entry.path().string());
        if (valid) {
            EXPECT_NE(picture, nullptr);
        }
        if (picture != nullptr) {
            EXPECT_GT(picture->widthPixels(), 0);
            EXPECT_LE(picture->widthPixels(), 16384);
            EXPECT_GT(picture->heightPixels(), 0);
            EXPECT_LE(picture->heightPixels(), 16384);
        }
        ++tried;
    }
    // Guards against a corpus that is there but nearly empty, with which the loop would pass
    // without having tested much.
    EXPECT_GT(tried, 80);
}

} // namespace
} // namespace tb::hostile
