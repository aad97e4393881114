/*
 * Shows a Form as a Win32 window and carries the user's input back to it. Labels and images are
 * painted by the form window, while windowed controls get child windows, made when first shown.
 * Input runs inside runEvent(); property changes that arrive meanwhile are gathered per control
 * and applied by flush() when the outermost event ends, and changes outside an event are applied
 * at once. While applying_ is raised, notices from the child windows are not taken for user input.
 * Index i means the same control in form_.controls(), windows_, drawnAt_ and pending_.
 */
#include "Win32FormView.h"

#include "ButtonWindow.h"
#include "CaptionLayout.h"
#include "ControlWindow.h"
#include "Dpi.h"
#include "ListBoxWindow.h"
#include "RichTextWindow.h"
#include "TextBoxWindow.h"
#include "Win32Picture.h"
#include "WindowIcon.h"
#include "forms/CommandButton.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/RichTextBox.h"
#include "forms/TextBox.h"
#include "system/WindowsText.h"
#include "text/Text.h"

#include <algorithm>
#include <commctrl.h>
#include <windowsx.h>

namespace tb {
namespace {

// Child window ids: the control's index in the form, past the ids Windows keeps for itself.
constexpr int FirstChildId = 100;
// Carries an event posted to the form (lParam: a PostedEvents::Event made with new).
constexpr UINT PostedEventMessage = WM_APP + 1;
// The title bar can never show more; a longer caption is not handed to the system whole.
constexpr long long MaxTitleCharacters = 2048;

// Fixed size: a title bar, a system menu and a minimise button, but no sizing border and no
// maximise button.
constexpr DWORD FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Packs the modifier keys into bits: Shift 1, Ctrl 2, Alt 4, so Shift with Alt gives 5. Mouse
// messages carry no flag for Alt, hence the question to GetKeyState.
int shiftOf(WPARAM keys) {
    return ((keys & MK_SHIFT) != 0 ? 1 : 0) | ((keys & MK_CONTROL) != 0 ? 2 : 0) |
           (::GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

WPARAM buttonMask(int button) {
    switch (button) {
    case buttons::Left:
        return MK_LBUTTON;
    case buttons::Right:
        return MK_RBUTTON;
    default:
        return MK_MBUTTON;
    }
}

// A press with no other button held starts a new click, whatever an earlier press left.
bool firstButtonDown(WPARAM keys, int button) {
    // With the left button held and the right one pressed, keys holds both; taking out the right
    // leaves the left, so the answer is false and the left button's press stays in force.
    return (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON) & ~buttonMask(button)) == 0;
}

// UnionRect ignores an empty rectangle, so the union with a hidden control's empty area is just
// the other one.
RECT unite(const RECT& a, const RECT& b) {
    RECT r{};
    ::UnionRect(&r, &a, &b);
    return r;
}

} // namespace

Win32FormView::Win32FormView(Form& form) : form_(form) {
    // A window class is registered once per process; the static keeps a second view from trying
    // again.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = WindowClass;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    style_ = FormStyle;
    // Passing this lets windowProc() store hwnd_ and the view's address at WM_NCCREATE, so the
    // messages sent before CreateWindowExW returns already reach message().
    hwnd_ =
        ::CreateWindowExW(0, WindowClass, L"", style_, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    monitorDpi_ = win32::windowDpi(hwnd_);
    dpi_ = monitorDpi_;
    fonts_.make(dpi_);
    win32::setWindowIcon(hwnd_, monitorDpi_);
    // Must exist before the form's geometry is applied below, as applyWindowSize() hands the
    // client area to tooltips_.
    tooltips_.emplace(hwnd_);

    // A windowed control that is hidden (the list, the notes, the key box) gets its window
    // when first shown.
    for (Control* c : form_.controls()) {
        // The whole index is built before the first window is made: makeWindow() looks up a
        // control's id here, and restack() walks over windows_.
        indexOf_[c] = windows_.size();
        windows_.push_back(nullptr);
    }
    drawnAt_.assign(windows_.size(), RECT{});
    pending_.assign(windows_.size(), PropertySet{});

    // Filling the new windows can make them send edit, selection or focus notices; with applying_
    // raised these do not come back to the form as input.
    ++applying_;
    for (Property p : AllProperties) {
        if (p != Property::Visible) {
            applyForm(p);
        }
    }
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        Control& c = *form_.controls()[i];
        if (c.windowed() && c.visible()) {
            createWindow(i);
        } else if (!c.windowed()) {
            // Nothing is drawn yet; this notes in drawnAt_ where the control stands, so that a
            // later move also repaints its old place.
            invalidateGraphical(i);
        }
    }
    --applying_;
    // Set only now, when windows_, pending_ and the rest are filled, since controlChanged() works
    // on them.
    form_.setObserver(this);
    // A result that arrives later (the desktop's answer to a launch) comes in as a message to
    // the window, and runs from its window procedure as one event of the form.
    form_.postedEvents()->setDeliverer([hwnd = hwnd_](PostedEvents::Event event) {
        // The message owns the event from here on: the PostedEventMessage case frees it after the
        // run, the destructor frees it if it is still queued, and a failed post frees it at once.
        auto* carried = new PostedEvents::Event(std::move(event));
        if (!::PostMessageW(hwnd, PostedEventMessage, 0, reinterpret_cast<LPARAM>(carried))) {
            delete carried;
        }
    });
    if (form_.visible()) {
        applyForm(Property::Visible);
    }
    syncFocus();
}

Win32FormView::~Win32FormView() {
    // First of all, so that no new event is posted to the window while the waiting ones are being
    // removed.
    form_.postedEvents()->setDeliverer(nullptr);
    // What was posted and not yet run goes with the window.
    MSG waiting{};
    while (::PeekMessageW(&waiting, hwnd_, PostedEventMessage, PostedEventMessage, PM_REMOVE)) {
        delete reinterpret_cast<PostedEvents::Event*>(waiting.lParam);
    }
    // The form outlives the view, so it must stop sending changes before the windows they would be
    // applied to are gone.
    form_.setObserver(nullptr);
    windows_.clear();
    tooltips_.reset();
    // With the stored address cleared, the messages of DestroyWindow go to DefWindowProcW and not
    // to a half-destroyed view. WM_DESTROY then posts no quit message either; that happens only
    // when the window goes while the view still lives.
    if (hwnd_ != nullptr) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
    if (backBuffer_ != nullptr) {
        ::DeleteObject(backBuffer_);
    }
}

std::unique_ptr<ControlWindow> Win32FormView::makeWindow(Control& c) {
    // The id carries the control's index: control 3 gets id 103, and WM_MEASUREITEM subtracts
    // FirstChildId to get the 3 back.
    const int id = FirstChildId + static_cast<int>(indexOf_.at(&c));
    switch (c.kind()) {
    case ControlKind::ListBox:
        return std::make_unique<ListBoxWindow>(*this, static_cast<ListBox&>(c), id);
    case ControlKind::TextBox:
        return std::make_unique<TextBoxWindow>(*this, static_cast<TextBox&>(c), id);
    case ControlKind::CommandButton:
        return std::make_unique<ButtonWindow>(*this, static_cast<CommandButton&>(c), id);
    case ControlKind::RichTextBox:
        return std::make_unique<RichTextWindow>(*this, static_cast<RichTextBox&>(c), id);
    case ControlKind::Label:
    case ControlKind::Image:
        break;
    }
    // Labels and images have no window. createWindow() uses the result without a test, so it must
    // be called for windowed controls only.
    return nullptr;
}

ControlWindow& Win32FormView::createWindow(std::size_t i) {
    // Stored before any property is applied, because applyControl() and place() fetch the window
    // from windows_.
    windows_[i] = makeWindow(*form_.controls()[i]);
    ControlWindow& cw = *windows_[i];
    restack(i);
    ++applying_;
    // Shown once its content is in.
    for (Property p : AllProperties) {
        if (p != Property::Visible) {
            applyControl(i, p);
        }
    }
    applyControl(i, Property::Visible);
    --applying_;
    // The window has just been given each property, so changes still waiting for this control
    // would only repeat that.
    pending_[i] = PropertySet{};
    return cw;
}

void Win32FormView::restack(std::size_t i) {
    // Into the stack under the made child window that lies next above it: the one created next
    // after it. Windows places a window below the one it is told to insert it after.
    HWND above = HWND_TOP;
    // Windows are made in the order of first showing, not of index. With windows at 2 and 5, a new
    // one at 4 goes under 5; a new one at 7 finds none after it and goes to the top. Popups that
    // are no longer children are passed over.
    for (std::size_t j = i + 1; j < windows_.size(); ++j) {
        if (windows_[j] && ::IsChild(hwnd_, windows_[j]->hwnd())) {
            above = windows_[j]->hwnd();
            break;
        }
    }
    ::SetWindowPos(windows_[i]->hwnd(), above, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

ControlWindow* Win32FormView::windowAt(HWND child) const {
    for (const auto& cw : windows_) {
        if (cw && cw->hwnd() == child) {
            return cw.get();
        }
    }
    return nullptr;
}

HWND Win32FormView::windowOf(const Control& control) {
    const auto it = indexOf_.find(&control);
    // Null for a control of another form and for a label or an image, which has no window to give.
    if (it == indexOf_.end() || !control.windowed()) {
        return nullptr;
    }
    if (!windows_[it->second]) {
        // Asked for before its control was ever shown: made now, hidden like its control.
        createWindow(it->second);
    }
    return windows_[it->second]->hwnd();
}

RECT Win32FormView::pixelRect(const Control& c) const {
    return win32::pixelRect(c.left(), c.top(), c.width(), c.height(), dpi_);
}

void Win32FormView::load() {
    runEvent([this] { form_.load(); });
}

void Win32FormView::runEvent(const std::function<void()>& event) {
    ++eventDepth_;
    // A destructor does the leaving, so the depth is also restored when the event throws. Going
    // from 2 to 1 leaves the changes gathered; going from 1 to 0 applies them.
    struct Leave {
        Win32FormView& v;
        ~Leave() {
            if (--v.eventDepth_ == 0) {
                v.flush();
            }
        }
    } leave{*this};
    event();
}

// -- engine to windows --

void Win32FormView::formChanged(Form&, Property p) {
    // Within an event the change is only noted. A property that changes ten times is then applied
    // once, with its last value.
    if (eventDepth_ > 0) {
        formPending_.add(p);
        anyPending_ = true;
        return;
    }
    ++applying_;
    applyForm(p);
    --applying_;
    syncFocus();
}

void Win32FormView::controlChanged(Control& control, Property p) {
    const auto it = indexOf_.find(&control);
    if (it == indexOf_.end()) {
        return;
    }
    if (eventDepth_ > 0) {
        pending_[it->second].add(p);
        anyPending_ = true;
        return;
    }
    ++applying_;
    // No window yet: createWindow() brings in each property itself, p included, and a control that
    // is still hidden can wait until it is shown.
    if (control.windowed() && !windows_[it->second]) {
        if (control.visible()) {
            createWindow(it->second);
        }
    } else {
        applyControl(it->second, p);
    }
    --applying_;
    syncFocus();
}

void Win32FormView::flush() {
    if (!anyPending_) {
        return;
    }
    ++applying_;
    // Applying changes nothing in the engine, but loop in case a window's notice did.
    while (anyPending_) {
        // Lowered before the work, so a change noted during this pass raises it again and gets a
        // pass of its own.
        anyPending_ = false;
        const PropertySet formChanges = formPending_.take();
        for (Property p : AllProperties) {
            if (formChanges.contains(p) && p != Property::Visible) {
                applyForm(p);
            }
        }
        // Controls are brought up to date in index order and their properties in the order of
        // AllProperties, whatever order the event changed them in.
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            const PropertySet changes = pending_[i].take();
            if (changes.empty()) {
                continue;
            }
            const Control& c = *form_.controls()[i];
            if (c.windowed() && !windows_[i]) {
                // Made with every property in step, or left for later while still hidden.
                if (c.visible()) {
                    createWindow(i);
                }
                continue;
            }
            for (Property p : AllProperties) {
                if (changes.contains(p)) {
                    applyControl(i, p);
                }
            }
        }
        // The window appears once its controls are in place.
        if (formChanges.contains(Property::Visible)) {
            applyForm(Property::Visible);
        }
    }
    --applying_;
    syncFocus();
}

void Win32FormView::applyWindowSize(const RECT* suggestedPosition) {
    // The form's size includes the frame allowance of FrameWidth and FrameHeight. That is taken
    // off to get the client area, at least 1 pixel each way, and the real frame of this system is
    // added back below.
    const SIZE client{std::max(1, win32::pixels(form_.width() - FrameWidth, dpi_)),
                      std::max(1, win32::pixels(form_.height() - FrameHeight, dpi_))};
    // The frame at the monitor's own dots per inch, whatever the form is drawn at.
    const RECT outer = win32::outerRect(client, style_, 0, monitorDpi_);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int x = 0;
    int y = 0;
    // Only the corner of the suggested rectangle is used; the size is still the one worked out
    // here. Without a suggestion the window stays where it is.
    if (suggestedPosition != nullptr) {
        x = suggestedPosition->left;
        y = suggestedPosition->top;
    } else {
        flags |= SWP_NOMOVE;
    }
    ::SetWindowPos(hwnd_, nullptr, x, y, outer.right - outer.left, outer.bottom - outer.top, flags);
    tooltips_->setArea(RECT{0, 0, client.cx, client.cy});
}

void Win32FormView::applyForm(Property p) {
    switch (p) {
    case Property::Caption:
        ::SetWindowTextW(hwnd_, toWide(text::left(form_.caption(), MaxTitleCharacters)).c_str());
        break;
    case Property::Geometry:
        // A new size can call for another scale. fitScale() may already resize the window through
        // setDrawingDpi(); the call after it covers the case where the scale stays the same.
        if (fitToScreen_) {
            fitScale();
        }
        applyWindowSize();
        // What the window's edge cuts depends on its size.
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            if (windows_[i]) {
                place(i);
            }
        }
        break;
    case Property::Visible:
        if (form_.visible()) {
            // The first time as the program was asked to start (normal, or minimised).
            ::ShowWindow(hwnd_, shownBefore_ ? SW_SHOW : SW_SHOWDEFAULT);
            shownBefore_ = true;
            ::SetForegroundWindow(hwnd_);
        } else {
            ::ShowWindow(hwnd_, SW_HIDE);
        }
        break;
    case Property::BackColor:
    case Property::Picture:
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        break;
    default:
        break;
    }
}

void Win32FormView::invalidateGraphical(std::size_t i) {
    const Control& c = *form_.controls()[i];
    const RECT now = c.visible() ? pixelRect(c) : RECT{};
    // Old and new place together: a label moved from 10..50 to 30..70 repaints 10..70, so no trace
    // is left behind. A control being hidden repaints its old place alone.
    const RECT area = unite(drawnAt_[i], now);
    drawnAt_[i] = now;
    ::InvalidateRect(hwnd_, &area, FALSE);
}

void Win32FormView::updateTooltip(std::size_t i) {
    if (windows_[i]) {
        tooltips_->setWindowTip(windows_[i]->hwnd(), form_.controls()[i]->toolTipText());
    } else if (hovered_ == i) {
        // The tip shown asks for its text again.
        tooltips_->hover(0);
        // With hovered_ empty, the next mouse move over the control counts as a new arrival:
        // hover() adds the tool again and the new text is fetched.
        hovered_.reset();
    }
}

void Win32FormView::applyControl(std::size_t i, Property p) {
    Control& c = *form_.controls()[i];
    if (p == Property::ToolTip) {
        updateTooltip(i);
        return;
    }
    if (!c.windowed()) {
        // The engine's focus changes nothing in how a label or an image is drawn; the keyboard
        // frame belongs to setKeyboardTile().
        if (p != Property::Focus) {
            invalidateGraphical(i);
        }
        return;
    }
    // From here on the window must exist; flush() and controlChanged() make it first or leave the
    // control out.
    ControlWindow& cw = *windows_[i];
    switch (p) {
    case Property::Geometry:
        place(i);
        cw.sync(p);
        break;
    case Property::Visible:
        // Placed again because visibility decides whether a list or a notes box stands as a popup:
        // a hidden one is turned back into a child.
        place(i);
        ::ShowWindow(cw.hwnd(), c.visible() ? SW_SHOWNA : SW_HIDE);
        break;
    case Property::Focus:
        break; // syncFocus
    default:
        cw.sync(p);
        break;
    }
}

void Win32FormView::syncFocus() {
    const Control* focused = form_.focusedControl();
    const auto it = focused != nullptr ? indexOf_.find(focused) : indexOf_.end();
    const ControlWindow* made = it != indexOf_.end() ? windows_[it->second].get() : nullptr;
    // A control whose window is not made or not visible cannot take the keyboard, so the form
    // window keeps it in its place.
    const HWND target = made != nullptr && ::IsWindowVisible(made->hwnd()) ? made->hwnd() : nullptr;
    // A control with the engine's focus has the keyboard, and a tile that went away loses it.
    if (focused != nullptr || (keyboardTile_ != nullptr && !keyboardTile_->visible())) {
        setKeyboardTile(nullptr);
    }
    const HWND has = ::GetFocus();
    // SetFocus makes the windows report their new focus at once; applying_ keeps focusEntered()
    // from handing that to the form as the user's choice.
    ++applying_;
    if (target != nullptr) {
        if (has != target) {
            ::SetFocus(target);
        }
    } else if (has != nullptr && has != hwnd_ && ownWindow(has)) {
        ::SetFocus(hwnd_);
    }
    --applying_;
}

// The frame lies 2 pixels outside the tile: a tile across 10..50 has its frame across 8..52.
// Drawing and invalidating both use this rectangle, so the edge outside the tile is repainted too.
RECT Win32FormView::focusFrame(const Control& tile) const {
    RECT r = pixelRect(tile);
    ::InflateRect(&r, 2, 2);
    return r;
}

void Win32FormView::setKeyboardTile(Control* tile) {
    if (tile == keyboardTile_) {
        return;
    }
    // Both frames are repainted, that of the tile left and that of the tile reached; either
    // pointer may be null.
    for (const Control* c :
         {static_cast<const Control*>(keyboardTile_), static_cast<const Control*>(tile)}) {
        if (c != nullptr) {
            const RECT r = focusFrame(*c);
            ::InvalidateRect(hwnd_, &r, FALSE);
        }
    }
    keyboardTile_ = tile;
}

void Win32FormView::giveKeyboard(Control& stop) {
    const bool tile = isTilePart(form_, stop);
    runEvent([&] { focusStop(form_, stop); });
    if (tile) {
        // After the event, not before: the flush at its end calls syncFocus(), which clears the
        // tile while the form still has a focused control. The form window then takes the
        // keyboard, as a tile has no window of its own.
        setKeyboardTile(&stop);
        ::SetFocus(hwnd_);
    }
}

bool Win32FormView::navigate(Control* at, NavigationKey key, bool repeat) {
    // Moving comes first, and a key that moves the focus presses nothing. The result true tells
    // the caller that the key is used up; false lets it go on to Windows.
    if (Control* to = moveFocus(form_, at, key)) {
        giveKeyboard(*to);
        return true;
    }
    // A held key plays an album once, not once for every repeat.
    if (repeat && pressesSomething(key)) {
        return true;
    }
    bool pressed = false;
    runEvent([&] { pressed = pressKey(form_, at, key); });
    return pressed;
}

std::optional<NavigationKey> Win32FormView::keyDownNavigation(UINT message, WPARAM key) {
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool other = ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    if (message == WM_SYSKEYDOWN) {
        // F10 is the menu bar's key; with Shift, the context menu's.
        return key == VK_F10 && shift && !other ? std::optional(NavigationKey::Menu) : std::nullopt;
    }
    // Combinations such as Ctrl+Home mean nothing here and go on to the default handling.
    if (shift || other) {
        return std::nullopt;
    }
    switch (key) {
    case VK_LEFT:
        return NavigationKey::Left;
    case VK_RIGHT:
        return NavigationKey::Right;
    case VK_UP:
        return NavigationKey::Up;
    case VK_DOWN:
        return NavigationKey::Down;
    case VK_HOME:
        return NavigationKey::Home;
    case VK_END:
        return NavigationKey::End;
    case VK_APPS:
        return NavigationKey::Menu;
    case VK_F1:
        return NavigationKey::Help;
    default:
        return std::nullopt;
    }
}

std::optional<NavigationKey> Win32FormView::charNavigation(WPARAM code) {
    const bool other = ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    if (other) {
        return std::nullopt;
    }
    switch (code) {
    case L'\t':
        return ::GetKeyState(VK_SHIFT) < 0 ? NavigationKey::Previous : NavigationKey::Next;
    case L'\r':
        return NavigationKey::Enter;
    case L' ':
        return ::GetKeyState(VK_SHIFT) < 0 ? std::nullopt : std::optional(NavigationKey::Space);
    default:
        return std::nullopt;
    }
}

void Win32FormView::dpiChanged(UINT dpi, const RECT* suggested) {
    // Two values are kept: monitorDpi_ for the window's frame and icon, dpi_ for the form's
    // content. They differ only when the form is shrunk to fit the screen.
    monitorDpi_ = dpi;
    setDrawingDpi(fitToScreen_ ? fittedDpi() : monitorDpi_, suggested);
}

void Win32FormView::setDrawingDpi(UINT dpi, const RECT* suggested) {
    dpi_ = dpi;
    fonts_.make(dpi_);
    win32::setWindowIcon(hwnd_, monitorDpi_);
    ++applying_;
    applyWindowSize(suggested);
    // A control whose window is not made yet needs nothing here; createWindow() will place it at
    // the dpi_ of that time.
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i]) {
            windows_[i]->dpiChanged();
            applyControl(i, Property::Geometry);
        }
    }
    --applying_;
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void Win32FormView::setFitToScreen(bool fit) {
    fitToScreen_ = fit;
    fitScale();
}

