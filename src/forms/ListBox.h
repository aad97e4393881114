#pragma once

#include "Colour.h"
#include "Control.h"

#include <string>
#include <vector>

namespace tb {

// A list of lines in the order they were added; it never sorts them itself.
class ListBox : public Control {
public:
    ListBox(Form& form, std::string name, int index = -1)
        : Control(form, ControlKind::ListBox, std::move(name), index) {}

    const std::vector<std::string>& items() const { return items_; }
    int listCount() const { return static_cast<int>(items_.size()); }
    void clear();
    void setItems(std::vector<std::string> items);

    int listIndex() const { return listIndex_; } // -1 when nothing is selected
    void setListIndex(int index);

    Colour foreColor() const { return fore_; }
    void setForeColor(Colour c);
    Colour backColor() const { return back_; }
    void setBackColor(Colour c);

private:
    std::vector<std::string> items_;
    int listIndex_ = -1;
    Colour fore_ = colours::WindowText;
    Colour back_ = colours::WindowBackground;
};

} // namespace tb
