// The Win32 view driven by window messages as Windows delivers them: each press goes to the
// child window under the point (or to the form), so stacking, hit testing and focus are
// Windows' own; the form's drawing is read back through WM_PRINTCLIENT.
#include "app/frmMP3.h"
#include "support/BmpFile.h"
#include "support/MemoryFileSystem.h"
#include "system/RecordingLauncher.h"
#include "system/WindowsText.h"
#include "views/win32/CaptionLayout.h"
#include "views/win32/Dpi.h"
#include "views/win32/ListBoxWindow.h"
#include "views/win32/WicPictureLoader.h"
#include "views/win32/Win32FormView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <richedit.h>
#include <string>
#include <string_view>
#include <thread>
#include <windows.h>
// Needs the types of windows.h before it.
#include <commctrl.h>

namespace tb {
namespace {

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
           bigEndian(crc32(type + data));
}

// A PNG of one colour (0xRRGGBB), its pixels in stored (uncompressed) deflate blocks.
std::string pngFile(int width, int height, std::uint32_t rgb) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            raw +=
                {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
        }
    }
    std::string z = "\x78\x01";
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(65535, raw.size() - at));
        z += at + n == raw.size() ? '\1' : '\0';
        z += {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(~n),
              static_cast<char>(~n >> 8)};
        z += raw.substr(at, n);
    }
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    z += bigEndian((b << 16) | a);
    const std::string header = bigEndian(static_cast<std::uint32_t>(width)) +
                               bigEndian(static_cast<std::uint32_t>(height)) +
                               std::string("\x08\x02\0\0\0", 5);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", z) + chunk("IEND", "");
}

// Three albums in two columns: rock with bold words in RTF notes, jazz with Windows-1252 text
// notes and a PNG under its .BMP name, and a folk album whose cover is not a picture and whose
// .RTF notes are no RTF.
std::unique_ptr<MemoryFileSystem> testDisc() {
    auto fs = std::make_unique<MemoryFileSystem>("C:\\DISC");
    fs->addFile("C:\\DISC\\Tunebank.ini", "Test Disc\r\n2\r\nROCK;Rock Album\r\n"
                                          "JAZZ;Jazz &Album;B\r\nFOLK;Folk Songs\r\n");
    fs->addFile("C:\\DISC\\ROCK.BMP", testing::bmpFile(64, 64));
    fs->addFile("C:\\DISC\\ROCK.M3U", "ROCK\\01 First.mp3\r\nROCK\\02 Second.mp3\r\n");
    fs->addFile("C:\\DISC\\ROCK.RTF",
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Rock} notes\\par}");
    // A PNG, as some discs carry under a .BMP name.
    fs->addFile("C:\\DISC\\JAZZ.BMP", pngFile(48, 48, 0x0000FF));
    fs->addFile("C:\\DISC\\JAZZ.M3U", "JAZZ\\Blue.mp3\r\n");
    fs->addFile("C:\\DISC\\JAZZ.TXT", "Caf\xe9 notes\r\n");
    fs->addFile("C:\\DISC\\FOLK.BMP", "this is not a picture");
    fs->addFile("C:\\DISC\\FOLK.M3U", "FOLK\\Song.mp3\r\n");
    fs->addFile("C:\\DISC\\FOLK.RTF", "just words {not rtf}");
    fs->addFile("C:\\DISC\\HELP.RTF", "{\\rtf1 Help page}");
    return fs;
}

