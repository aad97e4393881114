/*
 * Mirrors the engine's text in an edit control: sync writes it to the window, and command sends
 * the user's edits back unless the view is applying changes itself.
 */
#include "TextBoxWindow.h"

#include "Win32Colours.h"
#include "Win32FormView.h"
#include "forms/TextBox.h"
#include "system/WindowsText.h"

namespace tb {
namespace {

std::wstring windowText(HWND hwnd) {
    // One more than the length, for the terminating null; the resize then keeps only what was
    // copied.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

TextBoxWindow::TextBoxWindow(Win32FormView& view, TextBox& box, int id)
    : ControlWindow(view, box), box_(box) {
    create(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, id);
}

void TextBoxWindow::sync(Property p) {
    switch (p) {
    case Property::Text: {
        const std::wstring text = toWide(box_.text());
        // Setting equal text would still move the caret to the start while the user types.
        if (text != windowText(hwnd())) {
            ::SetWindowTextW(hwnd(), text.c_str());
        }
        break;
    }
    case Property::ForeColor:
    case Property::BackColor:
        ::InvalidateRect(hwnd(), nullptr, TRUE);
        break;
    default:
        break;
    }
}

void TextBoxWindow::command(WORD code) {
    // A one-line edit box also sends EN_CHANGE for SetWindowTextW, which would hand the engine its
    // own text back.
    if (code == EN_CHANGE && !view().applying()) {
        view().textEdited(box_, fromWide(windowText(hwnd())));
    }
}

HBRUSH TextBoxWindow::colours(HDC dc) {
    return boxColours(dc, box_.backColor(), box_.foreColor());
}

} // namespace tb
