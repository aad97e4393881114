#pragma once

#include "DiscCheck.h"
#include "Finding.h"

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::check {

struct FolderCheck {
    DiscCheck::Outcome outcome = DiscCheck::Outcome::CouldNotLook;
    std::string failure; // after CouldNotLook
    std::vector<Finding> findings;
    bool previewSaved = true;
};

// The disc in folder (a native path), checked as tunebank-check checks it: the real window in
// the Qt view, started in folder as if the menu had been started there. previewPng, when
// given, receives the window as it opens. Needs a QApplication.
FolderCheck checkFolder(const std::string& folder,
                        const std::optional<std::string>& previewPng = std::nullopt);

// The application the Qt view needs, on the offscreen platform, so that a tool runs without a
// screen; Qt's own notes are dropped and its errors go to standard error after "program: ".
std::unique_ptr<QApplication> offscreenApplication(const char* program, char* argv0);

} // namespace tb::check
