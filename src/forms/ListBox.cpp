/*
 * Replaces the lines or the selection of a list and reports each change through changed().
 */
#include "ListBox.h"

namespace tb {

void ListBox::clear() {
    items_.clear();
    listIndex_ = -1;
    changed(Property::Items);
}

void ListBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // The old index may not fit the new lines; only Items is reported for this reset.
    listIndex_ = -1;
    changed(Property::Items);
}

void ListBox::setListIndex(int index) {
    // With three items, 2 is kept, while 3 and -5 both become -1.
    listIndex_ = (index >= 0 && index < listCount()) ? index : -1;
    changed(Property::ListIndex);
}

void ListBox::setForeColor(Colour c) {
    fore_ = c;
    changed(Property::ForeColor);
}

void ListBox::setBackColor(Colour c) {
    back_ = c;
    changed(Property::BackColor);
}

} // namespace tb
