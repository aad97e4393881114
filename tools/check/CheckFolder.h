#pragma once

#include "DiscCheck.h"
#include "Finding.h"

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

// The disc in folder (a native path), checked as tunebank-check checks it: the real window,
// started in folder as if the menu had been started there, its captions measured in the view's
// fonts (the Qt view's, or on Windows the Win32 view's). previewPng, when given, receives the
// window as it opens; Windows has no preview (false). Needs checkingSetUp's object.
FolderCheck checkFolder(const std::string& folder,
                        const std::optional<std::string>& previewPng = std::nullopt);

// What checking needs of the system, held while checks run, so that a tool runs without a
// screen: Qt's application on the offscreen platform (Qt's notes dropped, its errors on
// standard error after "program: "), or on Windows COM for the picture decoders.
std::shared_ptr<void> checkingSetUp(const char* program, char* argv0);

} // namespace tb::check
