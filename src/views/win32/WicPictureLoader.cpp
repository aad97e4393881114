/*
 * Turns a picture file into a bitmap that the view can draw. load() reads the bytes, offers them
 * to GDI as a plain BMP and, when that gives nothing, to the Windows Imaging Component. Both ways
 * check the stated size against the limits and then the budget before they make a 32-bit DIB
 * section, and they charge the budget only once the pixels are in. The imaging factory is made at
 * the first need and kept for later pictures.
 */
#include "WicPictureLoader.h"

#include "Win32Picture.h"
#include "system/PictureLimits.h"
#include "system/SystemFunction.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>
#include <wincodec.h>

namespace tb {

WicPictureLoader::WicPictureLoader(const FileSystem& fs, Reporter report)
    : fs_(fs), report_(orStandardError(std::move(report))) {
}

WicPictureLoader::~WicPictureLoader() = default;

IWICImagingFactory* WicPictureLoader::factory() {
    // Tried once: after a failure factoryFailed_ stays set, factory_ stays empty, and each later
    // call returns null without loading or creating anything again.
    if (!factory_ && !factoryFailed_) {
        // COM on this thread, the window's, for as long as the program runs (it may have it
        // already); ole32 is loaded now, not when the program starts.
        using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
        using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
        const auto initialize = systemFunction<Initialize>(L"ole32.dll", "CoInitializeEx");
        const auto create = systemFunction<Create>(L"ole32.dll", "CoCreateInstance");
        if (initialize != nullptr) {
            initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        }
        factoryFailed_ =
            create == nullptr ||
            FAILED(create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                          IID_IWICImagingFactory, reinterpret_cast<void**>(factory_.put())));
    }
    return factory_.get();
}

namespace {

// Takes long long so that an unsigned WIC size or a negated BMP height arrives unchanged. Both
// sides are compared with MaxSide before the casts to int, which therefore cannot cut a value off.
bool withinLimits(long long width, long long height) {
    return width > 0 && height > 0 && width <= PictureLimits::MaxSide &&
           height <= PictureLimits::MaxSide &&
           withinPictureLimits({static_cast<int>(width), static_cast<int>(height)});
}

// A 32-bit top-down DIB section of the size given; its pixels in bits.
HBITMAP makeBitmap(UINT width, UINT height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the DIB top-down: row 0 comes first in memory, the order in which
    // CopyPixels writes its rows.
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Reads n bytes at the given place as a little-endian number, starting from the highest byte. The
// bytes 36 00 00 00 give 0x36, which is 54. The caller must have checked that at + n lies within
// b.
std::uint32_t le(std::string_view b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    }
    return v;
}

} // namespace

PicturePtr WicPictureLoader::load(const std::string& path) {
    const auto file = fs_.read(path, PictureLimits::FileBytes);
    // A file reported as truncated at FileBytes is refused like a missing or an empty one; no part
    // of it is decoded.
    if (!file || file->truncated || file->bytes.empty()) {
        return nullptr;
    }
    // GDI draws the plain BMPs that most discs hold without the imaging component's start-up;
    // WIC reads the rest.
    if (PicturePtr picture = decodeWithGdi(path, file->bytes)) {
        return picture;
    }
    if (auto picture = decodeWithWic(path, file->bytes)) {
        return *picture;
    }
    return nullptr;
}

std::optional<PicturePtr> WicPictureLoader::withhold(const std::string& path,
                                                     const std::string& bytes, PixelSize size) {
    // An empty reason means the picture may be decoded. Nothing is charged here: the decoders call
    // budget_.take() after they succeed, so a failed decode uses none of the budget.
    std::string why = withholding(bytes, size, budget_);
    if (why.empty()) {
        return std::nullopt;
    }
    report_(fs_.nativePath(path) + " is " + why + "; it shows as an empty frame");
    return std::make_shared<Picture>(path, size.width, size.height, std::move(why));
}

std::optional<PicturePtr> WicPictureLoader::decodeWithWic(const std::string& path,
                                                          const std::string& bytes) {
    IWICImagingFactory* wic = factory();
    if (wic == nullptr) {
        return std::nullopt;
    }
    using win32::ComPtr;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    // The stream reads straight from bytes and makes no copy, so bytes must outlive the stream,
    // decoder and frame. They are locals of this call, which ends before load() lets go of the
    // file.
    if (FAILED(wic->CreateStream(stream.put())) ||
        FAILED(
            stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                         static_cast<DWORD>(bytes.size()))) ||
        FAILED(wic->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                            decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put()))) {
        return std::nullopt;
    }
    // The header's size is checked before any pixel memory is taken, so a file that claims a
    // huge picture costs nothing.
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || !withinLimits(width, height)) {
        // An engaged optional that holds null: the file was understood, but its size is refused.
        // load() passes that null on to its caller.
        return PicturePtr{};
    }
    const PixelSize size{static_cast<int>(width), static_cast<int>(height)};
    if (auto withheld = withhold(path, bytes, size)) {
        return withheld;
    }
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(wic->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return std::nullopt;
    }
    void* bits = nullptr;
    const HBITMAP bitmap = makeBitmap(width, height, &bits);
    if (bitmap == nullptr) {
        return std::nullopt;
    }
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
        ::DeleteObject(bitmap);
        return std::nullopt;
    }
    const auto* pixel = static_cast<const BYTE*>(bits);
    bool transparent = false;
    // In this pixel format the fourth byte of each pixel is its alpha, hence the start at 3 and
    // the step of 4. The first value below 255 settles it and ends the scan.
    for (std::size_t i = 3; i < std::size_t{stride} * height && !transparent; i += 4) {
        transparent = pixel[i] != 255;
    }
    budget_.take(size);
    return std::make_shared<Win32Picture>(path, size.width, size.height, bitmap, transparent);
}

