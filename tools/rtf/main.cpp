// tunebank-rtf: shows what the RTF reader finds in a file, as text or as runs (see usage()).
#include "richtext/DocumentDump.h"
#include "richtext/RtfReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };

    void grow(std::size_t capacity) {
        std::unique_ptr<char[], Free> data(static_cast<char*>(allocate(capacity)));
        if (!data) {
            throw std::bad_alloc();
        }
        std::copy_n(data_.get(), size_, data.get());
        data_ = std::move(data);
        capacity_ = capacity;
    }

    // A large buffer in huge pages where the system has them: a page fault every 2 MB instead
    // of every 4 KB is most of what reading a large file costs. Not cleared: the read fills it.
    static void* allocate(std::size_t& capacity) {
#if defined(__linux__)
        constexpr std::size_t Huge = std::size_t{2} << 20;
        if (capacity >= Huge / 8) {
            capacity = (capacity + Huge - 1) / Huge * Huge;
            void* p = std::aligned_alloc(Huge, capacity);
            if (p != nullptr) {
                ::madvise(p, capacity, MADV_HUGEPAGE);
            }
            return p;
        }
#endif
        return std::malloc(capacity);
    }

    std::unique_ptr<char[], Free> data_;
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
