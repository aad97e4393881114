#pragma once

#include "ControlWindow.h"

namespace tb {

class TextBox;

// A one-line edit box; what the user types goes back to the engine's text.
class TextBoxWindow : public ControlWindow {
public:
    TextBoxWindow(Win32FormView& view, TextBox& box, int id);

    void sync(Property p) override;
    void command(WORD code) override;
    HBRUSH colours(HDC dc) override;

private:
    TextBox& box_;
};

} // namespace tb
