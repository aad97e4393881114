// Start-up: base directory, catalogue and grid, then the window is shown.
#include "catalogue/CatalogueReader.h"
#include "catalogue/DiscFiles.h"
#include "frmMP3.h"
#include "layout/ColumnRule.h"
#include "layout/TileGeometry.h"
#include "text/Text.h"

namespace tb {

// The order matters: the base directory must be settled before the catalogue is read, and the
// catalogue gives the slots and columns that the grid is laid out from. The window is shown only
// once its tiles are placed.
void frmMP3::Form_Load() {
    BaseDir = fs_.currentDirectory();
    for (Label& band : Label2) {
        band.setToolTipText(VersionText);
    }
    Quote = "\"";
    OpenTile = -1;
    BaseDir = withTrailingBackslash(BaseDir);
    // StartDir and PlayerCmd are taken before BaseDir may move to the data folder, so the player
    // is sought from the start folder in both cases.
    StartDir = BaseDir;
    PlayerCmd = BaseDir + PlayerPath;
    if (!fs_.isFile(BaseDir + CatalogueFileName)) {
        // The data folder is not checked here; readCatalogue reports a catalogue missing from both
        // places. Playlists, covers and the help page are then sought here too.
        BaseDir += DataFolder;
    }
    readCatalogue();
    layOutGrid();
    show();
    setFocus();
}

void frmMP3::readCatalogue() {
    const std::string path = BaseDir + CatalogueFileName;
    const auto file = fs_.readLines(path, TextFileLimit);
    if (!file) {
        // The window still opens, empty, and says what is wrong in its caption.
        std::string message;
        if (fs_.isFile(path)) {
            message = std::string(CatalogueFileName) + " cannot be read: " + fs_.nativePath(path);
        } else {
            message = std::string(CatalogueFileName) + " not found in " + fs_.nativePath(StartDir) +
                      " or " + fs_.nativePath(StartDir + DataFolder);
        }
        setCaption(message);
        report_(message);
        // Cols, SlotLines and AlbumSlots keep their earlier values, and layOutGrid still runs on
        // them.
        return;
    }
    if (file->truncated) {
        report_(std::string(CatalogueFileName) + " is larger than " +
                std::to_string(TextFileLimit >> 20) + " MB; only its start was read");
    }
    // The tb:: is needed because the member of the same name hides the free function. The callback
    // tests playlists against BaseDir, which must be final by now.
    const Catalogue cat = tb::readCatalogue(file->lines, [this](const std::string& playlist) {
        return fs_.isFile(BaseDir + playlist);
    });
    if (cat.caption) {
        setCaption(*cat.caption);
    }
    Cols = cat.columnRequest;
    SlotLines = cat.slotLines;
    AlbumSlots = cat.slots;
    for (int n = 0; n < AlbumSlotCount; ++n) {
        if (cat.playlistMissing[static_cast<std::size_t>(n)]) {
            // The background carries this mark because the text colour shows which tile is open
            // and is reset when the list closes.
            Label1[n].setBackStyle(1);
            Label1[n].setBackColor(colours::Red);
        }
    }
    for (const std::string& problem : cat.problems) {
        report_(problem);
    }
}

void frmMP3::layOutGrid() {
    using namespace geometry;
    // Index of the last slot line, counted from 0: 12 lines in 4 columns give LastIdx 11 and
    // LastRow 11 / 4 = 2, so three rows.
    LastIdx = static_cast<std::int16_t>(SlotLines - 1);
    // Zero columns means that the catalogue asked for no number; this must be settled before the
    // divisions by Cols below.
    if (Cols == 0) {
        Cols = columnsFor(LastIdx);
    }
    LastRow = static_cast<std::int16_t>(LastIdx / Cols);
    setWidth(windowWidth(Cols));
    setHeight(windowHeight(LastRow));

    // These controls hang from the right and bottom edges, so they are placed after the window has
    // its size.
    const double w = width();
    const double h = height();
    Help.setLeft(w - HelpFromRight);
    Label3.setTop(h - CornerLabelFromBottom);
    txtText1.setTop(h - KeyBoxFromBottom);

    if (LastRow <= ShortBoxMaxLastRow) {
        RTFBox1.setHeight(ShortBoxHeight);
    }
    RTFBox1.setWidth(w - BoxWidthFromWindow);
    if (RTFBox1.width() > BoxMaxWidth) {
        RTFBox1.setWidth(BoxMaxWidth);
    }
    // Taken after the width is capped, or the text would wrap for a wider box than the one shown.
    RTFBox1.setWrapWidth(RTFBox1.width() - BoxWrapInset);

    if (fs_.isFile(BaseDir + BackgroundFile)) {
        setPicture(pictures_.load(BaseDir + BackgroundFile));
    }

    // Tiles past the last slot line get a place as well. With 4 columns, tile 7 is in row 1,
    // column 7 - 1 * 4 = 3; the notes box is later placed by these stored values.
    for (int i = 0; i < AlbumSlotCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto row = static_cast<std::int16_t>(i / Cols);
        const auto col = static_cast<std::int16_t>(i - row * Cols);
        TileRow[index] = row;
        TileCol[index] = col;
        Image& cover = Image1[i];
        Label& caption = Label1[i];
        cover.setLeft(coverLeft(col));
        cover.setTop(coverTop(row));
        caption.setLeft(captionLeft(col));
        caption.setTop(captionTop(row));

        const AlbumSlot& slot = AlbumSlots[index];
        // A slot without a title hides its tile but keeps its cell, so later tiles do not move up.
        if (slot.Title.empty()) {
            cover.setVisible(false);
            caption.setVisible(false);
            continue;
        }
        caption.setCaption(slot.Title + " " + slot.CaptionSuffix);
        PicturePtr picture = pictures_.load(BaseDir + slot.PictureFile);
        // A missing cover is only reported; the tile stays visible and can still be clicked.
        if (picture == nullptr) {
            report_("cover " + fs_.nativePath(BaseDir + slot.PictureFile) +
                    " is missing or not a picture; the tile shows an empty frame");
        }
        cover.setPicture(std::move(picture));
        cover.setToolTipText("Click to start '" + slot.Title + "'");

        // The flags combine in any order: "3B" gives a border and bold text. Border and bold also
        // set the caption's height, italic alone does not.
        if (!slot.StyleFlags.empty()) {
            if (text::find(slot.StyleFlags, "3") > 0) {
                caption.setBorderStyle(1);
                caption.setHeight(StyledCaptionHeight);
            }
            if (text::find(slot.StyleFlags, "B") > 0) {
                caption.setFontBold(true);
                caption.setHeight(StyledCaptionHeight);
            }
            if (text::find(slot.StyleFlags, "I") > 0) {
                caption.setFontItalic(true);
            }
        }
    }
}

} // namespace tb
