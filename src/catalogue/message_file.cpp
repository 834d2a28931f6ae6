#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/file_cipher.h"
#include "catalogue/platform.h"

namespace vr {

namespace {

constexpr std::size_t PeekSize = 500;

// An absent or empty path opens nothing.
std::FILE* OpenMessageFile(const char16_t* path)
{
    return path && *path ? platform::OpenForReading(path) : nullptr;
}

// The size of an open file, its position back at the start; -1 when it cannot be had.
long FileSize(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

// The whole file in a malloc'd block followed by BlockPadding zero bytes; every byte the read
// did not fill is zero too. Null, and nothing held, on any failure.
unsigned char* ReadFileBlock(const char16_t* path, std::size_t& size, LoadReport& report)
{
    std::FILE* file = OpenMessageFile(path);
    if (!file)
        return nullptr;
    report.opened = true;
    long length = FileSize(file);
    unsigned char* block = nullptr;
    if (length >= 0 && std::size_t(length) <= SIZE_MAX - BlockPadding)
        block = static_cast<unsigned char*>(std::malloc(std::size_t(length) + BlockPadding));
    if (block) {
        size = std::size_t(length);
        std::size_t got = std::fread(block, 1, size, file);
        std::memset(block + got, 0, size - got + BlockPadding);
        report.bytesRead = got;
    }
    std::fclose(file);
    return block;
}

// A plain file shows "#define" among its first 499 bytes, ahead of any zero byte.
bool LooksPlain(std::FILE* file)
{
    char peek[PeekSize] = {};
    std::fread(peek, 1, PeekSize - 1, file);
    return std::strstr(peek, "#define") != nullptr;
}

bool ReadPlain(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path, LoadReport& report)
{
    std::size_t size = 0;
    unsigned char* block = ReadFileBlock(path, size, report);
    return block && ParseMessageText(catalogue, currentLanguage, block, &report);
}

bool ReadEnciphered(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                    const char16_t* passPhrase, LoadReport& report)
{
    report.enciphered = true;
    std::size_t size = 0;
    unsigned char* block = ReadFileBlock(path, size, report);
    if (!block)
        return false;
    if (!ApplyFileCipher(passPhrase, block, size)) {
        std::free(block);
        return false;
    }
    return ParseMessageText(catalogue, currentLanguage, block, &report);
}

} // namespace

bool ReadPlainMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path)
{
    LoadReport unused;
    return ReadPlain(catalogue, currentLanguage, path, unused);
}

bool ReadEncipheredMessageFile(Catalogue& catalogue, LanguageId currentLanguage,
                               const char16_t* path, const char16_t* passPhrase)
{
    LoadReport unused;
    return ReadEnciphered(catalogue, currentLanguage, path, passPhrase, unused);
}

bool LoadMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                     const char16_t* passPhrase, LoadReport* report)
{
    LoadReport unused;
    LoadReport& filled = report ? *report : unused;
    filled = LoadReport();
    std::FILE* file = OpenMessageFile(path);
    if (!file)
        return false;
    bool plain = LooksPlain(file);
    std::fclose(file);
    if (plain)
        return ReadPlain(catalogue, currentLanguage, path, filled);
    return ReadEnciphered(catalogue, currentLanguage, path, passPhrase, filled);
}

} // namespace vr
