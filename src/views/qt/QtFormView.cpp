#include "QtFormView.h"

#include "AccessibleControls.h"
#include "CaptionFont.h"
#include "CaptionText.h"
#include "QtColours.h"
#include "QtPicture.h"
#include "forms/CommandButton.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/RichTextBox.h"
#include "forms/TextBox.h"
#include "forms/Units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>

namespace tb {
namespace {

constexpr std::uint32_t bit(Property p) {
    return 1u << static_cast<unsigned>(p);
}

// Every enumerator is named here: one added to Property and not here stops the build, so the
// view never misses a property it should apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr bool isProperty(Property p) {
    switch (p) {
    case Property::Geometry:
    case Property::Visible:
    case Property::Caption:
    case Property::ToolTip:
    case Property::ForeColor:
    case Property::BackColor:
    case Property::BackStyle:
    case Property::BorderStyle:
    case Property::Font:
    case Property::Picture:
    case Property::Items:
    case Property::ListIndex:
    case Property::Text:
    case Property::Content:
    case Property::WrapWidth:
    case Property::Focus:
        return true;
    }
    return false;
}
#pragma GCC diagnostic pop

// The properties in their order (the enumerators run from 0 without gaps).
constexpr auto AllProperties = [] {
    constexpr unsigned count = [] {
        unsigned n = 0;
        while (isProperty(static_cast<Property>(n))) {
            ++n;
        }
        return n;
    }();
    static_assert(count <= 32, "the pending changes keep one bit per property");
    std::array<Property, count> all{};
    for (unsigned i = 0; i < count; ++i) {
        all[i] = static_cast<Property>(i);
    }
    return all;
}();

// The height of a caption label, in twips, that two lines of the interface font must fit.
constexpr double CaptionBoxTwips = 385;

// What the window manager adds around a window not shown yet: a title bar and thin borders.
QMargins likelyDecoration(const QWidget& window) {
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    constexpr int border = 4;
    return {border, std::max(title, 24) + border, border, border};
}

int engineButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return buttons::Left;
    case Qt::RightButton:
        return buttons::Right;
    case Qt::MiddleButton:
        return buttons::Middle;
    default:
        return 0;
    }
}

int engineShift(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

// A press with no other button held starts a new click, whatever an earlier press left.
bool firstButtonDown(const QMouseEvent& e) {
    return (e.buttons() & ~e.button()) == Qt::NoButton;
}

} // namespace

QtFormView::QtFormView(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    installAccessibleControls();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFont(captionFont(QApplication::font(), captionBoxPixels()));
    // The window paints its own light grey; under a dark desktop theme the system colours
    // (caption text above all) would be light on light, so the window keeps a light palette.
    setPalette(windowPalette());
    applyWindowFlags();

    // A hidden control (the list, the notes, the key box) gets its widget when first shown.
    for (Control* c : form_.controls()) {
        indexOf_[c] = widgets_.size();
        widgets_.push_back(c->visible() ? makeWidget(*c) : nullptr);
    }
    pending_.assign(widgets_.size(), 0);

    // Windowed controls above graphical ones; within each layer, later above earlier.
    for (bool windowed : {false, true}) {
        for (auto& cw : widgets_) {
            if (cw && cw->control().windowed() == windowed) {
                cw->widget()->raise();
            }
        }
    }
    updateTabOrder();

    ++applying_;
    for (Property p : AllProperties) {
        if (p != Property::Visible) {
            applyForm(p);
        }
    }
    for (auto& cw : widgets_) {
        if (cw) {
            for (Property p : AllProperties) {
                applyControl(*cw, p);
            }
        }
    }
    --applying_;
    form_.setObserver(this);
    // A result that arrives later (the desktop's answer to a launch) comes in on this event
    // loop, as one event of the form.
    form_.postedEvents()->setDeliverer([this](PostedEvents::Event event) {
        QMetaObject::invokeMethod(
            this, [this, event = std::move(event)] { runEvent(event); }, Qt::QueuedConnection);
    });
    if (form_.visible()) {
        applyForm(Property::Visible);
    }
    syncFocus();
}

QtFormView::~QtFormView() {
    form_.postedEvents()->setDeliverer(nullptr);
    form_.setObserver(nullptr);
}