UINT Win32FormView::fittedDpi() const {
    // The whole window, its frame included, within the monitor less its task bars.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return monitorDpi_;
    }
    const SIZE client{std::max(1, win32::pixels(form_.width() - FrameWidth, monitorDpi_)),
                      std::max(1, win32::pixels(form_.height() - FrameHeight, monitorDpi_))};
    // The frame is taken off the room before the scale is worked out, since it keeps the monitor's
    // size however small the content is drawn.
    const RECT outer = win32::outerRect(client, style_, 0, monitorDpi_);
    const double roomAcross =
        (monitor.rcWork.right - monitor.rcWork.left) - (outer.right - outer.left - client.cx);
    const double roomDown =
        (monitor.rcWork.bottom - monitor.rcWork.top) - (outer.bottom - outer.top - client.cy);
    if (roomAcross <= 0 || roomDown <= 0) {
        return monitorDpi_;
    }
    // The tighter direction decides, and the form is never enlarged. A client of 1000 by 900 at 96
    // dots per inch, with room for 1904 by 720, gives 720 / 900 = 0.8.
    const double scale = std::min({1.0, roomAcross / client.cx, roomDown / client.cy});
    // The fraction is dropped, 96 * 0.8 = 76.8 becoming 76, so rounding does not push the window
    // past the room. Below 24 it does not go, even if the form then fails to fit.
    return std::max(24u, static_cast<UINT>(monitorDpi_ * scale));
}

