// The pseudo-translation is meant to be read in the program's dialogs: every replacement letter
// must be one the default dialog font draws. Checked under Wine with the font a dialog gets
// (MS Shell Dlg, which Wine maps to Tahoma, and Tahoma itself): GetGlyphIndicesW marks a
// character the font lacks, which the dialog would show as an empty box.
#include <doctest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "catalogue/pseudo.h"

namespace {

std::wstring Wide(const std::string& utf8)
{
    wchar_t out[8] = {};
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, out, 8);
    return n > 1 ? std::wstring(out, size_t(n - 1)) : std::wstring();
}

// The face the DC really selected, to show which font answered.
std::string FaceOf(HDC dc)
{
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    return face;
}

} // namespace

TEST_CASE("every replacement letter of the pseudo-translation is drawn by the dialog font")
{
    HDC dc = CreateCompatibleDC(nullptr);
    REQUIRE(dc != nullptr);
    for (const wchar_t* faceName : {L"MS Shell Dlg", L"MS Shell Dlg 2", L"Tahoma"}) {
        HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, faceName);
        REQUIRE(font != nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        std::string face = FaceOf(dc);
        CAPTURE(face);
        for (const std::string& letter : vr::pseudo::ReplacementLetters()) {
            std::wstring text = Wide(letter);
            REQUIRE(text.size() == 1);
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(text[0]));
            WORD glyph = 0;
            CHECK(GetGlyphIndicesW(dc, text.c_str(), 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1);
            INFO("letter " << letter << " (" << code << ") in " << face << ": glyph " << glyph);
            CHECK(glyph != 0xFFFF);
        }
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}