WidgetMaker QtFormView::makerOf(const Control& c) {
    switch (c.kind()) {
    case ControlKind::Label:
        return makeLabelWidget;
    case ControlKind::Image:
        return makeImageWidget;
    case ControlKind::ListBox:
        return makeListBoxWidget;
    case ControlKind::TextBox:
        return makeTextBoxWidget;
    case ControlKind::CommandButton:
        return makeButtonWidget;
    case ControlKind::RichTextBox:
        return makeRichTextWidget;
    }
    return makeLabelWidget;
}

std::unique_ptr<ControlWidget> QtFormView::makeWidget(Control& c) {
    std::unique_ptr<ControlWidget> cw = makerOf(c)(*this, c, this);
    // The window's font and palette, set on every widget: a popup shown as a window of its own
    // inherits neither, and a theme's own for a kind of widget must not reach it.
    cw->widget()->setFont(font());
    cw->widget()->setPalette(palette());
    // A tile takes the focus from the keyboard only: a click on it moves no focus, as before.
    if (cw && isTilePart(form_, c)) {
        cw->widget()->setFocusPolicy(Qt::TabFocus);
    }
    return cw;
}

void QtFormView::restack(std::size_t i) {
    // Into the stack under the first widget inside the window that lies above it.
    const auto above = [this](std::size_t a, std::size_t b) {
        const bool wa = widgets_[a]->control().windowed();
        const bool wb = widgets_[b]->control().windowed();
        return wa != wb ? wa : a > b;
    };
    std::optional<std::size_t> next;
    for (std::size_t j = 0; j < widgets_.size(); ++j) {
        if (j != i && widgets_[j] && !widgets_[j]->widget()->isWindow() && above(j, i) &&
            (!next || above(*next, j))) {
            next = j;
        }
    }
    if (next) {
        widgets_[i]->widget()->stackUnder(widgets_[*next]->widget());
    } else {
        widgets_[i]->widget()->raise();
    }
}

ControlWidget& QtFormView::createWidget(std::size_t i) {
    widgets_[i] = makeWidget(*form_.controls()[i]);
    ControlWidget& cw = *widgets_[i];
    restack(i);
    if (cw.control().windowed()) {
        updateTabOrder();
    }
    ++applying_;
    // Shown once its content is in.
    for (Property p : AllProperties) {
        if (p != Property::Visible) {
            applyControl(cw, p);
        }
    }
    applyControl(cw, Property::Visible);
    --applying_;
    pending_[i] = 0;
    return cw;
}

void QtFormView::updateTabOrder() {
    std::vector<ControlWidget*> tabOrder;
    for (auto& cw : widgets_) {
        if (cw && cw->control().windowed()) {
            tabOrder.push_back(cw.get());
        }
    }
    std::stable_sort(tabOrder.begin(), tabOrder.end(), [](ControlWidget* a, ControlWidget* b) {
        return a->control().tabIndex() < b->control().tabIndex();
    });
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1]->widget(), tabOrder[i]->widget());
    }
}

ControlWidget* QtFormView::madeWidget(const Control& control) const {
    const auto it = indexOf_.find(&control);
    return it == indexOf_.end() ? nullptr : widgets_[it->second].get();
}

const QWidget* QtFormView::widgetOf(const Control& control) const {
    ControlWidget* made = madeWidget(control);
    return made != nullptr ? made->widget() : nullptr;
}

QWidget* QtFormView::ensureWidget(const Control& control) {
    const auto it = indexOf_.find(&control);
    if (it == indexOf_.end()) {
        return nullptr;
    }
    if (!widgets_[it->second]) {
        return createWidget(it->second).widget();
    }
    return widgets_[it->second]->widget();
}

int QtFormView::pixels(double twips) const {
    if (!std::isfinite(twips)) {
        return 0;
    }
    constexpr double limit = 1.0e6;
    return static_cast<int>(std::lround(std::clamp(twips, -limit, limit) * scale_ / TwipsPerPixel));
}

int QtFormView::captionBoxPixels() const {
    // Whole pixels the two lines must fit in, not rounded up past the label's height.
    return static_cast<int>(CaptionBoxTwips * scale_ / TwipsPerPixel);
}

double QtFormView::twips(double pixels) const {
    return pixels * TwipsPerPixel / scale_;
}

