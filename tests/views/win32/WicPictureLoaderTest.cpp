// Pictures through the Windows Imaging Component: every common BMP kind of the public BMP
// Suite at its stated size, PNG and JPEG under a .BMP name, and no picture for what is
// broken or claims a size beyond the limits.
#include "views/win32/WicPictureLoader.h"

#include "support/BmpFile.h"
#include "support/MemoryFileSystem.h"
#include "system/HeaderPictureLoader.h"
#include "system/NativeFileSystem.h"
#include "views/win32/ComPtr.h"
#include "views/win32/Win32Picture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <wincodec.h>

namespace tb {
namespace {

namespace fs = std::filesystem;

// A picture of one colour encoded by WIC's own encoder for container (PNG, JPEG); empty
// when this system has no such encoder.
std::string encoded(const GUID& container, int size) {
    using win32::ComPtr;
    ComPtr<IWICImagingFactory> wic;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(wic.put()))) ||
        FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) ||
        FAILED(wic->CreateEncoder(container, nullptr, encoder.put())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) ||
        FAILED(frame->Initialize(nullptr))) {
        return {};
    }
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    const auto side = static_cast<UINT>(size);
    std::string pixels(side * side * 3, '\x40');
    if (FAILED(frame->SetSize(side, side)) || FAILED(frame->SetPixelFormat(&format)) ||
        format != GUID_WICPixelFormat24bppBGR ||
        FAILED(frame->WritePixels(side, side * 3, static_cast<UINT>(pixels.size()),
                                  reinterpret_cast<BYTE*>(pixels.data()))) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
        return {};
    }
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::string bytes(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG got = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    return bytes;
}

TEST(WicPictureLoaderTest, PngAndJpegUnderABmpNameAreToldByContent) {
    MemoryFileSystem disc;
    WicPictureLoader loader(disc);
    for (const auto& [name, container] :
         {std::pair{"PNG", GUID_ContainerFormatPng}, std::pair{"JPEG", GUID_ContainerFormatJpeg}}) {
        SCOPED_TRACE(name);
        const std::string bytes = encoded(container, 40);
        if (bytes.empty()) {
            ADD_FAILURE() << "this system cannot encode " << name;
            continue;
        }
        disc.addFile("C:\\DISC\\COVER.BMP", bytes);
        const auto picture = loader.load("C:\\DISC\\COVER.BMP");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->widthPixels(), 40);
        EXPECT_EQ(picture->heightPixels(), 40);
        EXPECT_FALSE(dynamic_cast<const Win32Picture&>(*picture).transparent());
    }
}

TEST(WicPictureLoaderTest, BrokenMissingOrTooLargeGivesNoPicture) {
    MemoryFileSystem disc;
    WicPictureLoader loader(disc);
    std::string huge = testing::bmpFile(2, 2);
    huge[18] = '\x00';
    huge[19] = '\x50'; // 20480 pixels wide, past the longest side allowed
    std::string cut = testing::bmpFile(64, 64);
    cut.resize(cut.size() / 2);
    struct Row {
        const char* name;
        std::string bytes;
    };
    for (const Row& row : {Row{"Empty", ""}, Row{"NotAPicture", "BM but nothing more"},
                           Row{"TooWide", huge}, Row{"Cut", cut}}) {
        SCOPED_TRACE(row.name);
        disc.addFile("C:\\DISC\\COVER.BMP", row.bytes);
        const auto picture = loader.load("C:\\DISC\\COVER.BMP");
        // A cut BMP may decode, with its missing rows blank, but only at its stated size.
        if (picture != nullptr) {
            EXPECT_EQ(std::string(row.name), "Cut");
            EXPECT_EQ(picture->widthPixels(), 64);
        }
    }
    EXPECT_EQ(loader.load("C:\\DISC\\MISSING.BMP"), nullptr);
}

TEST(WicPictureLoaderTest, SharedBmpSuiteLoadsEveryCommonKindAndSurvivesTheRest) {
    const fs::path corpus = fs::path(TUNEBANK_CORPUS_DIR) / "bmp";
    if (!fs::is_directory(corpus / "g")) {
        GTEST_SKIP() << "no shared corpus at " << corpus;
    }
    NativeFileSystem files;
    WicPictureLoader loader(files);
    std::map<std::string, std::pair<int, int>> loaded; // folder: loaded, files
    for (const char* folder : {"g", "q", "b", "x"}) {
        for (const auto& entry : fs::directory_iterator(corpus / folder)) {
            const std::string path = entry.path().string();
            SCOPED_TRACE(path);
            const auto picture = loader.load(path);
            auto& [yes, all] = loaded[folder];
            ++all;
            yes += picture != nullptr ? 1 : 0;
            // Outside the common kinds anything but a crash or a hang will do.
            if (std::string(folder) != "g") {
                continue;
            }
            EXPECT_NE(picture, nullptr);
            if (picture == nullptr) {
                continue;
            }
            // At the size the header states, as the headless engine sizes the control.
            const auto header = pictureSizeFromHeader(files.read(path, 1 << 20)->bytes);
            ASSERT_TRUE(header);
            EXPECT_EQ(picture->widthPixels(), header->width);
            EXPECT_EQ(picture->heightPixels(), header->height);
        }
    }
    for (const auto& [folder, counts] : loaded) {
        std::cout << folder << ": " << counts.first << " of " << counts.second << " loaded\n";
    }
    EXPECT_GT(loaded["g"].second, 20);
}

} // namespace
} // namespace tb