void Win32FormView::fitScale() {
    const UINT dpi = fitToScreen_ ? fittedDpi() : monitorDpi_;
    // Nothing to do when the scale stays the same. dpiChanged() does not come through here,
    // because there the frame and the icon can change even when dpi_ does not.
    if (dpi != dpi_) {
        setDrawingDpi(dpi, nullptr);
    }
}

bool Win32FormView::isPopup(const Control& c) {
    return c.kind() == ControlKind::ListBox || c.kind() == ControlKind::RichTextBox;
}

// A list or notes box that stands as a popup is no child of the form window but is owned by it, so
// both ties count.
bool Win32FormView::ownWindow(HWND window) const {
    return window != nullptr &&
           (::IsChild(hwnd_, window) || ::GetWindow(window, GW_OWNER) == hwnd_);
}

void Win32FormView::place(std::size_t i) {
    const Control& c = *form_.controls()[i];
    const HWND w = windows_[i]->hwnd();
    RECT r = pixelRect(c);
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    if (!isPopup(c)) {
        // A box or a button the edge would cut moves in, as far as it fits; only the popups
        // stand where the rules put them.
        const LONG left = std::max(0L, std::min(r.left, client.right - width));
        const LONG top = std::max(0L, std::min(r.top, client.bottom - height));
        r = RECT{left, top, left + width, top + height};
    }
    // A popup the window's edge would cut shows whole, as a window of its own without a
    // frame at the same place, above the menu and moving with it; back inside once it fits.
    RECT inside{};
    // IntersectRect fails when the popup lies wholly outside the client area; otherwise an overlap
    // smaller than the popup itself means that an edge cuts it.
    const bool outside = isPopup(c) && c.visible() &&
                         (!::IntersectRect(&inside, &r, &client) || !::EqualRect(&inside, &r));
    const bool popup = (::GetWindowLongPtrW(w, GWL_STYLE) & WS_POPUP) != 0;
    // The window's own style tells which state it is in, so parent and style change only when it
    // crosses from one state to the other.
    if (outside != popup) {
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(w, GWL_STYLE));
        constexpr auto Child = static_cast<DWORD>(WS_CHILD);
        constexpr auto Popup = static_cast<DWORD>(WS_POPUP);
        // The order differs each way: the parent is dropped before the style becomes WS_POPUP, but
        // WS_CHILD is set before the parent is given. GWLP_HWNDPARENT then names the owner of the
        // popup, which keeps it above the form and is what ownWindow() looks for.
        if (outside) {
            ::SetParent(w, nullptr);
            ::SetWindowLongPtrW(w, GWL_STYLE, (style & ~Child) | Popup);
            ::SetWindowLongPtrW(w, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd_));
        } else {
            ::SetWindowLongPtrW(w, GWL_STYLE, (style & ~Popup) | Child);
            ::SetParent(w, hwnd_);
            // A window that comes back as a child has lost its place among the others and must be
            // put into the stack anew.
            restack(i);
        }
    }
    // A child's position counts from the form's client area, a popup's from the screen, so only
    // the popup's corner is converted.
    POINT at{r.left, r.top};
    if (outside) {
        ::ClientToScreen(hwnd_, &at);
    }
    ::SetWindowPos(w, nullptr, at.x, at.y, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | (outside != popup ? SWP_FRAMECHANGED : 0));
}

