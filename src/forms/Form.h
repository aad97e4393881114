#pragma once

#include "Colour.h"
#include "Picture.h"
#include "PostedEvents.h"
#include "Property.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tb {

class Control;
class Form;
struct KeyboardLayout;

// A window's outer size is its client area plus this fixed frame, in twips, whatever decoration
// the window manager draws; the logic lays out in outer sizes.
inline constexpr int FrameWidth = 120;
inline constexpr int FrameHeight = 405;

// Told of every property change of a form and its controls; the Qt view is one.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void formChanged(Form& form, Property p) = 0;
    virtual void controlChanged(Control& control, Property p) = 0;
};

// The window of the forms engine. Width and height are its outer size in twips.
class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v);
    double width() const { return width_; }
    double height() const { return height_; }
    void setWidth(double v);
    void setHeight(double v);
    void setSize(double width, double height); // as the user's resize reports it
    Colour backColor() const { return back_; }
    void setBackColor(Colour c);
    Colour foreColor() const { return fore_; }
    void setForeColor(Colour c);
    const PicturePtr& picture() const { return picture_; }
    void setPicture(PicturePtr p);
    bool maxButton() const { return maxButton_; }
    void setMaxButton(bool v) { maxButton_ = v; }

    bool visible() const { return visible_; }
    void show();
    void hide();

    // The window takes the focus: it goes to the first visible windowed control in tab order.
    void setFocus();
    Control* focusedControl() const { return focused_; }
    void focusControl(Control* control);
    // A focused control that disappears hands the focus on, as a real window does.
    void controlHidden(Control& control);

    // Creation order, which is also the stacking order within each layer.
    const std::vector<Control*>& controls() const { return controls_; }
    void registerControl(Control& control) { controls_.push_back(&control); }
    Control* findControl(const std::string& name, int index = -1) const;

    // The name a screen reader gives a control; empty for the view's own (a label's caption).
    virtual std::string accessibleName(const Control&) const { return {}; }
    // What the keyboard reaches beyond the focus rules (KeyboardNavigation.h); by default no
    // tiles, and the windowed controls in tab order.
    virtual KeyboardLayout keyboardLayout();
    // The windowed controls, visible or not, in tab order.
    std::vector<Control*> tabOrder() const;

    // Results that arrive later, posted from any thread; held as shared so that a thread that
    // outlives the form posts into a closed queue, never into a form that is gone.
    const std::shared_ptr<PostedEvents>& postedEvents() const { return posted_; }

    void setObserver(FormObserver* observer) { observer_ = observer; }
    void notify(Control& control, Property p);

    std::function<void()> onLoad;
    std::function<void(int button, int shift, double x, double y)> onMouseDown;
    void load();
    void mouseDown(int button, int shift = 0, double x = 0, double y = 0);

private:
    void changed(Property p);
    Control* nextFocusable(const Control* after) const;

    std::string name_;
    std::string caption_;
    double width_ = 0, height_ = 0;
    Colour back_ = colours::ButtonFace;
    Colour fore_ = colours::ButtonText;
    PicturePtr picture_;
    bool maxButton_ = true;
    bool visible_ = false;
    Control* focused_ = nullptr;
    std::vector<Control*> controls_;
    FormObserver* observer_ = nullptr;
    std::shared_ptr<PostedEvents> posted_ = std::make_shared<PostedEvents>();
};

} // namespace tb
