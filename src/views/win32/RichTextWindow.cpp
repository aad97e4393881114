/*
 * Fills a RichEdit control with the box's content and sets how wide its lines run. showContent
 * sends RTF through richEditRtf and a stream callback, and other content through showPlainText,
 * then goes back to the top. applyWrap works from the window's current size and dpi, so sync runs
 * it for a change of geometry as well as of the wrap width, and dpiChanged runs it after setting
 * the zoom.
 */
#include "RichTextWindow.h"

#include "Dpi.h"
#include "RichEditDocument.h"
#include "Win32FormView.h"
#include "forms/RichTextBox.h"
#include "richtext/PageBounds.h"
#include "richtext/RtfReader.h"
#include "system/Reporter.h"
#include "text/TextDecoder.h"

#include <algorithm>
#include <cstring>
#include <richedit.h>

namespace tb {
namespace {

// The newest RichEdit the system has; the class name goes with its library.
const wchar_t* richEditClass() {
    // Runs once; the library stays loaded, as windows of its class need its code.
    static const wchar_t* const name = [] {
        if (::LoadLibraryW(L"Msftedit.dll") != nullptr) {
            return L"RICHEDIT50W";
        }
        ::LoadLibraryW(L"Riched20.dll");
        return L"RichEdit20W";
    }();
    return name;
}

// What EM_STREAMIN has still to read.
struct Source {
    const char* next;
    std::size_t left;
};

DWORD CALLBACK readSource(DWORD_PTR cookie, LPBYTE into, LONG room, LONG* got) {
    auto* source = reinterpret_cast<Source*>(cookie);
    // Takes what fits: 10,000 bytes with room for 4096 go in calls of 4096, 4096, 1808 and 0, and
    // the 0 tells RichEdit that the stream is at its end.
    const std::size_t n = std::min(source->left, static_cast<std::size_t>(std::max(room, 0L)));
    std::memcpy(into, source->next, n);
    source->next += n;
    source->left -= n;
    *got = static_cast<LONG>(n);
    // RichEdit takes 0 as no error; another value would stop the reading.
    return 0;
}

} // namespace

RichTextWindow::RichTextWindow(Win32FormView& view, RichTextBox& box, int id)
    : ControlWindow(view, box), box_(box) {
    create(richEditClass(),
           WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL,
           WS_EX_CLIENTEDGE, id);
    // The notes may be long: the default limit is 32,767 characters.
    ::SendMessageW(hwnd(), EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
}

void RichTextWindow::sync(Property p) {
    switch (p) {
    case Property::Content:
        showContent();
        break;
    case Property::Geometry:
    case Property::WrapWidth:
        applyWrap();
        break;
    default:
        break;
    }
}

void RichTextWindow::dpiChanged() {
    ControlWindow::dpiChanged();
    // Drawn smaller to fit the monitor, the page is zoomed out as much.
    const UINT drawn = view().dpi();
    // Drawn at 96 on a monitor of 120, the zoom is 96/120, or 80 percent; 0 and 0 turn zooming
    // off.
    const UINT monitor = view().monitorDpi();
    ::SendMessageW(hwnd(), EM_SETZOOM, drawn == monitor ? 0 : drawn,
                   drawn == monitor ? 0 : monitor);
    // Plain text takes its character height from the window's font and dpi, so it is set again.
    if (box_.contentKind() != ContentKind::RichText) {
        showContent();
    }
    applyWrap();
}

void RichTextWindow::applyWrap() {
    const double twips = box_.wrapWidth();
    if (twips <= 0) {
        ::SendMessageW(hwnd(), EM_SETRECT, 0, 0);
        return;
    }
    // The formatting rectangle is in client coordinates: the line width counts from the
    // window's own left edge, its frame included.
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd(), &origin);
    RECT window{};
    ::GetWindowRect(hwnd(), &window);
    RECT format = client;
    format.left += 1;
    // At 96 dpi 9000 twips are 600 pixels; with a frame of 2 on the left the right edge lies at
    // 598. It stays at least 1 pixel right of the left edge.
    format.right =
        std::max(format.left + 1, win32::pixels(twips, view().dpi()) - (origin.x - window.left));
    ::SendMessageW(hwnd(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

void RichTextWindow::showContent() {
    const std::string& bytes = box_.content();
    switch (box_.contentKind()) {
    case ContentKind::Empty:
        showPlainText({});
        break;
    case ContentKind::RichText:
        if (rtf::RtfReader::isRtf(bytes)) {
            const std::string page = win32::richEditRtf(
                rtf::RtfReader::read(bytes, {.maxItems = rtf::PageBounds::MaxReadItems}),
                orStandardError({}));
            // SendMessageW returns only when the reading is over, so page and source may live on
            // the stack.
            Source source{page.data(), page.size()};
            EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, readSource};
            ::SendMessageW(hwnd(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
            break;
        }
        showPlainText(bytes);
        break;
    case ContentKind::PlainText:
        showPlainText(bytes);
        break;
    }
    ::SendMessageW(hwnd(), EM_SETSEL, 0, 0);
    ::SendMessageW(hwnd(), WM_VSCROLL, SB_TOP, 0);
}

void RichTextWindow::showPlainText(std::string_view bytes) {
    const std::wstring wide = win32::shownPlainText(plainTextLines(bytes));
    SETTEXTEX how{ST_DEFAULT, 1200}; // UTF-16
    ::SendMessageW(hwnd(), EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                   reinterpret_cast<LPARAM>(wide.c_str()));
    // In the window's font, as plain text is shown everywhere in the window.
    const LOGFONTW& font = view().fonts().logFont();
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    // Bold and italic are in the mask but not in the effects, which clears them.
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_CHARSET;
    // lfHeight is negative for a character height in pixels: -16 at 96 dpi gives 240 twips, which
    // is 12 points.
    format.yHeight = static_cast<LONG>(-font.lfHeight * 1440 / static_cast<LONG>(view().dpi()));
    format.bCharSet = DEFAULT_CHARSET;
    // One short of the array, whose last element stays zero from the initialisation and ends the
    // name.
    std::wcsncpy(format.szFaceName, font.lfFaceName, LF_FACESIZE - 1);
    ::SendMessageW(hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

} // namespace tb
