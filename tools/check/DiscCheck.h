#pragma once

#include "Finding.h"
#include "app/frmMP3.h"
#include "system/FileSystem.h"
#include "system/PictureLoader.h"
#include "system/RecordingLauncher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tb::check {

// Whether a caption label shows all of its text; only a view's fonts can tell.
using CaptionFits = std::function<bool(const Label& caption)>;

// Looks at a disc through the menu's own start-up: the real window reads the catalogue and lays
// out the tiles, then every file it named is looked at the way a click would use it.
class DiscCheck {
public:
    enum class Outcome { Looked, CouldNotLook };

    // The room a cover has in its tile before it runs into the caption or the next cover.
    static constexpr double CoverRoomWidth = 1560;
    static constexpr double CoverRoomHeight = 1470;
    // The smallest screen a disc should still open on, in pixels.
    static constexpr int ScreenWidth = 1024;
    static constexpr int ScreenHeight = 768;

    DiscCheck(FileSystem& fs, PictureLoader& pictures, CaptionFits captionFits);

    // The window, for a view to attach to before run().
    frmMP3& window() { return *window_; }

    // Starts the window in the current directory, as the menu does, and checks the disc.
    // raiseLoad raises the window's load event, through a view when there is one.
    Outcome run(const std::function<void()>& raiseLoad = {});
    // Album by album in the order of the catalogue, then the disc's own files.
    const std::vector<Finding>& findings() const { return findings_; }
    // Why the disc could not be looked at, after CouldNotLook.
    const std::string& failure() const { return failure_; }

private:
    void checkCatalogueLines(const std::vector<std::string>& lines);
    void checkEntry(int slot, int line, const std::string& text);
    void checkPlaylist(const std::string& playlist);
    void checkCaption(int slot, int line, const std::string& text);
    void checkDiscFiles();
    void checkWindowSize();
    // Reports a .BMP file that holds another format's data.
    void checkBmpData(const std::string& file, int line, const std::string& path,
                      const std::string& what);
    // Reports a file the menu finds only by ignoring the case of letters; path is one the
    // menu finds.
    void checkCase(const std::string& file, int line, const std::string& path,
                   const std::string& written);
    std::string shown(const std::string& path) const;
    void report(Level level, const std::string& file, int line, std::string message);

    FileSystem& fs_;
    CaptionFits captionFits_;
    RecordingLauncher launcher_;
    std::unique_ptr<frmMP3> window_;
    std::string catalogueShown_;
    bool columnsAsked_ = false;
    std::vector<Finding> findings_;
    std::string failure_;
};

} // namespace tb::check
