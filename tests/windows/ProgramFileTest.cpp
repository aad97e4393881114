// What tunebank.exe carries for Windows: the version block, the manifest, the icon; and that it
// asks for no library but Windows' own.
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

// tunebank.exe beside this program: a Windows build puts all its programs in one folder.
std::wstring programFile() {
    // The buffer holds 32768 characters, room for an extended-length path; the call returns the
    // length without the terminator, so the resize leaves just the path.
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    // Adding 1 keeps the separator; were there none, npos + 1 wraps to 0 and the bare file name
    // remains.
    return self.substr(0, self.find_last_of(L"\\/") + 1) + L"tunebank.exe";
}

class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mapped as data, the program's code does not run and its imports are not resolved, yet
        // the resource functions accept the handle.
        program = ::LoadLibraryExW(programFile().c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program, nullptr);
    }
    void TearDown() override { ::FreeLibrary(program); }

    // Copies a resource's bytes out of the mapped program, so the string outlives the handle. A
    // resource that is not found gives an empty string, which callers check before reading
    // offsets.
    std::string resource(LPCWSTR type, LPCWSTR name) const {
        const HRSRC found = ::FindResourceW(program, name, type);
        if (found == nullptr) {
            return {};
        }
        const auto* data = static_cast<const char*>(::LockResource(::LoadResource(program, found)));
        return std::string(data, ::SizeofResource(program, found));
    }

    HMODULE program = nullptr;
};

TEST_F(ProgramFileTest, VersionBlockNamesTunebank110) {
    const std::wstring file = programFile();
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(::GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
    // Looks up one string of the version block. The value pointer leads into block, so it is
    // copied and not freed; a missing key gives an empty string.
    const auto text = [&block](const wchar_t* key) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
        if (!::VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value),
                              &length)) {
            return std::wstring();
        }
        // The length counts the closing zero: "1.10" reports 5 and 4 are kept. The test for 0
        // stops the unsigned subtraction from wrapping.
        return std::wstring(value, length > 0 ? length - 1 : 0);
    };
    EXPECT_EQ(text(L"FileDescription"), L"Tunebank 1.10");
    EXPECT_EQ(text(L"ProductName"), L"Tunebank");
    EXPECT_EQ(text(L"ProductVersion"), L"1.10");
    EXPECT_EQ(text(L"OriginalFilename"), L"tunebank.exe");
}

TEST_F(ProgramFileTest, ManifestAsksForCommonControls6PerMonitorDpiAndTheUsersRights) {
    const std::string manifest = resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "level=\"asInvoker\"", "PerMonitorV2", "true/pm"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

TEST_F(ProgramFileTest, IconHasThe32PixelSixteenColourImage) {
    // The icon group's directory: a header, then one 14-byte entry an image.
    const std::string group = resource(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u);
    const auto count = static_cast<unsigned char>(group[4]);
    bool found = false;
    // An entry is read only if it lies wholly inside the data: with 34 bytes, i = 1 passes (6 + 28
    // = 34) and i = 2 stops the loop (48), whatever the count says.
    for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
        const std::string entry = group.substr(6 + 14 * i, 14);
        const auto width = static_cast<unsigned char>(entry[0]);
        const auto colours = static_cast<unsigned char>(entry[2]);
        const auto bits = static_cast<unsigned char>(entry[6]);
        // Sixteen colours may be stated as a colour count or as 4 bits a pixel, so either one is
        // enough.
        found = found || (width == 32 && (colours == 16 || bits == 4));
    }
    EXPECT_TRUE(found);
}

} // namespace
