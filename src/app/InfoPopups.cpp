// The rich-text box: an album's notes on a right-button press, the help page on "?".
#include "frmMP3.h"
#include "layout/PopupPlacement.h"
#include "text/Text.h"

namespace tb {
namespace {

constexpr const char* HelpFile = "HELP.RTF";
// Notes and help pages larger than this are shown up to it.
constexpr std::size_t ContentLimit = 64u << 20;

} // namespace

void frmMP3::Image1_MouseDown(int Index, int Button, int, double, double) {
    if (Button != buttons::Right) {
        return;
    }
    const auto slot = static_cast<std::size_t>(Index);
    lstList.setVisible(false);
    const std::string base = BaseDir + AlbumSlots[slot].PlaylistFile;
    InfoBase = text::left(base, static_cast<long long>(text::length(base)) - 4);
    RTFBox1.setVisible(false);
    if (fs_.isFile(InfoBase + ".RTF") || fs_.isFile(InfoBase + ".TXT")) {
        InfoLeft = placement::infoLeft(width(), RTFBox1.width(), Cols, TileCol[slot]);
        RTFBox1.setLeft(InfoLeft);
        InfoTop = placement::infoTop(height(), TileRow[slot], RTFBox1.height());
        RTFBox1.setTop(InfoTop);
        if (fs_.isFile(InfoBase + ".RTF")) {
            showContentFile(InfoBase + ".RTF", ContentKind::RichText);
        } else {
            showContentFile(InfoBase + ".TXT", ContentKind::PlainText);
        }
        RTFBox1.setVisible(true);
        RTFBox1.setFocus();
    }
    SkipClick = -1;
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
