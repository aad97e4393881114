#pragma once

#include "BenchDisc.h"
#include "CurrentDirectory.h"
#include "app/frmMP3.h"
#include "platform/HeaderPictureLoader.h"
#include "platform/NativeFileSystem.h"
#include "platform/RecordingLauncher.h"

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
