// tunebank-window-probe: what the menu's window looks like from outside, as Windows itself
// tells it, for the end-to-end test. Prints one JSON object: the caption, where the client
// area lies on the screen and its size, which child has the focus, and each child window with
// its class, whether it shows, its place in the client area, and for a list box its number of
// lines; a control shown as a popup of the form's (past the window's edge) is listed with
// them, "popup": true. Exit status 1 when no menu window is open.
#include "system/WindowsText.h"

#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string json(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::wstring textOf(HWND w) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string rect(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + "]";
}

struct Children {
    HWND form;
    std::vector<HWND> found;
};

BOOL CALLBACK addChild(HWND child, LPARAM into) {
    auto* children = reinterpret_cast<Children*>(into);
    if (::GetAncestor(child, GA_PARENT) == children->form) {
        children->found.push_back(child);
    }
    return TRUE;
}

BOOL CALLBACK addPopup(HWND window, LPARAM into) {
    auto* children = reinterpret_cast<Children*>(into);
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    // The form's tooltips are a popup of its own too, and no control.
    if (::GetWindow(window, GW_OWNER) == children->form &&
        std::wstring(name) != L"tooltips_class32") {
        children->found.push_back(window);
    }
    return TRUE;
}

} // namespace

int main() {
    const HWND form = ::FindWindowW(L"TunebankForm", nullptr);
    if (form == nullptr) {
        std::puts("{}");
        return 1;
    }
    RECT client{};
    ::GetClientRect(form, &client);
    POINT origin{0, 0};
    ::ClientToScreen(form, &origin);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(form, nullptr), &gui);

    std::string out =
        "{\"caption\":" + json(tb::fromWide(textOf(form))) +
        ",\"visible\":" + (::IsWindowVisible(form) ? "true" : "false") + ",\"clientOrigin\":[" +
        std::to_string(origin.x) + "," + std::to_string(origin.y) + "],\"clientSize\":[" +
        std::to_string(client.right) + "," + std::to_string(client.bottom) + "],\"children\":[";
    Children children{form, {}};
    ::EnumChildWindows(form, addChild, reinterpret_cast<LPARAM>(&children));
    ::EnumThreadWindows(::GetWindowThreadProcessId(form, nullptr), addPopup,
                        reinterpret_cast<LPARAM>(&children));
    bool first = true;
    for (HWND child : children.found) {
        wchar_t name[64] = {};
        ::GetClassNameW(child, name, 64);
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
        out += first ? "" : ",";
        first = false;
        const bool popup = ::GetAncestor(child, GA_PARENT) != form;
        out +=
            "{\"class\":" + json(tb::fromWide(name)) + ",\"popup\":" + (popup ? "true" : "false") +
            ",\"visible\":" + (::IsWindowVisible(child) ? "true" : "false") +
            ",\"focused\":" + (gui.hwndFocus == child ? "true" : "false") + ",\"rect\":" + rect(r) +
            ",\"textLength\":" + std::to_string(::GetWindowTextLengthW(child));
        if (std::wstring(name) == L"ListBox") {
            out += ",\"count\":" + std::to_string(::SendMessageW(child, LB_GETCOUNT, 0, 0)) +
                   ",\"selected\":" + std::to_string(::SendMessageW(child, LB_GETCURSEL, 0, 0));
        }
        out += "}";
    }
    out += "]}";
    std::puts(out.c_str());
    return 0;
}