void QtFormView::setFitToScreen(bool fit) {
    fitToScreen_ = fit;
    fitScale();
}

void QtFormView::fitScale() {
    double scale = 1;
    const QScreen* on = screen();
    if (fitToScreen_ && on != nullptr) {
        // The whole window, its decoration included, within the screen less its panels.
        const QRect available = on->availableGeometry();
        QMargins decoration = likelyDecoration(*this);
        if (isVisible() && frameGeometry() != geometry()) {
            decoration = QMargins(geometry().left() - frameGeometry().left(),
                                  geometry().top() - frameGeometry().top(),
                                  frameGeometry().right() - geometry().right(),
                                  frameGeometry().bottom() - geometry().bottom());
        }
        const double across = (form_.width() - FrameWidth) / TwipsPerPixel;
        const double down = (form_.height() - FrameHeight) / TwipsPerPixel;
        const double roomAcross = available.width() - decoration.left() - decoration.right();
        const double roomDown = available.height() - decoration.top() - decoration.bottom();
        if (across > 0 && down > 0 && roomAcross > 0 && roomDown > 0) {
            scale = std::min({1.0, roomAcross / across, roomDown / down});
        }
    }
    if (scale != scale_) {
        setScale(scale);
    }
}

void QtFormView::setScale(double scale) {
    scale_ = scale;
    ++applying_;
    // Fewer pixels for every twip: the same layout drawn smaller, letters and pictures too.
    setFont(captionFont(QApplication::font(), captionBoxPixels()));
    for (auto& cw : widgets_) {
        if (cw) {
            cw->widget()->setFont(font());
            cw->sync(Property::Font);
            cw->sync(Property::WrapWidth);
        }
    }
    applyForm(Property::Geometry);
    --applying_;
    update();
}

QRect QtFormView::toPixels(double left, double top, double width, double height) const {
    return QRect(pixels(left), pixels(top), std::max(0, pixels(width)),
                 std::max(0, pixels(height)));
}

void QtFormView::load() {
    runEvent([this] { form_.load(); });
}

void QtFormView::runEvent(const std::function<void()>& event) {
    ++eventDepth_;
    struct Leave {
        QtFormView& v;
        ~Leave() {
            if (--v.eventDepth_ == 0) {
                v.flush();
            }
        }
    } leave{*this};
    event();
}

// -- engine to widgets --

void QtFormView::formChanged(Form&, Property p) {
    if (eventDepth_ > 0) {
        formPending_ |= bit(p);
        anyPending_ = true;
        return;
    }
    ++applying_;
    applyForm(p);
    --applying_;
    syncFocus();
}

void QtFormView::controlChanged(Control& control, Property p) {
    const auto it = indexOf_.find(&control);
    if (it == indexOf_.end()) {
        return;
    }
    if (eventDepth_ > 0) {
        pending_[it->second] |= bit(p);
        anyPending_ = true;
        return;
    }
    if (!widgets_[it->second]) {
        if (control.visible()) {
            createWidget(it->second);
            syncFocus();
        }
        return;
    }
    ++applying_;
    applyControl(*widgets_[it->second], p);
    --applying_;
    syncFocus();
}

void QtFormView::flush() {
    if (!anyPending_) {
        return;
    }
    ++applying_;
    // Applying changes nothing in the engine, but loop in case a widget's signal did.
    while (anyPending_) {
        anyPending_ = false;
        const std::uint32_t formMask = std::exchange(formPending_, 0);
        for (Property p : AllProperties) {
            if ((formMask & bit(p)) != 0 && p != Property::Visible) {
                applyForm(p);
            }
        }
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            const std::uint32_t mask = std::exchange(pending_[i], 0);
            if (mask == 0) {
                continue;
            }
            if (!widgets_[i]) {
                // Made with every property in step, or left for later while still hidden.
                if (form_.controls()[i]->visible()) {
                    createWidget(i);
                }
                continue;
            }
            for (Property p : AllProperties) {
                if ((mask & bit(p)) != 0) {
                    applyControl(*widgets_[i], p);
                }
            }
        }
        // The window appears once its controls are in place.
        if ((formMask & bit(Property::Visible)) != 0) {
            applyForm(Property::Visible);
        }
    }
    --applying_;
    syncFocus();
}

