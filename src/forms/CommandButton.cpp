/*
 * Stores a button's caption and reports it through the form.
 */
#include "CommandButton.h"

namespace tb {

void CommandButton::setCaption(const std::string& v) {
    caption_ = v;
    changed(Property::Caption);
}

} // namespace tb
