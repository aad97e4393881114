#pragma once

#include "ControlWindow.h"

#include <string_view>

namespace tb {

class RichTextBox;

// The rich-text box: a read-only RichEdit control (Msftedit.dll, else Riched20.dll). An RTF file
// is read by the program's RTF reader and handed to RichEdit as the RTF of RichEditDocument;
// anything else is shown as plain text, decoded and split by the program's decoder, in the
// window's font. Lines break WrapWidth from the box's left edge.
class RichTextWindow : public ControlWindow {
public:
    RichTextWindow(Win32FormView& view, RichTextBox& box, int id);

    void sync(Property p) override;
    void dpiChanged() override;

private:
    void showContent();
    void showPlainText(std::string_view bytes);
    void applyWrap();

    RichTextBox& box_;
};

} // namespace tb