void QtFormView::place(ControlWidget& cw) {
    const Control& c = cw.control();
    QWidget* w = cw.widget();
    const QRect r = placeOf(c);
    // A popup the window's edge would cut shows whole, as a window of its own without a frame
    // at the same place, above the menu; back inside once it fits again.
    const bool outside =
        isPopup(c) && c.visible() && !QRect(QPoint(0, 0), clientSize()).contains(r);
    if (outside != w->isWindow()) {
        const bool shown = !w->isHidden();
        w->setWindowFlags(outside ? Qt::Tool | Qt::FramelessWindowHint : Qt::Widget);
        // Shown, it leaves the keys where they are: it takes them when it gets the focus.
        w->setAttribute(Qt::WA_ShowWithoutActivating, outside);
        if (!outside) {
            restack(indexOf_.at(&c));
        }
        w->setGeometry(outside ? QRect(mapToGlobal(r.topLeft()), r.size()) : r);
        // New window flags hide a widget; it shows again as it was, and a popup of its own
        // only with the window.
        w->setVisible(shown && (!outside || isVisible()));
        return;
    }
    w->setGeometry(outside ? QRect(mapToGlobal(r.topLeft()), r.size()) : r);
}

void QtFormView::placePopupWindows() {
    for (auto& cw : widgets_) {
        if (cw && cw->widget()->isWindow()) {
            place(*cw);
            cw->widget()->setVisible(cw->control().visible() && isVisible());
        }
    }
}

void QtFormView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placePopupWindows();
}

void QtFormView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!screenWatched_ && windowHandle() != nullptr) {
        // Another screen, another room: the scale is chosen again.
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { fitScale(); });
        screenWatched_ = true;
    }
    // Shown, the window's real decoration is known.
    fitScale();
    placePopupWindows();
}

void QtFormView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    for (auto& cw : widgets_) {
        if (cw && cw->widget()->isWindow()) {
            cw->widget()->hide();
        }
    }
}

bool QtFormView::isPopup(const Control& c) {
    return c.kind() == ControlKind::ListBox || c.kind() == ControlKind::RichTextBox;
}

bool QtFormView::keptInside(const Control& c) {
    return c.kind() == ControlKind::TextBox || c.kind() == ControlKind::CommandButton;
}

QRect QtFormView::placeOf(const Control& c) const {
    QRect r = toPixels(c.left(), c.top(), c.width(), c.height());
    if (keptInside(c)) {
        // A box or a button the edge would cut moves in, as far as it fits; only the popups
        // stand where the rules put them.
        const QSize client = clientSize();
        r.moveRight(std::min(r.right(), client.width() - 1));
        r.moveBottom(std::min(r.bottom(), client.height() - 1));
        r.moveLeft(std::max(r.left(), 0));
        r.moveTop(std::max(r.top(), 0));
    }
    return r;
}

QSize QtFormView::clientSize() const {
    const QRect r = toPixels(0, 0, form_.width() - FrameWidth, form_.height() - FrameHeight);
    return QSize(std::max(1, r.width()), std::max(1, r.height()));
}

void QtFormView::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (form_.maxButton()) {
        flags |= Qt::WindowMaximizeButtonHint;
    } else {
        flags |= Qt::CustomizeWindowHint;
    }
    if (windowFlags() != flags) {
        setWindowFlags(flags);
    }
}

void QtFormView::applyForm(Property p) {
    switch (p) {
    case Property::Caption:
        setWindowTitle(QString::fromStdString(form_.caption()));
        break;
    case Property::Geometry:
        if (fitToScreen_) {
            fitScale();
        }
        if (form_.maxButton()) {
            if (size() != clientSize()) {
                resize(clientSize());
            }
        } else if (size() != clientSize() || minimumSize() != clientSize() ||
                   maximumSize() != clientSize()) {
            // Without a maximise button the window keeps the size the form gives it: the
            // window manager is told so and offers neither maximising nor resizing.
            setFixedSize(clientSize());
        }
        // What the window's edge cuts depends on its size.
        for (auto& cw : widgets_) {
            if (cw) {
                place(*cw);
            }
        }
        break;
    case Property::Visible:
        if (form_.visible()) {
            applyWindowFlags();
            show();
            activateWindow();
        } else {
            hide();
        }
        break;
    case Property::BackColor:
    case Property::Picture:
        update();
        break;
    default:
        break;
    }
}

