#pragma once

// The Qt view of the forms engine: one top-level widget for the form and one child widget per
// control, made when the control is first shown. It keeps every widget in step with its object
// (FormObserver) and turns Qt's mouse, key and focus events into the engine's events. While an
// event handler of the logic runs, the changes it makes are collected and applied once it returns,
// so a handler that fills a list with 100,000 lines costs one update of the widget.
// The keyboard also reaches the form's tiles (forms/KeyboardNavigation.h): their widgets take
// the Qt focus, draw a focus frame and are buttons to a screen reader.

#include "ControlWidget.h"
#include "ScaledImage.h"
#include "forms/Form.h"
#include "forms/KeyboardNavigation.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace tb {

class ListBox;
class TextBox;

class QtFormView : public QWidget, public FormObserver {
public:
    explicit QtFormView(Form& form, QWidget* parent = nullptr);
    ~QtFormView() override;

    Form& form() const { return form_; }
    // Raises the form's load event, as one event.
    void load();
    // The widget that draws a control; null while the control has never been shown.
    const QWidget* widgetOf(const Control& control) const;
    // The widget that draws a control, made now (hidden, like its control) if it has never been
    // shown; null for a control of another form.
    QWidget* ensureWidget(const Control& control);
    // A pixel rectangle for a rectangle in twips, and pixels for twips, at the window's scale.
    QRect toPixels(double left, double top, double width, double height) const;
    int pixels(double twips) const;
    double twips(double pixels) const;

    // Where the window would not fit the screen, it is drawn smaller: fewer pixels for every
    // twip, the logic's twips unchanged. Off by default (tests, the checker's preview).
    void setFitToScreen(bool fit);
    // Pixels for every 15 twips: 1, or less where the window is drawn smaller.
    double scale() const { return scale_; }

    // From the control widgets.
    void mousePressed(Control& control, QWidget* source, QMouseEvent* event);
    void mouseReleased(Control& control, QWidget* source, QMouseEvent* event);
    void mouseDoubleClicked(Control& control, QWidget* source, QMouseEvent* event);
    // True when the key was the keyboard navigation's, which Qt's own handling then does not see.
    bool keyPressed(Control& control, QKeyEvent* event);
    void focusEntered(Control& control);
    // Tab (next) or Shift+Tab typed in a widget of the window: the keyboard moves on along the
    // ring of the form's stops and the view's own widgets.
    bool tabFrom(QWidget* from, bool next);
    void textEdited(TextBox& box, const std::string& text);
    void listIndexChosen(ListBox& list, int index);
    // True while the view itself is changing widgets; widget signals then are not the user's.
    bool applying() const { return applying_ > 0; }

    // Runs one event of the engine; the widgets catch up when the outermost one returns.
    void runEvent(const std::function<void()>& event);

    // What a navigation key does at a stop, as one event (a screen reader's press is Enter).
    void press(Control& at, NavigationKey key);
    // A widget of the view's own, not a control's, that the keyboard reaches after the form's
    // stops; it holds the keyboard as a tile does.
    void addKeyboardStop(QWidget* widget);
    // The widget draws a tile's cover or caption.
    bool isTileWidget(const QWidget* widget) const;

    // The character code a key press types, as the engine's KeyPress passes it; none for keys
    // that type nothing.
    static std::optional<int> keyAscii(const QKeyEvent& event);
    // The navigation key a key press is; none for the others.
    static std::optional<NavigationKey> navigationKey(const QKeyEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void formChanged(Form& form, Property p) override;
    void controlChanged(Control& control, Property p) override;

    void applyForm(Property p);
    void applyControl(ControlWidget& cw, Property p);
    void updateAccessibleName(ControlWidget& cw);
    void flush();
    void syncFocus();
    void applyWindowFlags();
    QSize clientSize() const;
    // Where a control's widget stands: its place in pixels, for a text box or a button moved
    // inside the client area where the window's edge would cut it.
    QRect placeOf(const Control& control) const;
    static bool keptInside(const Control& control);
    static bool isPopup(const Control& control);
    // Puts a control's widget in its place, shown or hidden as its control is.
    void place(ControlWidget& cw);
    // Puts the widget of the control at index i in its place of stacking.
    void restack(std::size_t i);
    // Popups shown as windows of their own follow the window as it moves, shows and hides.
    void placePopupWindows();
    void giveKeyboard(QWidget* to, Qt::FocusReason reason);
    // The scale at which the window fits its screen; applied when it changes.
    void fitScale();
    void setScale(double scale);
    // The height, in pixels, of a caption label that two lines of the caption font must fit.
    int captionBoxPixels() const;
    static WidgetMaker makerOf(const Control& control);
    std::unique_ptr<ControlWidget> makeWidget(Control& control);
    // Makes the widget of the control at index i in its place of stacking and focus order,
    // in step with every property.
    ControlWidget& createWidget(std::size_t i);
    void updateTabOrder();
    ControlWidget* madeWidget(const Control& control) const;
    Control* controlOf(const QWidget* widget) const;
    // Moves the keyboard or raises what the key stands for; false when it means nothing at.
    bool navigate(Control* at, const QKeyEvent& event);
    // A tile or a widget of the view's own holds the keyboard, outside the engine's focus.
    bool keyboardOnViewStop() const;

    struct Press {
        Control* control = nullptr; // null for the form itself
        int button = 0;
        bool doubleClick = false;
    };

    Form& form_;
    // In the form's creation order; null for a control not shown yet.
    std::vector<std::unique_ptr<ControlWidget>> widgets_;
    std::unordered_map<const Control*, std::size_t> indexOf_;
    std::vector<QPointer<QWidget>> viewStops_;
    std::vector<std::uint32_t> pending_;
    std::uint32_t formPending_ = 0;
    bool anyPending_ = false;
    int eventDepth_ = 0;
    int applying_ = 0;
    std::optional<Press> press_;
    double scale_ = 1;
    ScaledImage background_;
    bool fitToScreen_ = false;
    bool screenWatched_ = false;
    bool keysLeftWithPopup_ = false;
};

} // namespace tb