std::wstring windowText(HWND w) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The form's own drawing, as WM_PRINTCLIENT renders it.
class Rendering {
public:
    explicit Rendering(HWND form) {
        RECT client{};
        ::GetClientRect(form, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = ::CreateCompatibleDC(nullptr);
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = ::SelectObject(dc_, bitmap_);
        ::SendMessageW(form, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
        ::GdiFlush();
    }
    ~Rendering() {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;

    // 0x00RRGGBB.
    unsigned pixel(int x, int y) const {
        return static_cast<const unsigned*>(bits_)[y * width_ + x] & 0xFFFFFFu;
    }
    bool anyIn(const RECT& r, unsigned colour) const {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (pixel(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

constexpr unsigned WindowGrey = 0xE0E0E0;
constexpr unsigned Red = 0xFF0000;

class Win32ViewTest : public ::testing::Test {
protected:
    void SetUp() override { view.load(); }

    HWND form() const { return view.hwnd(); }
    HWND windowOf(const Control& c) { return view.windowOf(c); }
    POINT centreOf(const Control& c) const {
        const RECT r = view.pixelRect(c);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The window under a point of the form's client area, and the point in its coordinates.
    std::pair<HWND, POINT> target(POINT at) const {
        HWND under = ::ChildWindowFromPointEx(form(), at, CWP_SKIPINVISIBLE);
        if (under == nullptr) {
            under = form();
        }
        POINT local = at;
        ::MapWindowPoints(form(), under, &local, 1);
        return {under, local};
    }
    static LPARAM coords(POINT p) { return MAKELPARAM(p.x, p.y); }

    void press(POINT at, UINT down = WM_LBUTTONDOWN, WPARAM keys = MK_LBUTTON) {
        const auto [window, p] = target(at);
        ::SendMessageW(window, down, keys, coords(p));
    }
    void release(POINT at, UINT up = WM_LBUTTONUP) {
        const auto [window, p] = target(at);
        ::SendMessageW(window, up, 0, coords(p));
    }
    void clickAt(POINT at) {
        press(at);
        release(at);
    }
    void rightClickAt(POINT at) {
        press(at, WM_RBUTTONDOWN, MK_RBUTTON);
        release(at, WM_RBUTTONUP);
    }
    // Two clicks as Windows reports them: the second press is a double click.
    void doubleClickAt(POINT at) {
        const auto [window, p] = target(at);
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, coords(p));
        ::SendMessageW(window, WM_LBUTTONUP, 0, coords(p));
        ::SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, coords(p));
        ::SendMessageW(window, WM_LBUTTONUP, 0, coords(p));
    }
    // A key as the keyboard gives it to the window with the focus.
    void typeKey(WORD key, wchar_t typed) {
        const HWND focused = ::GetFocus();
        ::SendMessageW(focused, WM_KEYDOWN, key, 1);
        if (typed != 0) {
            ::SendMessageW(focused, WM_CHAR, typed, 1);
        }
        ::SendMessageW(focused, WM_KEYUP, key, 1);
    }
    // A point of the window that no visible control covers.
    POINT bareSpot() const {
        RECT client{};
        ::GetClientRect(form(), &client);
        for (int y = 2; y < client.bottom; y += 3) {
            for (int x = 2; x < client.right; x += 3) {
                bool covered = false;
                for (const Control* c : w.controls()) {
                    const RECT r = view.pixelRect(*c);
                    const POINT p{x, y};
                    covered = covered || (c->visible() && ::PtInRect(&r, p));
                }
                if (!covered) {
                    return POINT{x, y};
                }
            }
        }
        ADD_FAILURE() << "no bare spot";
        return POINT{0, 0};
    }

    std::unique_ptr<MemoryFileSystem> fs = testDisc();
    RecordingLauncher launcher;
    WicPictureLoader pictures{*fs};
    frmMP3 w{*fs, launcher, pictures, [](const std::string&) {}};
    Win32FormView view{w};
};

TEST_F(Win32ViewTest, WindowIsOfFixedSizeWithTheClientAreaLessTheFrame) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(form(), GWL_STYLE));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0u);
    EXPECT_TRUE(::IsWindowVisible(form()));
    EXPECT_EQ(windowText(form()), L"Test Disc");
    ASSERT_EQ(view.dpi(), win32::BaseDpi);
    RECT client{};
    ::GetClientRect(form(), &client);
    EXPECT_EQ(client.right, std::lround((w.width() - FrameWidth) / 15));
    EXPECT_EQ(client.bottom, std::lround((w.height() - FrameHeight) / 15));
    // Controls stand where the engine puts them, at 15 twips a pixel.
    RECT help{};
    ::GetWindowRect(windowOf(w.Help), &help);
    ::MapWindowPoints(nullptr, form(), reinterpret_cast<POINT*>(&help), 2);
    EXPECT_EQ(help.left, std::lround(w.Help.left() / 15));
    EXPECT_EQ(help.right - help.left, std::lround(w.Help.width() / 15));
}

TEST_F(Win32ViewTest, WindowIconIsThe32PixelImageOfTheProgram) {
    const auto icon = reinterpret_cast<HICON>(::SendMessageW(form(), WM_GETICON, ICON_BIG, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour{};
    ::GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
}

TEST_F(Win32ViewTest, CoversShowTheirPicturesOfAnyKindAndAnUnreadableOneNothing) {
    const Rendering drawn(form());
    const POINT rock = centreOf(w.Image1[0]);
    EXPECT_EQ(drawn.pixel(rock.x, rock.y), 0x808080u);
    const POINT jazz = centreOf(w.Image1[1]);
    EXPECT_EQ(drawn.pixel(jazz.x, jazz.y), 0x0000FFu);
    EXPECT_EQ(w.Image1[1].width(), 48 * 15);
    // The folk cover keeps its frame and shows the window through it.
    const RECT folk = view.pixelRect(w.Image1[2]);
    const POINT inside = centreOf(w.Image1[2]);
    EXPECT_EQ(drawn.pixel(inside.x, inside.y), WindowGrey);
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
    EXPECT_EQ(drawn.pixel(folk.left, inside.y),
              (GetRValue(frame) << 16u) | (GetGValue(frame) << 8u) | GetBValue(frame));
}

TEST_F(Win32ViewTest, LeftClickOnCoverStartsThePlayerWithTheAlbum) {
    clickAt(centreOf(w.Image1[0]));
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\ROCK.M3U");
}

TEST_F(Win32ViewTest, LaterAnswerOfALaunchArrivesAsAMessageToTheWindow) {
    launcher.setResult(LaunchResult::Pending);
    clickAt(centreOf(w.Image1[0]));
    ASSERT_EQ(launcher.launches().size(), 1u);
    // The shell's "no" comes from a thread of its own; it must not touch the window there.
    std::thread([this] { launcher.answerPending(false); }).join();
    EXPECT_FALSE(w.lstList.visible());
    MSG msg{};
    for (int i = 0; i < 100 && !w.lstList.visible(); ++i) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
    ASSERT_TRUE(w.lstList.visible());
    EXPECT_EQ(w.lstList.items().front(), "No program could open");
    EXPECT_TRUE(::IsWindowVisible(windowOf(w.lstList)));
}

TEST_F(Win32ViewTest, ReleaseOverAnotherControlIsNoClick) {
    press(centreOf(w.Image1[0]));
    release(centreOf(w.Image1[1]));
    EXPECT_TRUE(launcher.launches().empty());
}

TEST_F(Win32ViewTest, RightPressOnCoverShowsFormattedNotesFocusedAndSwallowsItsClick) {
    rightClickAt(centreOf(w.Image1[0]));
    const HWND box = windowOf(w.RTFBox1);
    ASSERT_TRUE(::IsWindowVisible(box));
    EXPECT_EQ(::GetFocus(), box);
    EXPECT_EQ(windowText(box).substr(0, 10), L"Rock notes");
    // The RTF's bold run is bold, the rest not: RichEdit read it as RTF.
    const auto boldAt = [box](int at) {
        ::SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(at), at + 1);
        CHARFORMAT2W f{};
        f.cbSize = sizeof f;
        ::SendMessageW(box, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
        return (f.dwEffects & CFE_BOLD) != 0;
    };
    EXPECT_TRUE(boldAt(0));
    EXPECT_FALSE(boldAt(6));
    EXPECT_TRUE(launcher.launches().empty());
    // Lines break WrapWidth from the box's left edge (RichEdit may round by a pixel).
    RECT format{};
    ::SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    RECT outer{};
    ::GetWindowRect(box, &outer);
    POINT origin{0, 0};
    ::ClientToScreen(box, &origin);
    EXPECT_NEAR(format.right + origin.x - outer.left, w.RTFBox1.wrapWidth() / 15, 1.0);
}

TEST_F(Win32ViewTest, TextNotesAreDecodedAndNotesThatAreNoRtfShowAsText) {
    rightClickAt(centreOf(w.Image1[1]));
    const HWND box = windowOf(w.RTFBox1);
    // Windows-1252, and the final line end starts no other line.
    EXPECT_EQ(windowText(box), L"Caf\u00e9 notes");
    press(bareSpot());
    rightClickAt(centreOf(w.Image1[2]));
    EXPECT_EQ(windowText(box), L"just words {not rtf}");
}

TEST_F(Win32ViewTest, EscInTheNotesClosesThemAndOtherKeysChangeNothing) {
    rightClickAt(centreOf(w.Image1[0]));
    ASSERT_EQ(::GetFocus(), windowOf(w.RTFBox1));
    typeKey('X', L'x');
    EXPECT_TRUE(w.RTFBox1.visible());
    typeKey(VK_ESCAPE, 27);
    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_FALSE(::IsWindowVisible(windowOf(w.RTFBox1)));
}

TEST_F(Win32ViewTest, PressesOnTransparentLabelsGoToThemNotToTheWindow) {
    rightClickAt(centreOf(w.Image1[0]));
    ASSERT_TRUE(w.RTFBox1.visible());
    // A version band between the tiles: transparent, but a control.
    const RECT band = view.pixelRect(w.Label2[0]);
    press(POINT{band.right - 2, (band.top + band.bottom) / 2});
    EXPECT_TRUE(w.RTFBox1.visible());
    // The bare window hides the box, with any button.
    using Press = std::pair<UINT, WPARAM>;
    for (const auto& [down, keys] :
         {Press{WM_RBUTTONDOWN, MK_RBUTTON}, Press{WM_MBUTTONDOWN, MK_MBUTTON}}) {
        rightClickAt(centreOf(w.Image1[0]));
        ASSERT_TRUE(w.RTFBox1.visible());
        press(bareSpot(), down, keys);
        EXPECT_FALSE(w.RTFBox1.visible());
    }
}

TEST_F(Win32ViewTest, OpenCaptionIsDrawnRedUntilEscInTheList) {
    const RECT caption = view.pixelRect(w.Label1[0]);
    EXPECT_FALSE(Rendering(form()).anyIn(caption, Red));
    clickAt(centreOf(w.Label1[0]));
    const HWND list = windowOf(w.lstList);
    ASSERT_TRUE(::IsWindowVisible(list));
    EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_TRUE(Rendering(form()).anyIn(caption, Red));
    // The list takes the focus when clicked into, and then Esc closes it.
    clickAt(POINT{centreOf(w.lstList).x, view.pixelRect(w.lstList).top + 3});
    ASSERT_EQ(::GetFocus(), list);
    typeKey(VK_ESCAPE, 27);
    EXPECT_FALSE(::IsWindowVisible(list));
    EXPECT_FALSE(Rendering(form()).anyIn(caption, Red));
}

TEST_F(Win32ViewTest, DoubleClickOnASongPlaysThatSongOnce) {
    clickAt(centreOf(w.Label1[0]));
    const RECT list = view.pixelRect(w.lstList);
    const int row = win32::pixels(ListBoxWindow::LineHeight, view.dpi());
    EXPECT_EQ(::SendMessageW(windowOf(w.lstList), LB_GETITEMHEIGHT, 0, 0), row);
    doubleClickAt(POINT{list.left + 20, list.top + 1 + row + row / 2});
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\ROCK\\02 Second.mp3");
    EXPECT_EQ(w.lstList.listIndex(), 1);
}

TEST_F(Win32ViewTest, SecondPressOfADoubleClickIsNotAClick) {
    doubleClickAt(centreOf(w.Image1[0]));
    EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(Win32ViewTest, DoubleClickOnTheCornerLabelShowsTheCreditOnlyOnTheSameLabel) {
    const POINT corner = centreOf(w.Label3);
    // Windows reports the second press as a double click even when the first was elsewhere.
    const auto [on, at] = target(corner);
    ASSERT_EQ(on, form());
    clickAt(centreOf(w.Image1[0]));
    ::SendMessageW(form(), WM_LBUTTONDBLCLK, MK_LBUTTON, coords(at));
    ::SendMessageW(form(), WM_LBUTTONUP, 0, coords(at));
    EXPECT_FALSE(w.Label4.visible());
    doubleClickAt(corner);
    EXPECT_TRUE(w.Label4.visible());
    EXPECT_TRUE(::IsWindowVisible(windowOf(w.txtText1)));
    EXPECT_TRUE(Rendering(form()).anyIn(view.pixelRect(w.Label4), 0x000000u));
}

TEST_F(Win32ViewTest, ButtonClicksWithTheMouseAndWithTheKeyboard) {
    const HWND help = windowOf(w.Help);
    clickAt(centreOf(w.Help));
    EXPECT_TRUE(w.RTFBox1.visible());
    EXPECT_EQ(windowText(windowOf(w.RTFBox1)), L"Help page");
    // Showing the help page does not move the focus: Space presses the focused button.
    clickAt(bareSpot());
    ASSERT_FALSE(w.RTFBox1.visible());
    ASSERT_EQ(::GetFocus(), help);
    typeKey(VK_SPACE, L' ');
    EXPECT_TRUE(w.RTFBox1.visible());
}

TEST_F(Win32ViewTest, TabGoesRoundTheTilesAndControlsAndTypingReachesTheTextBox) {
    doubleClickAt(centreOf(w.Label3)); // the credit shows the key box
    const HWND help = windowOf(w.Help);
    const HWND key = windowOf(w.txtText1);
    ASSERT_EQ(::GetFocus(), help);
    typeKey(VK_TAB, L'\t');
    EXPECT_EQ(::GetFocus(), key);
    EXPECT_TRUE(w.txtText1.hasFocus());
    ::SendMessageW(key, EM_SETSEL, 0, -1);
    typeKey('Z', L'z');
    EXPECT_EQ(w.txtText1.text(), "z");
    // Past the last control the ring goes on with the first tile's cover, which the form
    // window holds for it: no control has the engine's focus then.
    typeKey(VK_TAB, L'\t');
    EXPECT_EQ(::GetFocus(), form());
    EXPECT_EQ(view.keyboardTile(), &w.Image1[0]);
    EXPECT_EQ(w.focusedControl(), nullptr);
    typeKey(VK_TAB, L'\t');
    EXPECT_EQ(view.keyboardTile(), &w.Label1[0]);
    // Shift+Tab goes back, from the first stop to the last control.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    typeKey(VK_TAB, L'\t');
    typeKey(VK_TAB, L'\t');
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(::GetFocus(), key);
    EXPECT_EQ(view.keyboardTile(), nullptr);
}

TEST_F(Win32ViewTest, KeysOnATilePressWhatTheMouseWould) {
    typeKey(VK_TAB, L'\t'); // from "?" to the first cover
    ASSERT_EQ(view.keyboardTile(), &w.Image1[0]);
    // The arrows move within the grid: across the covers, down to a caption.
    typeKey(VK_RIGHT, 0);
    EXPECT_EQ(view.keyboardTile(), &w.Image1[1]);
    typeKey(VK_LEFT, 0);
    typeKey(VK_DOWN, 0);
    EXPECT_EQ(view.keyboardTile(), &w.Label1[0]);
    // Enter on a caption shows its songs; on a cover plays the album, once for a held key.
    typeKey(VK_RETURN, L'\r');
    EXPECT_TRUE(w.lstList.visible());
    typeKey(VK_UP, 0);
    ASSERT_EQ(view.keyboardTile(), &w.Image1[0]);
    typeKey(VK_RETURN, L'\r');
    ::SendMessageW(form(), WM_CHAR, L'\r', 1 | (1 << 30)); // the key held down
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\ROCK.M3U");
    // The menu key shows the notes, which take the keyboard; F1 the help page.
    typeKey(VK_APPS, 0);
    EXPECT_TRUE(w.RTFBox1.visible());
    EXPECT_EQ(::GetFocus(), windowOf(w.RTFBox1));
    EXPECT_EQ(view.keyboardTile(), nullptr);
    typeKey(VK_ESCAPE, 27);
    ASSERT_FALSE(w.RTFBox1.visible());
    typeKey(VK_F1, 0);
    EXPECT_TRUE(w.RTFBox1.visible());
    EXPECT_EQ(windowText(windowOf(w.RTFBox1)), L"Help page");
}

TEST_F(Win32ViewTest, EnterInTheListPlaysTheChosenSong) {
    clickAt(centreOf(w.Label1[0]));
    const RECT list = view.pixelRect(w.lstList);
    clickAt(POINT{list.left + 20, list.top + 3});
    ASSERT_EQ(::GetFocus(), windowOf(w.lstList));
    typeKey(VK_DOWN, 0); // the list's own: the next song
    typeKey(VK_RETURN, L'\r');
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\ROCK\\02 Second.mp3");
}

TEST_F(Win32ViewTest, TooltipsOfWindowsAndOfWhatLiesUnderThePointer) {
    HWND tip = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM found) {
            wchar_t name[64] = {};
            ::GetClassNameW(h, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW) {
                *reinterpret_cast<HWND*>(found) = h;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip, nullptr);
    const auto textOf = [tip, this](UINT_PTR id, UINT flags) {
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = flags;
        tool.hwnd = form();
        tool.uId = id;
        tool.lpszText = text;
        ::SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    clickAt(centreOf(w.Label1[0]));
    EXPECT_EQ(textOf(reinterpret_cast<UINT_PTR>(windowOf(w.lstList)), TTF_IDISHWND),
              L"Click to play song");
    // Over the second cover the form's tool is that cover's, over a caption the caption's.
    for (const Control* c :
         {static_cast<const Control*>(&w.Image1[1]), static_cast<const Control*>(&w.Label1[1])}) {
        const POINT at = centreOf(*c);
        ::SendMessageW(form(), WM_MOUSEMOVE, 0, coords(at));
        const auto index = static_cast<UINT_PTR>(
            std::find(w.controls().begin(), w.controls().end(), c) - w.controls().begin());
        EXPECT_EQ(textOf(index + 1, 0), toWide(c->toolTipText()));
    }
}

TEST_F(Win32ViewTest, ListOfManyLinesIsOneCountAndLongTextsStillDraw) {
    std::string playlist;
    for (int i = 0; i < 100000; ++i) {
        playlist += "ROCK\\Song " + std::to_string(i) + ".mp3\r\n";
    }
    playlist += std::string(10u << 20, 'x') + "\r\n";
    fs->addFile("C:\\DISC\\ROCK.M3U", playlist);
    clickAt(centreOf(w.Label1[0]));
    const HWND list = windowOf(w.lstList);
    EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 100001);
    // The longest line draws its start; the window stays responsive (a hang fails the test).
    ::SendMessageW(list, LB_SETTOPINDEX, 99995, 0);
    ::UpdateWindow(list);
    w.setCaption(std::string(10u << 20, 'y'));
    EXPECT_EQ(windowText(form()).size(), 2048u);
    w.Label1[0].setCaption(std::string(10u << 20, 'z'));
    // Drawn in the red of the open list's caption.
    EXPECT_TRUE(Rendering(form()).anyIn(view.pixelRect(w.Label1[0]), Red));
}

TEST_F(Win32ViewTest, ListPastTheWindowsEdgeShowsWholeAsAWindowOfItsOwn) {
    clickAt(centreOf(w.Label1[0]));
    const HWND list = windowOf(w.lstList);
    ASSERT_EQ(::GetAncestor(list, GA_PARENT), form());
    // Placed so that the window's bottom edge would cut it, it stands at the same place as a
    // window of its own, owned by the form.
    const double bottom = w.height() - FrameHeight;
    w.lstList.setTop(bottom - 300);
    EXPECT_NE(::GetAncestor(list, GA_PARENT), form());
    EXPECT_EQ(::GetWindow(list, GW_OWNER), form());
    EXPECT_TRUE(::IsWindowVisible(list));
    RECT onScreen{};
    ::GetWindowRect(list, &onScreen);
    POINT origin{0, 0};
    ::ClientToScreen(form(), &origin);
    const RECT engine = view.pixelRect(w.lstList);
    EXPECT_EQ(onScreen.left - origin.x, engine.left);
    EXPECT_EQ(onScreen.top - origin.y, engine.top);
    EXPECT_EQ(onScreen.bottom - onScreen.top, engine.bottom - engine.top);
    // It still plays a song and takes the keys.
    const int row = win32::pixels(ListBoxWindow::LineHeight, view.dpi());
    ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, row / 2));
    ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, row / 2));
    ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, row / 2));
    ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, row / 2));
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\ROCK\\01 First.mp3");
    EXPECT_EQ(::GetFocus(), list);
    typeKey(VK_ESCAPE, 27);
    EXPECT_FALSE(::IsWindowVisible(list));
    // Back inside, it is the form's child again.
    w.lstList.setTop(360);
    w.lstList.setVisible(true);
    EXPECT_EQ(::GetAncestor(list, GA_PARENT), form());
}

