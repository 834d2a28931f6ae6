// What the parts of vrmsg preview that need Windows share: dialogs made from their templates
// and menus from theirs, hidden, never shown; the texts they show in a language; the findings
// measured on them; their pictures, painted into memory and encoded as PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "preview.h"
#include "resource_texts.h"

namespace vr::preview {

// A text's translation in the language of a picture, or the text itself (the same pointer)
// when there is none.
using Translate = std::function<const char16_t*(const char16_t*)>;

// translate, noting in found whether the last text it was given has a translation.
inline auto Noting(const Translate& translate, bool& found)
{
    return [&translate, &found](const char16_t* text) {
        const char16_t* t = translate(text);
        found = t != text;
        return t;
    };
}

// One text that a dialog or a menu shows, with the source text it stands for.
struct ShownText {
    HWND window = nullptr;     // the control, or the dialog for its caption
    std::string item;          // "1002", "caption", a menu item's identifier or "P0.2"
    std::u16string source, shown;
    bool untranslated = false; // looked up and not found
};

// A dialog template as it lies in a module's file.
struct DialogTemplate {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    uint32_t rva = 0;
    pe::DialogLayout layout;
};

// Made invisible: a top-level dialog without WS_VISIBLE, a child dialog (a property page) in a
// hidden parent. Controls of classes nobody registered become statics. Null, with error, when
// the platform refuses the template.
HWND CreateHiddenDialog(const DialogTemplate& dialog, std::string& error);
void DestroyHiddenDialog(HWND dialog);

// Sets every text of the dialog and its descendants as the library would in the language of
// translate (none: the program's own language) and says what each shows.
std::vector<ShownText> ShowTranslated(HWND dialog, const Translate& translate, bool markProcessed);
// The texts as the template gave them, each its own source, for the module's own translations.
std::vector<ShownText> ReadShown(HWND dialog);
// Gives each text the source text of its counterpart: the same position when both have as many
// texts, else the same identifier.
void PairSources(std::vector<ShownText>& shown, const std::vector<ShownText>& source);

// clipped, overlap and mnemonic findings of a dialog, with boxes in the picture's pixels;
// compared: the source texts are another language's, so lost and added mnemonics count.
std::vector<Finding> MeasureDialog(HWND dialog, const std::vector<ShownText>& texts, bool compared);
// mnemonic findings of texts shown together: the same letter twice; and when compared, a
// mnemonic lost or added.
void MnemonicFindings(const std::vector<ShownText>& texts, const std::vector<Box>& boxes, bool compared,
                      std::vector<Finding>& out);
void UntranslatedFindings(const std::vector<ShownText>& texts, const std::vector<Box>& boxes,
                          std::vector<Finding>& out);

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // top-down rows of 0xAARRGGBB
};

// A picture of picture.width x picture.height filled with a system colour, then painted.
bool PaintPicture(Bitmap& picture, int background, const std::function<void(HDC)>& paint);
// The dialog with every visible descendant, as it would appear on the screen.
bool PaintDialog(HWND dialog, Bitmap& picture);
// Where a window lies in its dialog's picture.
Box BoxInPicture(HWND dialog, HWND window);
bool EncodePng(const Bitmap& picture, std::string& bytes, std::string& error);

// One line of a menu's list: an item at its depth.
struct MenuLine {
    int depth = 0;
    bool separator = false;
    ShownText text;  // window unused
    int level = 0;   // which level of the menu it belongs to, for mnemonics
};

// The items of a menu template at every depth, translated as the library translates them.
bool ReadMenuLines(const uint8_t* bytes, size_t size, const Translate* translate, std::vector<MenuLine>& lines,
                   std::string& error);
void PairMenuSources(std::vector<MenuLine>& lines, const std::vector<ShownText>& source);
// The list drawn in the menu font, mnemonics underlined, accelerators in a column of their own;
// boxes gets each line's place.
bool DrawMenu(const std::vector<MenuLine>& lines, Bitmap& picture, std::vector<Box>& boxes);
std::vector<Finding> MenuFindings(const std::vector<MenuLine>& lines, const std::vector<Box>& boxes, bool compared);

} // namespace vr::preview
