#pragma once

#include "BenchDisc.h"
#include "CurrentDirectory.h"
#include "app/frmMP3.h"
#include "system/NativeFileSystem.h"
#include "system/RecordingLauncher.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QApplication>
#include <functional>

namespace tb::bench {

// The menu window drawn by the Qt view, on a generated disc, loaded and shown.
struct QtWindow {
    explicit QtWindow(const BenchDisc::Options& options) : disc(options), here(disc.dir()) {
        view.load();
        settle();
    }

    // One event of the engine as the view runs it, and then whatever it left for Qt to do
    // (layout and paint), so that the time is what the user waits for.
    void run(const std::function<void()>& event) {
        view.runEvent(event);
        settle();
    }
    static void settle() { QApplication::processEvents(); }

    BenchDisc disc;
    CurrentDirectory here;
    NativeFileSystem fs;
    RecordingLauncher launcher;
    QtPictureLoader pictures{fs};
    frmMP3 window{fs, launcher, pictures, [](const std::string&) {}};
    QtFormView view{window};
};

} // namespace tb::bench
