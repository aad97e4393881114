#pragma once

#include "Control.h"

#include <string>

namespace tb {

enum class ContentKind { Empty, RichText, PlainText };

// Shows one file, formatted when it is rich text. The content is the file's bytes as read;
// a view decides how to draw them.
class RichTextBox : public Control {
public:
    RichTextBox(Form& form, std::string name, int index = -1)
        : Control(form, ControlKind::RichTextBox, std::move(name), index) {}

    double wrapWidth() const { return wrapWidth_; }
    void setWrapWidth(double v);

    const std::string& contentFile() const { return contentFile_; }
    ContentKind contentKind() const { return kind_; }
    const std::string& content() const { return content_; }
    // A file that could not be read leaves the box empty, still naming the file.
    void setContent(std::string file, ContentKind kind, std::string bytes);

private:
    double wrapWidth_ = 0;
    std::string contentFile_;
    ContentKind kind_ = ContentKind::Empty;
    std::string content_;
};

} // namespace tb
