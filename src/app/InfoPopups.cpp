// The rich-text box: an album's notes on a right-button press, the help page on "?".
#include "catalogue/DiscFiles.h"
#include "frmMP3.h"
#include "layout/PopupPlacement.h"

namespace tb {
namespace {

// Notes and help pages larger than this are shown up to it.
constexpr std::size_t ContentLimit = 64u << 20;

} // namespace

void frmMP3::Image1_MouseDown(int Index, int Button, int, double, double) {
    if (Button != buttons::Right) {
        return;
    }
    const auto slot = static_cast<std::size_t>(Index);
    lstList.setVisible(false);
    InfoBase = notesBase(BaseDir + AlbumSlots[slot].PlaylistFile);
    RTFBox1.setVisible(false);
    if (const auto notes = notesFile(InfoBase)) {
        InfoLeft = placement::infoLeft(width(), RTFBox1.width(), Cols, TileCol[slot]);
        RTFBox1.setLeft(InfoLeft);
        InfoTop = placement::infoTop(height(), TileRow[slot], RTFBox1.height());
        RTFBox1.setTop(InfoTop);
        showContentFile(notes->path, notes->kind);
        RTFBox1.setVisible(true);
        RTFBox1.setFocus();
    }
    SkipClick = -1;
}

std::optional<frmMP3::NotesFile> frmMP3::notesFile(const std::string& infoBase) const {
    if (const std::string rich = infoBase + RichNotesExtension; fs_.isFile(rich)) {
        return NotesFile{rich, ContentKind::RichText};
    }
    if (const std::string plain = infoBase + PlainNotesExtension; fs_.isFile(plain)) {
        return NotesFile{plain, ContentKind::PlainText};
    }
    return std::nullopt;
}

void frmMP3::Help_Click() {
    lstList.setVisible(false);
    RTFBox1.setVisible(false);
    const std::string path = BaseDir + HelpFile;
    if (!fs_.isFile(path)) {
        return;
    }
    InfoLeft = placement::helpLeft(width(), RTFBox1.width());
    RTFBox1.setLeft(InfoLeft);
    RTFBox1.setTop(placement::HelpTop);
    showContentFile(path, ContentKind::RichText);
    RTFBox1.setVisible(true);
}

void frmMP3::showContentFile(const std::string& path, ContentKind kind) {
    // A file that exists but cannot be read shows an empty box.
    auto file = fs_.read(path, ContentLimit);
    if (!file) {
        RTFBox1.setContent(path, ContentKind::Empty, {});
        return;
    }
    RTFBox1.setContent(path, kind, std::move(file->bytes));
}

} // namespace tb
