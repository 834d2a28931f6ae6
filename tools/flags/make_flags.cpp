// Writes the "FLAGS" strip of the library's resources: 17 cells of 16 x 11 pixels, a plain
// grey cell followed by the national flags, as an uncompressed 8-bit bottom-up BMP file.
// It runs on the build machine, not on Windows:
//   c++ -std=c++17 -O2 tools/flags/make_flags.cpp -o make_flags && ./make_flags res/flags.bmp
// The cells are drawn as pixel art below; each letter stands for one colour of the legend.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int CellWidth = 16;
constexpr int CellHeight = 11;
constexpr int CellCount = 17;
constexpr int StripWidth = CellWidth * CellCount; // 272: a multiple of 4, so rows need no padding
constexpr int PaletteSize = 256;

struct Colour {
    char letter;
    std::uint8_t red, green, blue;
};

// The palette: the first entries in this order, the rest black.
const Colour Legend[] = {
    {'.', 192, 192, 192}, // the grey of the first cell
    {'w', 255, 255, 255}, {'k', 0, 0, 0},      {'r', 206, 17, 38}, {'y', 255, 204, 0},
    {'b', 0, 57, 166},    {'n', 1, 33, 105},   {'g', 0, 140, 69},  {'c', 0, 106, 167},
    {'m', 140, 20, 30},
};

using Cell = std::array<const char*, CellHeight>;

// In strip order: grey, Spain, Russia, United Kingdom, Germany, France, Italy, Portugal,
// South Korea, China, Denmark, Lithuania, Norway, Sweden, Finland, Japan, the Netherlands.
const Cell Cells[CellCount] = {
    {"................", "................", "................", "................",
     "................", "................", "................", "................",
     "................", "................", "................"},
    {"rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "yyyyyyyyyyyyyyyy",
     "yyymmyyyyyyyyyyy", "yyymmyyyyyyyyyyy", "yyymmyyyyyyyyyyy", "yyyyyyyyyyyyyyyy",
     "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr"},
    {"wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww",
     "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "rrrrrrrrrrrrrrrr",
     "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr"},
    {"rrwnnnwrrwnnnwrr", "wrrwnnwrrwnnwrrw", "nnwrwnwrrwnwrwnn", "nnnwrrwrrwrrwnnn",
     "wwwwwwwrrwwwwwww", "rrrrrrrrrrrrrrrr", "wwwwwwwrrwwwwwww", "nnnwrrwrrwrrwnnn",
     "nnwrwnwrrwnwrwnn", "wrrwnnwrrwnnwrrw", "rrwnnnwrrwnnnwrr"},
    {"kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk",
     "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "yyyyyyyyyyyyyyyy",
     "yyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyy"},
    {"bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr",
     "bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr",
     "bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr", "bbbbbwwwwwwrrrrr"},
    {"gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr",
     "gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr",
     "gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr", "gggggwwwwwwrrrrr"},
    {"ggggggrrrrrrrrrr", "ggggggrrrrrrrrrr", "gggggyyyrrrrrrrr", "ggggyrrryrrrrrrr",
     "ggggyrwryrrrrrrr", "ggggyrwryrrrrrrr", "ggggyrrryrrrrrrr", "gggggyyyrrrrrrrr",
     "ggggggrrrrrrrrrr", "ggggggrrrrrrrrrr", "ggggggrrrrrrrrrr"},
    {"wwwwwwwwwwwwwwww", "wkwkwwwwwwwwkwkw", "wwkwkwwwwwwkwkww", "wwwwwwrrrrwwwwww",
     "wwwwwrrrrrrwwwww", "wwwwwrrrbbbwwwww", "wwwwwbbbbbbwwwww", "wwwwwwbbbbwwwwww",
     "wwkwkwwwwwwkwkww", "wkwkwwwwwwwwkwkw", "wwwwwwwwwwwwwwww"},
    {"rrrrrrrrrrrrrrrr", "rrryrryrrrrrrrrr", "ryyyyyryrrrrrrrr", "rryyyrrrrrrrrrrr",
     "rryryrryrrrrrrrr", "rrrrrryrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr",
     "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr"},
    {"rrrrrwwrrrrrrrrr", "rrrrrwwrrrrrrrrr", "rrrrrwwrrrrrrrrr", "rrrrrwwrrrrrrrrr",
     "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww", "rrrrrwwrrrrrrrrr", "rrrrrwwrrrrrrrrr",
     "rrrrrwwrrrrrrrrr", "rrrrrwwrrrrrrrrr", "rrrrrwwrrrrrrrrr"},
    {"yyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyy",
     "gggggggggggggggg", "gggggggggggggggg", "gggggggggggggggg", "rrrrrrrrrrrrrrrr",
     "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr"},
    {"rrrrwnnwrrrrrrrr", "rrrrwnnwrrrrrrrr", "rrrrwnnwrrrrrrrr", "wwwwwnnwwwwwwwww",
     "nnnnnnnnnnnnnnnn", "nnnnnnnnnnnnnnnn", "wwwwwnnwwwwwwwww", "rrrrwnnwrrrrrrrr",
     "rrrrwnnwrrrrrrrr", "rrrrwnnwrrrrrrrr", "rrrrwnnwrrrrrrrr"},
    {"cccccyyccccccccc", "cccccyyccccccccc", "cccccyyccccccccc", "cccccyyccccccccc",
     "yyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyy", "cccccyyccccccccc", "cccccyyccccccccc",
     "cccccyyccccccccc", "cccccyyccccccccc", "cccccyyccccccccc"},
    {"wwwwwnnwwwwwwwww", "wwwwwnnwwwwwwwww", "wwwwwnnwwwwwwwww", "wwwwwnnwwwwwwwww",
     "nnnnnnnnnnnnnnnn", "nnnnnnnnnnnnnnnn", "wwwwwnnwwwwwwwww", "wwwwwnnwwwwwwwww",
     "wwwwwnnwwwwwwwww", "wwwwwnnwwwwwwwww", "wwwwwnnwwwwwwwww"},
    {"wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww", "wwwwwwrrrrwwwwww", "wwwwwrrrrrrwwwww",
     "wwwwrrrrrrrrwwww", "wwwwrrrrrrrrwwww", "wwwwrrrrrrrrwwww", "wwwwwrrrrrrwwwww",
     "wwwwwwrrrrwwwwww", "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww"},
    {"rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr",
     "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww", "bbbbbbbbbbbbbbbb",
     "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb"},
};

