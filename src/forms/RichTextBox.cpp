/*
 * Stores first and then calls changed(); file, kind and bytes are replaced together under a single
 * Content notice.
 */
#include "RichTextBox.h"

namespace tb {

void RichTextBox::setWrapWidth(double v) {
    wrapWidth_ = v;
    changed(Property::WrapWidth);
}

void RichTextBox::setContent(std::string file, ContentKind kind, std::string bytes) {
    contentFile_ = std::move(file);
    kind_ = kind;
    content_ = std::move(bytes);
    changed(Property::Content);
}

} // namespace tb
