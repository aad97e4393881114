#pragma once

#include "system/NativeFileSystem.h"

#include <string>

namespace tb::testing {

// The native file system started in a disc folder of the test's choosing, so that no test
// changes its own current directory. The folder may be given as the system names it or as the
// logic does (backslashes).
class DiscFileSystem : public NativeFileSystem {
public:
    explicit DiscFileSystem(std::string start) : start_(std::move(start)) {}
    std::string currentDirectory() const override;

private:
    std::string start_;
};

} // namespace tb::testing