void QtFormView::applyControl(ControlWidget& cw, Property p) {
    Control& c = cw.control();
    QWidget* w = cw.widget();
    switch (p) {
    case Property::Geometry:
        place(cw);
        break;
    case Property::Visible: {
        // A popup of its own that had the keys hands them back to the window as it goes.
        const bool hadKeys = w->isWindow() && w->isActiveWindow();
        place(cw);
        // A popup of its own appears only with the window.
        w->setVisible(c.visible() && (!w->isWindow() || isVisible()));
        // Gone, it leaves no window active: the keys go where the focus goes next.
        keysLeftWithPopup_ = keysLeftWithPopup_ || (hadKeys && !c.visible());
        break;
    }
    case Property::ToolTip: {
        const QString tip = QString::fromStdString(c.toolTipText());
        w->setToolTip(tip);
        // A tooltip may break its line; read aloud, that is a space.
        QString description = tip;
        description.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        w->setAccessibleDescription(description);
        break;
    }
    case Property::Focus:
        break; // syncFocus
    default:
        cw.sync(p);
        break;
    }
    // The names follow what a control shows: a list's album, the box's page.
    if (p == Property::Caption || p == Property::Picture || p == Property::ToolTip ||
        p == Property::Items || p == Property::Content || p == Property::Visible) {
        updateAccessibleName(cw);
    }
}

void QtFormView::updateAccessibleName(ControlWidget& cw) {
    // The form's name for it, shown without access-key markers; by default a label's caption.
    std::string name = form_.accessibleName(cw.control());
    if (name.empty() && cw.control().kind() == ControlKind::Label) {
        name = static_cast<const Label&>(cw.control()).caption();
    }
    const QString plain = captionAsPlainText(name);
    if (cw.widget()->accessibleName() != plain) {
        cw.widget()->setAccessibleName(plain);
    }
}

void QtFormView::syncFocus() {
    Control* focused = form_.focusedControl();
    // A control never shown has no widget yet, and a hidden one cannot take the focus anyway.
    ControlWidget* made = focused != nullptr ? madeWidget(*focused) : nullptr;
    QWidget* target = made != nullptr ? made->widget() : nullptr;
    ++applying_;
    QWidget* focusWindow = this;
    if (target != nullptr && target->isVisibleTo(this)) {
        if (target->window()->focusWidget() != target || !target->hasFocus()) {
            target->setFocus(Qt::OtherFocusReason);
        }
        focusWindow = target->window();
    } else if (focused == nullptr && keyboardOnViewStop()) {
        // The keyboard stays on its tile until the logic gives a control the focus.
    } else if (QWidget* had = focusWidget(); had != nullptr && had != this) {
        setFocus(Qt::OtherFocusReason);
    }
    // The keys go to the active window: a popup shown as a window of its own takes them when
    // it holds the focus, and the window again after. Only while the program has the keys.
    if (QWidget* active = QApplication::activeWindow(); (active != nullptr || keysLeftWithPopup_) &&
                                                        active != focusWindow &&
                                                        focusWindow->isVisible()) {
        focusWindow->activateWindow();
    }
    keysLeftWithPopup_ = false;
    --applying_;
}

// -- widgets to engine --

void QtFormView::mousePressed(Control& control, QWidget* source, QMouseEvent* event) {
    const int button = engineButton(event->button());
    if (button == 0) {
        return;
    }
    if (!press_ || firstButtonDown(*event)) {
        press_ = Press{&control, button, false};
    }
    const QPointF at = source->mapTo(widgetOf(control), event->position());
    const int shift = engineShift(event->modifiers());
    runEvent([&] { control.mouseDown(button, shift, twips(at.x()), twips(at.y())); });
}

void QtFormView::mouseReleased(Control& control, QWidget* source, QMouseEvent* event) {
    const int button = engineButton(event->button());
    if (!press_ || press_->control != &control || press_->button != button) {
        return;
    }
    const Press press = *press_;
    press_.reset();
    if (press.doubleClick || !source->isVisible() ||
        !source->rect().contains(event->position().toPoint())) {
        return;
    }
    runEvent([&] { control.click(); });
}