// The palette index of a letter; an unknown letter is a drawing mistake and stops the run.
int PaletteIndex(char letter)
{
    for (int i = 0; i < static_cast<int>(sizeof Legend / sizeof Legend[0]); ++i)
        if (Legend[i].letter == letter)
            return i;
    std::fprintf(stderr, "make_flags: no colour for '%c'\n", letter);
    return -1;
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutHeaders(std::vector<std::uint8_t>& out)
{
    const std::uint32_t pixelOffset = 14 + 40 + 4 * PaletteSize;
    const std::uint32_t imageSize = StripWidth * CellHeight;
    out.push_back('B');
    out.push_back('M');
    PutLittle(out, pixelOffset + imageSize, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, pixelOffset, 4);
    // BITMAPINFOHEADER: a positive height means the rows are stored bottom-up.
    PutLittle(out, 40, 4);
    PutLittle(out, StripWidth, 4);
    PutLittle(out, CellHeight, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 8, 2);
    PutLittle(out, 0, 4); // BI_RGB: uncompressed
    PutLittle(out, imageSize, 4);
    PutLittle(out, 2835, 4); // 72 dots per inch
    PutLittle(out, 2835, 4);
    PutLittle(out, PaletteSize, 4);
    PutLittle(out, 0, 4);
}

void PutPalette(std::vector<std::uint8_t>& out)
{
    const int used = static_cast<int>(sizeof Legend / sizeof Legend[0]);
    for (int i = 0; i < PaletteSize; ++i) {
        const Colour c = i < used ? Legend[i] : Colour{' ', 0, 0, 0};
        out.insert(out.end(), {c.blue, c.green, c.red, 0});
    }
}

// Rows go out from the bottom of the strip to the top.
bool PutPixels(std::vector<std::uint8_t>& out)
{
    for (int y = CellHeight - 1; y >= 0; --y)
        for (const Cell& cell : Cells)
            for (int x = 0; x < CellWidth; ++x) {
                const int index = PaletteIndex(cell[y][x]);
                if (index < 0)
                    return false;
                out.push_back(static_cast<std::uint8_t>(index));
            }
    return true;
}

// Every row of every cell must be exactly one cell wide.
bool CellsAreWellFormed()
{
    for (const Cell& cell : Cells)
        for (const char* row : cell)
            if (std::string(row).size() != CellWidth) {
                std::fprintf(stderr, "make_flags: row \"%s\" is not %d wide\n", row, CellWidth);
                return false;
            }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "flags.bmp";
    std::vector<std::uint8_t> out;
    PutHeaders(out);
    PutPalette(out);
    if (!CellsAreWellFormed() || !PutPixels(out))
        return 1;
    std::FILE* file = std::fopen(path, "wb");
    const bool written = file && std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (file && std::fclose(file) != 0)
        return 1;
    if (!written)
        std::fprintf(stderr, "make_flags: cannot write %s\n", path);
    return written ? 0 : 1;
}
