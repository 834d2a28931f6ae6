#include "reference/reference_reader.h"

#include <cstdlib>
#include <cstring>

#include "catalogue/file_cipher.h"
#include "catalogue/platform.h"
#include "catalogue/record_format.h"

namespace vr::reference {

namespace {

bool IsLineEnd(char16_t c)
{
    return c <= u'\r' && (c == u'\r' || c == u'\n' || c == 0);
}

char16_t* SkipToLineEnd(char16_t* p)
{
    while (!IsLineEnd(*p))
        ++p;
    return p;
}

// Turns the run of CR and LF at end into NULs, counting the line ends in it; the next line's
// start, or null at the text's end. A CR is followed by another character or the NUL.
char16_t* SplitLineAt(char16_t* end, std::size_t& breaks)
{
    breaks = 0;
    while (*end == u'\r' || *end == u'\n') {
        if (*end == u'\n' || end[1] != u'\n')
            ++breaks;
        *end++ = 0;
    }
    return *end ? end : nullptr;
}

} // namespace

bool NextLine(char16_t*& cursor, char16_t*& line, std::size_t& length, std::size_t& breaks)
{
    if (!cursor)
        return false;
    line = cursor;
    char16_t* end = SkipToLineEnd(cursor);
    length = std::size_t(end - line);
    cursor = SplitLineAt(end, breaks);
    return true;
}

namespace {

struct WholeCatalogue {
    MessageMap messages;
    LanguageMap languages;
};

std::u16string ConvertWhole(const std::string& bytes)
{
    const char* text = bytes.c_str();  // up to the first zero byte
    int needed = platform::Utf8ToUtf16(text, nullptr, 0);
    std::u16string converted(std::size_t(needed > 0 ? needed : 1), u'\0');
    if (needed <= 0 || platform::Utf8ToUtf16(text, &converted[0], needed) == 0)
        return u"";
    return converted;
}

// The bytes as little-endian code units up to the first zero unit; an odd last byte meets a
// zero byte of the padding.
std::u16string TakeUtf16(const std::string& bytes)
{
    std::u16string units;
    for (std::size_t k = 0; k < bytes.size(); k += 2) {
        char16_t unit = char16_t(uint8_t(bytes[k]) | (k + 1 < bytes.size() ? uint8_t(bytes[k + 1]) << 8 : 0));
        if (unit == 0)
            break;
        units += unit;
    }
    return units;
}

void ParseLine(WholeCatalogue& catalogue, LanguageId currentLanguage, char16_t* line, std::size_t n)
{
    RecordFields record;
    if (!SplitRecordFields(line, n, record))
        return;
    if (record.language != 0)
        catalogue.languages.FindOrAdd(record.language)->value = 1;
    if (record.language != currentLanguage)
        return;
    DecodeEscapes(record.text);
    catalogue.messages.FindOrAdd(record.key)->value = record.text;
}

template <class Map, class Out>
void Enumerate(const Map& map, Out out)
{
    auto position = map.FirstPosition();
    while (position != Map::PositionEnd)
        if (const auto* node = map.NextEntry(position))
            out(*node);
}

} // namespace

CatalogueView ViewOf(const Catalogue& catalogue, bool replaced)
{
    CatalogueView view;
    view.replaced = replaced;
    view.fileIsUtf8 = catalogue.fileIsUtf8;
    Enumerate(catalogue.languages, [&](const LanguageMap::Node& node) { view.languages.push_back(node.key); });
    Enumerate(catalogue.messages,
              [&](const MessageMap::Node& node) { view.messages.emplace_back(node.key, node.value); });
    return view;
}

CatalogueView ParseWhole(const std::string& bytes, LanguageId currentLanguage, uint32_t bucketCount)
{
    std::string text8 = bytes.substr(0, std::strlen(bytes.c_str()));
    CatalogueView view;
    view.replaced = true;
    view.fileIsUtf8 = text8.find("#define U0") != std::string::npos;
    std::u16string text = view.fileIsUtf8 ? ConvertWhole(text8) : TakeUtf16(bytes);
    text.erase(0, ByteOrderMarkLength(text.c_str(), text.size()));  // the one rule added since
    text.push_back(0);
    WholeCatalogue catalogue;
    catalogue.messages.SetBucketCount(bucketCount, false);
    char16_t* cursor = &text[0];
    char16_t* line = nullptr;
    std::size_t n = 0, breaks = 0;
    while (NextLine(cursor, line, n, breaks))
        ParseLine(catalogue, currentLanguage, line, n);
    Enumerate(catalogue.languages, [&](const LanguageMap::Node& node) { view.languages.push_back(node.key); });
    Enumerate(catalogue.messages,
              [&](const MessageMap::Node& node) { view.messages.emplace_back(node.key, node.value); });
    return view;
}

CatalogueView LoadWhole(const std::string& fileBytes, LanguageId currentLanguage, const char16_t* passPhrase,
                        uint32_t bucketCount)
{
    std::string peek = fileBytes.substr(0, PlainMarkerReach);  // formerly 499 bytes
    bool plain = fileBytes.empty() || std::strstr(peek.c_str(), PlainMarker) != nullptr;
    std::string bytes = fileBytes;
    if (!plain && !bytes.empty())
        ApplyFileCipher(passPhrase, reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size());
    return ParseWhole(bytes, currentLanguage, bucketCount);
}

} // namespace vr::reference
