#pragma once

#include "system/NativeFileSystem.h"

#include <string>

namespace tb::hostile {

// The native file system with a disc folder as its current directory, so that no test changes
// its own.
class DiscFileSystem : public NativeFileSystem {
public:
    explicit DiscFileSystem(std::string start) : start_(std::move(start)) {}
    std::string currentDirectory() const override;

private:
    std::string start_;
};

} // namespace tb::hostile