void QtFormView::mouseDoubleClicked(Control& control, QWidget* source, QMouseEvent* event) {
    // A button has no double click: pressed twice, it is clicked twice.
    if (control.kind() == ControlKind::CommandButton) {
        mousePressed(control, source, event);
        return;
    }
    const int button = engineButton(event->button());
    if (button == 0) {
        return;
    }
    press_ = Press{&control, button, true};
    runEvent([&] { control.dblClick(); });
}

std::optional<int> QtFormView::keyAscii(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || (text.size() == 1 && text[0].unicode() == 127)) {
        return std::nullopt;
    }
    return static_cast<int>(text[0].unicode());
}

std::optional<NavigationKey> QtFormView::navigationKey(const QKeyEvent& event) {
    struct Binding {
        int key;
        Qt::KeyboardModifiers modifiers;
        NavigationKey to;
    };
    static constexpr Binding Bindings[] = {
        {Qt::Key_Tab, Qt::NoModifier, NavigationKey::Next},
        {Qt::Key_Tab, Qt::ShiftModifier, NavigationKey::Previous},
        {Qt::Key_Backtab, Qt::NoModifier, NavigationKey::Previous},
        {Qt::Key_Backtab, Qt::ShiftModifier, NavigationKey::Previous},
        {Qt::Key_Left, Qt::NoModifier, NavigationKey::Left},
        {Qt::Key_Right, Qt::NoModifier, NavigationKey::Right},
        {Qt::Key_Up, Qt::NoModifier, NavigationKey::Up},
        {Qt::Key_Down, Qt::NoModifier, NavigationKey::Down},
        {Qt::Key_Home, Qt::NoModifier, NavigationKey::Home},
        {Qt::Key_End, Qt::NoModifier, NavigationKey::End},
        {Qt::Key_Return, Qt::NoModifier, NavigationKey::Enter},
        {Qt::Key_Enter, Qt::NoModifier, NavigationKey::Enter},
        {Qt::Key_Space, Qt::NoModifier, NavigationKey::Space},
        {Qt::Key_Menu, Qt::NoModifier, NavigationKey::Menu},
        {Qt::Key_F10, Qt::ShiftModifier, NavigationKey::Menu},
        {Qt::Key_F1, Qt::NoModifier, NavigationKey::Help},
    };
    // The keypad's keys are the same keys.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const Binding& b : Bindings) {
        if (b.key == event.key() && b.modifiers == modifiers) {
            return b.to;
        }
    }
    return std::nullopt;
}

bool QtFormView::keyPressed(Control& control, QKeyEvent* event) {
    if (const auto code = keyAscii(*event)) {
        runEvent([&] { control.keyPress(*code); });
    }
    return navigate(&control, *event);
}

bool QtFormView::navigate(Control* at, const QKeyEvent& event) {
    const std::optional<NavigationKey> key = navigationKey(event);
    if (!key) {
        return false;
    }
    if (Control* to = moveFocus(form_, at, *key)) {
        if (QWidget* w = ensureWidget(*to); w != nullptr && w->isVisibleTo(this)) {
            giveKeyboard(w, *key == NavigationKey::Previous ? Qt::BacktabFocusReason
                                                            : Qt::TabFocusReason);
        }
        return true;
    }
    // A held key plays an album once, not once for every repeat.
    if (event.isAutoRepeat() && pressesSomething(*key)) {
        return true;
    }
    bool pressed = false;
    runEvent([&] { pressed = pressKey(form_, at, *key); });
    return pressed;
}

void QtFormView::press(Control& at, NavigationKey key) {
    runEvent([&] { pressKey(form_, &at, key); });
}

void QtFormView::focusEntered(Control& control) {
    if (applying() || form_.focusedControl() == &control) {
        return;
    }
    runEvent([&] { focusStop(form_, control); });
}

void QtFormView::addKeyboardStop(QWidget* widget) {
    viewStops_.emplace_back(widget);
    widget->installEventFilter(this);
}

Control* QtFormView::controlOf(const QWidget* widget) const {
    for (const auto& cw : widgets_) {
        if (cw && cw->widget() == widget) {
            return &cw->control();
        }
    }
    return nullptr;
}

