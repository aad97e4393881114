// The floor for start-up on Windows: the smallest plain Win32 program that shows what the menu
// shows on a disc of up to 24 albums (background, covers with captions, the "?" button, a
// hidden list and rich-text box), run in the disc's folder. It quits after its first paint
// unless given --keep-open, which is for looking at it.
#include "Win32FirstPaint.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// One album as WM_PAINT needs it. main fills these before the window exists and the painting only
// reads them. A picture that fails to load leaves cover null, and the tile then shows just its
// frame and caption.
struct Tile {
    HBITMAP cover = nullptr;
    std::wstring caption;
    bool bold = false, italic = false, border = false;
};

// main hands its data to windowProc through these globals. They are set before CreateWindowExW and
// used on the same thread, so they need no lock.
std::vector<Tile> tiles;
HBITMAP background = nullptr;
// Indexed by bold + 2 * italic: 0 is plain, 1 bold, 2 italic, 3 both.
HFONT fonts[4] = {};
bool keepOpen = false;

// UTF-16 never needs more units than UTF-8 has bytes, so one call into a buffer of s.size() units
// is enough, and its result is the length to trim to. For an empty string the call returns 0 and
// the result is empty.
std::wstring wide(const std::string& s) {
    std::wstring out(s.size(), L'\0');
    out.resize(static_cast<std::size_t>(::MultiByteToWideChar(
        CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(s.size()))));
    return out;
}

// Copies the bitmap unscaled, at the size stored in it, through a memory DC. The old object goes
// back before DeleteDC, because a bitmap can be selected into only one DC at a time and the next
// paint needs it again.
void blit(HDC dc, HBITMAP bitmap, int x, int y) {
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    const HDC source = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(source, bitmap);
    ::BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        const HDC dc = ::BeginPaint(hwnd, &ps);
        if (background != nullptr) {
            blit(dc, background, 0, 0);
        }
        ::SetBkMode(dc, TRANSPARENT);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const Tile& t = tiles[i];
            // Six tiles to a row: tile 7 is in column 1 of row 1, so x = 136, y = 128 and its
            // cover goes to (152, 152).
            const int x = static_cast<int>(i % 6) * 136;
            const int y = static_cast<int>(i / 6) * 128;
            if (t.cover != nullptr) {
                blit(dc, t.cover, x + 16, y + 24);
            }
            // The frame is 64 by 64 whatever the size of the cover, and is drawn after it so that
            // the picture can't hide it.
            RECT frame{x + 16, y + 24, x + 80, y + 88};
            ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            // DrawTextW clips to this rectangle, so a caption too long for its 113 by 26 or 30
            // pixels is cut off.
            RECT caption{x + 8, y + 122, x + 121, y + 122 + (t.bold || t.border ? 30 : 26)};
            if (t.border) {
                ::DrawEdge(dc, &caption, BDR_SUNKENOUTER, BF_RECT);
            }
            ::SelectObject(dc, fonts[(t.bold ? 1 : 0) + (t.italic ? 2 : 0)]);
            ::DrawTextW(dc, t.caption.c_str(), -1, &caption, DT_CENTER | DT_WORDBREAK);
        }
        ::EndPaint(hwnd, &ps);
        // Comes after EndPaint, so the time reported takes in the whole paint. The quit message it
        // posts ends main's loop.
        if (!keepOpen) {
            tb::bench::firstPaintQuit();
        }
        return 0;
    }
    // With --keep-open this is what ends the loop: closing the window destroys it through
    // DefWindowProcW.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    keepOpen = argc > 1 && std::string(argv[1]) == "--keep-open";
    std::ifstream file("Tunebank.ini", std::ios::binary);
    if (!file) {
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    // The file is opened as binary, so the '\r' of a CRLF ending is still there. Taking it off
    // here lets both CRLF and LF files work.
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    background = static_cast<HBITMAP>(
        ::LoadImageW(nullptr, L"BG_TBNK.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    for (std::size_t i = 2; i < lines.size() && tiles.size() < 24; ++i) {
        std::vector<std::string> fields;
        std::stringstream split(lines[i]);
        for (std::string field; std::getline(split, field, ';');) {
            fields.push_back(field);
        }
        // getline gives no field at all for an empty line, so fields.empty() has to be tested
        // before fields[0].
        if (fields.empty() || fields[0].empty()) {
            continue;
        }
        // For example, "A;B|C;3b" loads A.BMP, gets the caption "B C", and is bold with a border
        // but not italic.
        Tile t;
        t.cover = static_cast<HBITMAP>(::LoadImageW(nullptr, wide(fields[0] + ".BMP").c_str(),
                                                    IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        std::string caption = fields.size() > 1 ? fields[1] : fields[0];
        for (char& c : caption) {
            c = c == '|' ? ' ' : c;
        }
        t.caption = wide(caption);
        const std::string style = fields.size() > 2 ? fields[2] : "";
        t.bold = style.find_first_of("Bb") != std::string::npos;
        t.italic = style.find_first_of("Ii") != std::string::npos;
        t.border = style.find('3') != std::string::npos;
        tiles.push_back(t);
    }
    // The call looks at cbSize to know which structure it is given, so it must be set first.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    for (int i = 0; i < 4; ++i) {
        LOGFONTW f = metrics.lfMessageFont;
        f.lfWeight = (i & 1) != 0 ? FW_BOLD : FW_NORMAL;
        f.lfItalic = (i & 2) != 0 ? TRUE : FALSE;
        fonts[i] = ::CreateFontIndirectW(&f);
    }

    // DefWindowProcW erases with this brush, so the grey shows wherever the background picture is
    // missing or doesn't reach.
    WNDCLASSW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ::CreateSolidBrush(RGB(0xE0, 0xE0, 0xE0));
    wc.lpszClassName = L"Reference";
    ::RegisterClassW(&wc);
    // WS_CLIPCHILDREN keeps the background picture from being painted over the "?" button. There
    // is no sizing border or maximize box, so the size stays fixed.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // 808 by 538 is the client area. The adjustment adds the caption and borders, which makes left
    // and top negative, hence the subtractions below.
    RECT outer{0, 0, 808, 538};
    ::AdjustWindowRectEx(&outer, style, FALSE, 0);
    const HWND window =
        ::CreateWindowExW(0, L"Reference", wide(lines.empty() ? "" : lines[0]).c_str(), style,
                          CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    // Only this child has WS_VISIBLE; the list and the rich-text box are created but stay hidden.
    // Msftedit.dll registers RICHEDIT50W, so it must be loaded before that box is created.
    const HWND help = ::CreateWindowExW(0, L"BUTTON", L"?", WS_CHILD | WS_VISIBLE, 789, 0, 18, 19,
                                        window, nullptr, instance, nullptr);
    ::SendMessageW(help, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[0]), FALSE);
    ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VSCROLL, 0, 0, 233, 30, window, nullptr,
                      instance, nullptr);
    ::LoadLibraryW(L"Msftedit.dll");
    ::CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT50W", L"", WS_CHILD | ES_MULTILINE | ES_READONLY,
                      0, 0, 400, 200, window, nullptr, instance, nullptr);
    ::ShowWindow(window, SW_SHOWDEFAULT);
    MSG msg{};
    // GetMessageW returns 0 for the quit message and -1 on an error; "> 0" ends the loop on both.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
