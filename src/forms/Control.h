#pragma once

#include "Property.h"

#include <functional>
#include <string>

namespace tb {

class Form;

enum class ControlKind { Label, Image, ListBox, TextBox, CommandButton, RichTextBox };

// Mouse buttons as the events pass them.
namespace buttons {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
} // namespace buttons

inline constexpr int KeyEscape = 27;

// A control of the forms engine: plain properties in twips and events as callbacks.
// It registers with its form at construction, so creation order is the form's stacking order.
class Control {
public:
    Control(Form& form, ControlKind kind, std::string name, int index = -1);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return form_; }
    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }
    std::string displayName() const; // "Image1(3)" for an element of a control array

    // List box, text box, button and rich-text box lie above pictures and labels and can take
    // the focus.
    bool windowed() const { return kind_ != ControlKind::Label && kind_ != ControlKind::Image; }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void setGeometry(double left, double top, double width, double height);

    bool visible() const { return visible_; }
    void setVisible(bool v);

    const std::string& toolTipText() const { return toolTip_; }
    void setToolTipText(const std::string& text);

    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int v) { tabIndex_ = v; }
    bool hasFocus() const;
    void setFocus();

    // Event handlers, wired by the window.
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(int button, int shift, double x, double y)> onMouseDown;
    std::function<void(int& keyAscii)> onKeyPress;

    // Raising events, for a view or a driver. A press on a windowed control focuses it first.
    void click();
    void dblClick();
    void mouseDown(int button, int shift = 0, double x = 0, double y = 0);
    // Returns the key code as the handler left it; a handler may change it.
    int keyPress(int keyAscii);

protected:
    void changed(Property p);

private:
    Form& form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    std::string toolTip_;
    int tabIndex_ = 0;
};

} // namespace tb