bool QtFormView::isTileWidget(const QWidget* widget) const {
    const Control* c = controlOf(widget);
    return c != nullptr && isTilePart(form_, *c);
}

bool QtFormView::keyboardOnViewStop() const {
    const QWidget* w = focusWidget();
    if (w == nullptr || !w->isVisibleTo(this)) {
        return false;
    }
    return isTileWidget(w) || std::any_of(viewStops_.begin(), viewStops_.end(),
                                          [w](const QPointer<QWidget>& stop) { return stop == w; });
}

bool QtFormView::focusNextPrevChild(bool next) {
    return tabFrom(focusWidget(), next);
}

bool QtFormView::tabFrom(QWidget* from, bool next) {
    // One ring for Tab and Shift+Tab: the form's stops, then the view's own widgets.
    std::vector<QWidget*> ring;
    for (Control* stop : keyboardStops(form_)) {
        if (QWidget* w = ensureWidget(*stop); w != nullptr && w->isVisibleTo(this)) {
            ring.push_back(w);
        }
    }
    for (const QPointer<QWidget>& w : viewStops_) {
        if (w != nullptr && w->isVisibleTo(this) && w->isEnabled()) {
            ring.push_back(w);
        }
    }
    if (ring.empty()) {
        return false;
    }
    giveKeyboard(stepInRing(ring, from, next), next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void QtFormView::giveKeyboard(QWidget* to, Qt::FocusReason reason) {
    to->setFocus(reason);
    // A popup shown as a window of its own, or the window after it, takes the keys once its
    // window is the active one.
    if (QApplication::activeWindow() != nullptr && !to->window()->isActiveWindow()) {
        to->window()->activateWindow();
    }
}

void QtFormView::keyPressEvent(QKeyEvent* event) {
    // The window itself holds the keyboard when no control or stop does.
    if (!navigate(nullptr, *event)) {
        QWidget::keyPressEvent(event);
    }
}

bool QtFormView::eventFilter(QObject* watched, QEvent* event) {
    // A widget of the view's own that takes the keyboard takes it from the form's controls.
    if (event->type() == QEvent::FocusIn && form_.focusedControl() != nullptr &&
        std::any_of(viewStops_.begin(), viewStops_.end(),
                    [watched](const QPointer<QWidget>& stop) { return stop == watched; })) {
        runEvent([this] { form_.focusControl(nullptr); });
    }
    return QWidget::eventFilter(watched, event);
}

void QtFormView::textEdited(TextBox& box, const std::string& text) {
    if (applying()) {
        return;
    }
    runEvent([&] { box.setText(text); });
}

void QtFormView::listIndexChosen(ListBox& list, int index) {
    if (applying() || list.listIndex() == index) {
        return;
    }
    runEvent([&] { list.setListIndex(index); });
}

// -- the form's own events --

void QtFormView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(form_.backColor(), palette()));
    if (const auto* picture = dynamic_cast<const QtPicture*>(form_.picture().get())) {
        p.drawImage(QPoint(0, 0), background_.of(picture->image(), scale_));
    }
}

void QtFormView::mousePressEvent(QMouseEvent* event) {
    // Only presses outside every visible control reach the window itself.
    const int button = engineButton(event->button());
    event->accept();
    if (button == 0) {
        return;
    }
    if (!press_ || firstButtonDown(*event)) {
        press_ = Press{nullptr, button, false};
    }
    const QPointF at = event->position();
    const int shift = engineShift(event->modifiers());
    runEvent([&] { form_.mouseDown(button, shift, twips(at.x()), twips(at.y())); });
}

void QtFormView::mouseReleaseEvent(QMouseEvent* event) {
    if (press_ && press_->control == nullptr && press_->button == engineButton(event->button())) {
        press_.reset();
    }
    event->accept();
}

void QtFormView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The window has no double-click handler; the second press raises nothing.
    press_ = Press{nullptr, engineButton(event->button()), true};
    event->accept();
}

void QtFormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (applying() || size() == clientSize()) {
        return;
    }
    // The user's resize: the outer size is the new client area with the same frame.
    form_.setSize(twips(width()) + FrameWidth, twips(height()) + FrameHeight);
}

} // namespace tb
