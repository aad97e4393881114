#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb::script {

// Builds one line of JSON. The caller names keys and values in order; commas come by themselves.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view text);
    JsonWriter& number(double v);
    JsonWriter& boolean(bool v);
    JsonWriter& null();

    const std::string& text() const { return out_; }

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);

    std::string out_;
    std::vector<bool> empty_; // per open container: nothing written in it yet
    bool afterKey_ = false;
};

} // namespace tb::script
