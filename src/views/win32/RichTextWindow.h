#pragma once

#include "ControlWindow.h"

#include <string>

namespace tb {

class RichTextBox;

// The rich-text box: a read-only RichEdit control (Msftedit.dll, else Riched20.dll). A file
// that begins as RTF does is handed to RichEdit's own reader; anything else is shown as plain
// text decoded by the program's decoder, in the window's font. Lines break WrapWidth from the
// box's left edge.
class RichTextWindow : public ControlWindow {
public:
    RichTextWindow(Win32FormView& view, RichTextBox& box, int id);

    void sync(Property p) override;
    void dpiChanged() override;

    // Whether bytes are shown through RichEdit's RTF reader.
    static bool isRtf(std::string_view bytes);

private:
    void showContent();
    void showPlainText(const std::string& utf8);
    void applyWrap();

    RichTextBox& box_;
};

} // namespace tb
