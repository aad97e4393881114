#pragma once

// The menu window. Everything the program does happens in the event handlers of this class,
// on the forms engine's plain objects (forms/Form.h and the controls beside it):
//
//   view or driver -> control events -> frmMP3 handlers -> control properties -> view repaints
//                                          |
//                     FileSystem, Launcher, PictureLoader (native, or headless in tests)
//
// Nothing here knows the toolkit: the Qt view (views/qt) and the scripted driver (tools/)
// drive the same object. Catalogue reading lives in catalogue/, grid and popup geometry in
// layout/; this class holds the state and runs the steps in their order.

#include "catalogue/AlbumSlot.h"
#include "forms/CommandButton.h"
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Picture.h"
#include "forms/RichTextBox.h"
#include "forms/TextBox.h"
#include "system/FileSystem.h"
#include "system/Launcher.h"
#include "system/PictureLoader.h"
#include "system/Reporter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// frmMP3 keeps the forms engine's own names for its controls and handlers.
class frmMP3 : public Form {
public:
    // report receives what the window cannot say itself (one line each); standard error when
    // none is given.
    frmMP3(FileSystem& fs, Launcher& launcher, PictureLoader& pictures, Reporter report = {});

    // The controls, in the order the window creates them.
    TextBox txtText1;
    CommandButton Help;
    RichTextBox RTFBox1;
    ListBox lstList;
    ControlArray<Image, AlbumSlotCount> Image1;
    ControlArray<Label, AlbumSlotCount> Label1;
    ControlArray<Label, 10> Label2;
    Label Label3;
    Label Label4;

    // Handlers, wired to the controls' events by the constructor.
    void Form_Load();
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void Help_Click();
    void RTFBox1_Click();
    void RTFBox1_KeyPress(int& KeyAscii);
    void lstList_dblClick();
    void lstList_KeyPress(int& KeyAscii);
    void Help_KeyPress(int& KeyAscii);
    void txtText1_KeyPress(int& KeyAscii);
    void Image1_Click(int Index);
    void Image1_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void Label1_Click(int Index);
    void Label3_dblClick();
    void LaunchPlayer(const std::string& path);
    // Nothing could open the file of a launch, known at once or answered later.
    void LaunchPlayer_Failed(const std::string& path);

    // The notes a right-button press on a cover shows: beside the playlist whose name without
    // extension is infoBase, RTF first, else plain text; none when the disc has neither.
    struct NotesFile {
        std::string path;
        ContentKind kind;
    };
    std::optional<NotesFile> notesFile(const std::string& infoBase) const;

    // Read out by screen readers: a cover and its caption as the album's title and what they
    // do, the list and the box as what they show, "?" as the help it gives.
    std::string accessibleName(const Control& control) const override;
    // The keyboard reaches the tiles in grid order, then "?", the list, the box and the key box.
    KeyboardLayout keyboardLayout() override;

    // What the song list box holds: an album's songs or one of the three-line notices.
    enum class ListContent { Songs, Notice };

    // State: fields of the window, empty or 0 until a handler writes them.
    std::string BaseDir;
    std::string StartDir; // the directory the program started in, ending in a backslash
    std::string PlayerCmd;
    std::string Quote;
    std::array<AlbumSlot, AlbumSlotCount> AlbumSlots{};
    std::int16_t SlotLines = 0;
    std::int16_t Cols = 0;
    std::int16_t LastIdx = 0;
    std::int16_t LastRow = 0;
    std::array<std::int16_t, AlbumSlotCount> TileRow{};
    std::array<std::int16_t, AlbumSlotCount> TileCol{};
    std::vector<std::string> Songs; // every line of the last playlist read
    int SongCount = 0;
    std::int16_t OpenTile = 0;
    std::int16_t SongListSorted = 0;
    std::int16_t SkipClick = 0;
    std::string InfoBase;
    std::int16_t InfoLeft = 0;
    std::int16_t InfoTop = 0;
    std::string CreditCipher;
    std::string CreditKey;
    ListContent ListShows = ListContent::Songs;

    // Larger text files are read up to this size, and the list says where it stopped.
    static constexpr std::size_t TextFileLimit = 32u << 20;

private:
    // The tooltip of the strips between the tiles.
    static constexpr const char* VersionText = "Tunebank 1.10 (00-06-01)";
    // The key the text box holds at design time; with it the credit reads "Tunebank Team 2026".
    static constexpr const char* CreditKeyWord = "melody";
    // The song list's height for a three-line notice.
    static constexpr double NoticeHeight = 650;

    void designControls();
    void wireEvents();
    void readCatalogue();
    void layOutGrid();
    void showNotice(const std::string& first, const std::string& second, const std::string& third);
    void showMissingPlaylist(const std::string& playlist);
    void showContentFile(const std::string& path, ContentKind kind);

    FileSystem& fs_;
    Launcher& launcher_;
    PictureLoader& pictures_;
    Reporter report_;
};

} // namespace tb
