// tunebank-rtf: shows what the RTF reader finds in a file, as text or as runs (see usage()).
#include "richtext/DocumentDump.h"
#include "richtext/RtfReader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

void usage(std::FILE* out) {
    std::fputs("usage: tunebank-rtf --text FILE | --runs FILE\n"
               "  --text  the text read: a line feed after each paragraph and each table row,\n"
               "          a tab between the cells of a row\n"
               "  --runs  one JSON object a paragraph: its alignment and its runs of text with\n"
               "          bold, italic, underline, strike, size (points), font, color and\n"
               "          background (\"#RRGGBB\" or null)\n",
               out);
}

// The file's bytes, read in one call into a buffer of the file's size when it has one (a pipe
// has none and is read in steps). The buffer is not cleared first: the read fills it.
class FileBytes {
public:
    bool read(const char* path) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            return false;
        }
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
        if (!file) {
            return false;
        }
        if (std::fseek(file.get(), 0, SEEK_END) == 0) {
            if (const long size = std::ftell(file.get()); size > 0) {
                grow(static_cast<std::size_t>(size));
            }
            std::rewind(file.get());
        }
        size_ = std::fread(data_.get(), 1, capacity_, file.get());
        // A file that grew since, or that could not say its size, reads on to its end.
        while (size_ == capacity_ && !std::ferror(file.get()) && !std::feof(file.get())) {
            grow(capacity_ + (capacity_ >> 1) + 65536);
            size_ += std::fread(data_.get() + size_, 1, capacity_ - size_, file.get());
        }
        return !std::ferror(file.get());
    }

    std::string_view view() const { return {data_.get(), size_}; }

private:
    void grow(std::size_t capacity) {
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        std::copy_n(data_.get(), size_, data.get());
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        usage(stderr);
        return 2;
    }
    const std::string_view mode = argv[1];
    if (mode != "--text" && mode != "--runs") {
        usage(stderr);
        return 2;
    }
    FileBytes bytes;
    bool read = false;
    try {
        read = bytes.read(argv[2]);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tunebank-rtf: %s is too large to read\n", argv[2]);
        return 1;
    }
    if (!read) {
        std::fprintf(stderr, "tunebank-rtf: cannot read %s\n", argv[2]);
        return 1;
    }
    const auto document = tb::rtf::RtfReader::read(bytes.view());
    const std::string out =
        mode == "--text" ? tb::rtf::dumpText(document) : tb::rtf::dumpRuns(document);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) != 0 || std::ferror(stdout) ? 1 : 0;
}
