// Invariant: a template is read through a Cursor, which never reads past the resource's own
// bytes; the first field that would run past them ends the whole read with an error naming the
// resource. Fields are laid out as the platform's loader reads them: aligned by their address
// once loaded (the resource's RVA plus their offset), creation data skipped in whole 16-bit
// units. Only texts that a window or menu item shows are taken: ordinals, class names, menu
// names, font names, and the strings of bitmap, owner-drawn and separator items are not.
#include "resource_texts.h"

#include "ui/text_rules.h"

namespace vr::pe {

namespace {

constexpr uint16_t kTypeMenu = 4, kTypeDialog = 5, kTypeString = 6;
constexpr uint32_t kDialogSetFont = 0x40;
constexpr uint16_t kNoFontName = 0x7FFF;  // point size that means: the message-box font, no name
constexpr uint32_t kItemNotText = 0x0004 | 0x0100 | 0x0800;  // bitmap, owner-drawn, separator
constexpr uint16_t kMenuPopup = 0x10, kMenuEnd = 0x80;
constexpr uint16_t kMenuExPopup = 0x01;
constexpr int kMaxMenuDepth = 32;  // no real menu comes near; bounds the recursion

struct Cursor {
    const uint8_t* bytes;
    size_t size;
    uint32_t rva;
    size_t pos = 0;
    std::string where;  // "DIALOG:101:0409"
    std::string error;