TEST_F(Win32ViewTest, ButtonTheEdgeWouldCutIsDrawnMovedInside) {
    const double right = w.width() - FrameWidth;
    w.Help.setLeft(right - 100);
    RECT help{};
    ::GetWindowRect(windowOf(w.Help), &help);
    ::MapWindowPoints(nullptr, form(), reinterpret_cast<POINT*>(&help), 2);
    RECT client{};
    ::GetClientRect(form(), &client);
    EXPECT_EQ(help.right, client.right);
    EXPECT_EQ(w.Help.left(), right - 100); // the logic's place does not change
}

TEST_F(Win32ViewTest, WindowTooLargeForTheMonitorIsDrawnSmaller) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(form(), MONITOR_DEFAULTTONEAREST), &monitor);
    view.setFitToScreen(true);
    EXPECT_EQ(view.dpi(), view.monitorDpi()); // it fits: drawn as it is
    const int width = monitor.rcWork.right - monitor.rcWork.left;
    w.setSize(3.0 * width * 15 + FrameWidth, 1.5 * width * 15 + FrameHeight);
    EXPECT_LT(view.dpi(), view.monitorDpi());
    RECT outer{};
    ::GetWindowRect(form(), &outer);
    EXPECT_LE(outer.right - outer.left, width);
    RECT client{};
    ::GetClientRect(form(), &client);
    EXPECT_EQ(client.right, win32::pixels(w.width() - FrameWidth, view.dpi()));
    // Covers shrink with it: the rock cover's picture fills its smaller place.
    const Rendering drawn(form());
    const POINT rock = centreOf(w.Image1[0]);
    EXPECT_EQ(drawn.pixel(rock.x, rock.y), 0x808080u);
    view.setFitToScreen(false);
    EXPECT_EQ(view.dpi(), view.monitorDpi());
}

