#pragma once

// The Win32 view of the forms engine: one top-level window for the form, of fixed size, and a
// child window for each windowed control (list box, text box, button, rich-text box), made
// when the control is first shown. Labels and pictures are drawn by the form window itself,
// below every child, in the order the form created them, and it hands each mouse press to the
// topmost of them under the pointer; so a transparent label shows what lies below it and
// still takes the mouse. The view keeps every window in step with its object (FormObserver)
// and turns Windows' mouse, key and focus messages into the engine's events. While an event
// handler of the logic runs, the changes it makes are collected and applied once it returns,
// so a handler that fills a list with 100,000 lines costs one update of the window.
// The keyboard also reaches the form's tiles (forms/KeyboardNavigation.h): while a tile holds
// it, the form window has Windows' focus and draws a focus frame around the tile.

#include "CaptionFont.h"
#include "Tooltips.h"
#include "Win32Colours.h"
#include "forms/Form.h"
#include "forms/KeyboardNavigation.h"
#include "forms/PropertySet.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include <windows.h>

namespace tb {

class ControlWindow;
class ListBox;
class TextBox;

class Win32FormView : public FormObserver {
public:
    // The window class of the form; the program's icon is resource 1 of the program file.
    static constexpr const wchar_t* WindowClass = L"TunebankForm";

    explicit Win32FormView(Form& form);
    ~Win32FormView() override;
    Win32FormView(const Win32FormView&) = delete;
    Win32FormView& operator=(const Win32FormView&) = delete;

    Form& form() const { return form_; }
    HWND hwnd() const { return hwnd_; }
    // The dots per inch the form is drawn at, and those of the monitor it stands on: fewer when
    // the window is drawn smaller to fit the monitor.
    UINT dpi() const { return dpi_; }
    UINT monitorDpi() const { return monitorDpi_; }
    // Where the window, its frame included, would not fit the monitor's work area, the whole
    // form is drawn smaller, at fewer dots per inch: controls, fonts, list rows, pictures and
    // the notes (zoomed out). The logic's twips do not change. The program asks for it; tests
    // draw at full size.
    void setFitToScreen(bool fit);
    const win32::Fonts& fonts() const { return fonts_; }
    win32::Brushes& brushes() { return brushes_; }

    // Raises the form's load event, as one event.
    void load();
    // Called after each paint of the form window; the start-up benchmark stops at the first.
    std::function<void()> onPainted;

    // The child window of a windowed control, made now if the control has not been shown yet;
    // null for a label or a picture.
    HWND windowOf(const Control& control);
    // Where a control lies in the form's client area, in device pixels.
    RECT pixelRect(const Control& control) const;

    // From the child windows.
    void mousePressed(Control& control, int button, WPARAM keys, POINT at);
    void mouseReleased(Control& control, int button, bool inside);
    void mouseDoubleClicked(Control& control, int button, WPARAM keys, POINT at);
    // The character code the control's default handling gets, 0 for none.
    WPARAM keyTyped(Control& control, WPARAM code);
    void focusEntered(Control& control);
    // Where a navigation key at a stop (null: on none) takes the keyboard, or what it presses
    // there; true when it did either, and the key is then no one else's. repeat: the key is
    // held down.
    bool navigate(Control* at, NavigationKey key, bool repeat);
    // The navigation key a key-down message is (the arrows, Home, End, the menu key, Shift+F10,
    // F1), and the one a typed character is (Tab, Enter, Space); none for the others.
    static std::optional<NavigationKey> keyDownNavigation(UINT message, WPARAM key);
    static std::optional<NavigationKey> charNavigation(WPARAM code);
    // The tile part that holds the keyboard; null when a control or nothing does.
    Control* keyboardTile() const { return keyboardTile_; }
    void textEdited(TextBox& box, const std::string& text);
    void listIndexChosen(ListBox& list, int index);
    // True while the view itself is changing windows; their notifications then are not the
    // user's.
    bool applying() const { return applying_ > 0; }

    // Runs one event of the engine; the windows catch up when the outermost one returns.
    void runEvent(const std::function<void()>& event);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);

    void formChanged(Form& form, Property p) override;
    void controlChanged(Control& control, Property p) override;

    void applyForm(Property p);
    void applyControl(std::size_t index, Property p);
    void flush();
    void syncFocus();
    ControlWindow& createWindow(std::size_t index);
    std::unique_ptr<ControlWindow> makeWindow(Control& control);
    ControlWindow* windowAt(HWND child) const;
    void invalidateGraphical(std::size_t index);
    void updateTooltip(std::size_t index);
    void dpiChanged(UINT dpi, const RECT* suggested);
    void setDrawingDpi(UINT dpi, const RECT* suggested);
    UINT fittedDpi() const;
    void fitScale();
    // The list box and the rich-text box show whole: past the window's edge, as windows of
    // their own (owned by the form); a text box or button the edge would cut moves inside.
    static bool isPopup(const Control& control);
    void place(std::size_t index);
    void placePopupWindows();
    void restack(std::size_t index);
    // A child window of the form's, or one of its popups.
    bool ownWindow(HWND window) const;
    void giveKeyboard(Control& stop);
    void setKeyboardTile(Control* tile);
    RECT focusFrame(const Control& tile) const;
    void applyWindowSize(const RECT* suggestedPosition = nullptr);

    void paint();
    // The form's own drawing, its labels and pictures, of area into dc.
    void render(HDC dc, const RECT& area);
    void paintControls(HDC dc, const RECT& update);
    std::optional<std::size_t> graphicalAt(POINT at) const;
    void formMouse(UINT message, WPARAM keys, POINT at);
    void hover(POINT at);

    struct Press {
        Control* control = nullptr; // null for the form itself
        int button = 0;
        bool doubleClick = false;
    };
    // at is from the control's corner (the client area's for the form).
    void pressed(Control* control, int button, WPARAM keys, POINT at);

    Form& form_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    UINT monitorDpi_ = 96;
    bool fitToScreen_ = false;
    DWORD style_ = 0;
    win32::Fonts fonts_;
    win32::Brushes brushes_;
    std::optional<win32::Tooltips> tooltips_;
    // In the form's creation order; null for graphical controls and for controls not shown yet.
    std::vector<std::unique_ptr<ControlWindow>> windows_;
    std::unordered_map<const Control*, std::size_t> indexOf_;
    // Where each graphical control was last drawn, to repaint that place when it moves.
    std::vector<RECT> drawnAt_;
    std::vector<PropertySet> pending_;
    PropertySet formPending_;
    bool anyPending_ = false;
    int eventDepth_ = 0;
    int applying_ = 0;
    std::optional<Press> press_;
    // What the last press in the form's own area hit, null for the form: Windows counts a
    // double click anywhere in the window, the engine only on the same control.
    const Control* lastPressOn_ = nullptr;
    std::optional<std::size_t> hovered_;
    std::wstring tipText_;
    Control* keyboardTile_ = nullptr;
    bool shownBefore_ = false;
    HBITMAP backBuffer_ = nullptr;
    SIZE backBufferSize_{};
};

} // namespace tb
