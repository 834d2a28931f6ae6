// Between the file reader and the record parser: a catalogue under construction and the lines
// that the reader hands over, one at a time, in the file's own encoding.
#pragma once

#include <cstddef>

#include "catalogue/catalogue.h"

namespace vr {

// The catalogue being built, with the parse's memory of the last language entered (so runs of
// records of one language cost one LanguageMap lookup per run) and a scratch line for UTF-8
// records whose fields hold characters beyond ASCII.
struct LoadBuilder {
    Catalogue& catalogue;
    LanguageId currentLanguage;
    LanguageId lastEntered = 0;
    bool failed = false;  // memory ran out: the load is given up and its catalogue dropped
    char16_t* scratch = nullptr;
    std::size_t scratchUnits = 0;
    // For the load report: the number of the line being parsed, counting from 1, and what the
    // lines were.
    std::size_t lineNumber = 1;
    int32_t records = 0;
    int32_t linesPassedOver = 0;
    std::size_t firstPassedOverLine = 0;
    bool byteOrderMark = false;
    const LineObserver* observer = nullptr;

    LoadBuilder(Catalogue& building, LanguageId language) : catalogue(building), currentLanguage(language) {}
    LoadBuilder(const LoadBuilder&) = delete;
    LoadBuilder& operator=(const LoadBuilder&) = delete;
    ~LoadBuilder();
};

// One line of n units without its line end; line[n] may be overwritten, and so may the line.
// Record lines, plural lines (catalogue/plural_records.cpp) and comments.
void ParseUtf16Line(LoadBuilder& builder, char16_t* line, std::size_t n);
void ParseUtf8Line(LoadBuilder& builder, unsigned char* line, std::size_t n);

} // namespace vr

namespace vr {

// Shared by the record and the plural-line parsers.
std::size_t DecodeEscapesOf(char16_t* text, std::size_t n);  // in place; the decoded length
// A plural form's text, copied into the arena, entered in the catalogue's plural forms.
void KeepPluralForm(LoadBuilder& builder, StringKey key, const char16_t* text, std::size_t length);

// Enters a plural line (record_format.h) of the current language; other lines, and lines of
// neither form, are passed over as comments are.
void ParsePluralLine(LoadBuilder& builder, char16_t* line, std::size_t n);

} // namespace vr
