// The library's own resources as a host reads them: the version block and the "FLAGS" strip.
#include <doctest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

HMODULE Library()
{
    // This host imports nothing from the library, so it loads it itself; it stays loaded.
    static const HMODULE library = LoadLibraryW(L"vrRTLu.dll");
    return library;
}

std::vector<BYTE> VersionBlock()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(Library(), path, MAX_PATH);
    DWORD ignored = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path, &ignored));
    if (block.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data()))
        block.clear();
    return block;
}

// The value at a version-block path, or null when there is none.
const void* VersionValue(std::vector<BYTE>& block, const std::wstring& path, UINT* length)
{
    void* value = nullptr;
    *length = 0;
    if (block.empty() || !VerQueryValueW(block.data(), path.c_str(), &value, length))
        return nullptr;
    return value;
}

std::wstring VersionText(std::vector<BYTE>& block, const wchar_t* name)
{
    UINT length = 0;
    const void* value = VersionValue(block, std::wstring(L"\\StringFileInfo\\040904E4\\") + name, &length);
    return value ? std::wstring(static_cast<const wchar_t*>(value)) : L"<missing>";
}

struct Bitmap {
    const BITMAPINFOHEADER* header = nullptr;
    DWORD size = 0;
};

Bitmap FlagsResource(HRSRC resource)
{
    const HGLOBAL loaded = resource ? LoadResource(Library(), resource) : nullptr;
    Bitmap bitmap;
    bitmap.header = loaded ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
    bitmap.size = resource ? SizeofResource(Library(), resource) : 0;
    return bitmap;
}

constexpr LONG Width = 272, Height = 11, CellWidth = 16, Cells = 17;
constexpr DWORD PaletteBytes = 256 * sizeof(RGBQUAD);
constexpr DWORD ResourceSize = sizeof(BITMAPINFOHEADER) + PaletteBytes + Width * Height;

// The colour of pixel (x, y), counting y from the top of the picture; rows are stored bottom-up.
RGBQUAD Pixel(const Bitmap& bitmap, LONG x, LONG y)
{
    const auto* palette = reinterpret_cast<const RGBQUAD*>(bitmap.header + 1);
    const auto* pixels = reinterpret_cast<const BYTE*>(palette + 256);
    return palette[pixels[(Height - 1 - y) * Width + x]];
}

// The colours of one cell, as 0xRRGGBB values.
std::set<DWORD> CellColours(const Bitmap& bitmap, LONG cell)
{
    std::set<DWORD> colours;
    for (LONG y = 0; y < Height; ++y)
        for (LONG x = cell * CellWidth; x < (cell + 1) * CellWidth; ++x) {
            const RGBQUAD c = Pixel(bitmap, x, y);
            colours.insert(static_cast<DWORD>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue);
        }
    return colours;
}

} // namespace

TEST_CASE("the version block carries the numbers and texts of this release")
{
    std::vector<BYTE> block = VersionBlock();
    REQUIRE_FALSE(block.empty());
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(VersionValue(block, L"\\", &length));
    REQUIRE(fixed != nullptr);
    REQUIRE(length >= sizeof(VS_FIXEDFILEINFO));
    CHECK(fixed->dwSignature == 0xFEEF04BD);
    CHECK(fixed->dwFileVersionMS == 0x00020002);
    CHECK(fixed->dwFileVersionLS == 0x00820000);
    CHECK(fixed->dwProductVersionMS == 0x00020002);
    CHECK(fixed->dwProductVersionLS == 0x00820000);
    CHECK(fixed->dwFileFlagsMask == 0x3F);
    CHECK(fixed->dwFileFlags == 0);
    CHECK(fixed->dwFileOS == 0x40004);
    CHECK(fixed->dwFileType == VFT_DLL);
    CHECK(fixed->dwFileSubtype == 0);
    CHECK(fixed->dwFileDateMS == 0);
    CHECK(fixed->dwFileDateLS == 0);

    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } texts[] = {
        {L"Comments", L""},
        {L"FileDescription", L"Verbarium Run-time library"},
        {L"FileVersion", L"2, 2, 130, 0"},
        {L"InternalName", L"vrRTL"},
        {L"LegalTrademarks", L""},
        {L"OriginalFilename", L"vrRTL.dll"},
        {L"PrivateBuild", L""},
        {L"ProductName", L"Verbarium"},
        {L"ProductVersion", L"2, 2, 130, 0"},
        {L"SpecialBuild", L""},
    };
    for (const auto& text : texts) {
        CAPTURE(std::string(text.name, text.name + wcslen(text.name)));
        CHECK(VersionText(block, text.name) == text.value);
    }

    const auto* translation = static_cast<const WORD*>(
        VersionValue(block, L"\\VarFileInfo\\Translation", &length));
    REQUIRE(translation != nullptr);
    CHECK(length == 4);
    CHECK(translation[0] == 0x0409);
    CHECK(translation[1] == 0x04B0);
}

