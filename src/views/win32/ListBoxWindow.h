#pragma once

#include "ControlWindow.h"

namespace tb {

class ListBox;

// A list box that holds no strings of its own (LBS_NODATA): it is told how many lines the
// engine's list has and draws each from there when it shows, so that 100,000 lines cost one
// message, not 100,000. Lines are 200 twips high.
class ListBoxWindow : public ControlWindow {
public:
    static constexpr double LineHeight = 200;

    ListBoxWindow(Win32FormView& view, ListBox& list, int id);

    void sync(Property p) override;
    void dpiChanged() override;
    void command(WORD code) override;
    void drawItem(const DRAWITEMSTRUCT& item) override;
    UINT itemHeight() const override;
    HBRUSH colours(HDC dc) override;

private:
    void syncSelection();

    ListBox& list_;
};

} // namespace tb
