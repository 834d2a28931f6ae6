// The texts a program shows from its resources: dialog captions and control texts (DIALOG and
// DIALOGEX), menu item texts at every depth (MENU and MENUEX) and the strings of the string
// tables, in every resource language the module holds.
#pragma once

#include <string>
#include <vector>

#include "pe_reader.h"

namespace vr::pe {

struct ResourceText {
    std::u16string text;   // as the resource holds it; never empty
    std::string resource;  // "DIALOG:101:0409", "MENU:2:0407", "STRINGTABLE:23:0409"
    std::string item;      // where in it: a control or menu item identifier, a string identifier;
                           // empty for a dialog's caption; "P1.3" for a menu popup by position
};

struct TextsResult {
    std::vector<ResourceText> texts;  // in the order of the resources, then of the template
    std::string error;                // empty on success; otherwise which resource and what is wrong
};

// The texts of every dialog, menu and string-table resource of the module read from bytes.
TextsResult ReadResourceTexts(const Module& module, const uint8_t* bytes);

// What creating a dialog from its template depends on, beside its texts.
struct DialogLayout {
    bool extended = false;     // a DIALOGEX template
    uint32_t style = 0;
    size_t styleOffset = 0;    // where the style lies in the template
    std::vector<std::u16string> classNames;  // of the controls whose class is given by name
};

// The layout of the dialog resource r; false, with error naming the resource, when the template
// is broken.
bool ReadDialogLayout(const Resource& r, const uint8_t* bytes, DialogLayout& layout, std::string& error);

// Whether the runtime translates a text at all: not empty, not marked by a leading grave
// accent, holding neither "(c) " nor "(C) ".
bool Translated(const std::u16string& text);

// "0409": a language identifier as four hexadecimal digits.
std::string LanguageText(uint16_t language);

} // namespace vr::pe