PicturePtr WicPictureLoader::decodeWithGdi(const std::string& path, const std::string& bytes) {
    // Uncompressed 16, 24 and 32-bit BMPs only: for them the pixel bytes the header asks for
    // can be checked against the file exactly before GDI reads any.
    constexpr std::size_t FileHeader = 14;
    // Room for the file header and the smallest info header accepted, 54 bytes together, so the
    // fixed-place reads below stay within the data.
    if (bytes.size() < FileHeader + 40 || !std::string_view(bytes).starts_with("BM")) {
        return nullptr;
    }
    const std::string_view b = bytes;
    const std::uint32_t headerSize = le(b, 14, 4);
    const auto width = static_cast<std::int32_t>(le(b, 18, 4));
    const auto height = static_cast<std::int32_t>(le(b, 22, 4));
    const std::uint32_t planes = le(b, 26, 2);
    const std::uint32_t bitCount = le(b, 28, 2);
    const std::uint32_t compression = le(b, 30, 4);
    // With a 40-byte header three 4-byte colour masks follow it; longer headers hold the masks
    // inside themselves, so nothing is added for them.
    const std::size_t masks = compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
    // A negative height marks a top-down file. It is widened before the sign is turned, because
    // the lowest 32-bit value has no positive counterpart in 32 bits.
    const long long rows = height < 0 ? -static_cast<long long>(height) : height;
    if (headerSize < 40 || headerSize > 124 || planes != 1 || !withinLimits(width, rows) ||
        (bitCount != 16 && bitCount != 24 && bitCount != 32) ||
        (compression != BI_RGB && compression != BI_BITFIELDS) ||
        (compression == BI_BITFIELDS && bitCount == 24) ||
        FileHeader + headerSize + masks > bytes.size()) {
        return nullptr;
    }
    const std::uint32_t offset = le(b, 10, 4);
    // BMP rows are padded to whole groups of 4 bytes. A row of 3 pixels at 24 bits has 72 bits:
    // (72 + 31) / 32 is 3, times 4 gives 12 bytes, of which 9 carry pixels.
    const auto stride =
        static_cast<std::size_t>((width * static_cast<long long>(bitCount) + 31) / 32 * 4);
    // The pixels must start after the header and masks and fit in what is left of the file. The
    // test offset > bytes.size() comes before the subtraction, which would wrap round otherwise.
    if (offset < FileHeader + headerSize + masks || offset > bytes.size() ||
        stride * static_cast<std::size_t>(rows) > bytes.size() - offset) {
        return nullptr;
    }
    if (auto withheld = withhold(path, bytes, {width, static_cast<int>(rows)})) {
        return *withheld;
    }
    // The header and its masks, aligned as GDI wants them.
    std::vector<DWORD> header((headerSize + masks + 3) / 4);
    std::memcpy(header.data(), bytes.data() + FileHeader, headerSize + masks);
    void* bits = nullptr;
    const auto w = static_cast<UINT>(width);
    const auto h = static_cast<UINT>(rows);
    const HBITMAP bitmap = makeBitmap(w, h, &bits);
    if (bitmap == nullptr) {
        return nullptr;
    }
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    const int drawn = ::StretchDIBits(dc, 0, 0, width, static_cast<int>(rows), 0, 0, width,
                                      static_cast<int>(rows), bytes.data() + offset,
                                      reinterpret_cast<const BITMAPINFO*>(header.data()),
                                      DIB_RGB_COLORS, SRCCOPY);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // No rows drawn counts as a failure. The bitmap is freed here, as no picture has taken it
    // over, and load() goes on to try WIC.
    if (drawn <= 0) {
        ::DeleteObject(bitmap);
        return nullptr;
    }
    budget_.take({width, static_cast<int>(rows)});
    // GDI leaves the alpha bytes at 0: the picture is opaque.
    auto* pixel = static_cast<BYTE*>(bits);
    for (std::size_t i = 3; i < std::size_t{w} * h * 4; i += 4) {
        pixel[i] = 255;
    }
    return std::make_shared<Win32Picture>(path, width, static_cast<int>(rows), bitmap, false);
}

} // namespace tb