    bool Fail(const std::string& what)
    {
        if (error.empty())
            error = where + ": " + what;
        return false;
    }
};

bool Word(Cursor& c, uint16_t& out)
{
    if (c.size - c.pos < 2)
        return c.Fail("the template ends inside a field at offset " + std::to_string(c.pos));
    out = uint16_t(c.bytes[c.pos] | c.bytes[c.pos + 1] << 8);
    c.pos += 2;
    return true;
}

bool Dword(Cursor& c, uint32_t& out)
{
    uint16_t low = 0, high = 0;
    if (!Word(c, low) || !Word(c, high))
        return false;
    out = low | uint32_t(high) << 16;
    return true;
}

bool Skip(Cursor& c, size_t count)
{
    if (c.size - c.pos < count)
        return c.Fail("the template ends inside a field at offset " + std::to_string(c.pos));
    c.pos += count;
    return true;
}

// Moves to the next address that is a multiple of unit (2 or 4) once loaded.
bool Align(Cursor& c, unsigned unit)
{
    size_t address = c.rva + c.pos;
    return Skip(c, (unit - address % unit) % unit);
}

bool String(Cursor& c, std::u16string& out)
{
    out.clear();
    for (uint16_t unit = 0;;) {
        if (c.size - c.pos < 2)
            return c.Fail("a string runs past the end of the template");
        if (!Word(c, unit) || unit == 0)
            return true;
        out += char16_t(unit);
    }
}

// A string, or 0xFFFF and an ordinal, which is no text: isText tells which.
bool StringOrOrdinal(Cursor& c, std::u16string& out, bool& isText)
{
    uint16_t ordinal = 0;
    isText = c.size - c.pos < 2 || c.bytes[c.pos] != 0xFF || c.bytes[c.pos + 1] != 0xFF;
    out.clear();
    return isText ? String(c, out) : Skip(c, 2) && Word(c, ordinal);
}

void Take(std::vector<ResourceText>& out, const Cursor& c, std::u16string text, std::string item)
{
    if (!text.empty())
        out.push_back({std::move(text), c.where, std::move(item)});
}

bool DialogFont(Cursor& c, bool extended)
{
    uint16_t points = 0;
    std::u16string face;
    if (!Word(c, points) || points == kNoFontName)
        return c.error.empty();
    return (!extended || Skip(c, 4)) && String(c, face);
}

bool DialogControl(Cursor& c, bool extended, std::vector<ResourceText>& out, DialogLayout* layout)
{
    uint16_t id16 = 0, extra = 0;
    uint32_t id32 = 0;
    std::u16string name;
    bool isText = false;
    if (!Align(c, 4) || !Skip(c, extended ? 20 : 16) || !(extended ? Dword(c, id32) : Word(c, id16)))
        return false;
    if (!StringOrOrdinal(c, name, isText))
        return false;
    if (layout && isText)
        layout->classNames.push_back(name);
    if (!StringOrOrdinal(c, name, isText))
        return false;
    if (isText)
        Take(out, c, name, std::to_string(extended ? int32_t(id32) : int16_t(id16)));
    return Word(c, extra) && Skip(c, extra & ~1u);
}

bool ReadDialog(Cursor& c, std::vector<ResourceText>& out, DialogLayout* layout = nullptr)
{
    uint16_t version = 0, signature = 0, count = 0;
    uint32_t style = 0;
    if (!Word(c, version) || !Word(c, signature))
        return false;
    bool extended = version == 1 && signature == 0xFFFF;
    if (!extended)
        c.pos = 0;
    else if (!Skip(c, 8))  // help identifier, extended style
        return false;
    size_t styleOffset = c.pos;
    if (!Dword(c, style) || !Skip(c, extended ? 0 : 4) || !Word(c, count) || !Skip(c, 8))
        return false;
    if (layout)
        *layout = {extended, style, styleOffset, {}};
    std::u16string text;
    bool isText = false;
    if (!StringOrOrdinal(c, text, isText) || !StringOrOrdinal(c, text, isText) || !String(c, text))
        return false;
    Take(out, c, text, "");
    if ((style & kDialogSetFont) && !DialogFont(c, extended))
        return false;
    for (unsigned i = 0; i < count; ++i)
        if (!DialogControl(c, extended, out, layout))
            return false;
    return true;
}

std::string PopupItem(const std::string& path, unsigned position)
{
    return (path.empty() ? "P" : path + ".") + std::to_string(position);
}

// The items of one level of a MENU template, with the levels their popups open.
bool MenuLevel(Cursor& c, int depth, const std::string& path, std::vector<ResourceText>& out)
{
    if (depth > kMaxMenuDepth)
        return c.Fail("menu popups nested deeper than " + std::to_string(kMaxMenuDepth) + " levels");
    uint16_t flags = 0, id = 0;
    std::u16string text;
    for (unsigned position = 0; !(flags & kMenuEnd); ++position) {
        if (!Word(c, flags) || (!(flags & kMenuPopup) && !Word(c, id)) || !String(c, text))
            return false;
        bool popup = flags & kMenuPopup;
        if (!(flags & kItemNotText))
            Take(out, c, text, popup ? PopupItem(path, position) : std::to_string(id));
        if (popup && !MenuLevel(c, depth + 1, PopupItem(path, position), out))
            return false;
    }
    return true;
}

// The padding after an item's text; GNU windres writes none after the template's last item,
// and the platform's loader reads the template without it.
bool AlignItemEnd(Cursor& c, bool last)
{
    size_t padding = (4 - (c.rva + c.pos) % 4) % 4;
    if (last && c.size - c.pos < padding)
        return c.pos = c.size, true;
    return Align(c, 4);
}

bool MenuExLevel(Cursor& c, int depth, const std::string& path, std::vector<ResourceText>& out)
{
    if (depth > kMaxMenuDepth)
        return c.Fail("menu popups nested deeper than " + std::to_string(kMaxMenuDepth) + " levels");
    uint32_t type = 0, id = 0;
    uint16_t info = 0;
    std::u16string text;
    for (unsigned position = 0; !(info & kMenuEnd); ++position) {
        if (!Dword(c, type) || !Skip(c, 4) || !Dword(c, id) || !Word(c, info) || !Align(c, 2) || !String(c, text))
            return false;
        bool popup = info & kMenuExPopup;
        if (!AlignItemEnd(c, !popup && (info & kMenuEnd)))
            return false;
        if (!(type & kItemNotText))
            Take(out, c, text, popup ? PopupItem(path, position) : std::to_string(id));
        if (popup && !(Skip(c, 4) && MenuExLevel(c, depth + 1, PopupItem(path, position), out)))
            return false;
    }
    return true;
}

bool ReadMenu(Cursor& c, std::vector<ResourceText>& out)
{
    uint16_t version = 0, offset = 0;
    if (!Word(c, version) || !Word(c, offset) || !Skip(c, offset))
        return false;
    if (version == 0)
        return MenuLevel(c, 0, "", out);
    if (version == 1)
        return MenuExLevel(c, 0, "", out);
    return c.Fail("unknown menu template version " + std::to_string(version));
}

// A block of 16 counted strings; block n holds the strings n*16-16 to n*16-1.
bool ReadStrings(Cursor& c, uint16_t block, std::vector<ResourceText>& out)
{
    std::u16string text;
    for (unsigned i = 0; i < 16 && c.pos < c.size; ++i) {
        uint16_t length = 0, unit = 0;
        if (!Word(c, length))
            return false;
        if (size_t(length) * 2 > c.size - c.pos)
            return c.Fail("string " + std::to_string((block - 1) * 16 + i) + " runs past the end of the block");
        text.clear();
        for (unsigned k = 0; k < length && Word(c, unit); ++k)
            text += char16_t(unit);
        Take(out, c, text, std::to_string((block - 1) * 16 + i));
    }
    return true;
}

bool ReadResource(const Resource& r, const uint8_t* bytes, TextsResult& result)
{
    uint16_t type = r.type.name.empty() ? r.type.id : 0;
    if (type != kTypeMenu && type != kTypeDialog && type != kTypeString)
        return true;
    if (type == kTypeString && (!r.name.name.empty() || r.name.id == 0))
        return true;  // no string identifier reaches such a block
    Cursor c{bytes + r.offset, r.size, r.rva};
    c.where = TypeName(r.type) + ":" + NameText(r.name) + ":" + LanguageText(r.language);
    bool ok = type == kTypeMenu     ? ReadMenu(c, result.texts)
              : type == kTypeDialog ? ReadDialog(c, result.texts)
                                    : ReadStrings(c, r.name.id, result.texts);
    result.error = c.error;
    return ok;
}

} // namespace

TextsResult ReadResourceTexts(const Module& module, const uint8_t* bytes)
{
    TextsResult result;
    for (const Resource& r : module.resources)
        if (!ReadResource(r, bytes, result)) {
            result.texts.clear();
            break;
        }
    return result;
}

bool ReadDialogLayout(const Resource& r, const uint8_t* bytes, DialogLayout& layout, std::string& error)
{
    Cursor c{bytes + r.offset, r.size, r.rva};
    c.where = TypeName(r.type) + ":" + NameText(r.name) + ":" + LanguageText(r.language);
    std::vector<ResourceText> texts;
    bool ok = ReadDialog(c, texts, &layout);
    error = c.error;
    return ok;
}

bool Translated(const std::u16string& text)
{
    return !text.empty() && MarkOf(text.c_str()) == TextMark::None;
}

std::string LanguageText(uint16_t language)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(language >> shift) & 15];
    return out;
}

} // namespace vr::pe