TEST(Win32CaptionLayoutTest, CaptionFitsWhereTheLabelDrawsAllOfIt) {
    MemoryFileSystem fs;
    RecordingLauncher launcher;
    WicPictureLoader pictures{fs};
    frmMP3 w{fs, launcher, pictures, [](const std::string&) {}};
    Win32FormView view{w};
    Label& caption = w.Label1[0];
    const HDC dc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(dc, view.fonts().regular());
    const RECT area = view.pixelRect(caption);
    struct Row {
        const char* text;
        bool whole;
    };
    for (const Row& row : {Row{"Rock", true}, Row{"Two short&NLlines", true},
                           Row{"A caption far too long for the label to show it whole", false}}) {
        std::string text = row.text;
        if (const auto at = text.find("&NL"); at != std::string::npos) {
            text.replace(at, 3, "\r\n");
        }
        caption.setCaption(text);
        const win32::CaptionLayout layout = win32::layOutCaption(caption, area, dc);
        EXPECT_EQ(layout.whole, row.whole) << row.text;
        // Centred in height while it fits, from the top when it does not.
        EXPECT_EQ(layout.text.top > area.top, row.whole) << row.text;
    }
    ::DeleteDC(dc);
}

TEST(Win32CaptionFontTest, TwoLinesBoldOrNotFitACaptionLabel) {
    for (UINT dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        const int box = static_cast<int>(385 * dpi / 1440);
        const LOGFONTW font = win32::captionFont(dpi, box);
        const HDC dc = ::CreateCompatibleDC(nullptr);
        for (LONG weight : {FW_NORMAL, FW_BOLD}) {
            LOGFONTW f = font;
            f.lfWeight = weight;
            const HFONT h = ::CreateFontIndirectW(&f);
            ::SelectObject(dc, h);
            TEXTMETRICW m{};
            ::GetTextMetricsW(dc, &m);
            EXPECT_LE(2 * (m.tmHeight + m.tmExternalLeading), box);
            ::DeleteObject(h);
        }
        ::DeleteDC(dc);
        // At most 11 pixels at 96 dots per inch, and as much larger as the monitor is.
        EXPECT_LE(-font.lfHeight, ::MulDiv(11, static_cast<int>(dpi), 96));
        EXPECT_GE(-font.lfHeight, ::MulDiv(7, static_cast<int>(dpi), 96));
    }
}

} // namespace
} // namespace tb
