#pragma once

#include "app/frmMP3.h"
#include "system/RecordingLauncher.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tb::script {

// An unknown event or an argument that does not fit it; the run stops.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the lines of a script into events on the window, as a user at the real window could
// give them: a hidden control takes no event and keys go to the control that has the focus.
class ScriptRunner {
public:
    ScriptRunner(frmMP3& form, RecordingLauncher& launcher, std::ostream& out)
        : form_(form), launcher_(launcher), out_(out) {}

    void run(std::string_view line);

private:
    Control& target(const std::vector<std::string>& args, std::size_t count, const char* event);
    Control& visibleControl(const std::string& name, std::optional<int> index, const char* event);
    ListBox& list(const std::string& name, const char* event);
    void selectItem(ListBox& list, const std::string& item);
    void mouseDown(const std::vector<std::string>& args);
    void key(const std::vector<std::string>& args);
    void text(std::string_view rest);
    void resize(const std::vector<std::string>& args);

    frmMP3& form_;
    RecordingLauncher& launcher_;
    std::ostream& out_;
};

} // namespace tb::script
