// What vrmsg preview finds and draws, as plain data: the pictures of every dialog and menu in
// the source language and each translation, with the findings on each, and the report made of
// them (index.html for people, findings.json for scripts). No <windows.h>: the report is text.
#pragma once

#include <string>
#include <vector>

namespace vr::preview {

// A rectangle in a picture's pixels, right and bottom excluded.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Finding {
    std::string kind;     // "clipped", "overlap", "mnemonic", "untranslated"
    std::string control;  // a control identifier, "caption", a menu item identifier or "P0.2"
    std::u16string source, shown;  // the source text and the text shown in this language
    std::string detail;   // what is wrong, in words
    int needs = 0, has = 0;  // for clipped: pixels (or lines) the text needs and the control gives
    bool hasBox = false;
    Box box;              // where it is in the picture, when hasBox
};

struct Picture {
    std::string module, resource;  // "app.exe", "DIALOG:101"
    std::string language;          // "0407", or "source" for the program's own texts
    std::string resourceLanguage;  // the resource language the picture was made from, "0409"
    std::string file;              // the PNG's name in the output folder; empty when none was made
    int width = 0, height = 0;
    std::string error;             // why no picture could be made, when file is empty
    std::vector<Finding> findings;
};

std::string ReportHtml(const std::vector<Picture>& pictures);
std::string ReportJson(const std::vector<Picture>& pictures);

// "app.exe-DIALOG-101-0407.png": a file name of letters, digits, '.', '-' and '_' only.
std::string PictureFileName(const Picture& picture);

} // namespace vr::preview
