/*
 * Builds the menu window before any album is known: the constructor first gives the controls their
 * design-time place, colour and text, then connects their events to the handlers. What depends on
 * the disc stays at its defaults until those handlers run. The same object also answers a view's
 * questions: accessibleName turns the handlers' current state into words for a screen reader, and
 * keyboardLayout hands out the controls with their grid cells. Both read that state at each call,
 * so their answers change as the user works.
 */
#include "frmMP3.h"

#include "catalogue/DiscFiles.h"
#include "forms/KeyboardNavigation.h"
#include "layout/TileGeometry.h"

namespace tb {
namespace {

constexpr Colour WindowGrey{0x00E0E0E0u};
// Design-time caption tops of the four rows of captions.
constexpr std::array<int, 4> DesignCaptionTop = {1830, 3765, 5685, 7605};

// Position and size in the units of setGeometry. The entries below pair with Label2 by index, so
// the two arrays must keep the same length.
struct Band {
    int left, top, width, height;
};
// The transparent strips between the design-time tiles that carry the version tooltip.
constexpr std::array<Band, 10> VersionBands = {{
    {0, 0, 11895, 240},
    {0, 2160, 11895, 120},
    {0, 4080, 11895, 120},
    {0, 6000, 11895, 120},
    {1440, 7920, 10575, 135},
    {1800, 0, 375, 8040},
    {3840, 0, 375, 8040},
    {5880, 120, 375, 8040},
    {7920, 0, 375, 8040},
    {9960, 0, 375, 8040},
}};

} // namespace

// Handlers are attached last, so none of them runs for the property changes made while designing.
frmMP3::frmMP3(FileSystem& fs, Launcher& launcher, PictureLoader& pictures, Reporter report)
    : Form("frmMP3"), txtText1(*this, "txtText1"), Help(*this, "Help"), RTFBox1(*this, "RTFBox1"),
      lstList(*this, "lstList"), Image1(*this, "Image1"), Label1(*this, "Label1"),
      Label2(*this, "Label2"), Label3(*this, "Label3"), Label4(*this, "Label4"), fs_(fs),
      launcher_(launcher), pictures_(pictures), report_(orStandardError(std::move(report))) {
    designControls();
    wireEvents();
}

void frmMP3::designControls() {
    setCaption("Main");
    setBackColor(WindowGrey);
    setForeColor(WindowGrey);
    // Outer size: the client area of 12075 x 8070 with the fixed frame.
    setSize(12075 + FrameWidth, 8070 + FrameHeight);
    setMaxButton(false);

    // Text and background share one grey, so the key stays unreadable even if the box becomes
    // visible.
    txtText1.setGeometry(1200, 7800, 735, 285);
    txtText1.setVisible(false);
    txtText1.setBackColor(WindowGrey);
    txtText1.setForeColor(WindowGrey);
    txtText1.setText(CreditKeyWord);
    txtText1.setTabIndex(38);

    Help.setGeometry(6000, 0, 275, 280);
    Help.setCaption("?");
    Help.setTabIndex(36);

    RTFBox1.setGeometry(2160, 3120, 6000, 3015);
    RTFBox1.setVisible(false);
    RTFBox1.setTabIndex(35);

    // The height is a placeholder: Label1_Click sets 50 plus 200 a line, so 3 songs give 650 and
    // more than 10 give 2010.
    lstList.setGeometry(2280, 360, 3495, 450);
    lstList.setVisible(false);
    lstList.setBackColor(WindowGrey);
    lstList.setToolTipText("Click to play song");
    lstList.setTabIndex(20);

    // At design time the tiles stand in four rows, filled column by column.
    for (int i = 0; i < Image1.size(); ++i) {
        // Index 6 gives column 1, row 2: the second column, third tile down.
        const auto column = static_cast<std::int16_t>(i / 4);
        const auto row = static_cast<std::int16_t>(i % 4);
        Image& cover = Image1[i];
        cover.setGeometry(geometry::coverLeft(column), geometry::coverTop(row), 975,
                          i == 0 ? 1095 : 975);
        cover.setBorderStyle(1);
        if (i != 0) {
            cover.setToolTipText("Click to Start!");
        }

        Label& caption = Label1[i];
        const int height = (i == 21 || i == 22) ? 390 : 385;
        // Tile 16 is column 4, row 0, so without the exception its caption would stand at 1830.
        const int top = i == 16 ? 1800 : DesignCaptionTop[static_cast<std::size_t>(row)];
        caption.setGeometry(geometry::captionLeft(column), top, 1695, height);
        caption.setCaption("Label1");
        caption.setAlignment(Alignment::Centre);
        caption.setBackStyle(0);
        caption.setToolTipText("Songlist: Show, Sort, Clear");
    }

    for (int i = 0; i < Label2.size(); ++i) {
        const Band& b = VersionBands[static_cast<std::size_t>(i)];
        Label2[i].setGeometry(b.left, b.top, b.width, b.height);
        Label2[i].setBackStyle(0);
    }

    Label3.setGeometry(0, 7920, 135, 135);
    Label3.setBackStyle(0);
    Label3.setBackColor(colours::WindowBackground);
    Label3.setForeColor(colours::WindowText);

    Label4.setGeometry(120, 60, 2535, 375);
    Label4.setVisible(false);
    Label4.setBackStyle(0);
    Label4.setForeColor(colours::ButtonText);
}

std::string frmMP3::accessibleName(const Control& control) const {
    const int i = control.index();
    if (i >= 0 && i < AlbumSlotCount) {
        const std::string& title = AlbumSlots[static_cast<std::size_t>(i)].Title;
        // The address decides, not the index: a cover, a caption and a strip can share one index,
        // and a strip must fall through to the empty name.
        if (&control == &Image1[i]) {
            return title + ", play album";
        }
        if (&control == &Label1[i]) {
            return title + ", song list";
        }
    }
    if (&control == &lstList) {
        // Asked before OpenTile, because a cover click on a missing playlist puts a notice in the
        // list without resetting OpenTile; the album's name would then be read over the notice.
        if (ListShows == ListContent::Notice) {
            return "Notice";
        }
        // OpenTile is -1 once a list has been closed, and must not index AlbumSlots.
        return OpenTile >= 0 ? AlbumSlots[static_cast<std::size_t>(OpenTile)].Title + ", songs"
                             : "Songs";
    }
    if (&control == &RTFBox1) {
        if (RTFBox1.contentFile() == BaseDir + HelpFile) {
            return "Help page";
        }
        // The box keeps no album number, so the album is found again by comparing each playlist's
        // base name with InfoBase. Slots without a title are skipped, and the first match wins.
        for (const AlbumSlot& slot : AlbumSlots) {
            if (!slot.Title.empty() && notesBase(BaseDir + slot.PlaylistFile) == InfoBase) {
                return slot.Title + ", notes";
            }
        }
        return "Notes";
    }
    if (&control == &Help) {
        return "Help";
    }
    if (&control == &txtText1) {
        return "Credit key";
    }
    return {};
}

// The pointers lead to this window's own members, so a layout must not outlive it. Rows and
// columns are those of the moment of the call.
KeyboardLayout frmMP3::keyboardLayout() {
    KeyboardLayout layout;
    for (int i = 0; i < AlbumSlotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        layout.tiles.push_back({.cover = &Image1[i],
                                .caption = &Label1[i],
                                .row = TileRow[slot],
                                .column = TileCol[slot]});
    }
    layout.controls = {&Help, &lstList, &RTFBox1, &txtText1};
    layout.help = &Help;
    return layout;
}

// Every handler captures this, so the window must stay at one address while its events can fire.
void frmMP3::wireEvents() {
    onLoad = [this] { Form_Load(); };
    onMouseDown = [this](int b, int s, double x, double y) { Form_MouseDown(b, s, x, y); };
    Help.onClick = [this] { Help_Click(); };
    RTFBox1.onClick = [this] { RTFBox1_Click(); };
    // The key goes by reference, so a change the handler makes to it reaches the caller.
    RTFBox1.onKeyPress = [this](int& key) { RTFBox1_KeyPress(key); };
    lstList.onDblClick = [this] { lstList_dblClick(); };
    lstList.onKeyPress = [this](int& key) { lstList_KeyPress(key); };
    Help.onKeyPress = [this](int& key) { Help_KeyPress(key); };
    txtText1.onKeyPress = [this](int& key) { txtText1_KeyPress(key); };
    for (int i = 0; i < Image1.size(); ++i) {
        // The index is captured by value: the loop variable is gone by the time a click arrives.
        Image1[i].onClick = [this, i] { Image1_Click(i); };
        Image1[i].onMouseDown = [this, i](int b, int s, double x, double y) {
            Image1_MouseDown(i, b, s, x, y);
        };
        Label1[i].onClick = [this, i] { Label1_Click(i); };
    }
    Label3.onDblClick = [this] { Label3_dblClick(); };
}

} // namespace tb