void Win32FormView::placePopupWindows() {
    // Children move along with the form window, but popups stand at screen positions and must be
    // placed again after each move or resize.
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i] && (::GetWindowLongPtrW(windows_[i]->hwnd(), GWL_STYLE) & WS_POPUP) != 0) {
            place(i);
        }
    }
}

// -- drawing --

void Win32FormView::paint() {
    PAINTSTRUCT ps{};
    const HDC screen = ::BeginPaint(hwnd_, &ps);
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    // Drawn into a picture of the whole window first, so that nothing flickers.
    const SIZE size{std::max(1L, client.right), std::max(1L, client.bottom)};
    // The buffer is kept from one paint to the next and made anew only when the client size
    // changes.
    if (backBuffer_ == nullptr || backBufferSize_.cx != size.cx || backBufferSize_.cy != size.cy) {
        if (backBuffer_ != nullptr) {
            ::DeleteObject(backBuffer_);
        }
        // Made to match the screen and not the memory context, which starts with a monochrome
        // bitmap and would give a monochrome buffer.
        backBuffer_ = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
        backBufferSize_ = size;
    }
    const HDC dc = ::CreateCompatibleDC(screen);
    const HGDIOBJ old = ::SelectObject(dc, backBuffer_);
    // Only the part that needs painting is drawn and copied; the rest of the buffer may hold an
    // older state, which is drawn over before it is ever copied.
    render(dc, ps.rcPaint);
    ::BitBlt(screen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::EndPaint(hwnd_, &ps);
    if (onPainted) {
        onPainted();
    }
}

void Win32FormView::render(HDC dc, const RECT& area) {
    ::FillRect(dc, &area, brushes_.of(win32::colorRef(form_.backColor())));
    // A withheld picture is a plain Picture and not a Win32Picture, so the cast gives null, as it
    // does for no picture at all, and nothing is drawn.
    if (const auto* picture = dynamic_cast<const Win32Picture*>(form_.picture().get())) {
        // At its own size from the top-left corner, grown with the monitor's dots per inch.
        const RECT at{0, 0, ::MulDiv(picture->widthPixels(), static_cast<int>(dpi_), 96),
                      ::MulDiv(picture->heightPixels(), static_cast<int>(dpi_), 96)};
        picture->draw(dc, at);
    }
    paintControls(dc, area);
}

void Win32FormView::paintControls(HDC dc, const RECT& update) {
    ::SetBkMode(dc, TRANSPARENT);
    // Index order is stacking order: a later control is drawn over an earlier one, and
    // graphicalAt() searches from the other end to match.
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const Control& c = *form_.controls()[i];
        RECT r = pixelRect(c);
        RECT overlap{};
        if (c.windowed() || !c.visible() || !::IntersectRect(&overlap, &r, &update)) {
            continue;
        }
        drawnAt_[i] = r;
        // Clip region, font and text colour are put back together by RestoreDC, so one control's
        // settings do not reach the next.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        if (c.kind() == ControlKind::Image) {
            const auto& image = static_cast<const Image&>(c);
            if (const auto* picture = dynamic_cast<const Win32Picture*>(image.picture().get())) {
                picture->draw(dc, r);
            }
            if (image.borderStyle() != 0) {
                ::FrameRect(dc, &r, brushes_.of(::GetSysColor(COLOR_WINDOWFRAME)));
            }
        } else {
            // The cast relies on labels and images being the only controls without a window. A new
            // graphical kind would need a branch of its own here.
            const auto& label = static_cast<const Label&>(c);
            if (label.backStyle() != 0) {
                ::FillRect(dc, &r, brushes_.of(win32::colorRef(label.backColor())));
            }
            if (label.borderStyle() != 0) {
                ::DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
            }
            if (!label.caption().empty()) {
                ::SelectObject(dc, fonts_.face(label.fontBold(), label.fontItalic()));
                const win32::CaptionLayout layout = win32::layOutCaption(label, r, dc);
                ::SetTextColor(dc, win32::colorRef(label.foreColor()));
                RECT text = layout.text;
                ::DrawTextW(dc, layout.shown.c_str(), static_cast<int>(layout.shown.size()), &text,
                            layout.format);
            }
        }
        ::RestoreDC(dc, saved);
    }
    // Drawn last, above the controls, and only while the form window has the keyboard.
    // DrawFocusRect inverts what lies beneath it, so a second one on the same pixels would wipe
    // the first out; render() has refilled the area before this.
    if (keyboardTile_ != nullptr && keyboardTile_->visible() && ::GetFocus() == hwnd_) {
        const RECT frame = focusFrame(*keyboardTile_);
        ::DrawFocusRect(dc, &frame);
    }
}

