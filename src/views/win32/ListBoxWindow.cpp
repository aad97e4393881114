/*
 * Keeps a native owner-drawn list in step with the engine's list and reports the user's choice
 * back. sync passes on the number of lines and the chosen index or asks for a repaint; drawItem
 * then takes a line's text and colours from list_ at paint time, so list_ has to outlive the
 * window. command carries the selection the other way, except while the view is applying changes
 * of its own.
 */
#include "ListBoxWindow.h"

#include "Dpi.h"
#include "Win32Colours.h"
#include "Win32FormView.h"
#include "forms/ListBox.h"
#include "system/WindowsText.h"
#include "text/Text.h"

namespace tb {
namespace {

// Far wider than any list box; a longer line would be laid out whole each time it is drawn.
constexpr long long MaxShownCharacters = 4096;

} // namespace

ListBoxWindow::ListBoxWindow(Win32FormView& view, ListBox& list, int id)
    : ControlWindow(view, list), list_(list) {
    // LBS_NODATA works only together with LBS_OWNERDRAWFIXED, and without sorting or stored
    // strings.
    create(L"LISTBOX",
           WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NODATA | LBS_OWNERDRAWFIXED |
               LBS_NOINTEGRALHEIGHT,
           0, id);
}

UINT ListBoxWindow::itemHeight() const {
    return static_cast<UINT>(win32::pixels(LineHeight, view().dpi()));
}

// A fixed-height list asks for its line height once, at creation, so a new dpi has to be sent to
// it: 200 twips are 13 pixels at 96 dpi and 17 at 120.
void ListBoxWindow::dpiChanged() {
    ControlWindow::dpiChanged();
    ::SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(itemHeight()));
}

void ListBoxWindow::sync(Property p) {
    switch (p) {
    // The count goes first, as a line past it can't be selected. The selection follows the scroll
    // to the top because LB_SETCURSEL may scroll its line into view.
    case Property::Items:
        ::SendMessageW(hwnd(), LB_SETCOUNT, list_.items().size(), 0);
        ::SendMessageW(hwnd(), LB_SETTOPINDEX, 0, 0);
        syncSelection();
        ::InvalidateRect(hwnd(), nullptr, TRUE);
        break;
    case Property::ListIndex:
        syncSelection();
        break;
    case Property::ForeColor:
    case Property::BackColor:
        ::InvalidateRect(hwnd(), nullptr, TRUE);
        break;
    default:
        break;
    }
}

void ListBoxWindow::syncSelection() {
    // LB_GETCURSEL gives -1 when nothing is selected and LB_SETCURSEL with -1 clears the
    // selection, so -1 needs no case of its own.
    const int i = list_.listIndex();
    if (::SendMessageW(hwnd(), LB_GETCURSEL, 0, 0) != i) {
        ::SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

void ListBoxWindow::command(WORD code) {
    if (code == LBN_SELCHANGE && !view().applying()) {
        view().listIndexChosen(list_, static_cast<int>(::SendMessageW(hwnd(), LB_GETCURSEL, 0, 0)));
    }
}

HBRUSH ListBoxWindow::colours(HDC dc) {
    return boxColours(dc, list_.backColor(), list_.foreColor());
}

void ListBoxWindow::drawItem(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const auto index = static_cast<std::size_t>(item.itemID);
    // An empty list with the focus is drawn as item -1, which gets the focus rectangle alone.
    if (item.itemID != static_cast<UINT>(-1) && index < list_.items().size()) {
        const COLORREF back =
            selected ? ::GetSysColor(COLOR_HIGHLIGHT) : win32::colorRef(list_.backColor());
        ::FillRect(dc, &item.rcItem, view().brushes().of(back));
        const std::string& line = list_.items()[index];
        const std::string head = text::left(line, MaxShownCharacters);
        std::wstring shown = toWide(head);
        // Both sizes are in bytes, so a shorter head means that the line was cut.
        if (head.size() < line.size()) {
            shown += L'\u2026';
        }
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                    : win32::colorRef(list_.foreColor()));
        RECT text = item.rcItem;
        text.left += win32::pixels(30, view().dpi());
        ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        ::DrawFocusRect(dc, &item.rcItem);
    }
}

} // namespace tb
