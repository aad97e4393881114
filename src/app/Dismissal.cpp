// Closing the popups: a press on the bare window, a click on the box, and Esc.
#include "frmMP3.h"

namespace tb {

void frmMP3::Form_MouseDown(int, int, double, double) {
    RTFBox1.setVisible(false);
}

void frmMP3::RTFBox1_Click() {
    RTFBox1.setVisible(false);
}

void frmMP3::lstList_KeyPress(int& KeyAscii) {
    if (KeyAscii != KeyEscape) {
        return;
    }
    RTFBox1.setVisible(false);
    lstList.setVisible(false);
    if (OpenTile >= 0) {
        Label1[OpenTile].setForeColor(colours::ButtonText);
    }
    OpenTile = -1;
    SongListSorted = 0;
    Label4.setVisible(false);
    txtText1.setVisible(false);
}

void frmMP3::RTFBox1_KeyPress(int& KeyAscii) {
    lstList_KeyPress(KeyAscii);
}

// Esc closes what is open wherever the focus is: showing the help page leaves it on the button,
// and a click into the page closes the page, so Esc there would otherwise never reach it.
void frmMP3::Help_KeyPress(int& KeyAscii) {
    lstList_KeyPress(KeyAscii);
}

void frmMP3::txtText1_KeyPress(int& KeyAscii) {
    lstList_KeyPress(KeyAscii);
}

} // namespace tb