// -- windows to engine --

std::optional<std::size_t> Win32FormView::graphicalAt(POINT at) const {
    // The topmost first: created later, drawn later.
    for (std::size_t i = windows_.size(); i-- > 0;) {
        const Control& c = *form_.controls()[i];
        // Windowed controls are passed over, as their own windows get the mouse messages there.
        if (!c.windowed() && c.visible()) {
            const RECT r = pixelRect(c);
            if (::PtInRect(&r, at)) {
                return i;
            }
        }
    }
    return std::nullopt;
}

void Win32FormView::pressed(Control* control, int button, WPARAM keys, POINT at) {
    // A second button pressed while the first is held does not replace press_: hold the left,
    // press the right, and letting go of the left still makes the left click.
    if (!press_ || firstButtonDown(keys, button)) {
        press_ = Press{control, button, false};
    }
    const int shift = shiftOf(keys);
    // The point counts from the corner of the control, or of the form when there is none, and is
    // converted from pixels at the drawing dpi to twips.
    const double x = win32::twips(at.x, dpi_);
    const double y = win32::twips(at.y, dpi_);
    runEvent([&] {
        if (control != nullptr) {
            control->mouseDown(button, shift, x, y);
        } else {
            form_.mouseDown(button, shift, x, y);
        }
    });
}

