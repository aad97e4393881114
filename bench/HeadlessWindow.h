#pragma once

#include "BenchDisc.h"
#include "CurrentDirectory.h"
#include "app/frmMP3.h"
#include "system/HeaderPictureLoader.h"
#include "system/NativeFileSystem.h"
#include "system/RecordingLauncher.h"

namespace tb::bench {

// The menu window on the headless engine, on a generated disc, loaded and shown.
struct HeadlessWindow {
    explicit HeadlessWindow(const BenchDisc::Options& options) : disc(options), here(disc.dir()) {
        window.load();
    }

    BenchDisc disc;
    CurrentDirectory here;
    NativeFileSystem fs;
    RecordingLauncher launcher;
    HeaderPictureLoader pictures{fs};
    frmMP3 window{fs, launcher, pictures, [](const std::string&) {}};
};

} // namespace tb::bench