TEST_CASE("FLAGS is an 8-bit bottom-up strip of 17 cells, U.S. English, the first one grey")
{
    const HRSRC byName = FindResourceW(Library(), L"FLAGS", RT_BITMAP);
    const HRSRC english = FindResourceExW(Library(), RT_BITMAP, L"FLAGS",
                                          MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    REQUIRE(byName != nullptr);
    REQUIRE(english != nullptr);
    CHECK(byName == english);
    const Bitmap bitmap = FlagsResource(english);
    REQUIRE(bitmap.header != nullptr);
    REQUIRE(bitmap.size == ResourceSize);
    CHECK(bitmap.header->biSize == sizeof(BITMAPINFOHEADER));
    CHECK(bitmap.header->biWidth == Width);
    CHECK(bitmap.header->biHeight == Height); // positive: bottom-up
    CHECK(bitmap.header->biPlanes == 1);
    CHECK(bitmap.header->biBitCount == 8);
    CHECK(bitmap.header->biCompression == BI_RGB);
    CHECK((bitmap.header->biClrUsed == 256 || bitmap.header->biClrUsed == 0));

    CHECK(CellColours(bitmap, 0) == std::set<DWORD>{0xC0C0C0});
    std::set<std::set<DWORD>> flags;
    for (LONG cell = 1; cell < Cells; ++cell) {
        CAPTURE(cell);
        const std::set<DWORD> colours = CellColours(bitmap, cell);
        CHECK(colours.size() >= 2); // every flag has at least two colours
        CHECK(colours.count(0xC0C0C0) == 0);
        flags.insert(colours);
    }
    // France, Russia and the Netherlands share their colours; most flags do not.
    CHECK(flags.size() >= 10);

    const struct {
        LONG cell, x, y;
        DWORD colour;
    } spots[] = {
        {4, 8, 0, 0x000000},  // Germany: black on top
        {2, 8, 0, 0xFFFFFF},  // Russia: white on top
        {16, 8, 10, 0x0039A6}, // the Netherlands: blue below
        {5, 0, 5, 0x0039A6},  // France: blue at the hoist
        {15, 7, 5, 0xCE1126}, // Japan: the red disc in the middle
        {15, 0, 0, 0xFFFFFF}, // on white
    };
    for (const auto& spot : spots) {
        CAPTURE(spot.cell);
        const RGBQUAD c = Pixel(bitmap, spot.cell * CellWidth + spot.x, spot.y);
        CHECK((static_cast<DWORD>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue) == spot.colour);
    }
}

TEST_CASE("a host can load FLAGS as a bitmap of 272 x 11")
{
    const HANDLE image = LoadImageW(Library(), L"FLAGS", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    REQUIRE(image != nullptr);
    DIBSECTION section = {};
    CHECK(GetObjectW(image, sizeof section, &section) == sizeof section);
    CHECK(section.dsBm.bmWidth == Width);
    CHECK(section.dsBm.bmHeight == Height);
    CHECK(section.dsBmih.biBitCount == 8);
    DeleteObject(image);
}