void Win32FormView::mousePressed(Control& control, int button, WPARAM keys, POINT at) {
    pressed(&control, button, keys, at);
}

void Win32FormView::mouseReleased(Control& control, int button, bool inside) {
    // A release counts only for the control and the button of the press in force; the release of a
    // second button ends here.
    if (!press_ || press_->control != &control || press_->button != button) {
        return;
    }
    // Copied and cleared before the click runs, so the event starts with no press left and may
    // begin a new one.
    const Press press = *press_;
    press_.reset();
    // No click after a double click, which has had its event already, nor when the pointer left
    // the control or the press itself made the control disappear.
    if (press.doubleClick || !inside || !control.visible()) {
        return;
    }
    runEvent([&] { control.click(); });
}

void Win32FormView::mouseDoubleClicked(Control& control, int button, WPARAM, POINT) {
    // Marked as a double click so that the release that follows does not add another click.
    press_ = Press{&control, button, true};
    runEvent([&] { control.dblClick(); });
}

void Win32FormView::formMouse(UINT message, WPARAM keys, POINT at) {
    int button = buttons::Left;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK) {
        button = buttons::Right;
    } else if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ||
               message == WM_MBUTTONDBLCLK) {
        button = buttons::Middle;
    }
    // Null when the point meets no visible label or image; the form itself is then the one
    // pressed.
    const auto hit = graphicalAt(at);
    Control* control = hit ? form_.controls()[*hit] : nullptr;
    // The position as the control's events give it: from its own corner.
    const auto pressOn = [&] {
        lastPressOn_ = control;
        // For the form the rectangle is all zero, so the point passes through unchanged.
        const RECT r = control != nullptr ? pixelRect(*control) : RECT{};
        pressed(control, button, keys, POINT{at.x - r.left, at.y - r.top});
    };
    switch (message) {
    // Capture brings the release to this window even when the pointer has left it by then; without
    // it press_ would stay set.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        ::SetCapture(hwnd_);
        pressOn();
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Windows counts a second press anywhere in the window; one on another control than
        // the first is a press of its own. The window itself has no double-click event.
        ::SetCapture(hwnd_);
        // Two quick presses on neighbouring tiles reach Windows as a double click; here the second
        // becomes an ordinary press on its own tile.
        if (control != lastPressOn_) {
            pressOn();
        } else if (control != nullptr) {
            mouseDoubleClicked(*control, button, keys, at);
        } else {
            press_ = Press{nullptr, button, true};
        }
        break;
    default: { // a release
        // On a release, keys shows the buttons still held. Capture stays until the last one is up.
        if ((keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
            ::ReleaseCapture();
        }
        if (!press_ || press_->button != button) {
            break;
        }
        if (press_->control == nullptr) {
            press_.reset();
            break;
        }
        // The release goes to the control that was pressed, not to the one now under the pointer.
        // Pressing on one label and letting go over another clicks neither.
        Control& pressedOn = *press_->control;
        const RECT r = pixelRect(pressedOn);
        mouseReleased(pressedOn, button, ::PtInRect(&r, at) != FALSE);
        break;
    }
    }
}

