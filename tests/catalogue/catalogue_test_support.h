// Helpers shared by the native message-file tests: blocks as the readers hand them to the
// parse, temporary files, and the loaded catalogue as a plain table.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <doctest.h>

#include "catalogue/catalogue.h"
#include "catalogue/utf8.h"

// Checks print UTF-16 texts as UTF-8, every character above U+007F as \u{...}.
namespace doctest {
template <>
struct StringMaker<std::u16string> {
    static String convert(const std::u16string& text)
    {
        std::string out = "u\"";
        for (char16_t c : text) {
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, "\\u{%X}", unsigned(c));
                out += escaped;
            }
        }
        return (out + "\"").c_str();
    }
};
} // namespace doctest

namespace vr::testing {

// The bytes in a malloc'd block followed by the zero padding that ParseMessageText expects.
inline unsigned char* MakeBlock(const std::string& bytes)
{
    auto* block = static_cast<unsigned char*>(std::malloc(bytes.size() + BlockPadding));
    std::memcpy(block, bytes.data(), bytes.size());
    std::memset(block + bytes.size(), 0, BlockPadding);
    return block;
}

inline std::string Utf16Bytes(const std::u16string& text)
{
    std::string out;
    AppendUtf16LE(out, text);
    return out;
}

inline bool Parse(Catalogue& catalogue, LanguageId language, const std::string& bytes, LoadReport* report = nullptr)
{
    return ParseMessageText(catalogue, language, MakeBlock(bytes), report);
}

inline std::map<StringKey, std::u16string> Messages(const Catalogue& catalogue)
{
    std::map<StringKey, std::u16string> out;
    auto position = catalogue.messages.FirstPosition();
    while (position != MessageMap::PositionEnd) {
        const MessageMap::Node* node = catalogue.messages.NextEntry(position);
        out[node->key] = node->value;
    }
    return out;
}

inline std::u16string TextOf(const Catalogue& catalogue, StringKey key)
{
    const MessageMap::Node* node = catalogue.messages.Find(key);
    return node ? std::u16string(node->value) : u"<none>";
}

// A file in the temporary directory, removed when the object goes.
struct TempFile {
    std::string path;
    std::u16string widePath;
    explicit TempFile(const std::string& bytes)
    {
        char name[] = "/tmp/vr_catalogue_XXXXXX";
        int fd = mkstemp(name);
        path = name;
        std::FILE* file = fdopen(fd, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        widePath.assign(path.begin(), path.end());
    }
    ~TempFile() { std::remove(path.c_str()); }
};

} // namespace vr::testing
