/*
 * Measures captions by loading the menu's own window on a catalogue held in memory. measure puts
 * the slot lines into such a catalogue, loads the view and reads each label's layout.
 * surelyOneLine takes a font and a width from a window once and then answers from those, without
 * loading another.
 */
#include "CaptionMeasure.h"

#include "app/frmMP3.h"
#include "catalogue/AlbumSlot.h"
#include "catalogue/DiscFiles.h"
#include "system/HeaderPictureLoader.h"
#include "system/RecordingLauncher.h"
#include "views/qt/CaptionLayout.h"
#include "views/qt/CaptionText.h"
#include "views/qt/QtFormView.h"

#include <QFontMetrics>
#include <QWidget>

namespace tb::make {
namespace {

// A disc whose catalogue holds the lines to measure; every other file is there, so that no
// caption becomes "Playlist not Found!", and empty.
class CatalogueOnly : public FileSystem {
public:
    explicit CatalogueOnly(std::string catalogue) : catalogue_(std::move(catalogue)) {}
    std::string currentDirectory() const override { return "\\M"; }
    bool isFile(const std::string&) const override { return true; }
    std::optional<FileBytes> read(const std::string& path, std::size_t limit) const override {
        if (path != cataloguePath()) {
            return std::nullopt;
        }
        // The second value tells whether the catalogue was longer than the limit and has been cut.
        return FileBytes{catalogue_.substr(0, limit), catalogue_.size() > limit};
    }
    std::string nativePath(const std::string& path) const override { return path; }

private:
    static std::string cataloguePath() { return std::string("\\M\\") + CatalogueFileName; }
    std::string catalogue_;
};

} // namespace

std::vector<CaptionMeasure::Fit>
CaptionMeasure::measure(const std::vector<std::string>& slotLines) const {
    std::string catalogue = "M\r\n\r\n";
    for (const std::string& line : slotLines) {
        catalogue += line + "\r\n";
    }
    CatalogueOnly fs(catalogue);
    RecordingLauncher launcher;
    HeaderPictureLoader pictures(fs);
    frmMP3 window(fs, launcher, pictures, [](const std::string&) {});
    QtFormView view(window);
    view.load();

    std::vector<Fit> fits;
    // Lines beyond the window's slots get no Fit, so the result can be shorter than slotLines.
    for (std::size_t i = 0; i < slotLines.size() && i < AlbumSlotCount; ++i) {
        const Label& caption = window.Label1[static_cast<int>(i)];
        const QWidget* widget = view.widgetOf(caption);
        Fit fit;
        const QFontMetrics metrics(widget->font());
        const CaptionLayout layout = layOutCaption(caption, widget->rect(), metrics);
        fit.fits = layout.whole;
        for (const QString& line : layout.text.split('\n')) {
            // A rectangle far larger than a label, so its edges do not limit the width measured.
            // The mnemonic flag treats "&" as a shortcut mark.
            const QRect room(0, 0, 1 << 20, 1 << 10);
            fit.widest = std::max(fit.widest,
                                  metrics.boundingRect(room, Qt::TextShowMnemonic, line).width());
        }
        fit.oneLine = !layout.text.contains('\n') && fit.widest <= layout.box.width();
        fits.push_back(fit);
    }
    return fits;
}

bool CaptionMeasure::surelyOneLine(const std::string& caption) const {
    // Done at the first call and kept in widest_, which is mutable for that reason.
    if (!widest_) {
        CatalogueOnly fs("M\r\n\r\nM\r\n");
        RecordingLauncher launcher;
        HeaderPictureLoader pictures(fs);
        frmMP3 window(fs, launcher, pictures, [](const std::string&) {});
        QtFormView view(window);
        view.load();
        const QWidget* label = view.widgetOf(window.Label1[0]);
        QFont font = label->font();
        // Bold and italic together stand in for the widest style a caption can ask for.
        font.setBold(true);
        font.setItalic(true);
        widest_ = Widest{font, label->width() - 2 * CaptionBorderPixels};
    }
    const QString text = captionForDrawing(caption);
    // False means "not sure", not "two lines": with room for 200 pixels, 199 passes and 200 does
    // not.
    return !text.contains('\n') &&
           QFontMetrics(widest_->font).horizontalAdvance(text) < widest_->room;
}

} // namespace tb::make