void Win32FormView::hover(POINT at) {
    const auto hit = graphicalAt(at);
    const bool tipped = hit && !form_.controls()[*hit]->toolTipText().empty();
    // A control without a tip counts as nothing under the pointer, so the tool goes away over it.
    const std::optional<std::size_t> now = tipped ? hit : std::nullopt;
    if (now != hovered_) {
        // Set before the call below, since the tooltip control's question for the text is answered
        // from hovered_.
        hovered_ = now;
        // The index is raised by one because Tooltips takes 0 for no tool: control 0 becomes id 1.
        tooltips_->hover(now ? *now + 1 : 0);
    }
}

WPARAM Win32FormView::keyTyped(Control& control, WPARAM code) {
    // The second half of a character beyond 16 bits, and the code Ctrl+Backspace makes, type
    // nothing the engine could take; they go on as they are.
    if ((code >= 0xDC00 && code <= 0xDFFF) || code == 127) {
        return code;
    }
    int left = static_cast<int>(code);
    // The handler may change the character or use it up; what it returns goes back to the
    // control's window, with a negative result turned into 0.
    runEvent([&] { left = control.keyPress(left); });
    return static_cast<WPARAM>(std::max(left, 0));
}

void Win32FormView::focusEntered(Control& control) {
    // Left out when the view moved the focus itself, and when the form already has this control
    // focused, so the focus event does not run twice.
    if (applying() || form_.focusedControl() == &control) {
        return;
    }
    runEvent([&] { focusStop(form_, control); });
}

