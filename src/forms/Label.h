/*
 * Keeps a label's look as plain values that the inline getters hand back. The setters defined out
 * of line also report a Property through changed(), so the fields must be written through them for
 * a view to hear of it. A new label is opaque, borderless and left-aligned, with an empty caption.
 */
#pragma once

#include "Colour.h"
#include "Control.h"

namespace tb {

// The numbers are spelled out, so reordering the names must not change them.
enum class Alignment { Left = 0, Right = 1, Centre = 2 };

// A caption on the window. "&" marks an access key, "&&" shows one "&"; CR LF breaks the line.
class Label : public Control {
public:
    // The name is taken by value and moved into the base.
    Label(Form& form, std::string name, int index = -1)
        : Control(form, ControlKind::Label, std::move(name), index) {}

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v);
    Colour foreColor() const { return fore_; }
    void setForeColor(Colour c);
    Colour backColor() const { return back_; }
    void setBackColor(Colour c);
    int backStyle() const { return backStyle_; } // 0 transparent, 1 opaque
    void setBackStyle(int v);
    int borderStyle() const { return borderStyle_; } // 0 none, 1 single line
    void setBorderStyle(int v);
    bool fontBold() const { return bold_; }
    void setFontBold(bool v);
    bool fontItalic() const { return italic_; }
    void setFontItalic(bool v);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }

private:
    std::string caption_;
    Colour fore_ = colours::ButtonText;
    Colour back_ = colours::ButtonFace;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    Alignment alignment_ = Alignment::Left;
};

} // namespace tb
