#pragma once

#include <memory>
#include <string>
#include <utility>

namespace tb {

// A loaded picture. The headless engine only knows its size; a view subclasses it to carry pixels.
// A withheld picture keeps its size but is not decoded, and draws as an empty frame.
class Picture {
public:
    Picture(std::string file, int widthPixels, int heightPixels, std::string withheld = {})
        : file_(std::move(file)), width_(widthPixels), height_(heightPixels),
          withheld_(std::move(withheld)) {}
    virtual ~Picture() = default;

    const std::string& file() const { return file_; }
    int widthPixels() const { return width_; }
    int heightPixels() const { return height_; }
    // Why its pixels are not shown; empty when they are.
    const std::string& withheld() const { return withheld_; }

private:
    std::string file_;
    int width_;
    int height_;
    std::string withheld_;
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace tb