void Win32FormView::textEdited(TextBox& box, const std::string& text) {
    // Text that the view writes into the box also comes back as an edit; without this test it
    // would be set in the form again.
    if (applying()) {
        return;
    }
    runEvent([&] { box.setText(text); });
}

void Win32FormView::listIndexChosen(ListBox& list, int index) {
    // Choosing the line that is already chosen runs no event.
    if (applying() || list.listIndex() == index) {
        return;
    }
    runEvent([&] { list.setListIndex(index); });
}

// -- the form window's messages --

LRESULT CALLBACK Win32FormView::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* view =
            static_cast<Win32FormView*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        view->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    }
    auto* view = reinterpret_cast<Win32FormView*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, or after the destructor has cleared the address,
    // have no view to go to.
    if (view == nullptr) {
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return view->message(message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks lets DefWindowProcW do its part
// as well.
LRESULT Win32FormView::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    // Asks for the client area in a context of the sender's; render() draws it whole, without the
    // back buffer or a paint cycle.
    case WM_PRINTCLIENT: {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        render(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        formMouse(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        hover(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    // Bit 30 of lParam is set when the key was already down, which marks the repeats of a held key
    // for navigate().
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The form window holds the keyboard when no control does: a tile, or nothing.
        if (const auto key = keyDownNavigation(message, wParam);
            key && navigate(keyboardTile_, *key, (lParam & (1 << 30)) != 0)) {
            return 0;
        }
        break;
    // Tab, Enter and Space are taken here as characters; the arrows and the other keys make no
    // character and are taken at WM_KEYDOWN.
    case WM_CHAR:
        if (const auto key = charNavigation(wParam);
            key && navigate(keyboardTile_, *key, (lParam & (1 << 30)) != 0)) {
            return 0;
        }
        break;
    // The tile's frame is drawn only while this window has the keyboard, so gaining or losing it
    // means a repaint of the frame.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (keyboardTile_ != nullptr) {
            const RECT r = focusFrame(*keyboardTile_);
            ::InvalidateRect(hwnd_, &r, FALSE);
        }
        break;
    case WM_COMMAND:
        if (ControlWindow* cw = windowAt(reinterpret_cast<HWND>(lParam))) {
            cw->command(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_MEASUREITEM: {
        // Asked while the list box is being made, before the view knows its window.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // An id below FirstChildId gives a negative number, which becomes a huge index and fails
        // the test that follows: 99 gives -1.
        const auto i = static_cast<std::size_t>(static_cast<int>(item->CtlID) - FirstChildId);
        if (i < windows_.size() && form_.controls()[i]->kind() == ControlKind::ListBox) {
            item->itemHeight = static_cast<UINT>(win32::pixels(ListBoxWindow::LineHeight, dpi_));
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (ControlWindow* cw = windowAt(item->hwndItem)) {
            cw->drawItem(*item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
        if (ControlWindow* cw = windowAt(reinterpret_cast<HWND>(lParam))) {
            // A null brush means the control has no colours of its own to give, and Windows'
            // defaults are used.
            if (const HBRUSH brush = cw->colours(reinterpret_cast<HDC>(wParam))) {
                return reinterpret_cast<LRESULT>(brush);
            }
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == tooltips_->hwnd() && header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // Tools of child windows carry their own text; only the tool of the form's area asks
            // for it here.
            if ((info->uFlags & TTF_IDISHWND) == 0) {
                // Kept in a member because the tooltip control reads the text through the pointer
                // after this handler has returned; a local string would be gone by then.
                tipText_ = hovered_ ? toWide(form_.controls()[*hovered_]->toolTipText()) : L"";
                info->lpszText = tipText_.data();
                return 0;
            }
        }
        break;
    }
    case PostedEventMessage: {
        // Takes over what the deliverer made with new, so the event is freed after the run even if
        // it throws.
        const std::unique_ptr<PostedEvents::Event> event(
            reinterpret_cast<PostedEvents::Event*>(lParam));
        runEvent(*event);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        brushes_.clear();
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        break;
    case WM_DPICHANGED:
        dpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    // The resolution may have changed, and with it the room the form has to fit into.
    case WM_DISPLAYCHANGE:
        fitScale();
        break;
    // Breaks instead of returning: the default handling of this message is what sends WM_SIZE and
    // WM_MOVE.
    case WM_WINDOWPOSCHANGED:
        placePopupWindows();
        break;
    // Closing the form ends the program's message loop.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace tb
