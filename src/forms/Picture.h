#pragma once

#include <memory>
#include <string>

namespace tb {

// A loaded picture. The headless engine only knows its size; a view subclasses it to carry pixels.
class Picture {
public:
    Picture(std::string file, int widthPixels, int heightPixels)
        : file_(std::move(file)), width_(widthPixels), height_(heightPixels) {}
    virtual ~Picture() = default;

    const std::string& file() const { return file_; }
    int widthPixels() const { return width_; }
    int heightPixels() const { return height_; }

private:
    std::string file_;
    int width_;
    int height_;
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace tb
